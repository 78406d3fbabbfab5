/*
 * Draws and drives a slider whose handle bitmap moves along a track of m_range pixels starting at
 * m_offsetHandle. handleRect maps a normalized value to the handle's rectangle, and valueAt maps a
 * handle start back to a value, both honouring orientation and inversion. Mouse handling works in
 * handle-start positions and converts through these two. A drag keeps a grab offset when normal,
 * or an anchor and origin when fine. A cancel restores the value taken at the press.
 */
#include "sdk/vstgui/Slider.h"

#include <algorithm>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

CSlider::CSlider(const CRect& size, IControlListener* listener, int32 tag, const CPoint& offsetHandle, int32 range,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32 style)
    : CControl(size, listener, tag, background), m_offsetHandle(offsetHandle), m_range(range), m_offset(offset),
      m_style(style) {
    // Going through setHandle gives the constructor the same reference counting as later changes.
    setHandle(handle);
}

CSlider::~CSlider() {
    if (m_handle)
        m_handle->forget();
}

void CSlider::setHandle(CBitmap* handle) {
    // The new handle is remembered before the old one is forgotten, so setting the same bitmap
    // again never lets it drop to zero references in between.
    if (handle)
        handle->remember();
    if (m_handle)
        m_handle->forget();
    m_handle = handle;
    setDirty(true);
}

bool CSlider::isInverted() const {
    return isHorizontal() ? (m_style & kRight) != 0 : (m_style & kTop) != 0;
}

CPoint CSlider::handleSize() const {
    return m_handle ? CPoint(m_handle->getWidth(), m_handle->getHeight()) : CPoint();
}

CRect CSlider::handleRect(float normalized) const {
    CPoint size = handleSize();
    // Travel is the range minus the handle's extent: with range 100 and a 20-pixel handle, the
    // handle's start moves over 80 pixels.
    CCoord travel = m_range - (isHorizontal() ? size.x : size.y);
    double position = isInverted() ? 1.0 - normalized : normalized;
    CPoint at = m_offsetHandle;
    // Horizontal positions grow rightwards, while vertical ones are flipped: with travel 80, value
    // 0.25 puts the handle 60 pixels below the offset.
    if (isHorizontal())
        at.x += position * travel;
    else
        at.y += (1.0 - position) * travel;  // the minimum sits at the bottom
    at.offset(m_size.left, m_size.top);
    return CRect(at, size);
}

float CSlider::valueAt(CCoord position) const {
    CPoint size = handleSize();
    CCoord travel = m_range - (isHorizontal() ? size.x : size.y);
    // With no travel (the handle as long as the range, or longer), a position cannot pick a value,
    // so the current value is kept.
    if (travel <= 0)
        return getValueNormalized();
    double start = isHorizontal() ? m_offsetHandle.x : m_offsetHandle.y;
    // Positions before the start or past the end clamp to the ends. The vertical and inverted
    // flips undo those in handleRect, so valueAt(handleStartAt(v)) gives back v.
    double fraction = std::clamp((position - start) / travel, 0.0, 1.0);
    if (!isHorizontal())
        fraction = 1.0 - fraction;
    if (isInverted())
        fraction = 1.0 - fraction;
    return static_cast<float>(fraction);
}

void CSlider::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, m_size, m_offset);
    if (m_handle) {
        // The clip is narrowed to the view so a handle placed past the view is cut off; restoring
        // the state puts back the caller's clip.
        context->saveGlobalState();
        CRect clip;
        context->getClipRect(clip);
        clip.bound(m_size);
        context->setClipRect(clip);
        m_handle->draw(context, handleRect(getValueNormalized()));
        context->restoreGlobalState();
    }
    setDirty(false);
}

CCoord CSlider::handleStartAt(float normalized) const {
    const CRect handle = handleRect(normalized);
    return isHorizontal() ? handle.left - m_size.left : handle.top - m_size.top;
}

CCoord CSlider::alongTrack(const CPoint& where) const {
    return isHorizontal() ? where.x - m_size.left : where.y - m_size.top;
}

// Runs at the press and whenever fine mode toggles mid-drag, so the handle goes on from where it
// is instead of jumping.
void CSlider::anchorDrag(CCoord along, bool fine) {
    m_fineDrag = fine;
    const CCoord handleStart = handleStartAt(getValueNormalized());
    m_grabOffset = along - handleStart;
    m_fineAnchor = handleStart;
    m_fineOrigin = along;
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    m_startValue = getValueNormalized();
    const CCoord along = alongTrack(where);
    anchorDrag(along, isFineDrag(buttons));
    // A fine press only anchors; the handle stays put until the pointer moves.
    if (m_fineDrag)
        return kMouseEventHandled;
    // A normal press off the handle centres it on the pointer: with a 20-pixel handle the grab
    // offset becomes 10, and the move below jumps the handle there.
    if (!handleRect(m_startValue).pointInside(where))
        m_grabOffset = (isHorizontal() ? handleSize().x : handleSize().y) / 2;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    const CCoord along = alongTrack(where);
    // Toggling the modifier re-anchors at the current pointer, so switching modes never moves the
    // handle by itself.
    if (isFineDrag(buttons) != m_fineDrag)
        anchorDrag(along, !m_fineDrag);
    // Fine example: with anchor 40, origin 100 and the pointer at 130, the handle starts at 40 +
    // 30 * kFineDragFactor.
    const CCoord handleStart =
        m_fineDrag ? m_fineAnchor + (along - m_fineOrigin) * kFineDragFactor : along - m_grabOffset;
    float before = getValue();
    setValueNormalized(valueAt(handleStart));
    // Listeners hear only real changes; a drag held at a clamped end sends nothing.
    if (getValue() != before) {
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&) {
    return endDragEdit();
}

bool CSlider::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) {
    wheelAsOneEdit(axis, distance);
    return true;
}

CMouseEventResult CSlider::onMouseCancel() {
    if (isEditing()) {
        // Cancel restores the press-time value and still closes the edit opened at the press.
        setValueNormalized(m_startValue);
        invalid();
        valueChanged();
        endEdit();
    }
    return kMouseEventHandled;
}

}  // namespace VSTGUI
