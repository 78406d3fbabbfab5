/*
 * Reads pixels back from cairo ARGB32 images with the premultiplied alpha taken out, compares them
 * with a colour within a per-channel tolerance, and writes fixture pictures the opposite way.
 * Canvas owns an image surface and a draw context built over it. Its destructor releases the
 * context before destroying the surface the context draws on. TempDir makes a unique folder with
 * mkdtemp and removes it with all its contents, except when it fell back to /tmp. writePng
 * premultiplies each painted colour into the raw buffer before cairo encodes it, so that pixelAt
 * read on that data returns the colour painted, within rounding.
 */
#include "sdk/vstgui/ImageProbe.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vktest {

Rgba pixelAt(cairo_surface_t* image, int x, int y) {
    // Pending drawing must reach the image's memory before its bytes are read directly.
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    // A point outside the image yields all zeros, a transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    // Rows lie stride bytes apart, which may be more than four times the width.
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // ARGB32 keeps each pixel as one native 32-bit word with alpha in the top byte.
    uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    Rgba p;
    p.a = static_cast<int>(argb >> 24);
    // Divides by alpha with rounding: alpha 128 and a stored 64 give (64*255+64)/128 = 128; alpha
    // 0 gives 0 instead of a division by zero.
    auto unpremultiply = [&](uint32_t c) { return p.a == 0 ? 0 : static_cast<int>((c * 255 + p.a / 2) / p.a); };
    p.r = unpremultiply((argb >> 16) & 0xFF);
    p.g = unpremultiply((argb >> 8) & 0xFF);
    p.b = unpremultiply(argb & 0xFF);
    return p;
}

// Alpha is compared like the colour channels, so a right colour at the wrong opacity fails.
bool matches(const Rgba& p, const VSTGUI::CColor& c, int tolerance) {
    return std::abs(p.r - c.red) <= tolerance && std::abs(p.g - c.green) <= tolerance &&
           std::abs(p.b - c.blue) <= tolerance && std::abs(p.a - c.alpha) <= tolerance;
}

std::string describe(const Rgba& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", p.r, p.g, p.b, p.a);
    return text;
}

Canvas::Canvas(int width, int height)
    : m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(new VSTGUI::CDrawContext(m_image, VSTGUI::CRect(0, 0, width, height))) {}

// The context goes first because it draws on m_image.
Canvas::~Canvas() {
    m_context->forget();
    cairo_surface_destroy(m_image);
}

Rgba Canvas::at(int x, int y) { return pixelAt(m_image, x, y); }

void Canvas::save(const std::string& name) {
    // The folder comes from VANTREL_BINARY_DIR, else /tmp; the printed path tells where to look.
    const char* dir = std::getenv("VANTREL_BINARY_DIR");
    std::string path = std::string(dir ? dir : "/tmp") + "/" + name + ".png";
    cairo_surface_write_to_png(m_image, path.c_str());
    std::printf("saved %s\n", path.c_str());
}

TempDir::TempDir() {
    char pattern[] = "/tmp/vantrel-vk-XXXXXX";
    // mkdtemp replaces the X's in place; on failure m_path is /tmp, which the destructor leaves
    // alone.
    const char* made = mkdtemp(pattern);
    m_path = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    if (m_path != "/tmp")
        std::filesystem::remove_all(m_path, ignored);
}

void writePng(const std::string& path, int width, int height,
              const std::function<VSTGUI::CColor(int x, int y)>& paint) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The surface is flushed before its memory is written directly, and marked dirty afterwards.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            VSTGUI::CColor c = paint(x, y);
            // Rounds to nearest: red 200 at alpha 128 gives (25600+127)/255 = 100.
            auto premultiply = [&](int v) { return static_cast<uint32_t>((v * c.alpha + 127) / 255); };
            row[x] = (uint32_t(c.alpha) << 24) | (premultiply(c.red) << 16) | (premultiply(c.green) << 8) |
                     premultiply(c.blue);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
}

}  // namespace vktest
