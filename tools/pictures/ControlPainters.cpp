/*
 * Builds the FramePainter closures for buttons, switches, option boxes, colour swatches and a
 * slider, each drawing one frame of a picture strip onto a cairo context from the frame's size,
 * index and accent colour. For two-state pictures frame index 1 is the on or hovered state and
 * every other index is off; for the row and wave switches the index names the lit row or segment.
 * The backdrop painters draw the same rows or segments all unlit in a given Look. Shapes are
 * layered, with each later fill covering the ones before it.
 */
#include "tools/pictures/ControlPainters.h"

#include <cmath>
#include <utility>

namespace pictures {

namespace {

// Two-state strips: frame 1 is on or hovered, while frame 0 and any other index count as off.
bool isOn(const FrameContext& frame)
{
    return frame.index == 1;
}

// Disabled wins over lit and gives a dim grey. A lit label is the accent mixed with white at 0.55,
// and an unlit one is a neutral grey.
Color labelColor(bool lit, const Color& accent, Look look)
{
    if (look == Look::Disabled)
        return rgb(74, 76, 82);
    return lit ? mix(accent, rgb(255, 255, 255), 0.55) : rgb(150, 154, 163);
}

// Strokes with whatever source colour the caller set. The arc runs from -π/2 + 0.62 to 3π/2 -
// 0.62, leaving a 1.24 rad gap centred on the top (cairo's y grows downward). The stem runs from
// 1.18 r to 0.25 r above the centre, through that gap. new_path drops any current point, so the
// arc is not joined to an earlier one.
void powerSymbol(cairo_t* cr, double cx, double cy, double r, double lineWidth)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, lineWidth);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -M_PI / 2 + 0.62, -M_PI / 2 - 0.62 + 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r * 1.18);
    cairo_line_to(cr, cx, cy - r * 0.25);
    cairo_stroke(cr);
}

// Round metal button with a bezel and a light ring that glows in the accent when on.
void roundButton(cairo_t* cr, double cx, double cy, double radius, bool lit, const Color& accent)
{
    // The accent glow goes down first, and the shadow and bezel are painted over it, so it shows
    // only as a halo round the rim.
    if (lit)
        radialGlow(cr, cx, cy, radius, withAlpha(accent, 0.6), withAlpha(accent, 0.0));
    radialGlow(cr, cx, cy + radius * 0.04, radius * 0.95, rgb(0, 0, 0, 0.7), rgb(0, 0, 0, 0));
    // Bezel ring.
    cairo_arc(cr, cx, cy, radius * 0.86, 0, 2 * M_PI);
    // Discs of 0.86, 0.78 and 0.70 r are stacked, each leaving a ring of the one below. With
    // radius 20 the bezel ring spans 15.6..17.2 px and the light ring 14..15.6 px.
    verticalGradient(cr, cy - radius, cy + radius, rgb(96, 99, 107), rgb(22, 23, 27));
    cairo_fill(cr);
    // Light ring: the accent shows here when on.
    cairo_arc(cr, cx, cy, radius * 0.78, 0, 2 * M_PI);
    setColor(cr, lit ? accent : rgb(16, 17, 20));
    cairo_fill(cr);
    // Face.
    cairo_arc(cr, cx, cy, radius * 0.70, 0, 2 * M_PI);
    verticalGradient(cr, cy - radius * 0.7, cy + radius * 0.7, rgb(70, 73, 80), rgb(34, 35, 40));
    cairo_fill(cr);
    // Inset by half a pixel so the 1 px rim stroke lies inside the face.
    cairo_arc(cr, cx, cy, radius * 0.70 - 0.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.0);
    verticalGradient(cr, cy - radius * 0.7, cy + radius * 0.7, rgb(255, 255, 255, 0.25),
                     rgb(0, 0, 0, 0.5));
    cairo_stroke(cr);
}

