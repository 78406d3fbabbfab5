/*
 * Builds the FramePainter closures for every picture that is not a control. Each factory captures
 * its options by value and returns a lambda that receives a cairo context already clipped to one
 * frame, plus that frame's FrameContext, and draws with cairo and the Paint.h helpers. The helpers
 * in the anonymous namespace (engraved lines, fading grooves, the screen well) are shared by
 * several painters. The panel and display constants place metalBackground's artwork at fixed
 * positions in the whole window. The lambdas are not mutable, so what they draw depends only on
 * their captures and the frame context.
 */
#include "tools/pictures/PanelPainters.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Window geometry in design pixels: the dark panel sits inside a coloured texture frame
// (top 119, sides 22, bottom 119); the scoreboard display lies in the top band.
constexpr double kPanelLeft = 22, kPanelTop = 119, kPanelRight = 1688, kPanelBottom = 721;
// The display sits wholly above the panel: its bottom at 110 plus screenWell's 3-unit bezel
// reaches 113, still clear of the panel shadow, which starts at 119 - 6 + 2 = 115.
constexpr double kDisplayLeft = 548, kDisplayTop = 18, kDisplayRight = 1172,
                 kDisplayBottom = 110;

// Strokes a dark 1-unit line, then a faint white copy one unit to the right (for exactly vertical
// lines, x0 == x1) or one unit down (for any other line). The pair reads as a groove cut into a
// surface lit from above.
void engravedLine(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, rgb(0, 0, 0, 0.55));
    cairo_stroke(cr);
    const bool vertical = x0 == x1;
    cairo_move_to(cr, x0 + (vertical ? 1 : 0), y0 + (vertical ? 0 : 1));
    cairo_line_to(cr, x1 + (vertical ? 1 : 0), y1 + (vertical ? 0 : 1));
    setColor(cr, rgb(255, 255, 255, 0.06));
    cairo_stroke(cr);
}

// Draws two 1-unit strokes, dark at x and light at x + 1. Their alpha rises over the first 20 % of
// the length, holds, then falls over the last 20 %, so the groove has no hard ends.
void fadingVerticalGroove(cairo_t* cr, double x, double top, double bottom)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        const double a = pass == 0 ? 0.75 : 0.09;
        const double shade = pass == 0 ? 0 : 1;
        cairo_pattern_add_color_stop_rgba(p, 0, shade, shade, shade, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.2, shade, shade, shade, a);
        cairo_pattern_add_color_stop_rgba(p, 0.8, shade, shade, shade, a);
        cairo_pattern_add_color_stop_rgba(p, 1, shade, shade, shade, 0);
        cairo_set_source(cr, p);
        // cairo_set_source takes its own reference to the pattern, so releasing ours here is fine
        // even though the stroke below still uses it.
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, x + pass, top);
        cairo_line_to(cr, x + pass, bottom);
        cairo_stroke(cr);
    }
}

// Fill order matters. The bezel is 3 units larger on every side, with radius + 3 so its rim stays
// even around the corners. The glass then covers all of it except that rim. The reflection covers
// the top 45 % of the glass, inset by 2.
void screenWell(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Bezel, then dark glass with a faint reflection across its upper part.
    roundedRect(cr, x - 3, y - 3, w + 6, h + 6, radius + 3);
    verticalGradient(cr, y - 3, y + h + 3, rgb(8, 8, 10), rgb(70, 73, 80));
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, rgb(9, 10, 12), rgb(15, 16, 19));
    cairo_fill(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h * 0.45, radius);
    verticalGradient(cr, y, y + h * 0.45, rgb(255, 255, 255, 0.05), rgb(255, 255, 255, 0));
    cairo_fill(cr);
}

} // namespace

