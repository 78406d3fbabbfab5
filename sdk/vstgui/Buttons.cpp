/*
 * Three two-state buttons share two helpers: drawTwoFrames shows the strip's lower frame when the
 * value equals the maximum, and fitTwoFrames sizes a view to one frame. COnOffButton and
 * CMovieButton finish a whole toggle gesture inside the press, so they ask for no move or release
 * events. CKickButton opens a gesture on the press, tracks the pointer while it is held, and
 * closes the gesture on release or cancel. Each draw ends with setDirty(false), which records the
 * value just drawn.
 */
#include "sdk/vstgui/Buttons.h"

#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

namespace {
// When the button is on, the source is shifted down by one frame: with frames 20 high and the
// value at the maximum, the picture is read from offset (0, 20) plus `offset`. Any other value,
// even one just below the maximum, shows frame 0. Without a drawing background nothing is drawn.
void drawTwoFrames(CControl& control, CDrawContext* context, CCoord heightOfOneImage, const CPoint& offset) {
    if (CBitmap* bitmap = control.getDrawBackground()) {
        bool on = control.getValue() == control.getMax();
        bitmap->draw(context, control.getViewSize(), offset + CPoint(0, on ? heightOfOneImage : 0));
    }
}

// The width comes from the bitmap and the height from one frame. The mouseable area is set to the
// same rectangle so presses match the new size. Returns false when there is no background.
bool fitTwoFrames(CControl& control, CCoord heightOfOneImage) {
    CBitmap* bitmap = control.getBackground();
    if (!bitmap)
        return false;
    CRect r = control.getViewSize();
    r.setWidth(bitmap->getWidth());
    r.setHeight(heightOfOneImage);
    control.setViewSize(r);
    control.setMouseableArea(r);
    return true;
}
}  // namespace

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                           int32 style)
    : CControl(size, listener, tag, background), m_style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    // Here one frame is as high as the view itself.
    drawTwoFrames(*this, context, getHeight(), CPoint());
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    toggleAsOneEdit();
    // The toggle is complete at the press, so no move or release events are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CHitKind COnOffButton::hitKindAt(const CPoint& where, const CButtonState& buttons) {
    const CHitKind kind = CControl::hitKindAt(where, buttons);
    CBitmap* bitmap = getDrawBackground();
    if (kind == CHitKind::none || !bitmap)
        return kind;
    // Tests the point against both frames, the second one view height further down, so a pixel
    // that either state draws makes the point solid.
    for (const CCoord frameTop : {CCoord(0), getHeight()})
        if (bitmapAlphaAt(bitmap, m_size, CPoint(0, frameTop), where) > 0)
            return CHitKind::solid;
    return CHitKind::seeThrough;
}

bool COnOffButton::sizeToFit() {
    CBitmap* bitmap = getBackground();
    // The background is read as two stacked frames, so a 40-high bitmap gives a 20-high view.
    return bitmap && fitTwoFrames(*this, bitmap->getHeight() / 2);
}

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, listener, tag, size.getHeight(), background, offset) {}

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), m_heightOfOneImage(heightOfOneImage), m_offset(offset) {}

void CKickButton::draw(CDrawContext* context) {
    drawTwoFrames(*this, context, m_heightOfOneImage, m_offset);
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    m_entryState = getValue();
    // beginEdit comes before the value changes, so the listener hears the gesture open first.
    beginEdit();
    setValue(getMax());
    invalid();
    valueChanged();
    // Lets the move handler set the pressed look for where the press landed; its
    // kMouseEventHandled answer asks for the moves and the release that follow.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // After a cancel or a release the gesture is closed, and later moves are not taken.
    if (!isEditing())
        return kMouseEventNotHandled;
    if (buttons.isLeftButton()) {
        // Only the drawn value follows the pointer; valueChanged is not called, so the listener
        // hears no report while dragging.
        float shown = m_size.pointInside(where) ? getMax() : getMin();
        if (shown != getValue()) {
            setValue(shown);
            invalid();
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&) {
    if (!isEditing())
        return kMouseEventNotHandled;
    // A release outside has already left the value at the minimum, so in that case nothing new is
    // reported.
    if (getValue() != getMin()) {
        setValue(getMin());
        invalid();
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel() {
    // A cancelled press always reports the minimum once and closes the gesture.
    if (isEditing()) {
        setValue(getMin());
        invalid();
        valueChanged();
        endEdit();
    }
    return kMouseEventHandled;
}

CMovieButton::CMovieButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                           const CPoint& offset)
    : CMovieButton(size, listener, tag, size.getHeight(), background, offset) {}

CMovieButton::CMovieButton(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                           CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), m_heightOfOneImage(heightOfOneImage), m_offset(offset) {}

void CMovieButton::draw(CDrawContext* context) {
    drawTwoFrames(*this, context, m_heightOfOneImage, m_offset);
    setDirty(false);
}

CMouseEventResult CMovieButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    toggleAsOneEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// The press asks for no moves or release, so these handlers only answer that the events were
// handled.
CMouseEventResult CMovieButton::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventHandled; }
CMouseEventResult CMovieButton::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventHandled; }

}  // namespace VSTGUI
