// Checks the pictures drawn at build time against what the editor's controls expect of
// them: every key of the resource table has its file in every folder it is looked up in,
// at its table size (and twice that) with the right number of frames, and the frames show
// what the controls that draw them assume.

#include "editor/DelayHelper.h"
#include "editor/DelayResource.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "widgets/TQGUIHelper.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace VSTGUI;
using namespace VSTGUI::DelayResources;

namespace {

// Frame counts as the controls that load each picture state them: knob strips 101,
// switches one frame per position, two-state buttons and hover buttons 2.
const std::map<std::string, int> kExpectedFrames{
    {"TITLEDELAY", 1}, {"TITLEFEEDBACK", 1}, {"TITLEMODULATION", 1}, {"TITLEEFFECTS", 1},
    {"TITLEMIX", 1}, {"KNOB_145", 101}, {"KNOB_114", 101}, {"KNOB_110", 101},
    {"METALBKGD", 1}, {"LOGOTHORNQUILLER", 2}, {"LOGOPRODUCT", 2}, {"LINK_DIVIDER", 1},
    {"SLIDER1", 1}, {"DELAY_KNOB_BKGD", 1}, {"FILTER_BKGD", 1}, {"LFO_BACKGROUND", 1},
    {"GREYOUT", 1}, {"GREY_TEXTURE_TILE", 1}, {"DISABLED_LFO_BKGD", 1},
    {"DISABLED_BUTTONMODLIST", 1}, {"DISABLED_BUTTON_LFO", 1}, {"DISABLED_BUTTONSYNC", 1},
    {"DISABLED_SLIDERDOT", 1}, {"DIALOG_GENERIC_BKGD", 1}, {"DIALOG_OPTIONS_BKGD", 1},
    {"DIALOG_PRESETS_BKGD", 1}, {"DIALOG_SAVE_PRESET_BKGD", 1}, {"DIALOG_BUTTON_OK", 2},
    {"DIALOG_BUTTON_CANCEL", 2}, {"DIALOG_BUTTON_CLOSE", 2}, {"DIALOG_BUTTON_SAVE", 2},
    {"DIALOG_PRESETS_DIVIDER", 1}, {"BUTTON_OPTION_SELECT_LEFT", 2},
    {"BUTTON_OPTION_SELECT_MIDDLE", 1}, {"BUTTON_OPTION_SELECT_RIGHT", 2},
    {"BUTTON_SWATCH_WHOLE", 2}, {"BUTTON_SWATCH_HALF", 2},
    {"TEXTURE_TILE", 1}, {"OUTPUTDISPLAYCOLOR", 1}, {"BUTTONPOWER", 2},
    {"BUTTONMODPOWER", 2}, {"BUTTONAB", 2}, {"BUTTONSYNC", 2}, {"BUTTONSYNC1", 2},
    {"BUTTONLINK", 2}, {"BUTTON_LFO", 4}, {"BUTTON_LFO_OFF", 1}, {"BUTTONSAVE", 2},
    {"BUTTONMODLIST1", 2}, {"BUTTONMODLIST2", 6}, {"BUTTONMODLIST_OFF", 1},
    {"SLIDERDOT", 1}, {"DELAYLIST1", 3}, {"DELAYLIST1_OFF", 1}, {"OPTIONS", 2},
    {"PRESETS", 2}, {"RESIZE", 2},
};

struct Rgba
{
    double r, g, b, a; // 0..255, not premultiplied

    double brightness() const { return (r + g + b) / 3; }
};

// A loaded PNG with unpremultiplied pixel access.
class Picture
{
public:
    explicit Picture(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy)
    {
    }

    bool loaded() const { return cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface.get()); }
    int height() const { return cairo_image_surface_get_height(m_surface.get()); }

    Rgba at(int x, int y) const
    {
        cairo_surface_t* s = m_surface.get();
        const unsigned char* row =
            cairo_image_surface_get_data(s) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(s);
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        const double a = (pixel >> 24) & 0xff;
        if (a == 0)
            return {0, 0, 0, 0};
        auto channel = [&](int shift) { return ((pixel >> shift) & 0xff) * 255.0 / a; };
        return {channel(16), channel(8), channel(0), a};
    }