FramePainter sectionTitle(const char* text)
{
    // The lambda keeps the raw text pointer and reads it on every draw, so the string must outlive
    // the painter; the catalog passes string literals.
    return [text](cairo_t* cr, const FrameContext& frame) {
        const double size = 18, spacing = 4.0;
        const double width = captionWidth(cr, text, size, true, spacing);
        const double cx = frame.width / 2, cy = frame.height / 2;
        caption(cr, text, cx, cy, size, rgb(206, 209, 216), Align::Center, true, spacing);
        // Hairlines on both sides fade out towards the ends.
        for (int side = -1; side <= 1; side += 2)
        {
            // Short enough that the mix title, which overhangs the panel's right edge, keeps
            // its line on the panel.
            const double inner = cx + side * (width / 2 + 12);
            const double outer = side < 0 ? std::max(6.0, inner - 36) : std::min(frame.width - 6, inner + 36);
            // Multiplying by side turns both hairlines' lengths positive. A side is skipped when
            // clamping to 6 units inside the frame leaves 4 units or less. Example: frame 100 wide
            // with a 60-unit title gives inner = 50 + 30 + 12 = 92 and outer = min(94, 128) = 94,
            // a length of 2, so no right line is drawn.
            if ((outer - inner) * side <= 4)
                continue;
            cairo_pattern_t* p = cairo_pattern_create_linear(inner, 0, outer, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.28);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 1.0);
            cairo_move_to(cr, inner, cy + 0.5);
            cairo_line_to(cr, outer, cy + 0.5);
            cairo_stroke(cr);
        }
    };
}

FramePainter metalBackground()
{
    // Everything outside the panel and the display stays transparent, so that the
    // coloured texture frame drawn beneath shows through.
    return [](cairo_t* cr, const FrameContext&) {
        // The panel is 1666 x 602 and is drawn in absolute window coordinates, so this picture's
        // frame must be the whole window at design size.
        const double w = kPanelRight - kPanelLeft, h = kPanelBottom - kPanelTop;
        // Drop shadow of the panel onto the frame.
        for (int i = 6; i >= 1; --i)
        {
            // Six rings, widest first, each one unit larger per side and shifted 2 down. Their
            // 0.045 alpha stacks up to six layers right at the panel edge (about 24 % opacity) and
            // thins out to one layer at 6 units away.
            roundedRect(cr, kPanelLeft - i, kPanelTop - i + 2, w + 2 * i, h + 2 * i, 14 + i);
            setColor(cr, rgb(0, 0, 0, 0.045));
            cairo_fill(cr);
        }
        // The texture strips end where the panel begins, so the whole rectangle between them
        // is ours: a dark recess that the rounded panel sits in.
        cairo_rectangle(cr, kPanelLeft, kPanelTop, w, h);
        setColor(cr, rgb(9, 9, 11));
        cairo_fill(cr);
        // The face is inset 2 units inside the black recess, so a dark sliver shows behind its
        // rounded corners.
        roundedRect(cr, kPanelLeft + 2, kPanelTop + 2, w - 4, h - 4, 12);
        verticalGradient(cr, kPanelTop, kPanelBottom, rgb(44, 46, 52), rgb(29, 30, 34));
        cairo_fill(cr);
        // The clip keeps the brushing and the light pool inside the rounded face. Restoring drops
        // the clip again before the bevel is stroked.
        cairo_save(cr);
        roundedRect(cr, kPanelLeft + 2, kPanelTop + 2, w - 4, h - 4, 12);
        cairo_clip(cr);
        brushedStreaks(cr, kPanelLeft, kPanelTop, w, h, 0x5eed1u, 0.045);
        // A soft pool of light on the upper middle of the panel.
        cairo_pattern_t* light = cairo_pattern_create_radial(855, 60, 50, 855, 260, 900);
        // The glow runs from a 50-unit circle at (855, 60) out to a 900-unit circle at (855, 260);
        // 855 is the panel's horizontal centre, (22 + 1688) / 2.
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.06);
        cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
        cairo_set_source(cr, light);
        cairo_pattern_destroy(light);
        cairo_paint(cr);
        cairo_restore(cr);
        // Bevel.
        roundedRect(cr, kPanelLeft + 2.5, kPanelTop + 2.5, w - 5, h - 5, 12);
        verticalGradient(cr, kPanelTop, kPanelBottom, rgb(255, 255, 255, 0.16),
                         rgb(0, 0, 0, 0.6));
        // An inset of 2.5 centres the 1-unit stroke on the face's outermost row of units. Its
        // gradient runs from white at the top to black at the bottom, so the upper rim looks lit
        // and the lower one shaded.
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);

        // Section separators (panel sections: delay and feedback, effects, modulation list,
        // modulation, mix).
        const double top = kPanelTop + 18, bottom = kPanelBottom - 18;
        // Separators run from top = 137 to bottom = 703, except the first, which stops at
        // kPanelTop + 382 = 501.
        engravedLine(cr, 610, top, 610, kPanelTop + 382);
        engravedLine(cr, 910, top, 910, bottom);
        engravedLine(cr, 1107, top, 1107, bottom);
        engravedLine(cr, 1537, kPanelTop + 48, 1537, bottom); // starts under the mix title

        // Screws in the panel corners.
        const double screws[4][2] = {{kPanelLeft + 12, kPanelTop + 12},
                                     {kPanelRight - 12, kPanelTop + 12},
                                     {kPanelLeft + 12, kPanelBottom - 12},
                                     {kPanelRight - 12, kPanelBottom - 12}};
        // Each screw sits 12 units in from a panel corner. It is a 4.2-radius disc shaded from
        // light to dark downwards, crossed by a diagonal slot 5.2 units wide.
        for (const auto& screw : screws)
        {
            cairo_arc(cr, screw[0], screw[1], 4.2, 0, 2 * M_PI);
            verticalGradient(cr, screw[1] - 4, screw[1] + 4, rgb(120, 124, 132), rgb(40, 42, 46));
            cairo_fill(cr);
            cairo_move_to(cr, screw[0] - 2.6, screw[1] - 1.2);
            cairo_line_to(cr, screw[0] + 2.6, screw[1] + 1.2);
            setColor(cr, rgb(20, 20, 22));
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }

        // The scoreboard's display window in the top band.
        screenWell(cr, kDisplayLeft, kDisplayTop, kDisplayRight - kDisplayLeft,
                   kDisplayBottom - kDisplayTop, 10);
    };
}

