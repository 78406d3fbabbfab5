#include "widgets/TQGUITextField.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/MeasuringContext.h"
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
  result.linePitch = fontSize + kLineGap;
  const auto bottomBelow = [&](double firstBaseline) {
    return firstBaseline + breaks * result.linePitch + kDescentPerSize * fontSize;
  };
  const double fromTop = rect.top + fontSize;
  result.firstBaseline = fromTop;
  if (centerVertically) {
    // Centred lines that would rise above a start at the top, or sink below the field, would be
    // cut at an edge: such a text shows from its start.
    const double centred = rect.top + (rect.getHeight() - breaks * fontSize) / 2;
    if (centred >= fromTop && bottomBelow(centred) <= rect.bottom) result.firstBaseline = centred;
  }
  result.bottom = bottomBelow(result.firstBaseline);
  return result;
}

double TQGUIWrappedScroll::rangeIn(const TQGUIWrappedText& wrapped, const CRect& rect) {
  return std::max(0.0, std::ceil(wrapped.bottom - rect.bottom));
}

double TQGUIWrappedScroll::shownIn(const TQGUIWrappedText& wrapped, const CRect& rect) const {
  return std::min(m_offset, rangeIn(wrapped, rect));
}

bool TQGUIWrappedScroll::wheel(CParamDisplay& view, const TQGUIWrappedText& wrapped, const CMouseWheelAxis& axis,
                               float notches) {
  // A text scrolled up and down has nothing to move sideways.
  if (axis != kMouseWheelAxisY || !std::isfinite(notches)) return false;
  const CRect rect = view.getViewSize();
  const double before = shownIn(wrapped, rect);
  m_offset = std::clamp(before - notches * kLinesPerNotch * wrapped.linePitch, 0.0, rangeIn(wrapped, rect));
  if (m_offset == before) return false;
  view.invalid();
  return true;
}

void TQGUIWrappedScroll::draw(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
                              const CRect& rect) const {
  // Lines scrolled above the field, or not yet scrolled into it, are cut at its edges.
  CRect clip;
  context->getClipRect(clip);
  context->saveGlobalState();
  context->setClipRect(clip.bound(rect));
  TQGUIDrawWrappedLines(context, label, wrapped, -shownIn(wrapped, rect));
  context->restoreGlobalState();
}

void TQGUIDrawWrappedLines(CDrawContext* context, const CParamDisplay& label, const TQGUIWrappedText& wrapped,
                           double dy) {
  context->setFontColor(label.getFontColor());
  for (size_t i = 0; i < wrapped.lines.size(); ++i)
    context->drawString(wrapped.lines[i].c_str(),
                        CPoint(wrapped.x, wrapped.firstBaseline + dy + static_cast<double>(i) * wrapped.linePitch),
                        true);
}

TQGUITextField::TQGUITextField(const CRect& size) : CTextLabel(size, nullptr, nullptr, 0) {}

void TQGUITextField::setText(UTF8StringPtr text) {
  const std::string before = m_text;
  CTextLabel::setText(text);
  if (m_text != before) m_scroll.toStart();
}

TQGUIWrappedText TQGUITextField::layOut(CDrawContext* context, const std::string& text, const CRect& rect) const {
  return TQGUIWrapIntoRect(context, *this, text, rect, m_centerVertically, false);
}

bool TQGUITextField::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState&) {
  if (!m_scrollsWithWheel) return false;
  // Laid out as the view draws it, measured where nothing is drawn.
  CMeasuringContext measuring(getFont());
  return m_scroll.wheel(*this, layOut(&measuring.context(), m_text, getViewSize()), axis, distance);
}

void TQGUITextField::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  const TQGUIWrappedText wrapped = layOut(context, string->getString(), size);
  if (m_scrollsWithWheel)
    m_scroll.draw(context, *this, wrapped, size);
  else
    TQGUIDrawWrappedLines(context, *this, wrapped);
}

TQGUITextFieldEdit::TQGUITextFieldEdit(CRect& size, IControlListener* listener, int32_t tag)
    : CTextEdit(size, listener, tag, nullptr, nullptr, 0) {}

void TQGUITextFieldEdit::setText(UTF8StringPtr text) {
  const std::string before = m_text;
  CTextEdit::setText(text);
  if (m_text != before) m_scroll.toStart();
}

TQGUIWrappedText TQGUITextFieldEdit::layOut(CDrawContext* context, const std::string& text, const CRect& rect) const {
  return TQGUIWrapIntoRect(context, *this, text, rect, m_centerVertically, true);
}

bool TQGUITextFieldEdit::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                                 const CButtonState&) {
  // The one line being edited has nothing to scroll up or down.
  if (isEditingText()) return false;
  CMeasuringContext measuring(getFont());
  return m_scroll.wheel(*this, layOut(&measuring.context(), m_text, getViewSize()), axis, distance);
}

void TQGUITextFieldEdit::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
  if (!string) return;
  // While the user types, the editor's own single line is shown.
  if (isEditingText()) {
    CTextEdit::drawPlatformText(context, string, size);
    return;
  }
  m_scroll.draw(context, *this, layOut(context, string->getString(), size), size);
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
