/*
 * Provides shared cairo helpers: colour arithmetic on 0..1 channels, path builders, gradient
 * sources, lamp, key and plate widgets, text captions, repeatable noise and panel textures.
 * roundedRect only adds a path and verticalGradient only sets the source, so callers build the
 * path, set the source and then fill or stroke. radialGlow, recessedPlate, keyFace, lamp and
 * carbonWeave fill or stroke on their own, so any path still open when they are called gets
 * painted too.
 */
#include "tools/pictures/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pictures {

Color rgb(int red, int green, int blue, double alpha)
{
    // This converts 0..255 channels to cairo's 0..1 range; alpha is passed through unchanged.
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color mix(const Color& from, const Color& to, double amount)
{
    // An amount of 0 returns from and 1 returns to, with nothing clamped. For example, mixing a
    // channel of 0.2 toward 1.0 by 0.22 gives 0.376.
    auto lerp = [amount](double a, double b) { return a + (b - a) * amount; };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

Color withAlpha(const Color& color, double alpha)
{
    return {color.r, color.g, color.b, alpha};
}

Color lighter(const Color& color, double amount)
{
    // lighter and darker keep the alpha and move only the colour. For example, darker(c, 0.78)
    // keeps 22% of each channel.
    return mix(color, Color{1, 1, 1, color.a}, amount);
}

Color darker(const Color& color, double amount)
{
    return mix(color, Color{0, 0, 0, color.a}, amount);
}

void setColor(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is clamped to half the shorter side so the corner arcs never overlap. For
    // example, w 68, h 23 and radius 20 gives 11.5, which is a pill.
    radius = std::min({radius, w / 2, h / 2});
    const double right = x + w, bottom = y + h;
    // Starting a new sub-path stops cairo from joining the first arc to the previous current
    // point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom)
{
    // Only y matters: the colour is constant across x, and beyond y0..y1 it holds the end colours.
    // The pattern can be released at once because the context keeps its own reference as the
    // source.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void radialGlow(cairo_t* cr, double cx, double cy, double radius, const Color& inner,
                const Color& outer)
{
    // This paints a disc that fades from inner at the centre to outer at the radius, and it fills
    // the disc itself.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

void recessedPlate(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Light rim below and a dark rim above make the plate read as set into the panel.
    roundedRect(cr, x, y + 1, w, h, radius);
    setColor(cr, rgb(255, 255, 255, 0.06));
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, rgb(17, 18, 21), rgb(25, 27, 31));
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    cairo_set_line_width(cr, 1.0);
    verticalGradient(cr, y, y + h, rgb(0, 0, 0, 0.7), rgb(0, 0, 0, 0.25));
    cairo_stroke(cr);
}

void keyFace(cairo_t* cr, double x, double y, double w, double h, double radius, bool lit,
             const Color& accent, bool dimmed)
{
    // The drop shadow sits 1.2 pixels low. dimmed overrides lit; lit tints the face 22% (top) and
    // 12% (bottom) toward the accent and outlines it in the accent at 55%.
    roundedRect(cr, x, y + 1.2, w, h, radius);
    setColor(cr, rgb(0, 0, 0, 0.45));
    cairo_fill(cr);
    Color top = rgb(58, 61, 68), bottom = rgb(36, 38, 43);
    if (dimmed)
    {
        top = rgb(36, 37, 41);
        bottom = rgb(28, 29, 32);
    }
    else if (lit)
    {
        top = mix(top, accent, 0.22);
        bottom = mix(bottom, accent, 0.12);
    }
    roundedRect(cr, x, y, w, h, radius);
    verticalGradient(cr, y, y + h, top, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, lit && !dimmed ? withAlpha(accent, 0.55) : rgb(10, 10, 12, 0.9));
    cairo_stroke(cr);
    // Top bevel highlight.
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, radius - 1.5));
    verticalGradient(cr, y, y + h * 0.5, rgb(255, 255, 255, dimmed ? 0.05 : 0.13),
                     rgb(255, 255, 255, 0.0));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void lamp(cairo_t* cr, double cx, double cy, double radius, bool lit, const Color& accent,
          bool dimmed)
{
    // A lit lamp gets a halo 3.2 times its radius, then a body whose core, set up and to the left,
    // is 75% of the way to white. An unlit or dimmed lamp gets a dark ring 0.8 wider and glass
    // tinted 18% toward the accent, or neutral when dimmed.
    if (lit && !dimmed)
    {
        radialGlow(cr, cx, cy, radius * 3.2, withAlpha(accent, 0.45), withAlpha(accent, 0.0));
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3,
                                                         0, cx, cy, radius);
        const Color core = lighter(accent, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, accent.r, accent.g, accent.b, 1);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
        return;
    }
    cairo_arc(cr, cx, cy, radius + 0.8, 0, 2 * M_PI);
    setColor(cr, rgb(0, 0, 0, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    const Color glass = dimmed ? rgb(26, 27, 30) : mix(rgb(22, 23, 26), accent, 0.18);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.4, 0, cx, cy, radius);
    const Color hi = lighter(glass, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, glass.r, glass.g, glass.b, 1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

static void selectFont(cairo_t* cr, double size, bool bold)
{
    // The font is left selected on the context, so captionWidth sets it up for the drawing in
    // caption as well.
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double captionWidth(cairo_t* cr, const char* text, double size, bool bold, double letterSpacing)
{
    selectFont(cr, size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    const std::size_t length = std::strlen(text);
    // One spacing is added per gap between bytes. For example, a 3-byte text with spacing 1 adds 2
    // to the advance; an empty text adds nothing.
    return extents.x_advance + letterSpacing * (length > 0 ? double(length - 1) : 0.0);
}

void caption(cairo_t* cr, const char* text, double x, double y, double size, const Color& color,
             Align align, bool bold, double letterSpacing)
{
    const double width = captionWidth(cr, text, size, bold, letterSpacing);
    double left = x;
    if (align == Align::Center)
        left = x - width / 2;
    else if (align == Align::Right)
        left = x - width;
    // Centre on the cap height so that captions sit in the middle of their keys.
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // y is the caption's vertical middle. For example, size 10 at y 20 puts the baseline at 23.6.
    const double baseline = y + size * 0.36;
    setColor(cr, color);
    if (letterSpacing == 0.0)
    {
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, text);
        return;
    }
    // With spacing, each byte is drawn on its own and advanced by its own advance plus the
    // spacing, so pair kerning is lost.
    char glyph[2] = {0, 0};
    for (const char* c = text; *c; ++c)
    {
        glyph[0] = *c;
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, glyph);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, glyph, &extents);
        left += extents.x_advance + letterSpacing;
    }
}

double Noise::next()
{
    // xorshift32: small, fast and identical on every platform.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state & 0xffffff) / double(0x1000000);
}

void brushedStreaks(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed,
                    double strength)
{
    // The same seed always yields the same streaks. save and restore undo the clip and the line
    // width.
    Noise noise(seed);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.5);
    for (double row = y + 0.25; row < y + h; row += 0.5)
    {
        // Rows are 0.5 pixels apart. Each row starts up to 200 pixels left of x so that the streak
        // ends don't line up. Streaks are 40 to 300 long with gaps of 0 to 30.
        double start = x - noise.next() * 200;
        while (start < x + w)
        {
            const double length = 40 + noise.next() * 260;
            const double shade = noise.next();
            cairo_move_to(cr, start, row);
            cairo_line_to(cr, start + length, row);
            // Above 0.5 the streak is white with alpha up to half of strength; below it the streak
            // is black with alpha up to 0.8 times strength.
            if (shade > 0.5)
                setColor(cr, rgb(255, 255, 255, strength * (shade - 0.5)));
            else
                setColor(cr, rgb(0, 0, 0, strength * (0.5 - shade) * 1.6));
            cairo_stroke(cr);
            start += length + noise.next() * 30;
        }
    }
    cairo_restore(cr);
}

void carbonWeave(cairo_t* cr, double w, double h, const Color& base)
{
    const double cell = 6.0; // two cells of each direction make one period of 12
    cairo_rectangle(cr, 0, 0, w, h);
    // The background is the base colour darkened 35%. It shows through the 0.4-pixel gaps around
    // each 6-pixel cell.
    setColor(cr, darker(base, 0.35));
    cairo_fill(cr);
    for (int row = 0; row * cell < h; ++row)
    {
        for (int col = 0; col * cell < w; ++col)
        {
            const double x = col * cell, y = row * cell;
            // Cells alternate like a checkerboard: where row + col is even, the shading runs top
            // to bottom, otherwise left to right. Each cell goes from an edge 12% darker to a
            // middle 7% lighter.
            const bool horizontal = ((row / 1 + col / 1) % 2) == 0;
            // Each tow is a rounded bar shaded across its width, like a twill of fibre.
            roundedRect(cr, x + 0.4, y + 0.4, cell - 0.8, cell - 0.8, 1.2);
            cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, y, 0, y + cell)
                                            : cairo_pattern_create_linear(x, 0, x + cell, 0);
            const Color edge = darker(base, 0.12), middle = lighter(base, 0.07);
            cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.5, middle.r, middle.g, middle.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, 1);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            cairo_fill(cr);
        }
    }
}

} // namespace pictures
