/*
 * Two kit buttons: an on/off button that paints its own rounded key from its value when it has no
 * background bitmap, and a bitmap push button that reports every press without toggling.
 */
#include "widgets/TQGUIButton.h"

#include "widgets/TQGUIPaint.h"

namespace VSTGUI {

namespace {
constexpr double kKeyRadius = 6.0;  // not scaled with the editor
const CColor kKeyShadow(20, 20, 20, 170);
const CColor kOffTop(125, 125, 125, 255);
const CColor kOffBottom(85, 85, 85, 255);
const CColor kOnTop(0, 225, 0, 255);
const CColor kOnBottom(0, 145, 0, 255);
}  // namespace

TQGUIOnOffButton::TQGUIOnOffButton(const CRect& size, IControlListener* listener, long tag, CBitmap* background)
    : COnOffButton(size, listener, static_cast<int32_t>(tag), background, 0) {}

TQGUIOnOffButton::TQGUIOnOffButton(const CRect& size, IControlListener* listener, long tag)
    : COnOffButton(size, listener, static_cast<int32_t>(tag), nullptr, 0) {}

void TQGUIOnOffButton::draw(CDrawContext* context) {
  COnOffButton::draw(context);
  // The base draws the bitmap when there is one; the vector key is painted only when no background
  // was given.
  if (!getDrawBackground()) drawVectorKey(context);
}

void TQGUIOnOffButton::drawVectorKey(CDrawContext* context) {
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  const CRect view = getViewSize();
  TQGUIFillRoundRect(context, view, kKeyRadius, kKeyShadow);
  CRect key = view;
  // The shadow fills the whole view and the key sits one pixel inside it, leaving a dark rim.
  key.inset(1, 1);
  // Any non-zero value counts as on.
  const bool on = getValue() != 0.0f;
  TQGUIFillRoundRectVerticalGradient(context, key, kKeyRadius, on ? kOnTop : kOffTop, on ? kOnBottom : kOffBottom);
}

TQGUIMovieButton::TQGUIMovieButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CMovieButton(size, listener, tag, background, CPoint(0, 0)) {
  setHeightOfOneImage(size.getHeight());  // two frames stacked, each one view high
  setDirty(false);
  invalidRect(getViewSize());
}

// Modifier clicks never get here: the container offers them to the listener first.
CMouseEventResult TQGUIMovieButton::onMouseDown(CPoint& /*where*/, const CButtonState& /*buttons*/) {
  // Reports the unchanged value to the listener on each press; the base handler is bypassed, so
  // nothing toggles.
  valueChanged();
  return kMouseEventHandled;
}

CMouseEventResult TQGUIMovieButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
  // Consuming the release keeps the base class from acting on it.
  return kMouseEventHandled;
}

}  // namespace VSTGUI
