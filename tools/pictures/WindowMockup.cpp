// window_mockup PICTURE_FOLDER OUTPUT.png [HUE] [DIALOG]
// Composes the editor window at full size from the generated pictures, placed where the
// editor and its main panel place them, with the knobs' value arcs, captions and lamps
// drawn as the controls draw them. A look at the whole set in context. DIALOG: "options",
// "save", "presets" or "message" lays that dialog over a greyed panel.

#include "editor/DelayResource.h"
#include "tools/pictures/KnobPainter.h"
#include "tools/pictures/Paint.h"
#include "tools/pictures/PictureCatalog.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace pictures;

// Offset of the main panel in the window. knob() and slider() take panel-relative y and add it
// themselves, while picture() takes window coordinates, so its callers add p.
constexpr double kPanelTop = 120;

// Draws catalog pictures by key from a folder of generated PNGs. Specs are indexed by key, and
// each PNG is loaded at most once and cached, failures included.
class Mockup
{
public:
    // `hue` must be a valid index into kAccentColors; main keeps it non-negative and below
    // COLOR_HUE_COUNT.
    Mockup(std::string folder, int hue) : m_folder(std::move(folder)), m_hue(hue)
    {
        const auto& c = VSTGUI::DelayResources::kAccentColors[std::size_t(hue)];
        m_accent = rgb(c.red, c.green, c.blue);
        // If two catalog entries share a key, the later one replaces the earlier.
        for (const PictureSpec& spec : pictureCatalog())
            m_specs[spec.key] = spec;
    }

    ~Mockup()
    {
        for (auto& entry : m_images)
            cairo_surface_destroy(entry.second);
    }

    // Draws frame `frame` of a key with its top-left corner at (x, y).
    void picture(cairo_t* cr, const std::string& key, double x, double y, int frame = 0,
                 double alpha = 1.0)
    {
        // A picture that could not be read is skipped; load has already printed the error once for
        // that key.
        cairo_surface_t* image = load(key);
        if (!image)
            return;
        // at() throws for a key that is not in the catalog.
        const PictureSpec& spec = m_specs.at(key);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, spec.width, spec.height);
        cairo_clip(cr);
        // Moving the strip up by frame × height brings frame k into the clipped rectangle at (x,
        // y). Example: frame 3 of a 100-high picture is offset by 300.
        cairo_set_source_surface(cr, image, x, y - frame * spec.height);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    void tiled(cairo_t* cr, double x, double y, double w, double h)
    {
        // Uses the 1x TEXTURE_TILE file repeated over the area; the translation anchors the tiling
        // at (x, y).
        cairo_surface_t* image = load("TEXTURE_TILE");
        if (!image)
            return;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(pattern);
    }

