/*
 * Implements the drawing context on a cairo context. Colours, line width and style, font, draw
 * mode and global alpha live only in m_state and reach cairo at each drawing call (setSourceColor,
 * applyLineState, applyFont). The clip and the offset go into cairo at once: the clip is kept in
 * surface pixels and the cairo matrix is translated by the offset. In integral mode, align snaps
 * coordinates to the pixel grid before a path is built. All text goes through makeValidUTF8 before
 * cairo sees it, and bitmaps land on whole pixels with no resampling.
 */
#include "sdk/vstgui/DrawContext.h"

#include <cairo.h>

#include <cmath>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace VSTGUI {

// Butt caps and miter joins, the defaults of State::lineStyle.
const CLineStyle kLineSolid;

namespace {

// Any other value falls back to a butt cap; the join overload below falls back to a miter join in
// the same way.
cairo_line_cap_t toCairo(CLineStyle::LineCap cap) {
    switch (cap) {
    case CLineStyle::kLineCapRound: return CAIRO_LINE_CAP_ROUND;
    case CLineStyle::kLineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t toCairo(CLineStyle::LineJoin join) {
    switch (join) {
    case CLineStyle::kLineJoinRound: return CAIRO_LINE_JOIN_ROUND;
    case CLineStyle::kLineJoinBevel: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

// True only for a whole number (within 1e-9) that is odd: 1 and 3 give true, 2 and 1.5 give false.
// align uses it to move odd-width strokes onto pixel centres.
bool isOddWidth(CCoord width) {
    double w = std::round(width);
    return std::fabs(w - width) < 1e-9 && static_cast<long>(w) % 2 != 0;
}
// Lead bytes of well-formed sequences: length and the range of the second byte.
struct LeadByte {
    int length;
    unsigned char secondLow, secondHigh;
};

// Length 0 marks a byte that cannot start a sequence. The caller then replaces that byte alone and
// moves on by one.
LeadByte leadByte(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};  // no overlong forms
    if (b == 0xED)
        return {3, 0x80, 0x9F};  // no surrogates
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};  // no overlong forms
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
}  // namespace

// Each ill-formed part becomes one replacement. Example: a sequence of three bytes whose third
// byte is missing at the end of the text consumes both bytes it has and yields one replacement.
std::string makeValidUTF8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const LeadByte lead = leadByte(b);
        size_t next = i + 1;
        bool wellFormed = lead.length > 0;
        // ++next runs only after a byte has passed, because break skips it. A byte that fails is
        // therefore not consumed and is examined again as a new start. Example: a 0xE0 lead
        // followed by 0x80 replaces the lead, then 0x80 gets its own replacement.
        for (int k = 1; wellFormed && k < lead.length; ++k, ++next) {
            if (next >= text.size()) {
                wellFormed = false;
                break;
            }
            const auto c = static_cast<unsigned char>(text[next]);
            const unsigned char low = k == 1 ? lead.secondLow : 0x80;
            const unsigned char high = k == 1 ? lead.secondHigh : 0xBF;
            wellFormed = c >= low && c <= high;
            if (!wellFormed)
                break;
        }
        if (wellFormed)
            out.append(text.substr(i, static_cast<size_t>(lead.length)));
        else
            out.append(kReplacementCharacter);
        i = next;
    }
    return out;
}

// The offset starts at zero, so the first clip is size bounded to the surface.
CDrawContext::CDrawContext(cairo_surface_t* surface, const CRect& size)
    : m_cr(cairo_create(surface)), m_surfaceRect(size) {
    m_state.clip = size;
    setClipRect(size);
}

CDrawContext::~CDrawContext() { cairo_destroy(m_cr); }

void CDrawContext::endDraw() { cairo_surface_flush(cairo_get_target(m_cr)); }

// A null font is ignored and the current font stays.
void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32 style) {
    if (!font)
        return;
    m_state.font = *font;
    if (size > 0)
        m_state.font.setSize(size);
    if (style >= 0)
        m_state.font.setStyle(style);
}

