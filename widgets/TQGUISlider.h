#pragma once
// A horizontal slider that draws a dark track and an accent-coloured fill under its handle.

#include "sdk/vstgui/Slider.h"
#include "widgets/IThornGUIControl.h"

namespace VSTGUI {

class TQGUISlider : public CSlider, public IThornGUIControl {
 public:
  TQGUISlider(const CRect& size, float scale, IControlListener* listener, int32_t tag, const CPoint& handleOffset,
              int32_t range, CBitmap* handle, CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  // Only the look: the container switches the mouse off.
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  const char* m_tooltip = "";
  const char* m_units = "";        // printed after the value on the scoreboard
  const char* m_displayName = "";  // the scoreboard's name for the slider
  bool m_touched = false;          // set by every press
  int32_t m_steps = 0;             // 2 or more: the value snaps to multiples of 1 / (m_steps - 1)
  float m_scale = 1.0f;
  CColor m_fillColor = CColor(13, 164, 245, 255);
  bool m_enabled = true;           // false draws no fill

 private:
  void snapToSteps();
};

}  // namespace VSTGUI
