#pragma once
// The editor's picture table: upper-case keys mapped to a bundle resource file and its size
// at scale 1. Plain data without any GUI dependency, so that the picture generator and the
// tests can read the same table that the editor uses.

#include <array>
#include <string>

namespace VSTGUI {

// One entry of the picture tables. For a film strip the size is that of one frame; callers
// that load a strip multiply the height by its frame count.
struct DelayResource
{
    std::string m_fileName; // relative to the bundle's resource folder, may hold a sub-folder
    double m_width = 0.0;
    double m_height = 0.0;
};

// The six accent hues; colour-dependent pictures exist once per hue, in the hue's folder.
enum DelayHue
{
    COLOR_BLUE = 0,
    COLOR_PURPLE,
    COLOR_GREEN,
    COLOR_ORANGE,
    COLOR_RED,
    COLOR_MAGENTA,
    COLOR_HUE_COUNT
};

// A colour scheme (0 to 11) selects the hue scheme % COLOR_HUE_COUNT.
constexpr int COLOR_SCHEME_COUNT = 2 * COLOR_HUE_COUNT;

namespace DelayResources {

struct Entry
{
    const char* key;
    const char* fileName;
    double width;
    double height;
};

struct Rgb
{
    int red, green, blue;
};

constexpr int kPlainCount = 37;
constexpr int kColorCount = 20;

// Pictures that look the same in every colour scheme.
extern const std::array<Entry, kPlainCount> kPlainResources;
// Pictures that exist once in each hue folder.
extern const std::array<Entry, kColorCount> kColorResources;

// The twelve accent colours: the main shades of the six hues, then their alternate shades.
extern const std::array<Rgb, COLOR_SCHEME_COUNT> kAccentColors;

// Caption text colour of knob and slider containers.
constexpr Rgb kControllerTextColor{180, 180, 180};

// Folder of a hue's colour-dependent pictures ("blue/" ... "magenta/"); any value outside
// 0..5 falls back to the blue folder.
const char* hueFolder(int hue);

} // namespace DelayResources
} // namespace VSTGUI