    // A knob of the main panel with its caption, value arc and lamps (arc mode 0, 1 or 2).
    void knob(cairo_t* cr, const std::string& key, double x, double y, double value,
              const char* label, int mode = 0)
    {
        const PictureSpec& spec = m_specs.at(key);
        // The frame is round(value × 100), so 0.42 shows frame 42.
        picture(cr, key, x, y + kPanelTop, int(std::lround(value * 100)));
        const KnobArc arc = knobArc(spec.width, spec.height);
        const double u = arc.unit;
        double from = 0, to = 0;
        bool drawn = true;
        // Values within 0.04 of either end snap to the end angles 138 and 402; others go through
        // knobAngle.
        const double angle = value > 0.96 ? 402 : value < 0.04 ? 138 : knobAngle(value);
        // Mode 0 draws from the start to the value and is hidden below 0.04. Mode 1 draws from the
        // value to the end and is hidden above 0.96. Any other mode draws between 270 and the
        // value.
        if (mode == 0)
        {
            drawn = value >= 0.04;
            from = 138;
            to = angle;
        }
        else if (mode == 1)
        {
            drawn = value <= 0.96;
            from = angle;
            to = 402;
        }
        else
        {
            // cairo_arc sweeps toward increasing angles, so the smaller angle must come first.
            // Above 0.5 the arc runs 270 → angle; below it runs angle → 270.
            from = value > 0.5 ? 270 : angle;
            to = value > 0.5 ? angle : 270;
        }
        // Both centre coordinates use spec.width, so the arc is centred in a square face inset
        // 12.5u from the left and 8u from the top.
        const double cx = x + 12.5 * u + (spec.width - 24 * u) / 2;
        const double cy = y + kPanelTop + 8 * u + (spec.width - 24 * u) / 2;
        if (drawn)
        {
            // Three strokes over the same arc, wide and faint to narrow and opaque, build up a
            // glow.
            const double widths[3] = {6, 4, 3}, alphas[3] = {60, 170, 255};
            for (int pass = 0; pass < 3; ++pass)
            {
                cairo_set_line_width(cr, widths[pass] * u);
                cairo_arc(cr, cx, cy, arc.radius, from * M_PI / 180, to * M_PI / 180);
                setColor(cr, withAlpha(m_accent, alphas[pass] / 255));
                cairo_stroke(cr);
            }
        }
        // In mode 0 the min lamp lights from 0.003 up; in the other modes it lights only at or
        // below 0.003. The max lamp lights above 0.997, except in mode 1, where it lights at or
        // below 0.997.
        const bool minLit = (mode == 0 && value >= 0.003) || (mode != 0 && value <= 0.003);
        const bool maxLit = (mode == 1 && value <= 0.997) || (mode != 1 && value > 0.997);
        const KnobLamps lamps = knobLamps(spec.height);
        for (int side = 0; side < 2; ++side)
        {
            if (!(side == 0 ? minLit : maxLit))
                continue;
            const double lx = x + (side == 0 ? lamps.minX : lamps.maxX);
            cairo_arc(cr, lx, y + kPanelTop + lamps.y, 3.5 * u, 0, 2 * M_PI);
            setColor(cr, m_accent);
            cairo_fill(cr);
        }
        if (label)
        {
            // A 30-unit caption plate with corner 12 sits directly under the knob, and the text is
            // centred 15 below the knob's bottom edge.
            roundedRect(cr, x, y + kPanelTop + spec.height, spec.width, 30, 12);
            setColor(cr, rgb(0, 0, 0, 70 / 255.0));
            cairo_fill(cr);
            caption(cr, label, x + spec.width / 2, y + kPanelTop + spec.height + 15, 22,
                    rgb(180, 180, 180), Align::Center, false);
        }
    }

    void slider(cairo_t* cr, double x, double y, double value, const char* label)
    {
        y += kPanelTop;
        // The track width 192 is fixed. The filled part is 10 + 157 × value long, so 0.7 gives
        // 119.9, and the dot moves 155 × value, so 0.35 puts it at x + 54.25.
        cairo_rectangle(cr, x + 5, y + 17, 192 - 10, 5);
        setColor(cr, rgb(45, 45, 45));
        cairo_fill(cr);
        cairo_rectangle(cr, x + 5, y + 17, 10 + (192 - 35) * value, 5);
        setColor(cr, m_accent);
        cairo_fill(cr);
        picture(cr, "SLIDER1", x, y);
        picture(cr, "SLIDERDOT", x + value * (192 - 37), y);
        roundedRect(cr, x + 0.05 * 192, y + 39, 0.9 * 192, 27, 12);
        setColor(cr, rgb(0, 0, 0, 60 / 255.0));
        cairo_fill(cr);
        caption(cr, label, x + 96, y + 39 + 13.5, 22, rgb(180, 180, 180), Align::Center, false);
    }

    Color accent() const { return m_accent; }

private:
    // Reads only the 1x file name, prefixed by the hue folder for per-hue pictures. A read failure
    // is checked through the surface status and cached as nullptr, so the error prints once and
    // later draws skip the key.
    cairo_surface_t* load(const std::string& key)
    {
        auto found = m_images.find(key);
        if (found != m_images.end())
            return found->second;
        const PictureSpec& spec = m_specs.at(key);
        std::string path = m_folder + "/";
        if (spec.perHue)
            path += VSTGUI::DelayResources::hueFolder(m_hue);
        path += spec.fileName;
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        {
            std::fprintf(stderr, "window_mockup: cannot read %s\n", path.c_str());
            cairo_surface_destroy(image);
            image = nullptr;
        }
        m_images[key] = image;
        return image;
    }

    std::string m_folder;
    int m_hue;
    Color m_accent;
    std::map<std::string, PictureSpec> m_specs;
    std::map<std::string, cairo_surface_t*> m_images;
};

