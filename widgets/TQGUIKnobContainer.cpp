/*
 * Wraps a knob in a transparent container that can also carry a caption under it. The two public
 * constructors build the knob at the container's origin and size and forward to the third, which
 * adds the knob and reads the font provider, so TQGUIHelper::m_fonts must be set before
 * construction. AddTextLabel may be called repeatedly; the label joins the container only on its
 * first call.
 */
#include "widgets/TQGUIKnobContainer.h"

#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIPaint.h"

namespace VSTGUI {

namespace {
// Caption style: the kit's round-rectangle bit and the low bit, plus high bits the label ignores.
constexpr int32_t kCaptionStyle = static_cast<int32_t>(0xF0008001u);
}  // namespace

TQGUIKnobContainer::TQGUIKnobContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag,
                                       int32_t subPixmaps, double heightOfOneImage, CBitmap* background)
    : TQGUIKnobContainer(size, scale,
                         new TQGUIKnob(CRect(0, 0, size.getWidth(), size.getHeight()), listener, tag, subPixmaps,
                                       heightOfOneImage, background)) {}

TQGUIKnobContainer::TQGUIKnobContainer(const CRect& size, float scale, IControlListener* listener, int32_t tag)
    : TQGUIKnobContainer(size, scale,
                         new TQGUIKnob(CRect(0, 0, size.getWidth(), size.getHeight()), listener, tag)) {}

TQGUIKnobContainer::TQGUIKnobContainer(const CRect& size, float scale, TQGUIKnob* knob)
    : CViewContainer(CRect(0, 0, 0, 0)), m_knob(knob), m_scale(scale) {
  m_captionLabel = new CTextLabel(CRect(0, 0, 0, 0), nullptr, nullptr, 0);
  addView(m_knob);
  setViewSize(size);
  setBackgroundColor(CColor(0, 0, 0, 255));
  sizeToFit();
  setTransparency(true);
  m_captionFont = new CFontDesc("Arial", TQGUIHelper::m_fonts->GetControlFontSize(false) * m_scale, 0);
}

TQGUIKnobContainer::~TQGUIKnobContainer() {
  // Once added, the label is in the container's child list; before that this object holds its only
  // reference.
  if (!m_captionAdded) m_captionLabel->forget();
  m_captionFont->forget();
}

void TQGUIKnobContainer::SetTooltip(const char* text) { m_knob->SetTooltip(text); }

void TQGUIKnobContainer::AddTextLabel(const char* caption, bool framed, int32_t widen) {
  const double extra = widen * m_scale;
  const double width = getViewSize().getWidth();
  const double height = getViewSize().getHeight();
  // A vector knob leaves room below its face, so its caption moves up a little.
  const double top = m_knob->getHeightOfOneImage() > 0 ? height : 0.9 * height;
  const double captionHeight = TQGUIHelper::m_fonts->GetControlTextHeight() * m_scale;
  const CRect captionRect(0, top, width + 2 * extra, top + captionHeight);
  m_captionLabel->setViewSize(captionRect);

  if (widen > 0) {
    CRect knobRect = m_knob->getViewSize();
    // Widening shifts the knob right by extra and the container left by the same amount, so the
    // knob stays where it was and the caption gains extra on both sides.
    knobRect.offset(extra, 0);
    m_knob->setViewSize(knobRect);
    invalid();
    const CRect own = getViewSize();
    const CRect moved(own.left - extra, own.top, own.left - extra + 200, own.top + 200);
    setViewSize(moved);
    sizeToFit();
    invalid();
  }

  m_captionLabel->setFontColor(TQGUIHelper::m_colors->GetControllerTextColor());
  m_captionLabel->setText(caption);
  m_captionLabel->setFont(kNormalFont);
  m_captionLabel->setFont(m_captionFont);
  m_captionLabel->setStyle(m_captionLabel->getStyle() | kCaptionStyle);
  m_captionLabel->setBackColor(CColor(0, 0, 0, framed ? 70 : 0));
  m_captionLabel->setFrameColor(CColor(0, 0, 0, 0));
  m_captionLabel->setRoundRectRadius(12 * m_scale);
  m_captionLabel->setFrameWidth(0);
  // Repeated calls restyle the same label without adding it twice.
  if (!m_captionAdded) addView(m_captionLabel);
  m_captionAdded = true;
  sizeToFit();
  // The caption belongs to the knob: a press on it turns the knob, and the pointer over it shows
  // the knob's tool tip and value.
  m_captionLabel->setMouseEnabled(false);
  CRect knobArea = m_knob->getViewSize();
  // The knob's mouse area is extended over the caption rectangle, which lies in the same container
  // coordinates as the knob.
  m_knob->setMouseableArea(knobArea.unite(captionRect));
}

void TQGUIKnobContainer::SetEnabled(bool enabled) {
  m_knob->m_enabled = enabled;
  // Mouse input is turned off on the container, and the knob's flag is set directly, so a
  // film-strip knob drops its overlay on its next draw.
  setMouseEnabled(enabled);
  TQGUIShowCaptionEnabled(m_captionLabel, enabled, m_scale);
  invalid();
}

void TQGUIKnobContainer::SetContainerOffset(CPoint topLeft) {
  invalid();
  const CRect box(topLeft.x, topLeft.y, topLeft.x + 200, topLeft.y + 200);
  setViewSize(box);
  sizeToFit();
  invalid();
}

}  // namespace VSTGUI