FramePainter productLogo()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        // Frame 1 is the hover state; the catalog gives this picture two frames. Hover brightens
        // the words, the dots and the underline.
        const bool hover = frame.index == 1;
        const double baseY = 55;
        caption(cr, "VANTREL", 40, baseY, 46, hover ? rgb(250, 251, 253) : rgb(228, 230, 236),
                Align::Left, true, 3.0);
        const double wordWidth = captionWidth(cr, "VANTREL", 46, true, 3.0);
        // Positions come from measured widths: the second word starts 16 units after the first,
        // and the dots start 14 units after the second. Each captionWidth call must use the same
        // size, weight and spacing as its caption call.
        const double delayLeft = 40 + wordWidth + 16;
        caption(cr, "DELAY", delayLeft, baseY, 46,
                hover ? rgb(200, 204, 214) : rgb(150, 154, 164), Align::Left, false, 3.0);
        // Repeats dying away after the word, like the echoes of the delay.
        const double dotsLeft = delayLeft + captionWidth(cr, "DELAY", 46, false, 3.0) + 14;
        for (int echo = 0; echo < 3; ++echo)
        {
            // Three dots 13 units apart, with radii 3.2, 2.5 and 1.8 and alpha factors 1, 0.7 and
            // 0.4.
            cairo_arc(cr, dotsLeft + echo * 13, baseY + 12, 3.2 - echo * 0.7, 0, 2 * M_PI);
            setColor(cr, rgb(255, 255, 255, (hover ? 0.8 : 0.55) * (1.0 - echo * 0.3)));
            cairo_fill(cr);
        }
        // A 1.5-unit underline from x = 42 to width - 42, whose gradient fades to transparent at
        // its right end.
        cairo_rectangle(cr, 42, 84, frame.width - 84, 1.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(42, 0, frame.width - 42, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, hover ? 0.5 : 0.3);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
    };
}

FramePainter makerLogo()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        const bool hover = frame.index == 1;
        const Color ink = hover ? rgb(236, 238, 243) : rgb(170, 174, 182);
        // A quill-like thorn mark: a slender curved blade.
        const double mx = 64, my = 55;
        // The mark is one closed path of two cubic curves sharing the end points (mx - 18, my +
        // 24) and (mx + 22, my - 28). Their control points differ, so the outline is a blade
        // tapering to both tips. A dark 1-unit line is then drawn along it.
        cairo_move_to(cr, mx - 18, my + 24);
        cairo_curve_to(cr, mx - 10, my + 2, mx + 2, my - 16, mx + 22, my - 28);
        cairo_curve_to(cr, mx + 10, my - 8, mx - 2, my + 10, mx - 18, my + 24);
        cairo_close_path(cr);
        setColor(cr, ink);
        cairo_fill(cr);
        cairo_move_to(cr, mx - 14, my + 22);
        cairo_line_to(cr, mx + 8, my - 8);
        setColor(cr, rgb(0, 0, 0, 0.35));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        caption(cr, "THORNQUILLER", 100, my - 2, 30, ink, Align::Left, true, 2.5);
        caption(cr, "AUDIO INSTRUMENTS", 102, my + 24, 11, withAlpha(ink, 0.7), Align::Left,
                false, 4.0);
        (void)frame;
    };
}