// Two capsule outlines, each 1.1 size long with an end radius of half their height, spanning x
// -0.95..0.15 and -0.15..0.95 so they overlap by 0.3 size about the centre. They are turned by
// -π/4, and save/restore undoes the transform.
void chainIcon(cairo_t* cr, double cx, double cy, double size, const Color& color)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    cairo_set_line_width(cr, size * 0.16);
    setColor(cr, color);
    roundedRect(cr, -size * 0.95, -size * 0.32, size * 1.1, size * 0.64, size * 0.32);
    cairo_stroke(cr);
    roundedRect(cr, -size * 0.15, -size * 0.32, size * 1.1, size * 0.64, size * 0.32);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Shape 0 is a triangle, 1 a sine, 2 a saw and any other value a square, each one period across w
// within cy ± h/2. The caller sets the line width and colour before this strokes.
void waveIcon(cairo_t* cr, int shape, double cx, double cy, double w, double h)
{
    const double left = cx - w / 2, right = cx + w / 2, top = cy - h / 2, bottom = cy + h / 2;
    cairo_new_path(cr);
    switch (shape)
    {
    case 0: // triangle
        cairo_move_to(cr, left, cy);
        cairo_line_to(cr, left + w * 0.25, top);
        cairo_line_to(cr, left + w * 0.75, bottom);
        cairo_line_to(cr, right, cy);
        break;
    case 1: // sine
        for (int i = 0; i <= 40; ++i)
        {
            const double t = i / 40.0;
            // Subtracted because cairo's y grows downward, so the first half of the period rises.
            const double y = cy - std::sin(t * 2 * M_PI) * h / 2;
            if (i == 0)
                cairo_move_to(cr, left + t * w, y);
            else
                cairo_line_to(cr, left + t * w, y);
        }
        break;
    case 2: // saw
        cairo_move_to(cr, left, bottom);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, right, top);
        cairo_line_to(cr, right, cy);
        break;
    default: // square
        cairo_move_to(cr, left, cy);
        cairo_line_to(cr, left, top);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, right, cy);
        break;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Segment n shows shape n, so the keys at x + 0, 70, 140 and 210 are triangle, sine, saw and
// square. A litSegment of -1, or anything outside 0..3, lights none.
void waveSegments(cairo_t* cr, double x, double y, int litSegment, const Color& accent, Look look)
{
    // Four keys of 70 x 50, side by side.
    for (int segment = 0; segment < 4; ++segment)
    {
        const bool lit = segment == litSegment && look == Look::Normal;
        const double left = x + segment * 70.0;
        keyFace(cr, left + 3, y + 5, 64, 40, 7, lit, accent, look == Look::Disabled);
        if (lit)
            radialGlow(cr, left + 35, y + 25, 22, withAlpha(accent, 0.25), withAlpha(accent, 0));
        cairo_set_line_width(cr, lit ? 2.6 : 2.2);
        setColor(cr, labelColor(lit, accent, look));
        waveIcon(cr, segment, left + 35, y + 25, 34, 18);
    }
}

} // namespace

// The button fills the shorter side less a 3 px margin: a 60 x 50 frame gives radius 22 at (30,
// 25). The symbol's line width is 4 × iconScale but never under 2, so iconScale 0.4 still draws at
// 2 px.
FramePainter powerButton(double iconScale)
{
    return [iconScale](cairo_t* cr, const FrameContext& frame) {
        const double cx = frame.width / 2, cy = frame.height / 2;
        const double radius = std::min(frame.width, frame.height) / 2 - 3;
        roundButton(cr, cx, cy, radius, isOn(frame), frame.accent);
        // This colour is the source for powerSymbol's strokes, so it has to be set right before
        // that call.
        setColor(cr, isOn(frame) ? lighter(frame.accent, 0.35) : rgb(120, 124, 132));
        powerSymbol(cr, cx, cy + radius * 0.03, radius * 0.30, std::max(2.0, 4.0 * iconScale));
    };
}

