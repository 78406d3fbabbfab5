/*
 * Wraps one slider, which fills the container's rectangle from the container's own origin, and
 * puts a rounded caption under it. After each sizeToFit the container takes the bounds of the
 * views it holds. The caption label is created in the constructor but becomes a child only in
 * AddTextLabel, and until then the destructor releases it. SetEnabled ties together the slider's
 * look, the container's mouse handling and the caption's style.
 */
#include "widgets/TQGUISliderContainer.h"

#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIPaint.h"

namespace VSTGUI {

namespace {
constexpr int32_t kCaptionStyle = 0x8001;  // the round-rectangle bit and the low bit
constexpr double kCaptionFontSize = 22.0;  // fixed for slider captions, scaled with the editor
}  // namespace

TQGUISliderContainer::TQGUISliderContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag,
                                           const CPoint& handleOffset, int32_t range, CBitmap* handle,
                                           CBitmap* background)
    : CViewContainer(CRect(0, 0, 0, 0)), m_scale(scale) {
  // The slider sits at the container's origin with the requested width and height; setViewSize
  // then moves the container itself to `size`.
  m_slider = new TQGUISlider(CRect(0, 0, size.getWidth(), size.getHeight()), scale, listener, tag, handleOffset,
                             range, handle, background);
  addView(m_slider);
  setViewSize(size);
  setBackgroundColor(CColor(0, 0, 0, 255));
  // At this point the only child is the slider, so the container fits the slider.
  sizeToFit();
  setTransparency(true);
  m_captionLabel = new CTextLabel(CRect(0, 0, 0, 0), nullptr, nullptr, 0);
}

TQGUISliderContainer::~TQGUISliderContainer() {
  if (!m_captionAdded) m_captionLabel->forget();
}

void TQGUISliderContainer::SetTooltip(const char* text) { m_slider->SetTooltip(text); }

void TQGUISliderContainer::AddTextLabel(const char* caption) {
  const double width = getViewSize().getWidth();
  const double height = getViewSize().getHeight();
  // Example: a 200 by 40 container at scale 1 gives a caption from x 10 to 190 and y 40 to 67,
  // just below the slider.
  const CRect captionRect(0.05 * width, height, 0.95 * width, height + 27 * m_scale);
  m_captionLabel->setViewSize(captionRect);
  m_captionLabel->setFontColor(TQGUIHelper::m_colors->GetControllerTextColor());
  m_captionLabel->setText(caption);
  m_captionLabel->setFont(kNormalFont);
  CFontDesc* font = new CFontDesc("Arial", kCaptionFontSize * m_scale, 0);
  m_captionLabel->setFont(font);
  font->forget();
  m_captionLabel->setStyle(m_captionLabel->getStyle() | kCaptionStyle);
  m_captionLabel->setBackColor(CColor(0, 0, 0, 60));
  m_captionLabel->setFrameColor(CColor(0, 0, 0, 60));
  m_captionLabel->setRoundRectRadius(12 * m_scale);
  m_captionLabel->setFrameWidth(0);
  // A second call only restyles and moves the caption, without adding it twice.
  if (!m_captionAdded) addView(m_captionLabel);
  m_captionAdded = true;
  sizeToFit();
}

void TQGUISliderContainer::SetEnabled(bool enabled) {
  m_slider->SetEnabled(enabled);
  // The slider's own SetEnabled changes only its drawing; turning off the container's mouse keeps
  // clicks from reaching it.
  setMouseEnabled(enabled);
  TQGUIShowCaptionEnabled(m_captionLabel, enabled, m_scale);
  invalid();
}

void TQGUISliderContainer::SetContainerOffset(CPoint topLeft) {
  // Invalidating before and after the move redraws both the old area and the new one.
  invalid();
  // The 100 by 100 box only sets the top-left corner; sizeToFit then fits the size to the
  // children.
  const CRect box(topLeft.x, topLeft.y, topLeft.x + 100, topLeft.y + 100);
  setViewSize(box);
  sizeToFit();
  invalid();
}

}  // namespace VSTGUI