FramePainter verticalDivider()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        // Flooring the centre keeps both strokes on whole-unit x values. The groove stops 4 units
        // short of the top and of the bottom.
        fadingVerticalGroove(cr, std::floor(frame.width / 2), 4, frame.height - 4);
    };
}

FramePainter knobPlate()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        // Inset 2 units on every side with corner radius 14. filterPlate draws the same plate and
        // adds its heading 20 units down.
        recessedPlate(cr, 2, 2, frame.width - 4, frame.height - 4, 14);
    };
}

FramePainter filterPlate()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        recessedPlate(cr, 2, 2, frame.width - 4, frame.height - 4, 14);
        caption(cr, "FEEDBACK FILTER", frame.width / 2, 20, 12, rgb(128, 132, 140),
                Align::Center, true, 2.5);
    };
}

FramePainter lfoScreen(bool disabled)
{
    // The wave view draws its glowing trace over this screen at (10, 4), 277 x 130.
    return [disabled](cairo_t* cr, const FrameContext& frame) {
        const double x = 6, y = 5, w = frame.width - 12, h = frame.height - 10;
        screenWell(cr, x, y, w, h, 9);
        // The clip keeps the grid inside the rounded glass; the disabled caption is drawn after
        // the restore.
        cairo_save(cr);
        roundedRect(cr, x, y, w, h, 9);
        cairo_clip(cr);
        cairo_set_line_width(cr, 1.0);
        const double alpha = disabled ? 0.025 : 0.06;
        // Each grid line is added to one path, and the whole path is stroked once with a dimmer
        // alpha when disabled. Vertical lines fall every 23 units from x = 15.5.
        for (double gx = 15.5; gx < frame.width - 6; gx += 23)
        {
            cairo_move_to(cr, gx, y);
            cairo_line_to(cr, gx, y + h);
        }
        // Horizontal lines start at 4 + 65 + 0.5 - 52 = 17.5 and step by 26. This puts one line at
        // 69.5, the middle of the 130-high wave view at y = 4, with two lines above it.
        for (double gy = 4 + 130.0 / 2 + 0.5 - 26 * 2; gy < y + h; gy += 26)
        {
            cairo_move_to(cr, x, gy);
            cairo_line_to(cr, x + w, gy);
        }
        setColor(cr, rgb(255, 255, 255, alpha));
        cairo_stroke(cr);
        cairo_restore(cr);
        if (disabled)
            caption(cr, "MODULATION OFF", frame.width / 2, frame.height / 2, 15,
                    rgb(86, 88, 95), Align::Center, true, 3.0);
    };
}

FramePainter greyOut()
{
    return [](cairo_t* cr, const FrameContext&) {
        // Fills everything inside the caller's clip with near-black at 90 % alpha.
        setColor(cr, rgb(6, 7, 9, 0.9));
        cairo_paint(cr);
    };
}

FramePainter textureTile(bool grey)
{
    return [grey](cairo_t* cr, const FrameContext& frame) {
        // Grey tiles use a fixed steel base. Coloured tiles mix the frame's accent into near-black
        // by 0.22 before weaving.
        const Color base = grey ? rgb(54, 56, 61) : mix(rgb(24, 25, 29), frame.accent, 0.22);
        carbonWeave(cr, frame.width, frame.height, base);
    };
}

