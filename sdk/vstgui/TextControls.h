#pragma once
// Text views: CParamDisplay shows its value as a number, CTextLabel shows a text, and
// CTextEdit lets the user type a new text in place. All three draw a background (plain
// or rounded), an optional frame and the text with an optional shadow.

#include <functional>
#include <string>

#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/Timer.h"

namespace VSTGUI {

class CCharacterWidths;
class CFontDesc;

// A UTF-8 text handed to text drawing.
class IPlatformString {
public:
    explicit IPlatformString(UTF8String text = {}) : m_text(std::move(text)) {}
    UTF8StringPtr getUTF8String() const { return m_text.c_str(); }
    const UTF8String& getString() const { return m_text; }
    void setString(UTF8String text) { m_text = std::move(text); }

private:
    UTF8String m_text;
};

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32 style = 0);
    ~CParamDisplay() override;

    // Background, frame, then the text (drawPlatformText).
    void draw(CDrawContext* context) override;

    // The view keeps a reference to the font.
    virtual void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return m_font; }
    void setFontColor(const CColor& c) { markIfChanged(m_fontColor, c); }
    CColor getFontColor() const { return m_fontColor; }
    void setBackColor(const CColor& c) { markIfChanged(m_backColor, c); }
    CColor getBackColor() const { return m_backColor; }
    void setFrameColor(const CColor& c) { markIfChanged(m_frameColor, c); }
    CColor getFrameColor() const { return m_frameColor; }
    void setShadowColor(const CColor& c) { markIfChanged(m_shadowColor, c); }
    CColor getShadowColor() const { return m_shadowColor; }
    void setHoriAlign(CHoriTxtAlign align) { markIfChanged(m_horiAlign, align); }
    CHoriTxtAlign getHoriAlign() const { return m_horiAlign; }
    // Style bits: kShadowText, kNoFrame, kRoundRectStyle, kNoDrawStyle, kNoTextStyle;
    // others are kept but have no effect.
    void setStyle(int32 style) { m_style = style; setDirty(true); }
    int32 getStyle() const { return m_style; }
    void setPrecision(uint8 precision) { m_precision = precision; setDirty(true); }
    uint8 getPrecision() const { return m_precision; }
    void setTextInset(const CPoint& inset) { m_textInset = inset; setDirty(true); }
    CPoint getTextInset() const { return m_textInset; }
    void setRoundRectRadius(CCoord radius) { m_roundRectRadius = radius; setDirty(true); }
    CCoord getRoundRectRadius() const { return m_roundRectRadius; }
    void setFrameWidth(CCoord width) { m_frameWidth = width; setDirty(true); }
    CCoord getFrameWidth() const { return m_frameWidth; }
    void setAntialias(bool antialias) { m_antialias = antialias; setDirty(true); }
    bool getAntialias() const { return m_antialias; }
    // Formats the value for display; by default "%.*f" with the precision.
    using ValueToStringFunction = std::function<bool(float value, std::string& text, CParamDisplay* display)>;
    void setValueToStringFunction(ValueToStringFunction f) { m_valueToString = std::move(f); }

protected:
    // Setting a look to what it already is (a fade held at its end, each tick) redraws nothing.
    template <class T>
    void markIfChanged(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        setDirty(true);
    }

    virtual std::string displayText() const;
    virtual void drawBack(CDrawContext* context);
    // Draws `string` into `size` with the font, colours, alignment and shadow style.
    virtual void drawPlatformText(CDrawContext* context, IPlatformString* string, const CRect& size);
    // Draws `text` into `rect` (the text inset already taken off) with the font, colours and
    // shadow style, aligned by `align`.
    void drawTextLine(CDrawContext* context, UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align);

    CFontDesc* m_font;
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = kBlackCColor;
    CColor m_frameColor = kBlackCColor;
    CColor m_shadowColor = kRedCColor;
    CHoriTxtAlign m_horiAlign = kCenterText;
    int32 m_style;
    uint8 m_precision = 2;
    CPoint m_textInset;
    CCoord m_roundRectRadius = 6;
    CCoord m_frameWidth = 1;
    bool m_antialias = true;
    ValueToStringFunction m_valueToString;
};

class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr, int32 style = 0);

    virtual void setText(UTF8StringPtr text);
    UTF8StringPtr getText() const { return m_text.c_str(); }

protected:
    std::string displayText() const override { return m_text; }

    std::string m_text;
};

