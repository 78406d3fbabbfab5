#pragma once
// The kit's buttons: a two-state on/off button and a command button that reports every press.

#include "sdk/vstgui/Buttons.h"
#include "widgets/IThornGUIControl.h"

namespace VSTGUI {

// With a two-frame bitmap it is the plain on/off button; without one it draws a rounded key,
// green when on and grey when off.
class TQGUIOnOffButton : public COnOffButton, public IThornGUIControl {
 public:
  TQGUIOnOffButton(const CRect& size, IControlListener* listener, long tag, CBitmap* background);
  TQGUIOnOffButton(const CRect& size, IControlListener* listener, long tag);

  void draw(CDrawContext* context) override;

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  const char* m_tooltip = "";

 private:
  void drawVectorKey(CDrawContext* context);
};

// A push button with a two-frame bitmap (frame 1 is the hover look the editor selects by value).
// Every press reports the unchanged value to the listener; the value never toggles.
class TQGUIMovieButton : public CMovieButton, public IThornGUIControl {
 public:
  TQGUIMovieButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  const char* m_tooltip = "";
};

}  // namespace VSTGUI