    // Mean brightness of the opaque-weighted pixels of a rectangle.
    double meanBrightness(int x0, int y0, int x1, int y1) const
    {
        double sum = 0;
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Rgba p = at(x, y);
                sum += p.brightness() * p.a / 255;
                ++count;
            }
        return count ? sum / count : 0;
    }

    // Share of pixels that differ between two equally sized rectangles.
    double differenceBetween(int ay, int by, int h) const
    {
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < width(); ++x)
            {
                const Rgba p = at(x, ay + y), q = at(x, by + y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                        std::abs(p.a - q.a) > 24)
                    ++differing;
            }
        return double(differing) / (double(h) * width());
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> m_surface;
};

// The build tree's picture folder, compiled in; VANTREL_BINARY_DIR overrides it.
std::string picturesFolder()
{
    if (const char* binary = std::getenv("VANTREL_BINARY_DIR"))
        return std::string(binary) + "/pictures/";
    return VANTREL_PICTURES_DIR "/";
}

// Width and height from a PNG file's header, without decoding the picture: 0 x 0 when the
// file is missing or not a PNG.
std::pair<int, int> pngSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return {0, 0};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header) || !std::equal(header + 12, header + 16, "IHDR"))
        return {0, 0};
    auto bigEndian = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    return {bigEndian(16), bigEndian(20)};
}

std::string scaledName(const std::string& fileName, int scale)
{
    if (scale == 1)
        return fileName;
    const std::size_t dot = fileName.rfind('.');
    return fileName.substr(0, dot) + "@2x" + fileName.substr(dot);
}

// Every file path under which the editor looks a key up: plain keys once, colour keys in
// each of the six hue folders.
struct Lookup
{
    const Entry* entry;
    std::string folder; // "" or a hue folder
    int hue;            // -1 for plain keys
};

std::vector<Lookup> allLookups()
{
    std::vector<Lookup> lookups;
    for (const Entry& entry : kPlainResources)
        lookups.push_back({&entry, "", -1});
    for (const Entry& entry : kColorResources)
        for (int hue = 0; hue < COLOR_HUE_COUNT; ++hue)
            lookups.push_back({&entry, hueFolder(hue), hue});
    return lookups;
}

const Entry& entryFor(const std::string& key)
{
    for (const Entry& entry : kPlainResources)
        if (key == entry.key)
            return entry;
    for (const Entry& entry : kColorResources)
        if (key == entry.key)
            return entry;
    throw std::out_of_range(key);
}

Picture load(const std::string& key, int hue = 0, int scale = 1)
{
    const Entry& entry = entryFor(key);
    std::string path = picturesFolder();
    for (const Entry& colorEntry : kColorResources)
        if (&colorEntry == &entry)
            path += hueFolder(hue);
    return Picture(path + scaledName(entry.fileName, scale));
}

} // namespace

TEST(Pictures, EveryKeyHasItsFileAtTableSizeWithItsFrames)
{
    for (const Lookup& lookup : allLookups())
    {
        const std::string key = lookup.entry->key;
        SCOPED_TRACE(key + " in '" + lookup.folder + "'");
        ASSERT_EQ(kExpectedFrames.count(key), 1u) << "no frame count known for this key";
        const int frames = kExpectedFrames.at(key);
        for (int scale : {1, 2})
        {
            SCOPED_TRACE("scale " + std::to_string(scale));
            const auto [width, height] =
                pngSize(picturesFolder() + lookup.folder + scaledName(lookup.entry->fileName, scale));
            ASSERT_GT(width, 0) << "missing or unreadable picture";
            if (lookup.entry->width == 0)
            {
                // Sized by its user: any picture that is not empty will do.
                EXPECT_GT(height, 0);
                continue;
            }
            EXPECT_EQ(width, int(lookup.entry->width) * scale);
            EXPECT_EQ(height, int(lookup.entry->height) * frames * scale);
        }
    }
}

