/*
 * Vertical and horizontal switches that add the IThornGUIControl tool tip interface to the
 * matching switch base. Each one stores the text pointer it is given and hands it back unchanged.
 */
#pragma once
// Multi-position switches with a tool tip.

#include "sdk/vstgui/Switch.h"
#include "widgets/IThornGUIControl.h"

namespace VSTGUI {

class TQGUIVerticalSwitch : public CVerticalSwitch, public IThornGUIControl {
 public:
  TQGUIVerticalSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                      double heightOfOneImage, int32_t positions, CBitmap* background);

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  // Holds the caller's pointer, not a copy of the text, so the string must outlive the switch; it
  // starts as an empty literal.
  const char* m_tooltip = "";
};

class TQGUIHorizontalSwitch : public CHorizontalSwitch, public IThornGUIControl {
 public:
  TQGUIHorizontalSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                        double heightOfOneImage, int32_t positions, CBitmap* background);

  void SetTooltip(const char* text) override { m_tooltip = text; }
  const char* GetTooltip() override { return m_tooltip; }

  // As in the vertical switch, only the pointer is kept, so the text must stay alive while the
  // tool tip can be asked for.
  const char* m_tooltip = "";
};

}  // namespace VSTGUI
