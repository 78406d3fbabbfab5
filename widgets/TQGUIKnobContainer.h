#pragma once
// The unit the main panel places: a transparent container with one knob at its top-left corner and a
// caption under it.

#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"
#include "widgets/TQGUIKnob.h"

namespace VSTGUI {

class TQGUIKnobContainer : public CViewContainer {
 public:
  TQGUIKnobContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                     double heightOfOneImage, CBitmap* background);
  TQGUIKnobContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag);
  ~TQGUIKnobContainer() override;

  // The containers carry no tool tip themselves: the knob inside shows it.
  virtual void SetTooltip(const char* text);

  // Places the caption under the knob; `widen` (design pixels) lets it reach beyond the knob on both
  // sides while the knob stays where it is on screen. The knob takes presses on the caption too.
  // Called once, after construction.
  void AddTextLabel(const char* caption, bool framed, int32_t widen);
  void SetEnabled(bool enabled);
  void SetContainerOffset(CPoint topLeft);

  TQGUIKnob* m_knob = nullptr;
  CTextLabel* m_captionLabel = nullptr;
  CFontDesc* m_captionFont = nullptr;
  float m_scale = 1.0f;

 private:
  TQGUIKnobContainer(const CRect& size, float scale, TQGUIKnob* knob);
  bool m_captionAdded = false;  // until added, the caption is ours to release
};

}  // namespace VSTGUI