// Frame 1 selects B and every other frame selects A. The inner width is split into two keys with a
// 2 px gap: at width 100, half is 46, A spans x 4..49 and B spans 51..96.
FramePainter abButton()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        const bool bSelected = isOn(frame);
        roundedRect(cr, 2, 2, frame.width - 4, frame.height - 4, 8);
        setColor(cr, rgb(10, 11, 13, 0.9));
        cairo_fill(cr);
        const double half = (frame.width - 8) / 2;
        keyFace(cr, 4, 4, half - 1, frame.height - 8, 6, !bSelected, frame.accent);
        keyFace(cr, 5 + half, 4, half - 1, frame.height - 8, 6, bSelected, frame.accent);
        caption(cr, "A", 4 + half / 2, frame.height / 2, 15,
                labelColor(!bSelected, frame.accent, Look::Normal));
        caption(cr, "B", 5 + half * 1.5, frame.height / 2, 15,
                labelColor(bSelected, frame.accent, Look::Normal));
    };
}

// The key fills the frame less its margins, but the lamp (y 19) and the caption (y 37) sit at
// fixed heights. Only the Normal look can light it.
FramePainter syncButton(Look look)
{
    return [look](cairo_t* cr, const FrameContext& frame) {
        const bool lit = isOn(frame) && look == Look::Normal;
        keyFace(cr, 4, 6, frame.width - 8, frame.height - 12, 9, lit, frame.accent,
                look == Look::Disabled);
        lamp(cr, frame.width / 2, 19, 3.5, lit, frame.accent, look == Look::Disabled);
        caption(cr, "SYNC", frame.width / 2, 37, 12.5, labelColor(lit, frame.accent, look),
                Align::Center, true, 0.6);
    };
}

FramePainter delaySyncButton()
{
    // Only the top strip of the button shows: its lower part lies under the delay knob.
    return [](cairo_t* cr, const FrameContext& frame) {
        const bool lit = isOn(frame);
        // A fixed 80 x 30 key, centred across the frame at y 8..38, with the lamp 16 px and the
        // caption centre 48 px in from its left edge.
        const double keyW = 80, keyH = 30, left = (frame.width - keyW) / 2, top = 8;
        keyFace(cr, left, top, keyW, keyH, 8, lit, frame.accent);
        lamp(cr, left + 16, top + keyH / 2, 3.8, lit, frame.accent);
        caption(cr, "SYNC", left + 48, top + keyH / 2, 13.5,
                labelColor(lit, frame.accent, Look::Normal), Align::Center, true, 1.0);
    };
}

FramePainter linkButton()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        const bool lit = isOn(frame);
        // A 78 x 34 key centred in the frame. The lamp, chain and caption sit at 14, 37 and 60 px
        // from its left edge, along its middle.
        const double keyW = 78, keyH = 34, left = (frame.width - keyW) / 2,
                     top = (frame.height - keyH) / 2;
        keyFace(cr, left, top, keyW, keyH, 9, lit, frame.accent);
        lamp(cr, left + 14, top + keyH / 2, 3.6, lit, frame.accent);
        chainIcon(cr, left + 37, top + keyH / 2, 9, labelColor(lit, frame.accent, Look::Normal));
        caption(cr, "LINK", left + 60, top + keyH / 2, 11, labelColor(lit, frame.accent,
                                                                       Look::Normal));
    };
}

FramePainter saveButton()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        // Frame 1 is the hovered look, with an accent glow and lighter ink; frame 0 draws in grey.
        const bool hover = isOn(frame);
        const double cx = frame.width / 2, cy = frame.height / 2;
        if (hover)
            radialGlow(cr, cx, cy, 22, withAlpha(frame.accent, 0.35), withAlpha(frame.accent, 0));
        const Color ink = hover ? lighter(frame.accent, 0.3) : rgb(160, 164, 172);
        setColor(cr, ink);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A tray with an arrow dropping into it.
        cairo_move_to(cr, cx - 14, cy + 2);
        cairo_line_to(cr, cx - 14, cy + 13);
        cairo_line_to(cr, cx + 14, cy + 13);
        cairo_line_to(cr, cx + 14, cy + 2);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - 15);
        cairo_line_to(cr, cx, cy + 5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 7, cy - 2);
        cairo_line_to(cr, cx, cy + 5);
        cairo_line_to(cr, cx + 7, cy - 2);
        cairo_stroke(cr);
    };
}

