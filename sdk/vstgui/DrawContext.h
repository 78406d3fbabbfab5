#pragma once
// CDrawContext: the drawing surface views draw into, over a cairo context. It keeps the
// drawing state views set (colours, line, font, draw mode, global alpha, clip and the
// origin of the view being drawn) and a stack to save and restore it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/vstgui/BaseObject.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/GraphicsPath.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CBitmap;

enum CDrawModeFlags : uint32 {
    kAliasing = 0,
    kAntiAliasing = 1,
    // Coordinates are used as given; without it they are aligned to the pixel grid.
    kNonIntegralMode = 0xF000000,
};

class CDrawMode {
public:
    constexpr CDrawMode(uint32 mode = kAliasing) : m_mode(mode) {}  // NOLINT
    uint32 modeIgnoringIntegralMode() const { return m_mode & ~static_cast<uint32>(kNonIntegralMode); }
    bool integralMode() const { return (m_mode & kNonIntegralMode) == 0; }
    bool antiAliased() const { return (m_mode & kAntiAliasing) != 0; }
    uint32 value() const { return m_mode; }
    bool operator==(const CDrawMode& o) const { return m_mode == o.m_mode; }

private:
    uint32 m_mode;
};

class CLineStyle {
public:
    enum LineCap { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };

    constexpr CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter) : m_cap(cap), m_join(join) {}
    LineCap getLineCap() const { return m_cap; }
    LineJoin getLineJoin() const { return m_join; }
    void setLineCap(LineCap cap) { m_cap = cap; }
    void setLineJoin(LineJoin join) { m_join = join; }
    bool operator==(const CLineStyle& o) const { return m_cap == o.m_cap && m_join == o.m_join; }

private:
    LineCap m_cap;
    LineJoin m_join;
};

extern const CLineStyle kLineSolid;

// `text` with every byte sequence that is not well-formed UTF-8 (stray continuation bytes, cut
// sequences, overlong forms, surrogates, code points above U+10FFFF) replaced by U+FFFD, one
// per maximal ill-formed part. Text from disk or key events passes through this before it
// reaches cairo, which would otherwise stop drawing altogether.
std::string makeValidUTF8(std::string_view text);

class CDrawContext : public CBaseObject {
public:
    enum PathDrawMode { kPathFilled = 0, kPathFilledEvenOdd, kPathStroked };

    // Draws into `surface` (an image surface or a window's surface); `size` is the drawable
    // area in pixels.
    CDrawContext(cairo_surface_t* surface, const CRect& size);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    cairo_t* getCairo() const { return m_cr; }
    const CRect& getSurfaceRect() const { return m_surfaceRect; }
    double getScaleFactor() const { return 1.0; }

    virtual void beginDraw() {}
    virtual void endDraw();

    // --- state ---
    void setDrawMode(CDrawMode mode) { m_state.drawMode = mode; }
    CDrawMode getDrawMode() const { return m_state.drawMode; }
    void setLineWidth(CCoord width) { m_state.lineWidth = width; }
    CCoord getLineWidth() const { return m_state.lineWidth; }
    void setLineStyle(const CLineStyle& style) { m_state.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return m_state.lineStyle; }
    void setFillColor(const CColor& c) { m_state.fillColor = c; }
    CColor getFillColor() const { return m_state.fillColor; }
    void setFrameColor(const CColor& c) { m_state.frameColor = c; }
    CColor getFrameColor() const { return m_state.frameColor; }
    void setFontColor(const CColor& c) { m_state.fontColor = c; }
    CColor getFontColor() const { return m_state.fontColor; }
    // A size above 0 or a style of 0 or more overrides the font's own.
    void setFont(const CFontDesc* font, CCoord size = 0, int32 style = -1);
    const CFontDesc& getFont() const { return m_state.font; }
    // Multiplies every colour and bitmap alpha drawn from now on (0..1).
    void setGlobalAlpha(float alpha) { m_state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return m_state.globalAlpha; }

    // The clip rectangle, in the coordinates of the current offset. Setting it replaces the
    // previous clip (callers intersect first when they want to nest).
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();
    // Origin of the coordinates that drawing calls use, in surface pixels.
    void setOffset(const CPoint& offset);
    const CPoint& getOffset() const { return m_state.offset; }

    void saveGlobalState();
    void restoreGlobalState();

    // --- drawing ---
    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const std::pair<CPoint, CPoint>& line) { drawLine(line.first, line.second); }
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // An arc of the ellipse inscribed in `rect`, degrees, 0 = 3 o'clock, 90 = 6 o'clock,
    // drawn clockwise from start to end.
    void drawArc(const CRect& rect, float startAngle, float endAngle, CDrawStyle style = kDrawStroked);
    void drawPoint(const CPoint& point, const CColor& color);
    // Makes the rectangle fully transparent.
    void clearRect(const CRect& rect);

    // Text with its baseline starting at `baseline`.
    void drawString(UTF8StringPtr text, const CPoint& baseline, bool antialias = true);
    // Text vertically centred in `rect` and aligned horizontally; clipped to the rect.
    void drawString(UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align = kCenterText, bool antialias = true);
    CCoord getStringWidth(UTF8StringPtr text);

    // The part of the bitmap that starts at `offset` drawn 1:1 into `dest` (clipped to it).
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(), float alpha = 1.f);
    // Where drawBitmap puts the picture, on whole pixels of the drawing coordinates: its
    // top-left corner and the clip.
    struct BitmapPlacement {
        CPoint origin;
        CRect clip;
    };
    static BitmapPlacement placeBitmap(const CRect& dest, const CPoint& offset);
    // Narrows the clip of `cr` to `rect` by whole pixels: those whose centres it holds. How a
    // clip cuts a pixel then never depends on the antialiasing the drawing before it left set,
    // so a view's edge pixels come out the same in a full redraw and in a repaint of any part.
    static void clipToPixels(cairo_t* cr, const CRect& rect);

    CGraphicsPath* createGraphicsPath() { return new CGraphicsPath; }
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled);
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false);

protected:
    struct State {
        CDrawMode drawMode = kAliasing;
        CCoord lineWidth = 1;
        CLineStyle lineStyle = kLineSolid;
        CColor fillColor = kWhiteCColor;
        CColor frameColor = kBlackCColor;
        CColor fontColor = kBlackCColor;
        CFontDesc font{"Arial", 12, kNormalFace};
        float globalAlpha = 1.f;
        CRect clip;       // surface pixels
        CPoint offset;    // surface pixels
    };

    void setSourceColor(const CColor& color);
    void applyLineState();
    void applyFont(bool antialias);
    void applyAntialias();
    // Integral mode: snaps a point to the pixel grid (pixel centres for odd line widths
    // when stroking).
    CPoint align(const CPoint& p, bool stroke) const;
    CRect align(const CRect& r, bool stroke) const;
    void fillAndStroke(CDrawStyle style);

    cairo_t* m_cr = nullptr;
    CRect m_surfaceRect;
    State m_state;
    std::vector<State> m_stack;
};

}  // namespace VSTGUI
