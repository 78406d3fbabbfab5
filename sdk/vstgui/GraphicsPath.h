#pragma once
// Vector paths and colour gradients. A path records its figures and is replayed into
// the cairo context each time it is drawn, so it can be built once and drawn into any
// context.

#include <vector>

#include "sdk/vstgui/BaseObject.h"

typedef struct _cairo cairo_t;

namespace VSTGUI {

// Colour stops of a gradient, positions 0..1 along the gradient line.
class CGradient : public CBaseObject {
public:
    struct Stop {
        double position;
        CColor color;
    };

    static CGradient* create(double color1Start, double color2Start, const CColor& color1, const CColor& color2);

    void addColorStop(double position, const CColor& color);
    const std::vector<Stop>& getColorStops() const { return m_stops; }

private:
    std::vector<Stop> m_stops;  // kept sorted by position
};

class CGraphicsPath : public CBaseObject {
public:
    CGraphicsPath() = default;

    CGradient* createGradient(double color1Start, double color2Start, const CColor& color1,
                              const CColor& color2) const {
        return CGradient::create(color1Start, color2Start, color1, color2);
    }

    void addRect(const CRect& rect);
    void addRoundRect(const CRect& rect, CCoord radius);
    void addEllipse(const CRect& rect);
    // An arc of the ellipse inscribed in `rect`, angles in degrees (0 = 3 o'clock, 90 = 6
    // o'clock), drawn clockwise on screen from start to end when `clockwise` is set.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void beginSubpath(const CPoint& start);
    void addLine(const CPoint& to);
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    void closeSubpath();
    void clear() { m_elements.clear(); }
    bool isEmpty() const { return m_elements.empty(); }

    // Replays the figures as a new cairo path of `cr` (its current transformation applies).
    void appendTo(cairo_t* cr) const;

private:
    enum class Kind { Rect, RoundRect, Ellipse, Arc, Move, Line, Curve, Close };
    struct Element {
        Kind kind;
        CRect rect;
        CPoint p1, p2, p3;
        double a = 0, b = 0;
        bool flag = false;
    };
    std::vector<Element> m_elements;
};

}  // namespace VSTGUI