// A label the user edits in place: a press takes the keyboard focus and opens the
// editor with the whole text selected, so that typing replaces it; a press while editing
// puts the caret where it lands, a double click selects the word under it, and a triple
// click (or a longer quick series) the whole text. A drag from a single press selects from
// where it began to the pointer. Keys go to the editor before the view's own key handlers.
// Return or Enter, and losing the focus, keep the typed text and report it; Escape restores
// it. Focus given in code opens the editor with the caret after the text.
//
// A text wider than the field scrolls sideways while it is edited: after every edit, caret
// move, resize or new font the text moves by the least amount that brings the caret into the
// field, and never further than its end. A text that fits is not scrolled and keeps its
// alignment. While a drag holds the pointer still beyond the field's left or right edge, the
// caret goes on a character a tick that way (and the text with it), as desktop line edits
// scroll on; it stops when the pointer comes back over the field, on release and when
// editing ends.
class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr text = nullptr,
              CBitmap* background = nullptr, int32 style = 0);
    ~CTextEdit() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    void setFont(CFontDesc* font) override;
    void takeFocus() override;
    void looseFocus() override;
    bool wantsFocus() const override { return true; }
    void draw(CDrawContext* context) override;
    // The drag-scroll timer's ticks.
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    // Milliseconds between two steps of the caret while a drag is held beyond an edge.
    static constexpr uint32 kDragScrollPeriodMs = 50;

    bool isEditingText() const { return m_editor.active; }
    // The text while it is being edited.
    const std::string& getEditText() const { return m_editor.text; }
    // Byte offsets in the edited text: the caret, and the other end of the selection (equal
    // to the caret when nothing is selected).
    size_t getCaret() const { return m_editor.cursor; }
    size_t getSelectionAnchor() const { return m_editor.anchor; }
    // How far, in pixels, the edited text is scrolled to the left; 0 while not editing.
    CCoord getScrollOffset() const { return m_scroll; }
    // The longest text, in bytes, that typing can make (a longer text set in code is cut at
    // a character boundary when editing begins).
    void setMaxLength(size_t bytes) { m_maxLength = bytes; }
    size_t getMaxLength() const { return m_maxLength; }
    // A hint drawn in `colour` while the field is empty (also while it is being edited): it
    // tells what the field is for, typing replaces it, and it is never the field's text.
    void setPlaceholder(const std::string& hint, const CColor& colour);
    const std::string& getPlaceholder() const { return m_placeholder; }
    // While editing: selects the whole text, so that typing replaces it.
    void selectAllText();

protected:
    // The in-place editor; it sees keys before the focus view.
    struct Editor : IKeyboardHook {
        CTextEdit* owner = nullptr;
        bool active = false;
        std::string text;
        size_t cursor = 0;
        size_t anchor = 0;
        bool hasSelection() const { return anchor != cursor; }
        void selectAll();
        void eraseSelection();
        void moveTo(size_t position, bool extend);
        void insert(int32 character);
        int32 onKeyDown(const VstKeyCode& code, CFrame* frame) override;
        int32 onKeyUp(const VstKeyCode& code, CFrame* frame) override;
    };

    // What a left-button press at `where` (the view's coordinates, as m_size) does.
    void pressToEdit(const CPoint& where, const CButtonState& buttons);
    // Selects the word around a character boundary of the edited text (the characters up to
    // the nearest spaces or line breaks), or the whole text when there is none.
    void selectWordAt(size_t offset);
    // A drag from the press that began at boundary `from` selects up to the pointer.
    void startDrag(size_t from);
    // Ends the drag and with it any scrolling it keeps up.
    void endDrag();
    // Scrolls on while the dragged pointer at `x` lies beyond the field's left or right edge.
    void followPointerPastEdges(CCoord x);
    // One tick of that scrolling: the caret one character further towards the pointer.
    void dragScrollStep();
    void openEditor();
    // Ends editing; with `keep` the typed text becomes the label's text and is reported.
    void closeEditor(bool keep);
    // The edited text as it lies in the field: where it starts (scrolled) and its width.
    struct EditLine {
        CCoord start = 0;
        CCoord width = 0;
    };
    // The field less its text inset: where the text is drawn.
    CRect textArea() const;
    // Lays out the edited text measured by `widths` (with the field's font), as scrolled.
    EditLine editLine(CCharacterWidths& widths) const;
    // Scrolls the edited text by the least amount that shows the caret (see the class). The one
    // place that sets the scroll of an open editor.
    void keepCaretInSight();
    // The character boundary of the edited text nearest to `x`, as the text is drawn.
    size_t offsetNearest(CCoord x);
    void drawCaretAndSelection(CDrawContext* context, CCharacterWidths& widths, const EditLine& line);
    // The placeholder, in its colour, where the text would be (and the caret while editing).
    void drawPlaceholder(CDrawContext* context);

    Editor m_editor;
    CCoord m_scroll = 0;
    // A drag from a single press selects from this boundary to the pointer.
    bool m_dragging = false;
    bool m_dragMoved = false;  // the pointer has left the boundary the drag began on
    size_t m_dragFrom = 0;
    // Ticks while a drag is held beyond an edge; -1 left, 1 right, 0 over the field.
    SharedPointer<CVSTGUITimer> m_dragScrollTimer;
    int m_dragScrollDirection = 0;
    // Presses of the current quick series that reached this view: the window system flags every
    // press after the first, so an unflagged press starts the count again.
    int m_seriesPresses = 0;
    size_t m_maxLength = 1024;
    CFrame* m_editorFrame = nullptr;
    std::string m_placeholder;
    CColor m_placeholderColor;
};

}  // namespace VSTGUI