// Example: with offset (10, 20), a clip of (0, 0, 50, 30) becomes (10, 20, 60, 50) in surface
// pixels. The matrix is reset to identity so that the clip is laid down in surface pixels. The
// translation is then put back so that later drawing uses view coordinates.
void CDrawContext::setClipRect(const CRect& clip) {
    CRect device = clip;
    device.offset(m_state.offset);
    device.bound(m_surfaceRect);
    m_state.clip = device;
    cairo_identity_matrix(m_cr);
    cairo_reset_clip(m_cr);
    clipToPixels(m_cr, device);
    cairo_translate(m_cr, m_state.offset.x, m_state.offset.y);
}

CRect& CDrawContext::getClipRect(CRect& clip) const {
    clip = m_state.clip;
    clip.offset(-m_state.offset.x, -m_state.offset.y);
    return clip;
}

// The whole surface is expressed in current-offset coordinates, because setClipRect adds the
// offset back.
void CDrawContext::resetClipRect() {
    CRect whole = m_surfaceRect;
    whole.offset(-m_state.offset.x, -m_state.offset.y);
    setClipRect(whole);
}

// Only the matrix changes here. The cairo clip and m_state.clip stay in surface pixels, so the
// clip does not move with the offset.
void CDrawContext::setOffset(const CPoint& offset) {
    m_state.offset = offset;
    cairo_identity_matrix(m_cr);
    cairo_translate(m_cr, offset.x, offset.y);
}

void CDrawContext::saveGlobalState() { m_stack.push_back(m_state); }

// Restoring with an empty stack does nothing. m_state is assigned first so that setClipRect adds
// the saved offset. That call rebuilds both the clip and the translation, while every other
// restored field reaches cairo at the next drawing call.
void CDrawContext::restoreGlobalState() {
    if (m_stack.empty())
        return;
    State saved = m_stack.back();
    m_stack.pop_back();
    m_state = saved;
    CRect clip = saved.clip;
    clip.offset(-saved.offset.x, -saved.offset.y);
    setClipRect(clip);
}

// The alpha is scaled by the global alpha: 128 with a global alpha of 0.5 gives about 0.25.
void CDrawContext::setSourceColor(const CColor& c) {
    cairo_set_source_rgba(m_cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0,
                          c.alpha / 255.0 * m_state.globalAlpha);
}

