/*
 * Records a path as a list of figure elements and replays them into a cairo context in appendTo,
 * which rebuilds the whole path each time; the add methods only store their arguments, and
 * rounding, clamping and angle conversion happen at replay. CGradient keeps its colour stops
 * ordered by position as they are added.
 */
#include "sdk/vstgui/GraphicsPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr double kPi = 3.14159265358979323846;
// cairo takes angles in radians, while arcs are stored in degrees.
double radians(double degrees) { return degrees * kPi / 180.0; }

// An elliptic arc as a circle of radius 1 scaled into `rect`; the line width is not
// affected because the scale is undone before stroking.
void ellipticArc(cairo_t* cr, const CRect& rect, double start, double end, bool clockwise) {
    double cx = rect.left + rect.getWidth() / 2;
    double cy = rect.top + rect.getHeight() / 2;
    double rx = rect.getWidth() / 2;
    double ry = rect.getHeight() / 2;
    // A zero scale would leave cairo's matrix non-invertible, so a flat or empty rect adds
    // nothing.
    if (rx <= 0 || ry <= 0)
        return;
    // cairo fixes the arc's points when they are added, so restoring undoes only the translate and
    // scale, not the arc.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // With y growing downward, cairo_arc's increasing angles run clockwise on screen.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, radians(start), radians(end));
    else
        cairo_arc_negative(cr, 0, 0, 1, radians(start), radians(end));
    cairo_restore(cr);
}
}  // namespace

// Both stops go through addColorStop, so passing color2Start below color1Start still yields stops
// in ascending order.
CGradient* CGradient::create(double color1Start, double color2Start, const CColor& color1, const CColor& color2) {
    auto* g = new CGradient;
    g->addColorStop(color1Start, color1);
    g->addColorStop(color2Start, color2);
    return g;
}

void CGradient::addColorStop(double position, const CColor& color) {
    m_stops.push_back({position, color});
    // A stable sort keeps stops with equal positions in the order they were added, so two stops at
    // 0.5 make a hard edge in that order.
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const Stop& a, const Stop& b) { return a.position < b.position; });
}

void CGraphicsPath::addRect(const CRect& rect) { m_elements.push_back({Kind::Rect, rect, {}, {}, {}}); }

// The radius is stored unchecked in `a` and clamped only when replayed.
void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius) {
    Element e{Kind::RoundRect, rect, {}, {}, {}};
    e.a = radius;
    m_elements.push_back(e);
}

void CGraphicsPath::addEllipse(const CRect& rect) { m_elements.push_back({Kind::Ellipse, rect, {}, {}, {}}); }

// Angles stay in degrees in `a` and `b`; the direction goes in `flag`.
void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
    Element e{Kind::Arc, rect, {}, {}, {}};
    e.a = startAngle;
    e.b = endAngle;
    e.flag = clockwise;
    m_elements.push_back(e);
}

void CGraphicsPath::beginSubpath(const CPoint& start) { m_elements.push_back({Kind::Move, {}, start, {}, {}}); }
void CGraphicsPath::addLine(const CPoint& to) { m_elements.push_back({Kind::Line, {}, to, {}, {}}); }
void CGraphicsPath::addBezierCurve(const CPoint& c1, const CPoint& c2, const CPoint& end) {
    m_elements.push_back({Kind::Curve, {}, c1, c2, end});
}
void CGraphicsPath::closeSubpath() { m_elements.push_back({Kind::Close, {}, {}, {}, {}}); }

void CGraphicsPath::appendTo(cairo_t* cr) const {
    // Any path already in `cr` is discarded, so the replay replaces it rather than extending it.
    cairo_new_path(cr);
    for (const auto& e : m_elements) {
        const CRect& r = e.rect;
        switch (e.kind) {
        case Kind::Rect:
            cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
            break;
        case Kind::RoundRect: {
            // The radius is limited to half the shorter side: for a 40 x 20 rect and radius 15 it
            // becomes 10, turning the short sides into half circles.
            double radius = std::clamp(e.a, 0.0, std::min(r.getWidth(), r.getHeight()) / 2);
            cairo_new_sub_path(cr);
            // Four quarter arcs run clockwise from the top-right corner; cairo joins each arc's
            // start to the previous end with a line, which draws the straight edges.
            cairo_arc(cr, r.right - radius, r.top + radius, radius, -kPi / 2, 0);
            cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, kPi / 2);
            cairo_arc(cr, r.left + radius, r.bottom - radius, radius, kPi / 2, kPi);
            cairo_arc(cr, r.left + radius, r.top + radius, radius, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
            break;
        }
        case Kind::Ellipse:
            cairo_new_sub_path(cr);
            ellipticArc(cr, r, 0, 360, true);
            cairo_close_path(cr);
            break;
        case Kind::Arc:
            // No new subpath here: when a current point exists, cairo draws a line from it to the
            // arc's start, so an arc continues the previous figure.
            ellipticArc(cr, r, e.a, e.b, e.flag);
            break;
        case Kind::Move:
            cairo_move_to(cr, e.p1.x, e.p1.y);
            break;
        case Kind::Line:
            cairo_line_to(cr, e.p1.x, e.p1.y);
            break;
        case Kind::Curve:
            // With no current point, cairo_curve_to acts as if first moved to the first control
            // point.
            cairo_curve_to(cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y);
            break;
        case Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

}  // namespace VSTGUI