// The four texture bands frame a 1710 × 840 window: 119 rows top and bottom, and 22-column sides
// between rows 119 and 721. Each later draw covers earlier ones, so the order of calls is the
// z-order.
void drawWindow(cairo_t* cr, Mockup& m)
{
    m.tiled(cr, 0, 0, 1710, 119);
    m.tiled(cr, 0, 119, 22, 602);
    m.tiled(cr, 1688, 119, 22, 602);
    m.tiled(cr, 0, 721, 1710, 119);
    m.picture(cr, "METALBKGD", 0, 0);

    // Main panel, in its z-order.
    const double p = kPanelTop;
    m.picture(cr, "TITLEDELAY", 60, p + 40);
    m.picture(cr, "TITLEFEEDBACK", 363, p + 40);
    m.picture(cr, "TITLEEFFECTS", 665, p + 40);
    m.picture(cr, "TITLEMODULATION", 1210, p + 40);
    m.picture(cr, "TITLEMIX", 1514, p + 5);
    m.picture(cr, "DELAY_KNOB_BKGD", 19, p + 107);
    m.picture(cr, "DELAY_KNOB_BKGD", 320, p + 107);
    m.picture(cr, "LINK_DIVIDER", 148, p + 107);
    m.picture(cr, "LINK_DIVIDER", 448, p + 107);
    // Channel letters sit 4 units right of each x and 300 below the panel top.
    for (auto [x, text] : {std::pair{30.0, "L"}, {260.0, "R"}, {331.0, "L"}, {561.0, "R"}})
        caption(cr, text, x + 4, p + 300, 30, rgb(180, 180, 180), Align::Left, false);
    m.picture(cr, "FILTER_BKGD", 297, p + 390);
    // Slider and knob positions below are panel-relative, unlike the picture calls, which add p
    // explicitly.
    m.slider(cr, 1222, 305, 0.35, "Resonance");
    m.slider(cr, 65, 350, 0.7, "Width");
    m.picture(cr, "BUTTONSYNC1", 22, p + 110, 0);
    m.picture(cr, "BUTTONSYNC1", 165, p + 110, 1);
    m.picture(cr, "BUTTONSYNC", 1451, p + 106, 0);
    m.picture(cr, "BUTTONLINK", 113, p + 296, 0);
    m.picture(cr, "BUTTONLINK", 414, p + 296, 1);
    m.knob(cr, "KNOB_114", 24, 160, 0.42, nullptr);
    m.knob(cr, "KNOB_114", 166, 160, 0.55, nullptr);
    m.knob(cr, "KNOB_114", 324, 160, 0.38, nullptr);
    m.knob(cr, "KNOB_114", 466, 160, 0.38, nullptr);
    m.knob(cr, "KNOB_114", 626, 111, 0.25, "Diffusion");
    m.knob(cr, "KNOB_114", 770, 111, 0.0, "Overdrive");
    m.knob(cr, "KNOB_114", 697, 279, 0.6, "Ducking");
    m.knob(cr, "KNOB_114", 626, 429, 0.0, "Reverse");
    m.knob(cr, "KNOB_114", 770, 429, 0.3, "Gate");
    m.knob(cr, "KNOB_114", 1113, 153, 0.64, "Cutoff");
    m.knob(cr, "KNOB_114", 1248, 153, 0.5, "Depth");
    m.knob(cr, "KNOB_114", 1383, 153, 0.3, "Rate");
    m.knob(cr, "KNOB_114", 322, 429, 0.15, "Low Cut");
    // High Cut uses arc mode 1 (value to the end), and Output and Input use mode 2 (from the top
    // centre).
    m.knob(cr, "KNOB_114", 462, 429, 0.8, "High Cut", 1);
    m.knob(cr, "KNOB_110", 1562, 50, 0.5, "Dry / Wet");
    m.knob(cr, "KNOB_110", 1562, 183, 0.62, "Output", 2);
    m.knob(cr, "KNOB_110", 1562, 316, 0.5, "Input", 2);
    m.knob(cr, "KNOB_110", 1562, 449, 0.2, "Sleep");
    m.picture(cr, "LFO_BACKGROUND", 1165, p + 385);
    // The LFO trace as the wave view draws it: glowing dots along one triangle cycle.
    for (int k = 0; k < 276; ++k)
    {
        const double t = k / 276.0;
        // A triangle wave over one cycle: it rises 0 → 1 by t = 0.25, falls to −1 by t = 0.75 and
        // returns toward 0. For example, t = 0.5 gives 0.
        const double v = t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4;
        // One dot per pixel from x = 1180. The centre line is p + 458 and the amplitude 52, so v =
        // 1 lands at p + 406.
        const double x = 1175 + 5 + k, y = p + 389 + 130 + 4 - 65 - (130 - 26) * v / 2;
        cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
        setColor(cr, withAlpha(m.accent(), 50 / 255.0));
        cairo_fill(cr);
    }
    m.picture(cr, "BUTTON_LFO_OFF", 1165, p + 515);
    m.picture(cr, "BUTTON_LFO", 1174, p + 517, 0);
    m.picture(cr, "BUTTONMODLIST_OFF", 922, p + 103);
    m.picture(cr, "BUTTONMODLIST1", 920, p + 114, 1);
    m.picture(cr, "BUTTONMODLIST2", 920, p + 217, 0);
    m.picture(cr, "BUTTONMODPOWER", 1283, p + 77, 1);
    m.picture(cr, "DELAYLIST1_OFF", 18, p + 430);
    m.picture(cr, "DELAYLIST1", 18, p + 441, 1);

    // The window's own views.
    m.picture(cr, "LOGOPRODUCT", 0, 0);
    m.picture(cr, "LOGOTHORNQUILLER", 1310, 730);
    m.picture(cr, "OUTPUTDISPLAYCOLOR", 529, 102);
    // The preset name's baseline works out to 20 + 36 + 29.25 = 85.25.
    caption(cr, "Init", 550 + 310, 20 + 0.4 * 90 + 0.325 * 90, 42, m.accent());
    m.picture(cr, "BUTTONSAVE", 1110, 13);
    m.picture(cr, "BUTTONAB", 551, 25);
    m.picture(cr, "PRESETS", 1180, 3);
    m.picture(cr, "OPTIONS", 1180, 60, 1);
    m.picture(cr, "RESIZE", 1340, 3);
    m.picture(cr, "BUTTONPOWER", 1585, 7, 1);
    caption(cr, "Controls the delay time of the left channel.", 180, 800, 24, m.accent(),
            Align::Left, false);
}

