/*
 * Turns pointer drags into normalized values for a knob and draws it. Linear dragging measures
 * from an anchor point and value taken at the press. The anchor is taken again when the fine
 * modifier changes. Circular dragging maps the pointer's angle around the view's centre. Each
 * change goes through sendValue, which repaints and notifies only on a real change. CAnimKnob
 * draws one frame of a vertical strip chosen from the value.
 */
#include "sdk/vstgui/Knob.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CKnob::CKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset, int32 drawStyle)
    : CControl(size, listener, tag, background), m_offset(offset), m_drawStyle(drawStyle) {
    setHandleBitmap(handle);
}

CKnob::~CKnob() {
    if (m_handle)
        m_handle->forget();
}

// The new bitmap is remembered before the old one is forgotten, so setting the same bitmap again
// never releases it.
void CKnob::setHandleBitmap(CBitmap* handle) {
    if (handle)
        handle->remember();
    if (m_handle)
        m_handle->forget();
    m_handle = handle;
}

void CKnob::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, m_size, m_offset);
    if (m_handle) {
        // With start 135 and range 270, value 0.5 gives 270 degrees, straight up on a y-down
        // screen.
        double angle = (m_startAngle + getValueNormalized() * m_rangeAngle) * kPi / 180.0;
        CPoint centre = m_size.getCenter();
        // Inset by half the handle's width so the handle stays inside the view.
        double radius = std::min(m_size.getWidth(), m_size.getHeight()) / 2 - m_handle->getWidth() / 2;
        CPoint at(centre.x + radius * std::cos(angle) - m_handle->getWidth() / 2,
                  centre.y + radius * std::sin(angle) - m_handle->getHeight() / 2);
        m_handle->draw(context, CRect(at, CPoint(m_handle->getWidth(), m_handle->getHeight())));
    }
    setDirty(false);
}

int32 CKnob::knobMode() const {
    VSTGUIEditorInterface* editor = getEditor();
    return editor ? editor->getKnobMode() : kCircularMode;
}

float CKnob::valueFromAngle(const CPoint& where) const {
    CPoint c = m_size.getCenter();
    // atan2 on y-down coordinates gives degrees clockwise from 3 o'clock, in -180..180, matching
    // m_startAngle.
    double degrees = std::atan2(where.y - c.y, where.x - c.x) * 180.0 / kPi;
    // Adding 720 keeps fmod's argument positive: a pointer straight above gives -90 - 135 + 720 =
    // 495, which leaves 135, that is value 0.5.
    double fromStart = std::fmod(degrees - m_startAngle + 720.0, 360.0);
    if (fromStart > m_rangeAngle)  // in the gap: snap to the nearer end
        fromStart = fromStart - m_rangeAngle < (360.0 - m_rangeAngle) / 2 ? m_rangeAngle : 0.0;
    return static_cast<float>(fromStart / m_rangeAngle);
}

bool CKnob::sendValue(float normalized) {
    float before = getValue();
    setValueNormalized(normalized);
    // An unchanged stored value causes no repaint and no notification.
    if (getValue() == before)
        return false;
    invalid();
    valueChanged();
    return true;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The gesture is closed by endDragEdit on release or by endEdit on cancel.
    beginEdit();
    m_startValue = getValueNormalized();
    m_anchorPoint = where;
    m_anchorValue = m_startValue;
    m_fineDrag = isFineDrag(buttons);
    // The mode is read once per press, so a change of editor mode mid-drag has no effect until the
    // next press.
    m_dragMode = knobMode();
    if (m_dragMode == kCircularMode)
        sendValue(valueFromAngle(where));
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (m_dragMode == kCircularMode) {
        sendValue(valueFromAngle(where));
        return kMouseEventHandled;
    }
    // Re-anchoring at the current value means switching fineness mid-drag does not make the value
    // jump.
    if (isFineDrag(buttons) != m_fineDrag) {
        m_fineDrag = !m_fineDrag;
        m_anchorPoint = where;
        m_anchorValue = getValueNormalized();
    }
    // Right and up both turn the knob up.
    const double delta = (where.x - m_anchorPoint.x) - (where.y - m_anchorPoint.y);
    // Moving 30 pixels right and 20 up gives a delta of 50; with a range of 200 and no modifier
    // that adds 0.25.
    const double perPixel = (m_fineDrag ? kFineDragFactor : 1.0) / m_range;
    sendValue(static_cast<float>(m_anchorValue + delta * perPixel));
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) {
    wheelAsOneEdit(axis, distance);
    return true;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) {
    return endDragEdit();
}

CMouseEventResult CKnob::onMouseCancel() {
    if (isEditing()) {
        // Going back to the press value notifies the listener if the drag had changed it.
        sendValue(m_startValue);
        endEdit();
    }
    return kMouseEventHandled;
}

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      m_subPixmaps(subPixmaps),
      m_heightOfOneImage(heightOfOneImage) {}

// The frame count is the whole number of view heights in the bitmap: 600 / 50 gives 12, and 620 /
// 50 also gives 12.
CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                     const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      m_subPixmaps(0),
      m_heightOfOneImage(size.getHeight()) {
    if (background && m_heightOfOneImage > 0)
        m_subPixmaps = static_cast<int32>(background->getHeight() / m_heightOfOneImage);
}

CPoint CAnimKnob::frameOffset(float normalized) const {
    // Without a usable strip, or for a negative value, the first frame is shown.
    if (m_heightOfOneImage <= 0 || m_subPixmaps < 2 || normalized < 0)
        return CPoint();
    float v = m_inverseBitmap ? 1.f - normalized : normalized;
    // Height 50, 12 frames and value 0.5 give 275; the modulo below removes 25, leaving 250, the
    // top of frame 5.
    double y = std::floor(m_heightOfOneImage * (m_subPixmaps - 1) * v);
    // The image height is truncated for the modulo, so a height of 50.5 snaps to multiples of 50.
    auto imageHeight = static_cast<int64>(m_heightOfOneImage);
    if (imageHeight > 0)
        y -= static_cast<double>(static_cast<int64>(y) % imageHeight);
    return CPoint(0, y);
}

void CAnimKnob::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, m_size, m_offset + frameOffset(getValueNormalized()));
    setDirty(false);
}

CHitKind CAnimKnob::hitKindAt(const CPoint& where, const CButtonState& buttons) {
    const CHitKind kind = CKnob::hitKindAt(where, buttons);
    CBitmap* bitmap = getDrawBackground();
    if (kind == CHitKind::none || !bitmap)
        return kind;
    const CPoint frame = m_offset + frameOffset(getValueNormalized());
    // Only a fully opaque pixel (alpha 255) counts as solid.
    return bitmapAlphaAt(bitmap, m_size, frame, where) == 255 ? CHitKind::solid : CHitKind::seeThrough;
}

bool CAnimKnob::sizeToFit() {
    CBitmap* bitmap = getBackground();
    if (!bitmap)
        return false;
    CRect r = m_size;
    r.setWidth(bitmap->getWidth());
    r.setHeight(m_heightOfOneImage);
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

}  // namespace VSTGUI
