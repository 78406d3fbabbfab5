#include "widgets/TQGUITextField.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIWordWrap.h"

namespace VSTGUI {

namespace {
// Extra space between wrapped lines, in pixels; it does not follow the editor scale.
constexpr double kLineGap = 6.0;
// Below the last baseline the descenders take about a quarter of the font size.
constexpr double kDescentPerSize = 0.25;
// Lines a notch of the wheel scrolls.
constexpr double kLinesPerNotch = 3.0;
}  // namespace

TQGUIWrappedText TQGUIWrapIntoRect(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                                   const CRect& rect, bool centerVertically, bool editVariant) {
  CFontDesc* font = label.getFont();
  context->setFont(font);
  const double fontSize = font ? font->getSize() : context->getFont().getSize();

  TQGUIWrapOptions options;
  options.carriageReturnToSpace = !editVariant;
  options.honourLineBreaks = !editVariant;
  CCharacterWidths widths(*context);
  const auto advance = [&widths](std::string_view character) { return widths.advance(character); };
  const std::string wrapped = TQGUIWrapText(text, rect.getWidth(), advance, options);

  TQGUIWrappedText result;
  result.lines = TQGUISplitLines(wrapped);
  result.x = rect.left;
  // Centred text is placed by the width of the whole wrapped text measured as one string.
  if (label.getHoriAlign() != kLeftText) result.x = rect.left + (rect.getWidth() - widths.width(wrapped)) / 2;
  const double breaks = static_cast<double>(result.lines.size() - 1);
  result.firstBaseline =
      centerVertically ? rect.top + (rect.getHeight() - breaks * fontSize) / 2 : rect.top + fontSize;
  result.linePitch = fontSize + kLineGap;
  result.bottom = result.firstBaseline + breaks * result.linePitch + kDescentPerSize * fontSize;
  return result;
}

void TQGUIDrawWrappedLines(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
                           double dy) {
  context->setFontColor(label.getFontColor());
  for (size_t i = 0; i < wrapped.lines.size(); ++i)
    context->drawString(wrapped.lines[i].c_str(),
                        CPoint(wrapped.x, wrapped.firstBaseline + dy + static_cast<double>(i) * wrapped.linePitch),
                        true);
}

void TQGUIDrawWrappedText(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                          const CRect& rect, bool centerVertically, bool editVariant) {
  TQGUIDrawWrappedLines(context, label, TQGUIWrapIntoRect(context, label, text, rect, centerVertically, editVariant));
}

TQGUITextField::TQGUITextField(const CRect& size) : CTextLabel(size, nullptr, nullptr, 0) {}

void TQGUITextField::setText(UTF8StringPtr text) {
  const std::string before = m_text;
  CTextLabel::setText(text);
  if (m_text != before) m_scrollOffset = 0;
}

bool TQGUITextField::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState&) {
  if (!m_scrollsWithWheel || axis != kMouseWheelAxisY || !std::isfinite(distance)) return false;
  const double before = m_scrollOffset;
  // Up is positive: towards the text's start.
  m_scrollOffset = std::clamp(m_scrollOffset - distance * kLinesPerNotch * m_linePitch, 0.0, m_scrollRange);
  if (m_scrollOffset == before) return false;
  invalid();
  return true;
}

void TQGUITextField::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  if (!m_scrollsWithWheel) {
    TQGUIDrawWrappedText(context, *this, string->getString(), size, m_centerVertically, false);
    return;
  }
  const TQGUIWrappedText wrapped = TQGUIWrapIntoRect(context, *this, string->getString(), size, m_centerVertically, false);
  m_linePitch = wrapped.linePitch;
  m_scrollRange = std::max(0.0, std::ceil(wrapped.bottom - size.bottom));
  m_scrollOffset = std::min(m_scrollOffset, m_scrollRange);  // the text may have become shorter
  // Lines scrolled above the field, or not yet scrolled into it, are cut at its edges.
  CRect clip;
  context->getClipRect(clip);
  context->saveGlobalState();
  context->setClipRect(clip.bound(size));
  TQGUIDrawWrappedLines(context, *this, wrapped, -m_scrollOffset);
  context->restoreGlobalState();
}

TQGUITextFieldEdit::TQGUITextFieldEdit(CRect& size, IControlListener* listener, int32_t tag)
    : CTextEdit(size, listener, tag, nullptr, nullptr, 0) {}

void TQGUITextFieldEdit::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  // While the user types, the editor's own single line is shown.
  if (isEditingText()) {
    CTextEdit::drawPlatformText(context, string, size);
    return;
  }
  TQGUIDrawWrappedText(context, *this, string->getString(), size, m_centerVertically, true);
}

TQGUITextEdit::TQGUITextEdit(CRect& size, IControlListener* listener, int32_t tag)
    : CTextEdit(size, listener, tag, nullptr, nullptr, 0) {}

// Any button: the first press takes the focus with the whole text selected, a press while
// editing places the caret, a double click selects the word and a triple click the whole text.
CMouseEventResult TQGUITextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
  pressToEdit(where, buttons);
  return kMouseEventHandled;
}

int32 TQGUITextEdit::onKeyDown(VstKeyCode& key) { return key.character; }

int32 TQGUITextEdit::onKeyUp(VstKeyCode& key) { return key.character; }

void TQGUITextEdit::drawText(CDrawContext* context, const char* text, const CRect& rect) {
  context->setFont(getFont());
  context->setFontColor(getFontColor());
  const double fontSize = getFont() ? getFont()->getSize() : context->getFont().getSize();
  context->drawString(text, CPoint(rect.left, rect.top + (getHeight() + fontSize) / 2), true);
}

}  // namespace VSTGUI