FramePainter panelCommandButton(const char* label)
{
    return [label](cairo_t* cr, const FrameContext& frame) {
        const bool hover = isOn(frame);
        keyFace(cr, 6, 8, frame.width - 12, frame.height - 16, 10, hover, frame.accent);
        // A lit strip under the caption marks the scheme's colour.
        roundedRect(cr, 30, frame.height - 15, frame.width - 60, 2.5, 1.25);
        setColor(cr, withAlpha(frame.accent, hover ? 1.0 : 0.55));
        cairo_fill(cr);
        caption(cr, label, frame.width / 2, frame.height / 2 - 2, 16,
                hover ? rgb(245, 246, 250) : rgb(190, 194, 202), Align::Center, true, 1.5);
    };
}

// The key is never drawn lit. Hover instead lays a translucent white fill and a light outline over
// it. label is kept as a pointer and must outlive the painter.
FramePainter dialogButton(const char* label)
{
    return [label](cairo_t* cr, const FrameContext& frame) {
        const bool hover = isOn(frame);
        keyFace(cr, 4, 4, frame.width - 8, frame.height - 8, 10, false, frame.accent);
        if (hover)
        {
            roundedRect(cr, 4.5, 4.5, frame.width - 9, frame.height - 9, 10);
            setColor(cr, rgb(255, 255, 255, 0.10));
            cairo_fill_preserve(cr);
            setColor(cr, rgb(220, 224, 232, 0.8));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        caption(cr, label, frame.width / 2, frame.height / 2, 17,
                hover ? rgb(250, 250, 252) : rgb(200, 203, 210), Align::Center, true, 1.2);
    };
}

FramePainter optionArrow(bool left)
{
    return [left](cairo_t* cr, const FrameContext& frame) {
        const bool hover = isOn(frame);
        // The outer end is rounded; the inner end meets the value box edge to edge.
        const double x = left ? 2 : 0, w = frame.width - 2;
        cairo_save(cr);
        // The rounded rect extends 20 px past the inner end and is clipped at the frame, which
        // cuts off its rounded corners there. The left arrow spans 2..width with a square right
        // end, and the right arrow spans 0..width-2 with a square left end.
        cairo_rectangle(cr, x, 0, w, frame.height);
        cairo_clip(cr);
        roundedRect(cr, left ? x : x - 20, 2, w + 20, frame.height - 4, 10);
        verticalGradient(cr, 2, frame.height - 2, hover ? rgb(84, 88, 97) : rgb(58, 61, 68),
                         hover ? rgb(52, 55, 62) : rgb(36, 38, 43));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(10, 10, 12));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Centred on the visible box, which the 2 px outer margin shifts to width/2 + 1 for the
        // left arrow and width/2 - 1 for the right. The tip lies 7 px ahead of the centre, and the
        // base lies 5 px behind it.
        const double cx = frame.width / 2 + (left ? 1 : -1), cy = frame.height / 2;
        const double dir = left ? -1 : 1;
        cairo_move_to(cr, cx + dir * 7, cy);
        cairo_line_to(cr, cx - dir * 5, cy - 8);
        cairo_line_to(cr, cx - dir * 5, cy + 8);
        cairo_close_path(cr);
        setColor(cr, hover ? rgb(245, 246, 250) : rgb(165, 169, 178));
        cairo_fill(cr);
    };
}

// A dark band 2 px in from the top and bottom, edged by a black line above and a faint white one
// below. The .5 offsets put each 1 px line on a single pixel row.
FramePainter optionValueBox()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        cairo_rectangle(cr, 0, 2, frame.width, frame.height - 4);
        verticalGradient(cr, 2, frame.height - 2, rgb(12, 13, 15), rgb(20, 21, 24));
        cairo_fill(cr);
        cairo_move_to(cr, 0, 2.5);
        cairo_line_to(cr, frame.width, 2.5);
        setColor(cr, rgb(0, 0, 0, 0.9));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, frame.height - 2.5);
        cairo_line_to(cr, frame.width, frame.height - 2.5);
        setColor(cr, rgb(255, 255, 255, 0.08));
        cairo_stroke(cr);
    };
}