// The names the editor asks for, in every colour scheme, are files the generator drew.
TEST(Pictures, EveryNameTheEditorAsksForExists)
{
    DelayHelper helper;
    IThornGUIColors* previous = TQGUIHelper::m_colors;
    TQGUIHelper::AssignColorsClass(&helper);
    for (int scheme = 0; scheme < COLOR_SCHEME_COUNT; ++scheme)
    {
        helper.SetActiveColor(scheme);
        for (const auto* table : {&DelayHelper::plainResources(), &DelayHelper::colorResources()})
            for (const auto& entry : *table)
            {
                const std::string name = DelayHelper::GetResName(entry.first);
                EXPECT_TRUE(std::filesystem::is_regular_file(picturesFolder() + name))
                    << "scheme " << scheme << ": " << name;
            }
    }
    TQGUIHelper::AssignColorsClass(previous);
}

// Every picture loads through the widget kit's loader at the size the editor asks for at
// its default scale (frames stacked), and draws something.
TEST(Pictures, EveryPictureLoadsThroughTheKitAtTheDefaultScale)
{
    const float scale = 0.6f;
    DelayHelper helper;
    IThornGUIColors* previous = TQGUIHelper::m_colors;
    TQGUIHelper::AssignColorsClass(&helper);
    const std::string previousFolder = getResourceFolder();
    setResourceFolder(picturesFolder());
    helper.SetActiveColor(3);
    for (const auto* table : {&DelayHelper::plainResources(), &DelayHelper::colorResources()})
        for (const auto& entry : *table)
        {
            SCOPED_TRACE(entry.first);
            const CPoint size = DelayHelper::GetResSize(entry.first, scale);
            // The grey-out has no size of its own: its user loads it at the panel's size.
            const double w = size.x > 0 ? size.x : 1026, h = size.y > 0 ? size.y : 360;
            const double height = std::trunc(kExpectedFrames.at(entry.first) * h);
            const std::string name = DelayHelper::GetResName(entry.first);
            TQGUIBitmap* bitmap = TQGUIHelper::LoadTQBitmap(name.c_str(), w, height);
            ASSERT_EQ(bitmap->getWidth(), w);
            ASSERT_EQ(bitmap->getHeight(), height);
            cairo_surface_t* target =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(height));
            {
                CDrawContext context(target, CRect(0, 0, w, height));
                bitmap->draw(&context, CRect(0, 0, w, height));
            }
            cairo_surface_flush(target);
            const unsigned char* data = cairo_image_surface_get_data(target);
            const int bytes = cairo_image_surface_get_stride(target) * int(height);
            EXPECT_TRUE(std::any_of(data, data + bytes, [](unsigned char b) { return b != 0; }))
                << "nothing drawn";
            cairo_surface_destroy(target);
            bitmap->forget();
        }
    setResourceFolder(previousFolder);
    TQGUIHelper::AssignColorsClass(previous);
}

// A strip is resampled as one picture; content touching a frame's top or bottom row would
// bleed into the neighbouring frame at other sizes.
TEST(Pictures, StripFramesKeepClearOfTheirNeighbours)
{
    for (const Lookup& lookup : allLookups())
    {
        const int frames = kExpectedFrames.at(lookup.entry->key);
        if (frames < 2)
            continue;
        SCOPED_TRACE(std::string(lookup.entry->key) + " in '" + lookup.folder + "'");
        Picture picture(picturesFolder() + lookup.folder + lookup.entry->fileName);
        ASSERT_TRUE(picture.loaded());
        const int frameHeight = picture.height() / frames;
        for (int frame = 0; frame < frames; ++frame)
            for (int row : {frame * frameHeight, (frame + 1) * frameHeight - 1})
                for (int x = 0; x < picture.width(); ++x)
                    ASSERT_EQ(picture.at(x, row).a, 0) << "frame " << frame << " row " << row
                                                       << " x " << x;
    }
}

