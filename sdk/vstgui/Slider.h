#pragma once
// CSlider: a control set by dragging a handle along a track. The handle travels `range`
// pixels (its own size included) from `offsetHandle`; style kHorizontal | kLeft puts the
// minimum at the left, kVertical | kBottom at the bottom.

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CSlider : public CControl {
public:
    CSlider(const CRect& size, IControlListener* listener, int32 tag, const CPoint& offsetHandle, int32 range,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(), int32 style = kLeft | kHorizontal);
    ~CSlider() override;

    // Draws the background, then the handle at the value's position.
    void draw(CDrawContext* context) override;

    // A press on the handle drags it from where it was taken; a press elsewhere on the
    // track first centres the handle on the pointer. With Shift or Ctrl held the handle does
    // not jump and moves a tenth as far as the pointer; a modifier pressed or released
    // mid-drag goes on from where the handle is.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Each notch moves the value by the wheel step as one gesture.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return m_handle; }
    void setStyle(int32 style) { m_style = style; }
    int32 getStyle() const { return m_style; }
    const CPoint& getOffsetHandle() const { return m_offsetHandle; }
    const CPoint& getOffset() const { return m_offset; }
    int32 getHandleRange() const { return m_range; }
    // The handle's rectangle for a value (0..1), in the view's parent coordinates.
    CRect handleRect(float normalized) const;

protected:
    bool isHorizontal() const { return (m_style & kVertical) == 0; }
    // Whether the minimum sits at the right (horizontal) or at the top (vertical).
    bool isInverted() const;
    CPoint handleSize() const;
    // The value whose handle starts at `position` along the track (view coordinates).
    float valueAt(CCoord position) const;
    // Where the handle of a value starts along the track (view coordinates).
    CCoord handleStartAt(float normalized) const;
    // The pointer's position along the track (view coordinates).
    CCoord alongTrack(const CPoint& where) const;
    // Goes on with the drag from the handle's place now, at the fineness of `fine`.
    void anchorDrag(CCoord along, bool fine);

    CPoint m_offsetHandle;
    int32 m_range;
    CBitmap* m_handle = nullptr;
    CPoint m_offset;
    int32 m_style;
    CCoord m_grabOffset = 0;  // pointer position within the handle while dragging
    float m_startValue = 0.f;  // the value at the press: a cancel goes back to it
    // A fine drag moves the handle from its start at the anchor by a tenth of the pointer's way
    // from there.
    bool m_fineDrag = false;
    CCoord m_fineAnchor = 0;
    CCoord m_fineOrigin = 0;
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32 tag, const CPoint& offsetHandle,
                      int32 range, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(),
                      int32 style = kLeft)
        : CSlider(size, listener, tag, offsetHandle, range, handle, background, offset, (style & ~kVertical) | kHorizontal) {}
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32 tag, const CPoint& offsetHandle,
                    int32 range, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(),
                    int32 style = kBottom)
        : CSlider(size, listener, tag, offsetHandle, range, handle, background, offset, (style & ~kHorizontal) | kVertical) {}
};

}  // namespace VSTGUI
