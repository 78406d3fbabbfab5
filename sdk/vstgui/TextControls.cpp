#include "sdk/vstgui/TextControls.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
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
    context->setFont(m_font);
    if (m_style & kShadowText) {
        CRect shadow = rect;
        shadow.offset(1, 1);
        context->setFontColor(m_shadowColor);
        context->drawString(string->getUTF8String(), shadow, m_horiAlign, m_antialias);
    }
    context->setFontColor(m_fontColor);
    context->drawString(string->getUTF8String(), rect, m_horiAlign, m_antialias);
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
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    pressToEdit(where, buttons);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::pressToEdit(const CPoint& where, const CButtonState& buttons) {
    // Counted up to three: from there on every press of the series selects the whole text.
    m_seriesPresses = buttons.isDoubleClick() ? std::min(m_seriesPresses + 1, 3) : 1;
    if (m_editor.active) {
        // The later presses of a quick series land here too: they select, so that typing
        // replaces the word (or the whole text) rather than going in beside it.
        if (m_seriesPresses >= 3)
            m_editor.selectAll();
        else if (m_seriesPresses == 2)
            selectWordAt(offsetNearest(where.x));
        else
            m_editor.moveTo(offsetNearest(where.x), false);
        invalid();
        return;
    }
    CFrame* frame = getFrame();
    if (!frame)
        return;
    frame->setFocusView(this);
    if (!m_editor.active)
        return;
    m_editor.selectAll();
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

size_t CTextEdit::offsetNearest(CCoord x) {
    // Measured as drawn: a context on a one-pixel image gives the font's widths. Each prefix is
    // the one before it and one more character, so the prefixes' widths are added up in one
    // pass rather than each measured on its own.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    size_t nearest = 0;
    {
        CDrawContext context(image, CRect(0, 0, 1, 1));
        CRect rect = m_size;
        rect.inset(m_textInset.x, m_textInset.y);
        const CCoord start = textStartX(&context, rect);
        context.setFont(m_font);
        CCharacterWidths widths(context);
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
    }
    cairo_surface_destroy(image);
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
    m_editorFrame = frame;
    frame->registerKeyboardHook(&m_editor);
    invalid();
}

void CTextEdit::closeEditor(bool keep) {
    if (!m_editor.active)
        return;
    m_editor.active = false;
    if (m_editorFrame)
        m_editorFrame->unregisterKeyboardHook(&m_editor);
    m_editorFrame = nullptr;
    if (keep) {
        setText(m_editor.text.c_str());
        valueChanged();
    }
    invalid();
}

void CTextEdit::draw(CDrawContext* context) {
    if (!m_editor.active) {
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    drawCaretAndSelection(context);
    IPlatformString text(m_editor.text);
    drawPlatformText(context, &text, m_size);
    setDirty(false);
}

CCoord CTextEdit::textStartX(CDrawContext* context, const CRect& rect) {
    context->setFont(m_font);
    // Left-aligned text starts at the left whatever its width: a long text is not measured.
    if (m_horiAlign == kLeftText)
        return rect.left;
    const CCoord width = context->getStringWidth(m_editor.text.c_str());
    return m_horiAlign == kRightText ? rect.right - width : rect.left + (rect.getWidth() - width) / 2;
}

void CTextEdit::drawCaretAndSelection(CDrawContext* context) {
    CRect rect = m_size;
    rect.inset(m_textInset.x, m_textInset.y);
    const CCoord start = textStartX(context, rect);
    const auto xAt = [&](size_t offset) {
        return start + context->getStringWidth(m_editor.text.substr(0, offset).c_str());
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
    owner->invalid();
    return 1;
}

int32 CTextEdit::Editor::onKeyUp(const VstKeyCode&, CFrame*) { return active ? 1 : -1; }

}  // namespace VSTGUI