// Buttons and switches show their state only through their frame, so every frame of a
// strip must look different from every other.
TEST(Pictures, EveryFrameOfAStateStripLooksDifferent)
{
    for (const Lookup& lookup : allLookups())
    {
        const int frames = kExpectedFrames.at(lookup.entry->key);
        if (frames < 2 || frames > 10)
            continue;
        SCOPED_TRACE(std::string(lookup.entry->key) + " in '" + lookup.folder + "'");
        Picture picture(picturesFolder() + lookup.folder + lookup.entry->fileName);
        ASSERT_TRUE(picture.loaded());
        const int h = picture.height() / frames;
        for (int a = 0; a < frames; ++a)
            for (int b = a + 1; b < frames; ++b)
                EXPECT_GT(picture.differenceBetween(a * h, b * h, h), 0.005)
                    << "frames " << a << " and " << b;
    }
}

// A switch's frame k stands for position k: the lit part of frame k must be the k-th of
// the positions, top to bottom for vertical switches and left to right for the horizontal
// wave switch.
TEST(Pictures, SwitchFrameKLightsPositionK)
{
    struct Case
    {
        const char* key;
        int positions;
        bool horizontal;
    };
    const Case cases[] = {{"DELAYLIST1", 3, false},
                          {"BUTTONMODLIST1", 2, false},
                          {"BUTTONMODLIST2", 6, false},
                          {"BUTTON_LFO", 4, true}};
    for (const Case& c : cases)
        for (int hue = 0; hue < COLOR_HUE_COUNT; ++hue)
        {
            SCOPED_TRACE(std::string(c.key) + " hue " + std::to_string(hue));
            Picture picture = load(c.key, hue);
            ASSERT_TRUE(picture.loaded());
            const int w = picture.width(), h = picture.height() / c.positions;
            for (int frame = 0; frame < c.positions; ++frame)
            {
                int brightest = -1;
                double best = -1;
                for (int position = 0; position < c.positions; ++position)
                {
                    const double mean =
                        c.horizontal
                            ? picture.meanBrightness(position * w / c.positions, frame * h,
                                                     (position + 1) * w / c.positions,
                                                     (frame + 1) * h)
                            : picture.meanBrightness(0, frame * h + position * h / c.positions, w,
                                                     frame * h + (position + 1) * h / c.positions);
                    if (mean > best)
                    {
                        best = mean;
                        brightest = position;
                    }
                }
                EXPECT_EQ(brightest, frame) << "frame " << frame;
            }
        }
}

// The knob control strokes its value arc and lights its end lamps over the strip, and the
// strip's frame k shows the value k / 100: its pointer must point where the arc of that
// value ends, angle(v) = (v - 0.04) * 264 / 0.92 + 138 degrees (0 at three o'clock, growing
// clockwise), about the centre of the arc square (12.5u, 8u, side w - 24u; u = h / 100).
TEST(Pictures, KnobStripsPointAtTheirValueOverADarkGroove)
{
    const std::pair<const char*, int> strips[] = {
        {"KNOB_145", 1}, {"KNOB_114", 1}, {"KNOB_110", 1}, {"KNOB_110", 2}};
    for (const auto& [key, scale] : strips)
    {
        SCOPED_TRACE(std::string(key) + " scale " + std::to_string(scale));
        Picture strip = load(key, 0, scale);
        ASSERT_TRUE(strip.loaded());
        const double w = strip.width(), h = strip.height() / 101.0;
        const double u = h / 100, side = w - 24 * u;
        const double cx = 12.5 * u + side / 2, cy = 8 * u + side / 2, r = side / 2;
        auto probe = [&](int frame, double degrees, double radius) {
            const double a = degrees * M_PI / 180;
            return strip.at(int(cx + radius * std::cos(a)),
                            int(frame * h + cy + radius * std::sin(a)));
        };
        auto angle = [](double v) { return (v - 0.04) * 264 / 0.92 + 138; };
        for (int frame : {0, 25, 50, 75, 100})
        {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const int farFrame = (frame + 50) % 101;
            EXPECT_GT(probe(frame, angle(frame / 100.0), 0.55 * r).brightness(), 215);
            EXPECT_LT(probe(farFrame, angle(frame / 100.0), 0.55 * r).brightness(), 200);
            // The groove under the arc stays dark so that the accent arc stands out.
            for (double degrees : {150.0, 270.0, 390.0})
            {
                const Rgba groove = probe(frame, degrees, r);
                EXPECT_LT(groove.brightness(), 45);
                EXPECT_EQ(groove.a, 255);
            }
        }
    }
}

