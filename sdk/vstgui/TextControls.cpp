#include "sdk/vstgui/TextControls.h"

#include <cstdio>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"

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
    : CParamDisplay(size, background, style), m_text(text ? text : "") {}

void CTextLabel::setText(UTF8StringPtr text) {
    std::string next = text ? text : "";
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

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus() { openEditor(); }
void CTextEdit::looseFocus() { closeEditor(true); }

void CTextEdit::openEditor() {
    CFrame* frame = getFrame();
    if (m_editor.active || !frame)
        return;
    m_editor.active = true;
    m_editor.text = m_text;
    m_editor.cursor = m_editor.text.size();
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
    IPlatformString text(m_editor.text);
    drawPlatformText(context, &text, m_size);
    setDirty(false);
}

namespace {
void appendUtf8(std::string& out, int32 codePoint) {
    auto c = static_cast<uint32>(codePoint);
    // A lone half of a UTF-16 surrogate pair (a key event can carry one) is no character.
    if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Cursor steps move over whole UTF-8 sequences.
size_t previousCharStart(const std::string& s, size_t at) {
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

size_t nextCharStart(const std::string& s, size_t at) {
    if (at >= s.size())
        return s.size();
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}
}  // namespace

int32 CTextEdit::Editor::onKeyDown(const VstKeyCode& code, CFrame* frame) {
    if (!active)
        return -1;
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
        if (cursor > 0) {
            size_t start = previousCharStart(text, cursor);
            text.erase(start, cursor - start);
            cursor = start;
        }
        break;
    case VKEY_DELETE:
        if (cursor < text.size())
            text.erase(cursor, nextCharStart(text, cursor) - cursor);
        break;
    case VKEY_LEFT:
        cursor = previousCharStart(text, cursor);
        break;
    case VKEY_RIGHT:
        cursor = nextCharStart(text, cursor);
        break;
    case VKEY_HOME:
        cursor = 0;
        break;
    case VKEY_END:
        cursor = text.size();
        break;
    case 0:
    case VKEY_SPACE: {
        int32 character = code.virt == VKEY_SPACE ? ' ' : code.character;
        // Single-line editing: control characters (line feeds among them) are not taken.
        if (character < 32 || character == 127)
            return -1;
        std::string encoded;
        appendUtf8(encoded, character);
        text.insert(cursor, encoded);
        cursor += encoded.size();
        break;
    }
    default:
        return -1;
    }
    owner->invalid();
    return 1;
}

int32 CTextEdit::Editor::onKeyUp(const VstKeyCode&, CFrame*) { return active ? 1 : -1; }

}  // namespace VSTGUI
