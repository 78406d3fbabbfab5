#include "sdk/vstgui/TextControls.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/MeasuringContext.h"
#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32 style)
    : CControl(size, nullptr, -1, background), m_font(kNormalFont), m_style(style) {
    m_font->remember();
}

CParamDisplay::~CParamDisplay() { m_font->forget(); }

void CParamDisplay::setFont(CFontDesc* font) {
    if (!font)
        return;
    font->remember();
    m_font->forget();
    m_font = font;
    setDirty(true);
}

std::string CParamDisplay::displayText() const {
    std::string text;
    if (m_valueToString && m_valueToString(m_value, text, const_cast<CParamDisplay*>(this)))
        return text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(m_precision), static_cast<double>(m_value));
    return buffer;
}

void CParamDisplay::draw(CDrawContext* context) {
    if ((m_style & kNoDrawStyle) == 0) {
        drawBack(context);
        if ((m_style & kNoTextStyle) == 0) {
            IPlatformString text(displayText());
            drawPlatformText(context, &text, m_size);
        }
    }
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground()) {
        bitmap->draw(context, m_size);
        return;
    }
    if (getTransparency())
        return;
    bool round = (m_style & kRoundRectStyle) != 0;
    bool framed = (m_style & kNoFrame) == 0 && m_frameWidth > 0 && m_frameColor.alpha > 0;
    context->setDrawMode(round ? CDrawMode(kAntiAliasing | kNonIntegralMode) : CDrawMode(kAliasing));
    context->setFillColor(m_backColor);
    context->setFrameColor(m_frameColor);
    context->setLineWidth(m_frameWidth);
    if (round) {
        CGraphicsPath path;
        path.addRoundRect(m_size, m_roundRectRadius);
        if (m_backColor.alpha > 0)
            context->drawGraphicsPath(&path, CDrawContext::kPathFilled);
        if (framed) {
            CGraphicsPath inner;
            CRect r = m_size;
            r.inset(m_frameWidth / 2, m_frameWidth / 2);
            inner.addRoundRect(r, m_roundRectRadius);
            context->drawGraphicsPath(&inner, CDrawContext::kPathStroked);
        }
        return;
    }
    if (m_backColor.alpha > 0)
        context->drawRect(m_size, kDrawFilled);
    if (framed)
        context->drawRect(m_size, kDrawStroked);
}

void CParamDisplay::drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size) {
    if (!string || string->getString().empty())
        return;
    CRect rect = size;
    rect.inset(m_textInset.x, m_textInset.y);
    drawTextLine(context, string->getUTF8String(), rect, m_horiAlign);
}

void CParamDisplay::drawTextLine(CDrawContext* context, UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align) {
    context->setFont(m_font);
    if (m_style & kShadowText) {
        CRect shadow = rect;
        shadow.offset(1, 1);
        context->setFontColor(m_shadowColor);
        context->drawString(text, shadow, align, m_antialias);
    }
    context->setFontColor(m_fontColor);
    context->drawString(text, rect, align, m_antialias);
}

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr text, CBitmap* background, int32 style)
    : CParamDisplay(size, background, style), m_text(Utf8::repaired(text ? text : "")) {}

void CTextLabel::setText(UTF8StringPtr text) {
    // Text that is not UTF-8 (a legacy file, a cut sequence) is converted, so drawing and
    // editing always see well-formed text.
    std::string next = Utf8::repaired(text ? text : "");
    if (next == m_text)
        return;
    m_text = std::move(next);
    invalid();
}

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr text,
                     CBitmap* background, int32 style)
    : CTextLabel(size, text, background, style) {
    setListener(listener);
    m_tag = tag;
    m_editor.owner = this;
}

CTextEdit::~CTextEdit() {
    if (m_editorFrame)
        m_editorFrame->unregisterKeyboardHook(&m_editor);
    // The timer may outlive this view (a tick holds it): it must not call back into it.
    if (m_dragScrollTimer)
        m_dragScrollTimer->stop();
}

