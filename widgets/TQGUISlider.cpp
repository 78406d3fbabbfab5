#include "widgets/TQGUISlider.h"

#include <cmath>

#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

namespace {
// Horizontal, minimum at the left.
constexpr int32_t kSliderStyle = kHorizontal | kLeft;
const CColor kTrackColor(45, 45, 45, 255);
}  // namespace

TQGUISlider::TQGUISlider(const CRect& size, float scale, IControlListener* listener, int32_t tag,
                         const CPoint& handleOffset, int32_t range, CBitmap* handle, CBitmap* background)
    : CSlider(size, listener, tag, handleOffset, range, handle, background, CPoint(0, 0), kSliderStyle),
      m_scale(scale) {}

void TQGUISlider::draw(CDrawContext* context) {
  snapToSteps();
  context->setDrawMode(kAntiAliasing);
  context->setLineWidth(5);
  const CRect view = getViewSize();
  const double s = m_scale;
  const CPoint corner(view.left + 5 * s, view.top + 17 * s);
  context->setFillColor(kTrackColor);
  context->drawRect(CRect(corner, CPoint(view.getWidth() - 10 * s, 5 * s)), kDrawFilled);
  if (m_enabled) {
    // The fill starts 10s wide and stops 15s short of the track's end, under the handle's middle.
    const double fillWidth = 10 * s + (view.getWidth() - 35 * s) * getValue();
    context->setFillColor(m_fillColor);
    context->drawRect(CRect(corner, CPoint(fillWidth, 5 * s)), kDrawFilled);
  }
  CSlider::draw(context);
}

CMouseEventResult TQGUISlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
  m_touched = true;
  return CSlider::onMouseDown(where, buttons);
}

// The snapped value is stored, so a later drag continues from it.
void TQGUISlider::snapToSteps() {
  if (m_steps < 2) return;
  const float intervals = static_cast<float>(m_steps - 1);
  setValue(std::trunc(getValue() * intervals) / intervals);
}

}  // namespace VSTGUI
