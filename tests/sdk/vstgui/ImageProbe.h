#pragma once
// Test support for the view kit: images drawn headless, pixels read back un-premultiplied,
// fixture pictures written with cairo into a temporary folder.

#include <cairo.h>

#include <functional>
#include <string>

#include "sdk/vstgui/DrawContext.h"

namespace vktest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The pixel at (x, y) of an ARGB32 image, with the alpha taken out of the colour.
Rgba pixelAt(cairo_surface_t* image, int x, int y);
// Whether `pixel` matches `color` within `tolerance` per channel.
bool matches(const Rgba& pixel, const VSTGUI::CColor& color, int tolerance = 3);
std::string describe(const Rgba& pixel);

// An image of width x height and a draw context over it.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    VSTGUI::CDrawContext* context() { return m_context; }
    cairo_surface_t* image() { return m_image; }
    Rgba at(int x, int y);
    // Saves the image for a human to look at when a check fails.
    void save(const std::string& name);

private:
    cairo_surface_t* m_image;
    VSTGUI::CDrawContext* m_context;
};

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes a PNG of width x height whose pixel (x, y) has colour paint(x, y); creates
// missing parent folders.
void writePng(const std::string& path, int width, int height,
              const std::function<VSTGUI::CColor(int x, int y)>& paint);

}  // namespace vktest
