/*
 * Builds the scoreboard from two centred, transparent, round-cornered labels made by one helper.
 * The editor fades the lines by changing only the alpha of their font colour. Each line fits its
 * text to its inset width with an ellipsis before the base label draws it.
 */
#include "widgets/TQGUIScoreboard.h"

#include <cmath>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIEllipsis.h"
#include "widgets/TQGUIHelper.h"

namespace VSTGUI {

namespace {

CTextLabel* makeLine(const CRect& rect, double fontSize) {
  auto* label = new TQGUIScoreboardLine(rect);
  label->setFontColor(TQGUIHelper::m_colors->GetActiveColor(false));
  label->setText("");
  label->setRoundRectRadius(5);
  label->setTransparency(true);
  label->setHoriAlign(kCenterText);
  label->setStyle(label->getStyle() | kRoundRectStyle);
  label->setAntialias(true);
  // The size is truncated to whole points. forget releases this function's reference once the font
  // has been handed to the label.
  CFontDesc* font = new CFontDesc("Arial", std::trunc(fontSize), 0);
  label->setFont(font);
  font->forget();
  return label;
}

// Red, green and blue are read back from the label, so a colour set earlier survives the fade.
void setAlpha(CTextLabel* label, uint8 alpha) {
  CColor color = label->getFontColor();
  color.alpha = alpha;
  label->setFontColor(color);
}

}  // namespace

TQGUIScoreboardLine::TQGUIScoreboardLine(const CRect& size) : CTextLabel(size, nullptr, nullptr, 0) {}

void TQGUIScoreboardLine::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  CRect rect = size;
  // The text is fitted to the width less the insets on both sides, but the fitted string is still
  // drawn in the full `size` by the base class.
  rect.inset(m_textInset.x, m_textInset.y);
  context->setFont(m_font);
  // Widths are measured with the font just set on the context, the same font the base class then
  // draws with.
  CCharacterWidths widths(*context);
  IPlatformString shown(TQGUIFitWithEllipsis(string->getString(), rect.getWidth(), widths));
  CTextLabel::drawPlatformText(context, &shown, size);
}

TQGUIScoreboardDisplay::TQGUIScoreboardDisplay(const CRect& size, float scale) : CViewContainer(size) {
  setTransparency(true);
  const double width = size.getWidth();
  const double height = size.getHeight();
  // The large line reaches below the container; its text sits inside.
  m_primaryLabel = makeLine(CRect(0, 0.4 * height, width, 1.05 * height),
                            TQGUIHelper::m_fonts->GetScoreboardPrimaryFontSize(false) * scale);
  addView(m_primaryLabel);
  // With height 100, the small line spans 7.5 to 37.5 and the large one 40 to 105, leaving a gap
  // of 2.5 between them.
  m_secondaryLabel = makeLine(CRect(0, 0.075 * height, width, 0.375 * height),
                              TQGUIHelper::m_fonts->GetScoreboardSecondaryFontSize(false) * scale);
  addView(m_secondaryLabel);
}

void TQGUIScoreboardDisplay::SetBackgroundColor(CColor color) {
  // A solid colour turns off the transparency set in the constructor, so the background is drawn.
  setTransparency(false);
  setBackgroundColor(color);
}

void TQGUIScoreboardDisplay::SetPrimaryLabelAlpha(uint8 alpha) { setAlpha(m_primaryLabel, alpha); }

void TQGUIScoreboardDisplay::SetSecondaryLabelAlpha(uint8 alpha) { setAlpha(m_secondaryLabel, alpha); }

}  // namespace VSTGUI