FramePainter colorSwatch(bool half)
{
    // The swatch is a bezel around a colour patch that the dialog paints underneath, so the
    // window over the patch stays transparent. The half swatch covers the lower half of its
    // patch with the grey weave of the grey texture schemes.
    return [half](cairo_t* cr, const FrameContext& frame) {
        const bool on = isOn(frame);
        const double hole = half ? 5.0 : 4.0;
        const double holeW = half ? 26.0 : 30.0, holeH = half ? 28.0 : 30.0;
        // With the even-odd rule, the inner rounded rect becomes a hole in the outer 36 x 36 one.
        // The full swatch's hole spans 4..34 by 4..34, and the half swatch's spans 5..31 by 5..33.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(cr, 1, 1, 36, 36, 7);
        roundedRect(cr, hole, hole, holeW, holeH, 4);
        verticalGradient(cr, 1, 37, on ? rgb(236, 238, 244) : rgb(70, 73, 80),
                         on ? rgb(170, 174, 184) : rgb(34, 36, 40));
        cairo_fill(cr);
        // Back to cairo's default winding rule, so later paths on this context fill normally.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (half)
        {
            // The two clips intersect, so the weave covers only the lower half of the rounded
            // hole; restore lifts both.
            cairo_save(cr);
            roundedRect(cr, hole, hole, holeW, holeH, 4);
            cairo_clip(cr);
            cairo_rectangle(cr, hole, hole + holeH / 2, holeW, holeH / 2);
            cairo_clip(cr);
            carbonWeave(cr, 40, 40, rgb(88, 90, 96));
            cairo_restore(cr);
        }
        roundedRect(cr, hole + 0.5, hole + 0.5, holeW - 1, holeH - 1, 4);
        setColor(cr, rgb(0, 0, 0, 0.6));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        if (on)
        {
            // When on, an upward triangle at y 39..44, centred on x 19 under the swatch, marks the
            // selection.
            cairo_move_to(cr, 19, 39);
            cairo_line_to(cr, 14, 44);
            cairo_line_to(cr, 24, 44);
            cairo_close_path(cr);
            setColor(cr, rgb(236, 238, 244));
            cairo_fill(cr);
        }
    };
}

// Row n has its top at rows.y + n × rowHeight, so row 2 of 40 px rows starts 80 px down. A litRow
// of -1, or one past the last row, lights none, and only the Normal look lights any row.
void paintRows(cairo_t* cr, const RowList& rows, int litRow, const Color& accent, Look look)
{
    for (std::size_t row = 0; row < rows.labels.size(); ++row)
    {
        const bool lit = int(row) == litRow && look == Look::Normal;
        const double top = rows.y + row * rows.rowHeight;
        keyFace(cr, rows.x + 6, top + 3.5, rows.width - 12, rows.rowHeight - 7, 7, lit, accent,
                look == Look::Disabled);
        lamp(cr, rows.x + 24, top + rows.rowHeight / 2, 4.2, lit, accent,
             look == Look::Disabled);
        caption(cr, rows.labels[row], rows.x + 40, top + rows.rowHeight / 2, 16,
                labelColor(lit, accent, look), Align::Left, true, 1.2);
    }
}

// Frame index n lights row n. The row list is moved into the closure, which owns it.
FramePainter rowSwitch(RowList rows)
{
    return [rows = std::move(rows)](cairo_t* cr, const FrameContext& frame) {
        paintRows(cr, rows, frame.index, frame.accent, Look::Normal);
    };
}