FramePainter displayUnderglow()
{
    // Lies under the lower edge of the scoreboard display: a lit rim in the accent colour
    // that spills a little light down onto the panel.
    return [](cairo_t* cr, const FrameContext& frame) {
        // The spill is a trapezoid that starts at the rim, 30 units in from each side at y = 8,
        // and narrows by 40 units per side down to 4 above the bottom. Its accent alpha falls from
        // 0.22 to 0.
        const double rimY = 8, left = 30, right = frame.width - 30;
        cairo_pattern_t* spill = cairo_pattern_create_linear(0, rimY, 0, frame.height - 4);
        const Color a = frame.accent;
        cairo_pattern_add_color_stop_rgba(spill, 0, a.r, a.g, a.b, 0.22);
        cairo_pattern_add_color_stop_rgba(spill, 1, a.r, a.g, a.b, 0);
        cairo_move_to(cr, left, rimY);
        cairo_line_to(cr, right, rimY);
        cairo_line_to(cr, right - 40, frame.height - 4);
        cairo_line_to(cr, left + 40, frame.height - 4);
        cairo_close_path(cr);
        cairo_set_source(cr, spill);
        cairo_pattern_destroy(spill);
        cairo_fill(cr);
        // The rim is a 3-unit rounded bar centred on y = 8. It is transparent at both ends, full
        // accent at 15 % and 85 %, and a lightened accent at the middle, so it looks hottest in
        // the centre.
        cairo_pattern_t* rim = cairo_pattern_create_linear(left, 0, right, 0);
        const Color hot = lighter(a, 0.45);
        cairo_pattern_add_color_stop_rgba(rim, 0, a.r, a.g, a.b, 0);
        cairo_pattern_add_color_stop_rgba(rim, 0.15, a.r, a.g, a.b, 0.9);
        cairo_pattern_add_color_stop_rgba(rim, 0.5, hot.r, hot.g, hot.b, 1);
        cairo_pattern_add_color_stop_rgba(rim, 0.85, a.r, a.g, a.b, 0.9);
        cairo_pattern_add_color_stop_rgba(rim, 1, a.r, a.g, a.b, 0);
        cairo_set_source(cr, rim);
        cairo_pattern_destroy(rim);
        roundedRect(cr, left, rimY - 1.5, right - left, 3, 1.5);
        cairo_fill(cr);
    };
}

FramePainter dialogBackground(DialogKind kind)
{
    return [kind](cairo_t* cr, const FrameContext& frame) {
        const double w = frame.width, h = frame.height;
        roundedRect(cr, 2, 2, w - 4, h - 4, 16);
        verticalGradient(cr, 2, h - 2, rgb(46, 48, 55), rgb(27, 28, 32));
        cairo_fill(cr);
        cairo_save(cr);
        roundedRect(cr, 2, 2, w - 4, h - 4, 16);
        cairo_clip(cr);
        // Adding the kind to the seed gives each dialog kind its own brushing pattern.
        brushedStreaks(cr, 2, 2, w - 4, h - 4, 0xd1a1u + unsigned(kind), 0.035);
        cairo_restore(cr);
        roundedRect(cr, 2.5, 2.5, w - 5, h - 5, 16);
        cairo_set_line_width(cr, 1.5);
        verticalGradient(cr, 2, h - 2, rgb(130, 134, 144), rgb(50, 52, 58));
        cairo_stroke(cr);
        // Title bar rule under the title text (title at 15..65).
        engravedLine(cr, 20, 70.5, w - 20, 70.5);
        // Options adds nothing. Message and SavePreset share a footer rule at 352.5.
        switch (kind)
        {
        case DialogKind::Message:
            engravedLine(cr, 20, 352.5, w - 20, 352.5);
            break;
        case DialogKind::Options:
            break;
        case DialogKind::Presets:
        {
            // Three columns with c = 0.2 w. Example: w = 1000 gives plates spanning 15..215,
            // 231..710 and 725..985, leaving gaps of 16 and 15 and a 15-unit right margin.
            const double c = 0.2 * w;
            recessedPlate(cr, 15, 118, c, 419, 8);
            recessedPlate(cr, 30 + c + 1, 118, 2.4 * c - 1, 419, 8);
            recessedPlate(cr, 45 + 3.4 * c, 118, w - 15 - (45 + 3.4 * c), 419, 8);
            break;
        }
        case DialogKind::SavePreset:
            // Three 470-wide plates at x = 198 with 14-unit gaps between them (82 + 50 = 132, 146
            // + 50 = 196). The last one ends at 340, above the footer rule.
            recessedPlate(cr, 198, 82, 470, 50, 8);
            recessedPlate(cr, 198, 146, 470, 50, 8);
            recessedPlate(cr, 198, 210, 470, 130, 8);
            engravedLine(cr, 20, 352.5, w - 20, 352.5);
            break;
        }
    };
}

} // namespace pictures
