#pragma once
// CKnob: a control turned by dragging; CAnimKnob: a knob drawn as one frame of a film
// strip (frames stacked vertically, one per value step).

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CKnob : public CControl {
public:
    CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(), int32 drawStyle = 0);
    ~CKnob() override;

    // Draws the background and, when a handle bitmap is set, the handle on the value's angle.
    void draw(CDrawContext* context) override;

    // Linear mode (editor knob mode 2): moving right or up by `range` pixels travels the
    // whole value range, ten times that with Shift or Ctrl held (a modifier pressed or
    // released mid-drag goes on from where the knob is); circular modes follow the pointer's
    // angle around the centre.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Each notch moves the value by the wheel step as one gesture.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // Pixels of pointer travel for the whole value range (200 by default).
    void setRange(float range) { m_range = range > 0 ? range : m_range; }
    float getRange() const { return m_range; }
    // Angles in degrees, 0 = 3 o'clock, clockwise; the value's position runs from start
    // over `range` degrees.
    void setStartAngle(float degrees) { m_startAngle = degrees; }
    float getStartAngle() const { return m_startAngle; }
    void setRangeAngle(float degrees) { m_rangeAngle = degrees; }
    float getRangeAngle() const { return m_rangeAngle; }
    void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return m_handle; }
    const CPoint& getOffset() const { return m_offset; }

protected:
    int32 knobMode() const;
    float valueFromAngle(const CPoint& where) const;
    bool sendValue(float normalized);

    CPoint m_offset;
    int32 m_drawStyle;
    CBitmap* m_handle = nullptr;
    float m_range = 200.f;
    float m_startAngle = 135.f;
    float m_rangeAngle = 270.f;
    // The drag in progress: the value at the press (a cancel goes back to it), and the point
    // and value the linear drag measures from, taken again when its fineness changes.
    float m_startValue = 0.f;
    CPoint m_anchorPoint;
    float m_anchorValue = 0.f;
    bool m_fineDrag = false;
    int32 m_dragMode = -1;
};

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint());
    // The frame count comes from the bitmap's height and the view's height.
    CAnimKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
              const CPoint& offset = CPoint());

    // Draws the film-strip frame of the value: frame floor((frames - 1) x value), from
    // the pixel row floor(imageHeight x (frames - 1) x value) snapped down to a frame start.
    void draw(CDrawContext* context) override;
    // The bitmap's width by one image's height.
    bool sizeToFit() override;
    // Solid where the frame it shows is opaque, see-through over the rest of its mouseable
    // area (the frame's translucent and empty parts): there a control beneath that takes the
    // point comes first.
    CHitKind hitKindAt(const CPoint& where, const CButtonState& buttons = CButtonState()) override;

    void setHeightOfOneImage(CCoord height) { m_heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return m_heightOfOneImage; }
    void setNumSubPixmaps(int32 count) { m_subPixmaps = count; }
    int32 getNumSubPixmaps() const { return m_subPixmaps; }
    void setInverseBitmap(bool inverse) { m_inverseBitmap = inverse; }
    bool getInverseBitmap() const { return m_inverseBitmap; }

    // The strip offset for a value (0..1), as draw() uses it.
    CPoint frameOffset(float normalized) const;

protected:
    int32 m_subPixmaps;
    CCoord m_heightOfOneImage;
    bool m_inverseBitmap = false;
};

}  // namespace VSTGUI