namespace {

// Room kept right of the caret when the text is scrolled, so that it is never drawn on the edge.
constexpr CCoord kCaretRoom = 2;

bool fitsUnscrolled(CCoord textWidth, CCoord visibleWidth) { return textWidth + kCaretRoom <= visibleWidth; }

// The scroll offset brought within the text: none when it fits, and never so far that the
// field shows space after the text's end. Whole pixels, so that the text is drawn at a whole
// pixel as the caret and the selection are.
CCoord offsetWithinText(CCoord offset, CCoord textWidth, CCoord visibleWidth) {
    if (fitsUnscrolled(textWidth, visibleWidth))
        return 0;
    return std::clamp(offset, CCoord(0), std::ceil(textWidth + kCaretRoom - visibleWidth));
}

// The least change of `offset` that puts the caret, `caretX` from the text's start, inside the field.
CCoord offsetShowingCaret(CCoord offset, CCoord caretX, CCoord textWidth, CCoord visibleWidth) {
    offset = offsetWithinText(offset, textWidth, visibleWidth);
    if (fitsUnscrolled(textWidth, visibleWidth))
        return offset;
    if (caretX < offset)
        return std::floor(caretX);
    if (caretX + kCaretRoom > offset + visibleWidth)
        return std::ceil(caretX + kCaretRoom - visibleWidth);
    return offset;
}

CRect intersection(CRect a, const CRect& b) { return a.bound(b); }

}  // namespace

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    pressToEdit(where, buttons);
    return m_dragging ? kMouseEventHandled : kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!m_dragging || !m_editor.active)
        return kMouseEventNotHandled;
    followPointerPastEdges(where.x);
    const size_t offset = offsetNearest(where.x);
    // A first press keeps the whole text selected until the pointer reaches another boundary.
    if (!m_dragMoved && offset == m_dragFrom)
        return kMouseEventHandled;
    m_dragMoved = true;
    m_editor.anchor = m_dragFrom;
    m_editor.moveTo(offset, true);
    // Past an edge the pointer lies over characters scrolled out of the field: showing the
    // caret scrolls them in.
    keepCaretInSight();
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint&, const CButtonState&) {
    endDrag();
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseCancel() {
    endDrag();
    return kMouseEventHandled;
}

void CTextEdit::setViewSize(const CRect& rect, bool invalidate) {
    CTextLabel::setViewSize(rect, invalidate);
    keepCaretInSight();
}

void CTextEdit::setFont(CFontDesc* font) {
    CTextLabel::setFont(font);
    keepCaretInSight();
}

void CTextEdit::pressToEdit(const CPoint& where, const CButtonState& buttons) {
    // Counted up to three: from there on every press of the series selects the whole text.
    m_seriesPresses = buttons.isDoubleClick() ? std::min(m_seriesPresses + 1, 3) : 1;
    endDrag();
    if (m_editor.active) {
        // The later presses of a quick series land here too: they select, so that typing
        // replaces the word (or the whole text) rather than going in beside it. The whole text
        // is selected where it lies: what the user pressed on stays under the pointer.
        if (m_seriesPresses >= 3) {
            m_editor.selectAll();
        } else if (m_seriesPresses == 2) {
            selectWordAt(offsetNearest(where.x));
            keepCaretInSight();
        } else {
            m_editor.moveTo(offsetNearest(where.x), false);
            keepCaretInSight();
            startDrag(m_editor.cursor);
        }
        invalid();
        return;
    }
    CFrame* frame = getFrame();
    if (!frame)
        return;
    frame->setFocusView(this);
    if (!m_editor.active)
        return;
    // The text stays where it was pressed, its start in sight, with all of it selected.
    m_scroll = 0;
    m_editor.selectAll();
    startDrag(offsetNearest(where.x));
    invalid();
}

void CTextEdit::startDrag(size_t from) {
    m_dragging = true;
    m_dragMoved = false;
    m_dragFrom = from;
}

void CTextEdit::endDrag() {
    m_dragging = false;
    followPointerPastEdges(textArea().getCenter().x);  // as if back over the field: no more steps
}

void CTextEdit::followPointerPastEdges(CCoord x) {
    const CRect area = textArea();
    m_dragScrollDirection = !m_dragging ? 0 : x < area.left ? -1 : x > area.right ? 1 : 0;
    if (m_dragScrollDirection == 0) {
        if (m_dragScrollTimer)
            m_dragScrollTimer->stop();
        return;
    }
    if (!m_dragScrollTimer)
        m_dragScrollTimer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(this, kDragScrollPeriodMs));
    // A move further out keeps the pace: the next step comes a period after the last one.
    if (!m_dragScrollTimer->isRunning())
        m_dragScrollTimer->start();
}

