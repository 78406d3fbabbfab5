#pragma once
// The editor's rotary control: a film-strip knob with a glowing value arc and end lights drawn over
// its frame, or, without a film strip, a complete vector knob.

#include "sdk/vstgui/Knob.h"
#include "widgets/IThornGUIColors.h"
#include "widgets/IThornGUIControl.h"

namespace VSTGUI {

class TQGUIKnob : public CAnimKnob, public IThornGUIControl {
 public:
  TQGUIKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
            double heightOfOneImage, CBitmap* background);
  // Without a film strip the knob draws itself entirely as vectors.
  TQGUIKnob(const CRect& size, IControlListener* listener, int32_t tag);

  // Draws what the knob shows now and nothing more: the knob is drawn again only when that changes
  // (its value, through a drag or a host change; its enabled look, through its container; the
  // colour scheme, through the editor), so an idle window repaints no knob.
  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  // The wheel touches the knob as a press does, so the scoreboard shows its value.
  bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
               const CButtonState& buttons) override;

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  void SetEnabled(bool enabled);
  void SetContainerOffset(CPoint topLeft);

  const char* m_tooltip = "";
  const char* m_units = "";        // printed after the value on the scoreboard, e.g. " ms"
  const char* m_displayName = "";  // the scoreboard's name for the knob
  bool m_touched = false;          // set by a press or the wheel; the editor's idle tick reads and clears it
  bool m_enabled = true;           // false: a film-strip knob shows its frame only
  int32_t m_steps = 0;             // above 0: the value snaps to multiples of 1 / m_steps
  int32_t m_arcMode = 0;           // 0 from the minimum, 1 to the maximum, 2 bipolar from the top
  // The colour provider installed when the knob was built: the knob keeps drawing in its own
  // editor's colours while another editor of the process installs its provider.
  IThornGUIColors* m_colors = nullptr;

 private:
  CColor accentColor() const;
  void snapToSteps();
  void drawBitmapOverlay(CDrawContext* context);
  void drawVectorKnob(CDrawContext* context);
};

}  // namespace VSTGUI