// Dims the panel rows 120–720 with a 45% near-black layer and then lays the chosen dialog over it.
// Any name other than "options", "save" or "presets" draws the generic message dialog.
void drawDialog(cairo_t* cr, Mockup& m, const std::string& dialog)
{
    const Color text = rgb(240, 240, 240);
    cairo_rectangle(cr, 0, kPanelTop, 1710, 600);
    setColor(cr, rgb(6, 7, 9, 0.45));
    cairo_fill(cr);
    if (dialog == "options")
    {
        // Centred horizontally: (1710 − 719) / 2 = 495.5.
        const double x = (1710 - 719) / 2.0, y = 145;
        m.picture(cr, "DIALOG_OPTIONS_BKGD", x, y);
        caption(cr, "Options", x + 25, y + 40, 35, text, Align::Left, false);
        m.picture(cr, "DIALOG_BUTTON_CLOSE", x + 545, y + 11);
        const char* rows[4][2] = {{"Default Size", "100%"}, {"Show Tool Tips", "On"},
                                  {"Show LFO Animation", "On"}, {"Brightness / Gamma", "3"}};
        for (int r = 0; r < 4; ++r)
        {
            const double ry = y + 79 + 55 * r;
            cairo_rectangle(cr, x + 14, ry, 690, 52);
            setColor(cr, rgb(236, 241, 252, 25 / 255.0));
            cairo_fill(cr);
            caption(cr, rows[r][0], x + 34, ry + 26, 24, text, Align::Left, false);
            m.picture(cr, "BUTTON_OPTION_SELECT_LEFT", x + 14 + 313, ry + 5);
            m.picture(cr, "BUTTON_OPTION_SELECT_MIDDLE", x + 14 + 364, ry + 5);
            m.picture(cr, "BUTTON_OPTION_SELECT_RIGHT", x + 14 + 538, ry + 5);
            caption(cr, rows[r][1], x + 14 + 364 + 87, ry + 26, 24, text, Align::Center, false);
        }
        const double px = x + 14, py = y + 299;
        cairo_rectangle(cr, px, py, 690, 160);
        setColor(cr, rgb(236, 241, 252, 25 / 255.0));
        cairo_fill(cr);
        caption(cr, "Color Scheme", px + 20, py + 26, 24, text, Align::Left, false);
        for (int i = 0; i < 12; ++i)
        {
            // Both rows take colours 6–11 (i % 6 + 6); the first six are whole swatches on the
            // upper row and the rest are half swatches below. Only the first swatch uses frame 1.
            const auto& c = VSTGUI::DelayResources::kAccentColors[std::size_t(i % 6 + 6)];
            const bool whole = i < 6;
            const double sx = px + 313 + 47 * (i % 6), sy = py + (whole ? 13 : 69);
            cairo_rectangle(cr, sx + (whole ? 4 : 5), sy + (whole ? 4 : 5), whole ? 30 : 26,
                            whole ? 30 : 28);
            setColor(cr, rgb(c.red, c.green, c.blue));
            cairo_fill(cr);
            m.picture(cr, whole ? "BUTTON_SWATCH_WHOLE" : "BUTTON_SWATCH_HALF", sx, sy,
                      i == 0 ? 1 : 0);
        }
    }
    else if (dialog == "save")
    {
        // Centred in the window: (1710 − 690) / 2 = 510 and (840 − 429) / 2 = 205.5.
        const double x = (1710 - 690) / 2.0, y = (840 - 429) / 2.0;
        m.picture(cr, "DIALOG_SAVE_PRESET_BKGD", x, y);
        caption(cr, "Save Preset", x + 25, y + 40, 35, text, Align::Left, false);
        const char* labels[3] = {"Name", "Author", "Description"};
        const double tops[3] = {82, 146, 211};
        for (int i = 0; i < 3; ++i)
            caption(cr, labels[i], x + 175, y + tops[i] + 25, 24, text, Align::Right, false);
        caption(cr, "Long Dub Echo", x + 210, y + 107, 20, rgb(185, 185, 185), Align::Left, false);
        m.picture(cr, "DIALOG_BUTTON_CANCEL", x + 314, y + 368);
        m.picture(cr, "DIALOG_BUTTON_SAVE", x + 512, y + 368, 1);
    }
    else if (dialog == "presets")
    {
        const double x = 100, y = 145, c = 302;
        m.picture(cr, "DIALOG_PRESETS_BKGD", x, y);
        caption(cr, "Presets", x + 25, y + 40, 35, text, Align::Left, false);
        // With c = 302 the header cells span 15–317, 332–1056.8 and 1071.8–1495, and the two
        // dividers sit in the gaps.
        const double heads[3][2] = {{15, c + 15}, {30 + c, 30 + 3.4 * c}, {45 + 3.4 * c, 1495}};
        const char* names[3] = {"Directory", "Presets", "Description"};
        for (int i = 0; i < 3; ++i)
        {
            cairo_rectangle(cr, x + heads[i][0], y + 73, heads[i][1] - heads[i][0], 40);
            setColor(cr, rgb(236, 241, 252, 25 / 255.0));
            cairo_fill(cr);
            caption(cr, names[i], x + heads[i][0] + 15, y + 93, 28, rgb(170, 170, 170),
                    Align::Left, false);
        }
        m.picture(cr, "DIALOG_PRESETS_DIVIDER", x + c + 15, y + 70);
        m.picture(cr, "DIALOG_PRESETS_DIVIDER", x + 30 + 3.4 * c, y + 70);
        m.picture(cr, "DIALOG_BUTTON_CLOSE", x + 1336, y + 11);
        caption(cr, "Factory", x + 30, y + 140, 26, m.accent(), Align::Left, false);
        caption(cr, "User", x + 30, y + 175, 26, rgb(200, 200, 200), Align::Left, false);
    }
    else
    {
        const double x = 470, y = 205.5;
        m.picture(cr, "DIALOG_GENERIC_BKGD", x, y);
        caption(cr, "Vantrel Delay", x + 25, y + 40, 35, text, Align::Left, false);
        caption(cr, "Vantrel Delay version 1.1.0", x + 40, y + 120, 20, rgb(180, 180, 180),
                Align::Left, false);
        m.picture(cr, "DIALOG_BUTTON_OK", x + 598, y + 368);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Exits 2 on a usage error and 1 when the PNG cannot be written.
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s PICTURE_FOLDER OUTPUT.png [HUE] [DIALOG]\n", argv[0]);
        return 2;
    }
    // atoi yields 0 for a non-number. The modulo keeps the hue below COLOR_HUE_COUNT, but a
    // negative argument stays negative, so the next line clamps it to 0.
    const int hue = argc > 3 ? std::atoi(argv[3]) % VSTGUI::COLOR_HUE_COUNT : 0;
    Mockup mockup(argv[1], hue < 0 ? 0 : hue);
    // An opaque RGB24 surface, filled black first so the areas left uncovered are black.
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1710, 840);
    cairo_t* cr = cairo_create(window);
    setColor(cr, rgb(0, 0, 0));
    cairo_paint(cr);
    drawWindow(cr, mockup);
    if (argc > 4)
        drawDialog(cr, mockup, argv[4]);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(window, argv[2]);
    cairo_surface_destroy(window);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