CMessageResult CTextEdit::notify(CBaseObject* sender, IdStringPtr message) {
    if (message != CVSTGUITimer::kMsgTimer || sender != m_dragScrollTimer.get())
        return CTextLabel::notify(sender, message);
    dragScrollStep();
    return kMessageNotified;
}

void CTextEdit::dragScrollStep() {
    if (!m_dragging || !m_editor.active || m_dragScrollDirection == 0) {
        followPointerPastEdges(textArea().getCenter().x);
        return;
    }
    const std::string& text = m_editor.text;
    const size_t next = m_dragScrollDirection < 0 ? Utf8::previousCharStart(text, m_editor.cursor)
                                                  : Utf8::nextCharStart(text, m_editor.cursor);
    if (next == m_editor.cursor)
        return;  // at the text's end: it waits there for the pointer
    m_dragMoved = true;
    m_editor.anchor = m_dragFrom;
    m_editor.moveTo(next, true);
    keepCaretInSight();
    invalid();
}

namespace {
bool isWordGap(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

void CTextEdit::selectWordAt(size_t offset) {
    const std::string& text = m_editor.text;
    size_t from = offset;
    while (from > 0 && !isWordGap(text[from - 1]))
        --from;
    size_t to = offset;
    while (to < text.size() && !isWordGap(text[to]))
        ++to;
    // Between gaps there is no word: the whole text, which typing then replaces.
    if (from == to) {
        from = 0;
        to = text.size();
    }
    m_editor.anchor = from;
    m_editor.cursor = to;
}

CRect CTextEdit::textArea() const {
    CRect area = m_size;
    area.inset(m_textInset.x, m_textInset.y);
    return area;
}

CTextEdit::EditLine CTextEdit::editLine(CCharacterWidths& widths) const {
    const CRect area = textArea();
    EditLine line;
    line.width = widths.width(m_editor.text);
    if (!fitsUnscrolled(line.width, area.getWidth()))
        line.start = area.left - m_scroll;  // laid out from its start whatever the alignment
    else if (m_horiAlign == kLeftText)
        line.start = area.left;
    else if (m_horiAlign == kRightText)
        line.start = area.right - line.width;
    else
        line.start = area.left + (area.getWidth() - line.width) / 2;
    return line;
}

void CTextEdit::keepCaretInSight() {
    if (!m_editor.active) {
        m_scroll = 0;
        return;
    }
    CMeasuringContext measuring(m_font);
    CCharacterWidths widths(measuring.context());
    const CCoord caretX = widths.width(std::string_view(m_editor.text).substr(0, m_editor.cursor));
    m_scroll = offsetShowingCaret(m_scroll, caretX, widths.width(m_editor.text), textArea().getWidth());
}

size_t CTextEdit::offsetNearest(CCoord x) {
    // Measured as drawn. Each prefix is the one before it and one more character, so the
    // prefixes' widths are added up in one pass rather than each measured on its own.
    CMeasuringContext measuring(m_font);
    CCharacterWidths widths(measuring.context());
    const CCoord start = editLine(widths).start;
    size_t nearest = 0;
    CCoord prefixWidth = 0;
    CCoord best = -1;
    for (size_t offset = 0;;) {
        const CCoord distance = std::abs(start + prefixWidth - x);
        if (best < 0 || distance < best) {
            best = distance;
            nearest = offset;
        }
        if (offset >= m_editor.text.size())
            break;
        const size_t next = Utf8::nextCharStart(m_editor.text, offset);
        prefixWidth += widths.advance(std::string_view(m_editor.text).substr(offset, next - offset));
        offset = next;
    }
    return nearest;
}

void CTextEdit::takeFocus() { openEditor(); }
void CTextEdit::looseFocus() { closeEditor(true); }

void CTextEdit::openEditor() {
    CFrame* frame = getFrame();
    if (m_editor.active || !frame)
        return;
    m_editor.active = true;
    m_editor.text = Utf8::truncated(m_text, m_maxLength);
    m_editor.cursor = m_editor.text.size();
    m_editor.anchor = m_editor.cursor;
    m_scroll = 0;
    keepCaretInSight();
    m_editorFrame = frame;
    frame->registerKeyboardHook(&m_editor);
    invalid();
}

void CTextEdit::closeEditor(bool keep) {
    if (!m_editor.active)
        return;
    m_editor.active = false;
    m_scroll = 0;
    endDrag();
    if (m_editorFrame)
        m_editorFrame->unregisterKeyboardHook(&m_editor);
    m_editorFrame = nullptr;
    if (keep) {
        setText(m_editor.text.c_str());
        valueChanged();
    }
    invalid();
}

void CTextEdit::setPlaceholder(const std::string& hint, const CColor& colour) {
    m_placeholder = hint;
    m_placeholderColor = colour;
    invalid();
}

void CTextEdit::selectAllText() {
    if (!m_editor.active)
        return;
    m_editor.selectAll();
    keepCaretInSight();
    invalid();
}

void CTextEdit::drawPlaceholder(CDrawContext* context) {
    drawBack(context);
    const CColor textColour = m_fontColor;
    m_fontColor = m_placeholderColor;
    IPlatformString hint(m_placeholder);
    drawPlatformText(context, &hint, m_size);
    m_fontColor = textColour;
    if (m_editor.active) {
        context->setFont(m_font);
        CCharacterWidths widths(*context);
        drawCaretAndSelection(context, widths, editLine(widths));
    }
    setDirty(false);
}

void CTextEdit::draw(CDrawContext* context) {
    const bool empty = m_editor.active ? m_editor.text.empty() : m_text.empty();
    if (empty && !m_placeholder.empty()) {
        drawPlaceholder(context);
        return;
    }
    if (!m_editor.active) {
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    context->setFont(m_font);
    CCharacterWidths widths(*context);
    const EditLine line = editLine(widths);
    CRect clip;
    context->getClipRect(clip);
    context->saveGlobalState();
    context->setClipRect(intersection(clip, m_size));
    drawCaretAndSelection(context, widths, line);
    const CRect area = textArea();
    if (fitsUnscrolled(line.width, area.getWidth())) {
        IPlatformString text(m_editor.text);
        drawPlatformText(context, &text, m_size);
    } else {
        // Drawn from its start, left-aligned whatever the field's alignment, into a rectangle
        // that begins where the scrolled text does; only the part inside the text area shows.
        context->setClipRect(intersection(clip, area));
        drawTextLine(context, m_editor.text.c_str(),
                     CRect(line.start, area.top, std::max(line.start + line.width, area.right), area.bottom),
                     kLeftText);
    }
    context->restoreGlobalState();
    setDirty(false);
}

void CTextEdit::drawCaretAndSelection(CDrawContext* context, CCharacterWidths& widths, const EditLine& line) {
    const auto xAt = [&](size_t offset) {
        return line.start + widths.width(std::string_view(m_editor.text).substr(0, offset));
    };
    const CCoord fontSize = m_font ? m_font->getSize() : 12;
    const CCoord top = m_size.top + (m_size.getHeight() - fontSize * 1.2) / 2;
    const CCoord bottom = top + fontSize * 1.2;
    context->saveGlobalState();
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (m_editor.hasSelection()) {
        const size_t from = std::min(m_editor.anchor, m_editor.cursor);
        const size_t to = std::max(m_editor.anchor, m_editor.cursor);
        CColor selection = m_fontColor;
        selection.alpha = 70;
        context->setFillColor(selection);
        context->drawRect(CRect(xAt(from), top, xAt(to), bottom), kDrawFilled);
    } else {
        const CCoord x = xAt(m_editor.cursor);
        context->setFrameColor(m_fontColor);
        context->setLineWidth(std::max<CCoord>(1, fontSize / 16));
        context->drawLine(CPoint(x, top), CPoint(x, bottom));
    }
    context->restoreGlobalState();
}

void CTextEdit::Editor::eraseSelection() {
    const size_t from = std::min(anchor, cursor);
    const size_t to = std::max(anchor, cursor);
    text.erase(from, to - from);
    anchor = cursor = from;
}

void CTextEdit::Editor::selectAll() {
    anchor = 0;
    cursor = text.size();
}

void CTextEdit::Editor::moveTo(size_t position, bool extend) {
    cursor = std::min(position, text.size());
    if (!extend)
        anchor = cursor;
}

void CTextEdit::Editor::insert(int32 character) {
    std::string encoded;
    auto codePoint = static_cast<char32_t>(character);
    // A lone half of a UTF-16 surrogate pair (a key event can carry one) is no character.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        codePoint = 0xFFFD;
    if (character < 0 || !Utf8::append(encoded, codePoint))
        return;
    eraseSelection();
    if (text.size() + encoded.size() > owner->m_maxLength)
        return;
    text.insert(cursor, encoded);
    cursor += encoded.size();
    anchor = cursor;
}

int32 CTextEdit::Editor::onKeyDown(const VstKeyCode& code, CFrame* frame) {
    if (!active)
        return -1;
    const bool extend = (code.modifier & MODIFIER_SHIFT) != 0;
    const bool command = (code.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)) != 0;
    switch (code.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        frame->setFocusView(nullptr);  // losing the focus keeps the text
        return 1;
    case VKEY_ESCAPE:
        owner->closeEditor(false);
        frame->setFocusView(nullptr);
        return 1;
    case VKEY_BACK:
        if (!hasSelection())
            anchor = Utf8::previousCharStart(text, cursor);
        eraseSelection();
        break;
    case VKEY_DELETE:
        if (!hasSelection())
            anchor = Utf8::nextCharStart(text, cursor);
        eraseSelection();
        break;
    case VKEY_LEFT:
        if (hasSelection() && !extend)
            moveTo(std::min(anchor, cursor), false);
        else
            moveTo(Utf8::previousCharStart(text, cursor), extend);
        break;
    case VKEY_RIGHT:
        if (hasSelection() && !extend)
            moveTo(std::max(anchor, cursor), false);
        else
            moveTo(Utf8::nextCharStart(text, cursor), extend);
        break;
    case VKEY_HOME:
        moveTo(0, extend);
        break;
    case VKEY_END:
        moveTo(text.size(), extend);
        break;
    case VKEY_SPACE:
        insert(' ');
        break;
    case 0:
        if (command && (code.character == 'a' || code.character == 'A')) {
            selectAll();
            break;
        }
        // Single-line editing: control characters (line feeds among them) are not taken.
        if (command || code.character < 32 || code.character == 127)
            return -1;
        insert(code.character);
        break;
    default:
        return -1;
    }
    owner->keepCaretInSight();
    owner->invalid();
    return 1;
}

int32 CTextEdit::Editor::onKeyUp(const VstKeyCode&, CFrame*) { return active ? 1 : -1; }

}  // namespace VSTGUI