// The slider draws its track and fill in the band y 17..22 from x 5 to 187 (scale 1)
// before its background picture; the picture must leave that band clear.
TEST(Pictures, SliderBackgroundLeavesTheTrackBandClear)
{
    for (int scale : {1, 2})
    {
        Picture slider = load("SLIDER1", 0, scale);
        ASSERT_TRUE(slider.loaded());
        for (int y = 17 * scale; y < 22 * scale; ++y)
            for (int x = 5 * scale; x < 187 * scale; ++x)
                ASSERT_EQ(slider.at(x, y).a, 0) << "scale " << scale << " at " << x << "," << y;
    }
}

// The window's background lies over the coloured texture frame (top 119, sides 22,
// bottom 119 design pixels) and must let it show, while covering the panel between.
TEST(Pictures, MetalBackgroundShowsTheTextureFrame)
{
    Picture metal = load("METALBKGD");
    ASSERT_TRUE(metal.loaded());
    const int frameProbes[][2] = {{10, 400}, {1700, 400}, {300, 780}, {1400, 830}, {300, 108}};
    for (const auto& p : frameProbes)
        EXPECT_EQ(metal.at(p[0], p[1]).a, 0) << p[0] << "," << p[1];
    const int panelProbes[][2] = {{855, 420}, {30, 130}, {1680, 710}};
    for (const auto& p : panelProbes)
        EXPECT_EQ(metal.at(p[0], p[1]).a, 255) << p[0] << "," << p[1];
}

// The options dialog paints each swatch's colour patch beneath the swatch picture: at
// (4, 4) 30 x 30 under a whole swatch and (5, 5) 26 x 28 under a half swatch. The whole
// swatch must show its patch (but for rounded corners), the half swatch the upper half of
// it, in both frames.
TEST(Pictures, SwatchesShowTheColourPatchBeneathThem)
{
    struct Case
    {
        const char* key;
        int left, top, width, height;
    };
    const Case cases[] = {{"BUTTON_SWATCH_WHOLE", 4, 4, 30, 30},
                          {"BUTTON_SWATCH_HALF", 5, 5, 26, 14}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        Picture swatch = load(c.key);
        ASSERT_TRUE(swatch.loaded());
        for (int frame = 0; frame < 2; ++frame)
            for (int y = c.top + 3; y < c.top + c.height - 3; ++y)
                for (int x = c.left + 3; x < c.left + c.width - 3; ++x)
                    ASSERT_EQ(swatch.at(x, frame * 45 + y).a, 0)
                        << "frame " << frame << " at " << x << "," << y;
    }
}

// Colour-dependent pictures carry their folder's hue: the lit frame of the power button
// holds the accent colour of the hue whose folder it lies in, and no other hue's.
TEST(Pictures, ColourPicturesCarryTheirFoldersHue)
{
    auto holdsColour = [](const Picture& picture, const Rgb& colour) {
        for (int y = picture.height() / 2; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
            {
                const Rgba p = picture.at(x, y);
                if (p.a == 255 && std::abs(p.r - colour.red) < 12 &&
                    std::abs(p.g - colour.green) < 12 && std::abs(p.b - colour.blue) < 12)
                    return true;
            }
        return false;
    };
    for (int hue = 0; hue < COLOR_HUE_COUNT; ++hue)
    {
        SCOPED_TRACE("hue " + std::to_string(hue));
        Picture power = load("BUTTONPOWER", hue);
        ASSERT_TRUE(power.loaded());
        for (int other = 0; other < COLOR_HUE_COUNT; ++other)
            EXPECT_EQ(holdsColour(power, kAccentColors[std::size_t(other)]), other == hue)
                << "colour of hue " << other;
    }
}