void CDrawContext::applyAntialias() {
    cairo_set_antialias(m_cr, m_state.drawMode.antiAliased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::applyLineState() {
    applyAntialias();
    cairo_set_line_width(m_cr, m_state.lineWidth);
    cairo_set_line_cap(m_cr, toCairo(m_state.lineStyle.getLineCap()));
    cairo_set_line_join(m_cr, toCairo(m_state.lineStyle.getLineJoin()));
}

// Example: with a line width of 1 and stroke set, (3.4, 7.6) becomes (3.5, 8.5), the centre of a
// pixel. This way a one-pixel line covers one pixel instead of half of two.
CPoint CDrawContext::align(const CPoint& p, bool stroke) const {
    if (!m_state.drawMode.integralMode())
        return p;
    CPoint q(std::round(p.x), std::round(p.y));
    if (stroke && isOddWidth(m_state.lineWidth))
        q.offset(0.5, 0.5);
    return q;
}

// Example: (0, 0, 10, 10) stroked at width 1 becomes (0.5, 0.5, 9.5, 9.5), so the frame covers
// pixel columns and rows 0 to 9.
CRect CDrawContext::align(const CRect& r, bool stroke) const {
    if (!m_state.drawMode.integralMode())
        return r;
    CRect q(std::round(r.left), std::round(r.top), std::round(r.right), std::round(r.bottom));
    if (stroke && isOddWidth(m_state.lineWidth)) {
        // The stroke sits on the pixels just inside the rectangle's edges.
        q.left += 0.5;
        q.top += 0.5;
        q.right -= 0.5;
        q.bottom -= 0.5;
    }
    return q;
}

// Filling keeps the path for the stroke only when both are drawn. The path is cleared at the end
// in every case, so the next shape starts empty.
void CDrawContext::fillAndStroke(CDrawStyle style) {
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        setSourceColor(m_state.fillColor);
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(m_cr);
        else
            cairo_fill(m_cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        setSourceColor(m_state.frameColor);
        cairo_stroke(m_cr);
    }
    cairo_new_path(m_cr);
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) {
    applyLineState();
    CPoint a = align(start, true);
    CPoint b = align(end, true);
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, a.x, a.y);
    cairo_line_to(m_cr, b.x, b.y);
    fillAndStroke(kDrawStroked);
}

// Points are moved to pixel centres only for a stroke alone; a filled-and-stroked polygon is
// rounded to whole pixels for both. The path is always closed, so the last point joins the first.
void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style) {
    if (points.empty())
        return;
    applyLineState();
    cairo_new_path(m_cr);
    bool stroke = style == kDrawStroked;
    for (size_t i = 0; i < points.size(); ++i) {
        CPoint p = align(points[i], stroke);
        if (i == 0)
            cairo_move_to(m_cr, p.x, p.y);
        else
            cairo_line_to(m_cr, p.x, p.y);
    }
    cairo_close_path(m_cr);
    fillAndStroke(style);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    applyLineState();
    // Fill and frame are aligned apart: the fill covers whole pixels, the frame the pixels
    // just inside the edges.
    if (style != kDrawStroked) {
        CRect r = align(rect, false);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, r.left, r.top, r.getWidth(), r.getHeight());
        fillAndStroke(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CRect r = align(rect, true);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, r.left, r.top, r.getWidth(), r.getHeight());
        fillAndStroke(kDrawStroked);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    applyLineState();
    if (style != kDrawStroked) {
        CGraphicsPath path;
        path.addEllipse(align(rect, false));
        path.appendTo(m_cr);
        fillAndStroke(kDrawFilled);
    }
    if (style != kDrawFilled) {
        CGraphicsPath path;
        path.addEllipse(align(rect, true));
        path.appendTo(m_cr);
        fillAndStroke(kDrawStroked);
    }
}

// The rectangle is moved to pixel centres only for a stroke alone.
void CDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
    applyLineState();
    CGraphicsPath path;
    CRect r = align(rect, style == kDrawStroked);
    if (style != kDrawStroked) {
        // A filled arc is a pie slice.
        path.beginSubpath(r.getCenter());
        path.addArc(r, startAngle, endAngle, true);
        path.closeSubpath();
    } else {
        path.addArc(r, startAngle, endAngle, true);
    }
    path.appendTo(m_cr);
    fillAndStroke(style);
}

// The fill colour is swapped in for one filled one-pixel rectangle, then put back.
void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    CColor saved = m_state.fillColor;
    m_state.fillColor = color;
    drawRect(CRect(point.x, point.y, point.x + 1, point.y + 1), kDrawFilled);
    m_state.fillColor = saved;
}

