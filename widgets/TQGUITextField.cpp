#include "widgets/TQGUITextField.h"

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIWordWrap.h"

namespace VSTGUI {

namespace {
// Extra space between wrapped lines, in pixels; it does not follow the editor scale.
constexpr double kLineGap = 6.0;
}  // namespace

void TQGUIDrawWrappedText(CDrawContext* context, const CParamDisplay& label, const std::string& text,
                          const CRect& rect, bool centerVertically, bool editVariant) {
  CFontDesc* font = label.getFont();
  context->setFont(font);
  context->setFontColor(label.getFontColor());
  const double fontSize = font ? font->getSize() : context->getFont().getSize();

  TQGUIWrapOptions options;
  options.carriageReturnToSpace = !editVariant;
  options.honourLineBreaks = !editVariant;
  CCharacterWidths widths(*context);
  const auto advance = [&widths](std::string_view character) { return widths.advance(character); };
  const std::string wrapped = TQGUIWrapText(text, rect.getWidth(), advance, options);
  const std::vector<std::string> lines = TQGUISplitLines(wrapped);

  double x = rect.left;
  // Centred text is placed by the width of the whole wrapped text measured as one string.
  if (label.getHoriAlign() != kLeftText) x = rect.left + (rect.getWidth() - widths.width(wrapped)) / 2;
  const double breaks = static_cast<double>(lines.size() - 1);
  const double firstBaseline =
      centerVertically ? rect.top + (rect.getHeight() - breaks * fontSize) / 2 : rect.top + fontSize;
  for (size_t i = 0; i < lines.size(); ++i)
    context->drawString(lines[i].c_str(), CPoint(x, firstBaseline + static_cast<double>(i) * (fontSize + kLineGap)),
                        true);
}

TQGUITextField::TQGUITextField(const CRect& size) : CTextLabel(size, nullptr, nullptr, 0) {}

void TQGUITextField::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  TQGUIDrawWrappedText(context, *this, string->getString(), size, m_centerVertically, false);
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