// Draws every list unlit, in the given look, on a plate sized by width and height rather than by
// the frame. footer may be null, and otherwise its text must outlive the painter.
FramePainter rowBackdrop(std::vector<RowList> lists, double width, double height,
                         const char* footer, Look look)
{
    return [lists = std::move(lists), width, height, footer, look](cairo_t* cr,
                                                                   const FrameContext& frame) {
        recessedPlate(cr, 2, 2, width - 4, height - 4, 12);
        for (const RowList& rows : lists)
            paintRows(cr, rows, -1, frame.accent, look);
        if (footer)
            caption(cr, footer, width / 2, height - 11, 11,
                    look == Look::Disabled ? rgb(70, 72, 78) : rgb(118, 122, 130),
                    Align::Center, true, 2.0);
    };
}

FramePainter waveSwitch()
{
    return [](cairo_t* cr, const FrameContext& frame) {
        waveSegments(cr, 0, 0, frame.index, frame.accent, Look::Normal);
    };
}

FramePainter waveBackdrop(Look look)
{
    // The switch lies at (9, 2) on this backdrop.
    return [look](cairo_t* cr, const FrameContext& frame) {
        recessedPlate(cr, 2, 2, frame.width - 4, frame.height - 4, 12);
        waveSegments(cr, 9, 2, -1, frame.accent, look);
    };
}

FramePainter sliderTrack()
{
    // The slider draws its own track and fill in the band y 17..22 from x 5 to 187 before
    // this picture, so the band stays clear: only the groove's rim and the scale are drawn.
    return [](cairo_t* cr, const FrameContext& frame) {
        const double left = 3, right = frame.width - 3;
        // Rim lines at y 15.4 and 23.8 lie just outside the band, dark above and faint white
        // below, so the band reads as a groove.
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, left + 4, 15.4);
        cairo_line_to(cr, right - 4, 15.4);
        setColor(cr, rgb(0, 0, 0, 0.85));
        cairo_stroke(cr);
        cairo_move_to(cr, left + 4, 23.8);
        cairo_line_to(cr, right - 4, 23.8);
        setColor(cr, rgb(255, 255, 255, 0.10));
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.0);
        // Eleven ticks are spread evenly from x 18.5 to width - 18.5, and ticks 0, 5 and 10 are
        // longer and brighter. At width 192 the step is 15.5, giving ticks at 18.5, 34, … 173.5.
        for (int tick = 0; tick <= 10; ++tick)
        {
            const double x = 18.5 + tick * (frame.width - 37) / 10;
            const double length = (tick % 5 == 0) ? 6 : 3.5;
            cairo_move_to(cr, x, 28);
            cairo_line_to(cr, x, 28 + length);
            setColor(cr, tick % 5 == 0 ? rgb(140, 144, 152) : rgb(92, 96, 104));
            cairo_stroke(cr);
        }
    };
}

FramePainter sliderHandle(Look look)
{
    return [look](cairo_t* cr, const FrameContext& frame) {
        // cy 19.5 is the middle of the slider's 17..22 band, so the handle centres on the track.
        const double cx = frame.width / 2, cy = 19.5;
        const bool disabled = look == Look::Disabled;
        radialGlow(cr, cx, cy + 1.5, 16.5, rgb(0, 0, 0, 0.7), rgb(0, 0, 0, 0));
        cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
        verticalGradient(cr, cy - 13, cy + 13, disabled ? rgb(80, 82, 88) : rgb(205, 208, 215),
                         disabled ? rgb(40, 41, 45) : rgb(88, 91, 98));
        cairo_fill(cr);
        // This gradient runs the other way, dark on top and light below, so the inner face looks
        // dished inside the raised rim.
        cairo_arc(cr, cx, cy, 9.5, 0, 2 * M_PI);
        verticalGradient(cr, cy - 9.5, cy + 9.5, disabled ? rgb(46, 47, 51) : rgb(96, 99, 106),
                         disabled ? rgb(66, 68, 73) : rgb(180, 184, 192));
        cairo_fill(cr);
        lamp(cr, cx, cy, 3.6, !disabled, frame.accent, disabled);
    };
}

} // namespace pictures
