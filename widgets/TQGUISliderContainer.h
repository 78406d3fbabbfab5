#pragma once
// One slider with its caption under it, placed by the main panel like a knob container.

#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"
#include "widgets/TQGUISlider.h"

namespace VSTGUI {

class TQGUISliderContainer : public CViewContainer {
 public:
  TQGUISliderContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag,
                       const CPoint& handleOffset, int32_t range, CBitmap* handle, CBitmap* background);
  ~TQGUISliderContainer() override;

  // The slider inside shows the tool tip.
  virtual void SetTooltip(const char* text);

  void AddTextLabel(const char* caption);
  void SetEnabled(bool enabled);
  void SetContainerOffset(CPoint topLeft);

  TQGUISlider* m_slider = nullptr;
  CTextLabel* m_captionLabel = nullptr;
  float m_scale = 1.0f;

 private:
  bool m_captionAdded = false;  // until added, the caption is ours to release
};

}  // namespace VSTGUI