// The CLEAR operator ignores the source and the global alpha. save/restore keeps the operator from
// reaching later drawing, and the rectangle is not snapped by align.
void CDrawContext::clearRect(const CRect& rect) {
    cairo_save(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(m_cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// An empty font name and a size of 0 or less fall back to fixed defaults.
void CDrawContext::applyFont(bool antialias) {
    const CFontDesc& f = m_state.font;
    int32 style = f.getStyle();
    cairo_select_font_face(m_cr, f.getName().empty() ? "Arial" : f.getName().c_str(),
                           (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, f.getSize() > 0 ? f.getSize() : 12);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
}

// Null or empty text draws nothing. move_to sets the point show_text starts from, and clearing the
// path afterwards drops that point before the next shape.
void CDrawContext::drawString(UTF8StringPtr text, const CPoint& baseline, bool antialias) {
    if (!text || !*text)
        return;
    const std::string valid = makeValidUTF8(text);
    applyFont(antialias);
    setSourceColor(m_state.fontColor);
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, baseline.x, baseline.y);
    cairo_show_text(m_cr, valid.c_str());
    cairo_new_path(m_cr);
}

void CDrawContext::drawString(UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    if (!text || !*text)
        return;
    applyFont(antialias);
    cairo_font_extents_t font;
    cairo_font_extents(m_cr, &font);
    const std::string valid = makeValidUTF8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, valid.c_str(), &extents);
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extents.x_advance) / 2;
    else if (align == kRightText)
        x = rect.right - extents.x_advance;
    // Example: with top 0, height 20, ascent 10 and descent 3, the baseline is y = 10 + 3.5 =
    // 13.5, drawn at 14 after rounding.
    double y = rect.top + rect.getHeight() / 2 + (font.ascent - font.descent) / 2;
    cairo_save(m_cr);
    // cairo_clip intersects with the current clip, and restore lifts the narrower clip again.
    clipToPixels(m_cr, rect);
    drawString(valid.c_str(), CPoint(std::round(x), std::round(y)), antialias);
    cairo_restore(m_cr);
}

// The result is the pen advance, not the inked width, and null or empty text gives 0. The font is
// applied as it would be for antialiased text and stays selected on the context.
CCoord CDrawContext::getStringWidth(UTF8StringPtr text) {
    if (!text || !*text)
        return 0;
    applyFont(true);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, makeValidUTF8(text).c_str(), &extents);
    return extents.x_advance;
}

void CDrawContext::clipToPixels(cairo_t* cr, const CRect& rect) {
    const cairo_antialias_t drawing = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    cairo_set_antialias(cr, drawing);
}

// Example: dest (10.4, 5, 42, 37) with offset (8, 0) gives origin (2, 5) and clip (10, 5, 42, 37),
// so bitmap column 8 lands at x 10.
CDrawContext::BitmapPlacement CDrawContext::placeBitmap(const CRect& dest, const CPoint& offset) {
    // Bitmaps are drawn one to one on whole pixels so that no resampling blurs them.
    return {CPoint(std::round(dest.left - offset.x), std::round(dest.top - offset.y)),
            CRect(std::round(dest.left), std::round(dest.top), std::round(dest.right), std::round(dest.bottom))};
}

// Nothing is drawn for a missing bitmap or surface, a surface in an error state, or an empty dest.
// save/restore keeps the narrowed clip and the bitmap source from reaching later drawing.
void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha) {
    if (!bitmap || !bitmap->getPlatformBitmap())
        return;
    cairo_surface_t* image = bitmap->getPlatformBitmap()->getSurface();
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || dest.isEmpty())
        return;
    const auto [origin, clip] = placeBitmap(dest, offset);
    cairo_save(m_cr);
    clipToPixels(m_cr, clip);
    cairo_set_source_surface(m_cr, image, origin.x, origin.y);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(m_cr, alpha * m_state.globalAlpha);
    cairo_restore(m_cr);
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode) {
    if (!path)
        return;
    applyLineState();
    path->appendTo(m_cr);
    if (mode == kPathStroked) {
        setSourceColor(m_state.frameColor);
        cairo_stroke(m_cr);
    } else {
        // The fill rule persists in cairo, so it is set back to winding afterwards; fillAndStroke
        // and later fills rely on that rule.
        cairo_set_fill_rule(m_cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSourceColor(m_state.fillColor);
        cairo_fill(m_cr);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    }
    cairo_new_path(m_cr);
}

// Only the antialias setting is applied here, not the line state. Each stop's alpha is scaled by
// the global alpha, like the plain colours in setSourceColor.
void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                                      const CPoint& endPoint, bool evenOdd) {
    if (!path)
        return;
    applyAntialias();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y);
    for (const auto& stop : gradient.getColorStops()) {
        const CColor& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern, stop.position, c.red / 255.0, c.green / 255.0, c.blue / 255.0,
                                          c.alpha / 255.0 * m_state.globalAlpha);
    }
    path->appendTo(m_cr);
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source(m_cr, pattern);
    cairo_fill(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(pattern);
}

}  // namespace VSTGUI
