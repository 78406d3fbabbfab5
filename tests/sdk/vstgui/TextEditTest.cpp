// Editing text in place: caret moves and selections over whole UTF-8 characters, the
// length bound, text that is not UTF-8 never reaching the drawing, where a click, a double or
// a triple click puts the caret or the selection, how much measuring a click into a long
// text does, and a text wider than the field scrolling to keep the caret in sight, also on
// the ticks of a drag held past an edge.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/MeasuringContext.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/MeasureCounter.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/Timer.h"
#include "sdk/vstgui/Utf8Text.h"

using namespace VSTGUI;

namespace {

struct Reporter : IControlListener {
    void valueChanged(CControl* control) override { texts.push_back(static_cast<CTextLabel*>(control)->getText()); }
    std::vector<std::string> texts;
};

VstKeyCode key(uint8 virt, uint8 modifier = 0) {
    VstKeyCode code;
    code.virt = virt;
    code.modifier = modifier;
    return code;
}

VstKeyCode character(int32 c, uint8 modifier = 0) {
    VstKeyCode code;
    code.character = c;
    code.modifier = modifier;
    return code;
}

class TextEditing : public testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 400, 100), &editor);
        edit = new CTextEdit(CRect(10, 10, 390, 50), &reporter, 7, "old");
        frame->addView(edit);
    }
    void TearDown() override {
        if (frame)
            frame->forget();
    }

    void begin() { frame->setFocusView(edit); }
    // The pointer moved to `x` with the left button held.
    void drag(CCoord x) {
        CPoint where(x, 30);
        frame->onMouseMoved(where, CButtonState(kLButton));
    }
    void press(VstKeyCode code) { frame->onKeyDown(code); }
    void type(const std::u32string& text) {
        for (char32_t c : text)
            press(character(static_cast<int32>(c)));
    }

    VSTGUIEditorInterface editor;
    Reporter reporter;
    CFrame* frame = nullptr;
    CTextEdit* edit = nullptr;
};

TEST_F(TextEditing, ControlAThenTypingReplacesTheOldTextAndReturnKeepsIt) {
    begin();
    EXPECT_EQ(edit->getCaret(), 3u);  // the caret starts at the end, nothing selected
    EXPECT_EQ(edit->getSelectionAnchor(), 3u);
    press(character('a', MODIFIER_CONTROL));
    type(U"Caf\u00e9 \U0001F3B8");
    press(key(VKEY_RETURN));
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_STREQ(edit->getText(), "Caf\xc3\xa9 \xf0\x9f\x8e\xb8");
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"Caf\xc3\xa9 \xf0\x9f\x8e\xb8"});
}

struct KeyCase {
    const char* what;
    std::vector<VstKeyCode> keys;
    std::string text;
    size_t caret;
    size_t anchor;
};

TEST_F(TextEditing, CaretAndSelectionKeys) {
    // Starting text "aé€b" (bytes: a, é = 2, € = 3, b), the caret at its end.
    const VstKeyCode all = character('a', MODIFIER_CONTROL);
    const std::string start = "a\xc3\xa9\xe2\x82\xac" "b";
    const std::vector<KeyCase> cases = {
        {"left collapses a selection to its start", {all, key(VKEY_LEFT)}, start, 0, 0},
        {"right collapses it to its end", {all, key(VKEY_RIGHT)}, start, 7, 7},
        {"backspace erases the selection", {all, key(VKEY_BACK)}, "", 0, 0},
        {"backspace without a selection erases the last character", {key(VKEY_BACK)}, "a\xc3\xa9\xe2\x82\xac", 6, 6},
        {"backspace erases one whole character", {key(VKEY_END), key(VKEY_LEFT), key(VKEY_BACK)},
         "a\xc3\xa9" "b", 3, 3},
        {"delete erases one whole character", {key(VKEY_HOME), key(VKEY_RIGHT), key(VKEY_DELETE)},
         "a\xe2\x82\xac" "b", 1, 1},
        {"shift extends over whole characters", {key(VKEY_HOME), key(VKEY_RIGHT), key(VKEY_RIGHT, MODIFIER_SHIFT),
                                                 key(VKEY_RIGHT, MODIFIER_SHIFT)}, start, 6, 1},
        {"typing replaces a shift selection", {key(VKEY_END), key(VKEY_HOME, MODIFIER_SHIFT), character('z')}, "z", 1, 1},
        {"control-A selects everything", {key(VKEY_HOME), character('a', MODIFIER_CONTROL)}, start, 7, 0},
        {"control characters are not typed", {key(VKEY_END), character('\n'), character(0x7F), character(0x110000)},
         start, 7, 7},
        {"space types a space", {key(VKEY_END), key(VKEY_SPACE)}, start + " ", 8, 8},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        edit->setText(start.c_str());
        begin();
        for (const VstKeyCode& code : c.keys)
            press(code);
        EXPECT_EQ(edit->getEditText(), c.text);
        EXPECT_EQ(edit->getCaret(), c.caret);
        EXPECT_EQ(edit->getSelectionAnchor(), c.anchor);
        press(key(VKEY_ESCAPE));
    }
}

TEST_F(TextEditing, EscapeRestoresTheOldText) {
    begin();
    type(U"new");
    press(key(VKEY_ESCAPE));
    EXPECT_STREQ(edit->getText(), "old");
    EXPECT_TRUE(reporter.texts.empty());
}

TEST_F(TextEditing, LengthBoundCountsBytesAndNeverSplitsACharacter) {
    edit->setMaxLength(5);
    edit->setText("");
    begin();
    type(U"ab\u20ac\u20ac");  // 2 + 3 bytes fit; the second euro sign does not
    EXPECT_EQ(edit->getEditText(), "ab\xe2\x82\xac");
    press(key(VKEY_ESCAPE));

    edit->setText("\xe2\x82\xac\xe2\x82\xac");  // longer than the bound: cut at a character boundary
    begin();
    EXPECT_EQ(edit->getEditText(), "\xe2\x82\xac");
}

TEST(TextLabels, TextThatIsNotUtf8IsConvertedBeforeDrawing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ren\xe9", "Ren\xc3\xa9"},                          // Latin-1
        {"\x93quoted\x94", "\xe2\x80\x9cquoted\xe2\x80\x9d"},  // Windows-1252
        {"cut \xe2\x82", "cut \xc3\xa2\xe2\x80\x9a"},           // a sequence cut short
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},        // an encoded surrogate
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                        // an overlong '/'
        {"fine \xc3\xa9", "fine \xc3\xa9"},
    };
    for (const auto& [input, shown] : cases) {
        CTextLabel label(CRect(0, 0, 10, 10), input.c_str());
        EXPECT_EQ(std::string(label.getText()), shown);
        EXPECT_TRUE(Utf8::isValid(label.getText()));
        label.setText(input.c_str());
        EXPECT_EQ(std::string(label.getText()), shown);
    }
}

}  // namespace

namespace {

void pressAt(CFrame* frame, CCoord x, CCoord y, int32 flags = 0) {
    CPoint where(x, y);
    frame->onMouseDown(where, CButtonState(kLButton | flags));
    frame->onMouseUp(where, CButtonState(kLButton));
}

// Two presses at one place, the second marked as the platform marks a double click.
void doubleClickAt(CFrame* frame, CCoord x, CCoord y) {
    pressAt(frame, x, y);
    pressAt(frame, x, y, kDoubleClick);
}

// Widths of `text`'s prefixes in the font of `edit`, measured as whole strings.
class PrefixWidths {
public:
    explicit PrefixWidths(CTextEdit* edit) : m_measuring(edit->getFont()) {}
    CCoord operator()(const std::string& text, size_t bytes) {
        return m_measuring.context().getStringWidth(text.substr(0, bytes).c_str());
    }

private:
    CMeasuringContext m_measuring;
};

// A click is how a user starts editing: the text shown is selected and typing replaces it.
// Once editing, a click moves the caret to the character boundary under the pointer.
TEST_F(TextEditing, AClickSelectsTheWholeTextAndASecondClickPlacesTheCaret) {
    pressAt(frame, 200, 30);
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_EQ(edit->getSelectionAnchor(), 0u);
    EXPECT_EQ(edit->getCaret(), 3u);
    type(U"new");
    press(key(VKEY_RETURN));
    EXPECT_STREQ(edit->getText(), "new");

    // Centred "abab": the middle of the field is the boundary between its halves.
    edit->setText("abab");
    pressAt(frame, 200, 30);
    struct Case {
        CCoord x;
        size_t caret;
    };
    for (const Case& c : {Case{200, 2}, Case{12, 0}, Case{388, 4}}) {
        pressAt(frame, c.x, 30);
        EXPECT_TRUE(edit->isEditingText());
        EXPECT_EQ(edit->getCaret(), c.caret) << "pressed at x " << c.x;
        EXPECT_EQ(edit->getSelectionAnchor(), c.caret);
    }
    type(U"!");
    press(key(VKEY_RETURN));
    EXPECT_STREQ(edit->getText(), "abab!");
}

// Columns where two renders of the same frame differ, as [first, last]; {-1, -1} when none.
std::pair<int, int> differingColumns(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const size_t at = static_cast<size_t>(y) * stride + 4 * x;
            if (std::memcmp(cairo_image_surface_get_data(a) + at, cairo_image_surface_get_data(b) + at, 4) != 0) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

// The caret after the last character is drawn where the text ends on screen, whatever the
// field's alignment: measured on the pictures, against the ink of the text itself.
TEST(TextEditCaret, CaretAfterTheTextSitsWhereTheTextEnds) {
    for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
        SCOPED_TRACE(align);
        VSTGUIEditorInterface editor;
        CFrame* frame = new CFrame(CRect(0, 0, 400, 60), &editor);
        frame->setBackgroundColor(kBlackCColor);
        auto* edit = new CTextEdit(CRect(10, 10, 390, 50), nullptr, 1, "");
        auto* font = new CFontDesc("Arial", 24);
        edit->setFont(font);
        font->forget();
        edit->setHoriAlign(align);
        frame->addView(edit);

        cairo_surface_t* empty = frame->renderToImage();
        edit->setText("Dusk");
        cairo_surface_t* text = frame->renderToImage();
        frame->setFocusView(edit);  // focus from code: the caret after the text
        ASSERT_EQ(edit->getCaret(), 4u);
        cairo_surface_t* editing = frame->renderToImage();

        const auto ink = differingColumns(empty, text);
        const auto caret = differingColumns(text, editing);
        ASSERT_GE(ink.first, 0);
        ASSERT_GE(caret.first, 0) << "no caret drawn";
        EXPECT_LE(caret.second - caret.first, 3) << "the caret is a thin line";
        EXPECT_GE(caret.first, ink.second - 2) << "the caret is inside the text or before it";
        EXPECT_LE(caret.first, ink.second + 4) << "the caret is away from the text's end";
        cairo_surface_destroy(empty);
        cairo_surface_destroy(text);
        cairo_surface_destroy(editing);
        frame->forget();
    }
}

// A double click leaves a selection that typing replaces: the word under the pointer (up to
// the spaces around it), or the whole text where there is no word. Its first press may open
// the editor or, while editing, place the caret; the second press must not undo the selection.
TEST_F(TextEditing, ADoubleClickSelectsTheWordUnderThePointer) {
    struct Case {
        const char* what;
        std::string text;
        bool editingBefore;
        size_t pressedCharacter;  // byte offset of the character pressed in its middle
        size_t anchor;
        size_t caret;
    };
    const std::vector<Case> cases = {
        {"a word in the middle", "one two three", false, 5, 4, 7},
        {"the same while editing", "one two three", true, 5, 4, 7},
        {"the last character of the last word", "one two three", true, 12, 8, 13},
        {"the first character of the first word", "one two three", false, 0, 0, 3},
        {"a text of one word", "word", true, 2, 0, 4},
        {"words of characters of several bytes", "Caf\xc3\xa9 cr\xc3\xa8me", true, 8, 6, 12},
        {"a run of spaces: the whole text", "a     b", true, 3, 0, 7},
    };
    edit->setHoriAlign(kLeftText);
    PrefixWidths prefix(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->setText(c.text.c_str());
        if (c.editingBefore)
            begin();  // focus from code: editing with the caret after the text
        const size_t next = Utf8::nextCharStart(c.text, c.pressedCharacter);
        const CCoord x = 10 + (prefix(c.text, c.pressedCharacter) + prefix(c.text, next)) / 2;
        doubleClickAt(frame, x, 30);
        ASSERT_TRUE(edit->isEditingText());
        EXPECT_EQ(edit->getSelectionAnchor(), c.anchor);
        EXPECT_EQ(edit->getCaret(), c.caret);
        type(U"X");
        EXPECT_EQ(edit->getEditText(), c.text.substr(0, c.anchor) + "X" + c.text.substr(c.caret));
        press(key(VKEY_ESCAPE));
    }
}

// The field counts the presses of a quick series (every press after the first comes flagged):
// the second selects the word under the pointer, the third and any after it the whole text. A
// press that starts a series of its own puts the caret where it lands again.
TEST_F(TextEditing, ATripleClickSelectsTheWholeText) {
    struct Case {
        const char* what;
        bool editingBefore;
        std::vector<int32> flags;  // one press each, all at the boundary after "one t"
        size_t anchor;
        size_t caret;
    };
    const std::vector<Case> cases = {
        {"a triple click", false, {0, kDoubleClick, kDoubleClick}, 0, 13},
        {"a triple click while editing", true, {0, kDoubleClick, kDoubleClick}, 0, 13},
        {"a quick series of four presses", true, {0, kDoubleClick, kDoubleClick, kDoubleClick}, 0, 13},
        {"a triple click, then a press of its own", true, {0, kDoubleClick, kDoubleClick, 0}, 5, 5},
        {"a triple click, then a double click of its own", true, {0, kDoubleClick, kDoubleClick, 0, kDoubleClick},
         4, 7},
    };
    const std::string text = "one two three";
    edit->setHoriAlign(kLeftText);
    const CCoord x = 10 + PrefixWidths(edit)(text, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->setText(text.c_str());
        if (c.editingBefore)
            begin();  // focus from code: editing with the caret after the text
        for (int32 flags : c.flags)
            pressAt(frame, x, 30, flags);
        ASSERT_TRUE(edit->isEditingText());
        EXPECT_EQ(edit->getSelectionAnchor(), c.anchor);
        EXPECT_EQ(edit->getCaret(), c.caret);
        press(key(VKEY_ESCAPE));
    }
}

// The caret goes to the boundary whose x, the text's start plus the width of the text before
// it, is nearest to the press; the first of two equally near. Checked at every pixel across a
// text of narrow and wide characters, in each alignment.
TEST_F(TextEditing, AClickPlacesTheCaretAtTheNearestCharacterBoundary) {
    const std::string text = "iWi m.AV Caf\xc3\xa9 \xe2\x82\xac" "1 ffl";
    auto* font = new CFontDesc("Arial", 20);
    edit->setFont(font);
    font->forget();
    PrefixWidths prefix(edit);
    const CCoord textWidth = prefix(text, text.size());
    for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
        SCOPED_TRACE(align);
        edit->setHoriAlign(align);
        edit->setText(text.c_str());
        begin();
        const CCoord start =
            align == kLeftText ? 10 : align == kRightText ? 390 - textWidth : 10 + (380 - textWidth) / 2;
        for (CCoord x = 11; x < 390; x += 1) {
            size_t nearest = 0;
            for (size_t offset = 0; offset <= text.size(); offset = Utf8::nextCharStart(text, offset)) {
                if (std::abs(start + prefix(text, offset) - x) < std::abs(start + prefix(text, nearest) - x))
                    nearest = offset;
                if (offset == text.size())
                    break;
            }
            pressAt(frame, x, 30);
            ASSERT_EQ(edit->getCaret(), nearest) << "pressed at x " << x;
        }
        press(key(VKEY_ESCAPE));
    }
}

// A click into a long text measures each character a bounded number of times, never every
// prefix of the text: twice the text is at most about twice the measuring.
TEST_F(TextEditing, AClickIntoALongTextMeasuresInProportionToItsLength) {
    const auto measuredByAClick = [this](size_t words) {
        std::string text;
        for (size_t i = 0; i < words; ++i)
            text += i % 3 ? "delay " : "f\xc3\xa9\xe2\x82\xac ";
        edit->setMaxLength(text.size());
        edit->setText(text.c_str());
        begin();
        const uint64_t before = vktest::measuredTextBytes();
        pressAt(frame, 100, 30);
        const uint64_t measured = vktest::measuredTextBytes() - before;
        EXPECT_TRUE(edit->isEditingText());
        EXPECT_LE(measured, 2 * text.size()) << words << " words";
        press(key(VKEY_ESCAPE));
        return measured;
    };
    const uint64_t single = measuredByAClick(1000);
    EXPECT_GT(single, 0u) << "the click measured nothing: the counter does not see the kit's measuring";
    EXPECT_LE(measuredByAClick(2000), 2 * single + 16);
}

}  // namespace

namespace {

// A text far wider than the field (380 pixels at Arial 20), edited with the caret moving
// through it. Its drawn caret is the text's start, left of the field's edge by the scroll
// offset, plus the width of the text before the caret. Scrolled to the right, the caret keeps
// a room of two pixels from the field's right edge, and the text moves by whole pixels: the
// least scroll leaves the caret less than a pixel further in than that room.
class LongTextEditing : public TextEditing {
protected:
    void SetUp() override {
        TextEditing::SetUp();
        auto* font = new CFontDesc("Arial", 20);
        edit->setFont(font);
        font->forget();
        edit->setHoriAlign(kLeftText);
        edit->setMaxLength(2 * text.size());
        edit->setText(text.c_str());
        prefix = std::make_unique<PrefixWidths>(edit);
        ASSERT_GT((*prefix)(text, text.size()), 2 * kFieldWidth);
    }
    CCoord textStart() const { return kFieldLeft - edit->getScrollOffset(); }
    CCoord caretX() { return textStart() + (*prefix)(edit->getEditText(), edit->getCaret()); }
    CCoord textEnd() { return textStart() + (*prefix)(edit->getEditText(), edit->getEditText().size()); }
    void expectCaretInSight() {
        EXPECT_GE(caretX(), kFieldLeft) << "caret at " << edit->getCaret();
        EXPECT_LE(caretX(), kFieldRight - kCaretRoom) << "caret at " << edit->getCaret();
        EXPECT_GE(edit->getScrollOffset(), 0);
        // Scrolled no further than the text: no more space after its end than the caret's room.
        EXPECT_GT(textEnd(), kFieldRight - kCaretRoom - 1);
    }
    // Whether the caret lies where the least scroll to the right puts it.
    void expectCaretAtTheRightRoom() {
        EXPECT_LE(caretX(), kFieldRight - kCaretRoom) << "caret at " << edit->getCaret();
        EXPECT_GT(caretX(), kFieldRight - kCaretRoom - 1) << "scrolled further than needed";
    }
    static constexpr CCoord kFieldLeft = 10;
    static constexpr CCoord kFieldRight = 390;
    static constexpr CCoord kCaretRoom = 2;
    static constexpr CCoord kFieldWidth = kFieldRight - kFieldLeft;
    const std::string text = "Slow tape echo with a warm filter, a gentle wobble and a very long "
                             "feedback tail \xe2\x80\x94 for pads";
    std::unique_ptr<PrefixWidths> prefix;
};

// Every step of the caret through the text, one character at a time each way, leaves it in
// sight, and the text moves only when the caret would leave the field, then just far enough.
TEST_F(LongTextEditing, ArrowKeysScrollTheLeastThatKeepsTheCaretInSight) {
    begin();  // the caret after the text
    expectCaretInSight();
    EXPECT_GT(edit->getScrollOffset(), 0);
    press(key(VKEY_HOME));
    EXPECT_EQ(edit->getScrollOffset(), 0) << "Home shows the start";
    for (uint8 arrow : {VKEY_RIGHT, VKEY_LEFT}) {
        for (int step = 0; step < 120; ++step) {
            const CCoord before = edit->getScrollOffset();
            const size_t caretBefore = edit->getCaret();
            press(key(arrow));
            if (edit->getCaret() == caretBefore)
                break;  // at the text's end
            SCOPED_TRACE(testing::Message() << "caret at " << edit->getCaret());
            expectCaretInSight();
            const CCoord unscrolledX = kFieldLeft - before + (*prefix)(text, edit->getCaret());
            if (unscrolledX >= kFieldLeft && unscrolledX <= kFieldRight - kCaretRoom) {
                EXPECT_EQ(edit->getScrollOffset(), before) << "the caret was in sight: nothing to scroll";
            } else if (arrow == VKEY_RIGHT) {
                expectCaretAtTheRightRoom();
            } else {
                EXPECT_LT(caretX(), kFieldLeft + 1) << "scrolled further than needed";
            }
        }
        EXPECT_EQ(edit->getCaret(), arrow == VKEY_RIGHT ? text.size() : 0u);
    }
    EXPECT_EQ(edit->getScrollOffset(), 0);
}

// End, Home, typing and erasing at either end: the caret stays in sight, and the text's end
// stays at the field's right edge while characters before it go.
TEST_F(LongTextEditing, EditsAtEitherEndKeepTheCaretInSight) {
    struct Case {
        const char* what;
        std::vector<VstKeyCode> keys;
        std::string textAfter;
        bool startShown;  // the text is not scrolled
    };
    const std::vector<Case> cases = {
        {"End", {key(VKEY_HOME), key(VKEY_END)}, text, false},
        {"Home", {key(VKEY_HOME)}, text, true},
        {"typing at the end", {character('s'), character('!')}, text + "s!", false},
        {"Backspace at the end", {key(VKEY_BACK), key(VKEY_BACK)}, text.substr(0, text.size() - 2), false},
        {"Delete at the start", {key(VKEY_HOME), key(VKEY_DELETE)}, text.substr(1), true},
        {"Backspace after the start's characters", {key(VKEY_HOME), key(VKEY_RIGHT), key(VKEY_BACK)},
         text.substr(1), true},
        {"Delete before the end's characters", {key(VKEY_LEFT), key(VKEY_DELETE)},
         text.substr(0, text.size() - 1), false},
        {"a selection up to the start erased", {key(VKEY_HOME, MODIFIER_SHIFT), key(VKEY_BACK)}, "", true},
        {"Control-A", {key(VKEY_HOME), character('a', MODIFIER_CONTROL)}, text, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->setText(text.c_str());
        begin();
        for (const VstKeyCode& code : c.keys)
            press(code);
        ASSERT_EQ(edit->getEditText(), c.textAfter);
        if (c.startShown)
            EXPECT_EQ(edit->getScrollOffset(), 0);
        else
            expectCaretInSight();
        if (!c.startShown && edit->getCaret() == c.textAfter.size())
            expectCaretAtTheRightRoom();
        press(key(VKEY_ESCAPE));
        EXPECT_EQ(edit->getScrollOffset(), 0) << "a label shows its start";
    }

    // Erasing at the end, the text moves right by the erased character's width: its end stays put.
    edit->setText(text.c_str());
    begin();
    const CCoord endBefore = textEnd();
    press(key(VKEY_BACK));
    EXPECT_NEAR(textEnd(), endBefore, 1.0);
    press(key(VKEY_ESCAPE));
}

// A press while the text is scrolled puts the caret at the boundary nearest to it as the
// text lies scrolled: at every pixel across the field, in every alignment (a text too wide
// for the field is laid out from its start).
TEST_F(LongTextEditing, APressPlacesTheCaretWhereTheScrolledTextLies) {
    for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
        SCOPED_TRACE(align);
        edit->setHoriAlign(align);
        edit->setText(text.c_str());
        begin();  // scrolled to the end
        ASSERT_GT(edit->getScrollOffset(), 0);
        for (CCoord x = 11; x < 390; x += 1) {
            const CCoord start = textStart();
            size_t nearest = 0;
            for (size_t offset = 0; offset <= text.size(); offset = Utf8::nextCharStart(text, offset)) {
                if (std::abs(start + (*prefix)(text, offset) - x) < std::abs(start + (*prefix)(text, nearest) - x))
                    nearest = offset;
                if (offset == text.size())
                    break;
            }
            pressAt(frame, x, 30);
            ASSERT_EQ(edit->getCaret(), nearest) << "pressed at x " << x;
        }
        EXPECT_EQ(edit->getCaret(), text.size()) << "the right edge is the text's end";
        press(key(VKEY_HOME));
        pressAt(frame, 11, 30);
        EXPECT_EQ(edit->getCaret(), 0u) << "unscrolled, the left edge is the text's start";
        press(key(VKEY_ESCAPE));
    }
}

// A drag selects from the press to the pointer; held past the right edge it scrolls the text
// and takes in the characters that come into the field, up to the end.
TEST_F(LongTextEditing, ADragPastTheEdgeScrollsAndExtendsTheSelection) {
    begin();
    press(key(VKEY_HOME));
    CPoint where(100, 30);
    frame->onMouseDown(where, CButtonState(kLButton));
    const size_t pressed = edit->getCaret();
    ASSERT_GT(pressed, 0u);
    drag(200);
    EXPECT_EQ(edit->getSelectionAnchor(), pressed);
    EXPECT_EQ(edit->getScrollOffset(), 0) << "inside the field nothing scrolls";
    const size_t inside = edit->getCaret();
    EXPECT_GT(inside, pressed);
    size_t last = inside;
    for (CCoord x = 400; x < 800 && edit->getCaret() < text.size(); x += 20) {
        drag(x);
        EXPECT_GT(edit->getCaret(), last) << "dragged to x " << x;
        last = edit->getCaret();
        expectCaretInSight();
    }
    EXPECT_EQ(edit->getCaret(), text.size());
    EXPECT_EQ(edit->getSelectionAnchor(), pressed);
    expectCaretAtTheRightRoom();
    frame->onMouseUp(where, CButtonState(kLButton));
    // Back over the start: the other way, the selection runs from the press to the first character.
    frame->onMouseDown(where = CPoint(300, 30), CButtonState(kLButton));
    const size_t second = edit->getCaret();
    for (CCoord x = 0; x > -1000 && edit->getCaret() > 0; x -= 20)
        drag(x);
    EXPECT_EQ(edit->getCaret(), 0u);
    EXPECT_EQ(edit->getSelectionAnchor(), second);
    EXPECT_EQ(edit->getScrollOffset(), 0);
    frame->onMouseUp(where, CButtonState(kLButton));
}

// A drag held still past an edge goes on scrolling: each tick of its timer (the shared clock,
// advanced here by hand) takes the caret one character further that way, whatever the pointer
// does not do. It stops when the pointer comes back over the field, on release, when the field
// loses the focus and when the window closes: no tick then moves anything, and no timer is left.
TEST_F(LongTextEditing, ADragHeldPastAnEdgeGoesOnScrollingTickByTick) {
    constexpr uint64 period = CTextEdit::kDragScrollPeriodMs;
    ASSERT_EQ(CVSTGUITimer::getTimeToNextTick(), -1) << "a timer of another test still runs";
    const auto tick = [] { CVSTGUITimer::advanceTime(period); };
    const auto stepsOnTicks = [&](int ticks) {
        const size_t before = edit->getCaret();
        for (int i = 0; i < ticks; ++i)
            tick();
        return edit->getCaret() != before;
    };
    // A press at x 100 and the pointer held at `x`; then its release there.
    const auto holdAt = [&](CCoord x) {
        CPoint where(100, 30);
        frame->onMouseDown(where, CButtonState(kLButton));
        drag(x);
    };
    const auto releaseAt = [&](CCoord x) {
        CPoint where(x, 30);
        frame->onMouseUp(where, CButtonState(kLButton));
    };
    begin();
    press(key(VKEY_HOME));
    holdAt(400);  // past the right edge
    const size_t pressed = edit->getSelectionAnchor();
    size_t caret = edit->getCaret();
    CVSTGUITimer::advanceTime(period - 1);
    EXPECT_EQ(edit->getCaret(), caret) << "a step before the period was over";
    CVSTGUITimer::advanceTime(1);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(edit->getCaret(), Utf8::nextCharStart(text, caret));
        caret = edit->getCaret();
        EXPECT_EQ(edit->getSelectionAnchor(), pressed);
        expectCaretAtTheRightRoom();
        tick();
    }
    // Back over the field: the pointer alone places the caret.
    drag(300);
    EXPECT_FALSE(stepsOnTicks(5));
    drag(0);  // past the left edge: the other way
    caret = edit->getCaret();
    tick();
    EXPECT_EQ(edit->getCaret(), Utf8::previousCharStart(text, caret));
    releaseAt(0);
    EXPECT_FALSE(stepsOnTicks(5)) << "released";
    EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), -1);

    holdAt(400);
    ASSERT_TRUE(stepsOnTicks(1));
    frame->setFocusView(nullptr);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), -1) << "a timer left after the focus went";
    releaseAt(400);

    begin();
    press(key(VKEY_HOME));
    holdAt(400);
    ASSERT_TRUE(stepsOnTicks(1));
    frame->forget();  // the window closes under the held press
    frame = nullptr;
    EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), -1) << "a timer left after the window closed";
    tick();
}

// A pointer that keeps moving past an edge keeps the drag scrolling on its beat: a move there
// does not start the timer's period again (moves closer together than a period would otherwise
// stop the scrolling for good).
TEST_F(LongTextEditing, MovesPastAnEdgeKeepTheScrollingsBeat) {
    constexpr uint64 period = CTextEdit::kDragScrollPeriodMs;
    ASSERT_EQ(CVSTGUITimer::getTimeToNextTick(), -1) << "a timer of another test still runs";
    begin();
    press(key(VKEY_HOME));
    CPoint where(100, 30);
    frame->onMouseDown(where, CButtonState(kLButton));
    drag(400);  // past the right edge
    for (int move = 1; move <= 4; ++move) {
        SCOPED_TRACE(move);
        CVSTGUITimer::advanceTime(period / 4);
        drag(400 + move);
        EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), static_cast<int64>(period - move * (period / 4)) % period)
            << "the move began the period again";
    }
    where = CPoint(400, 30);
    frame->onMouseUp(where, CButtonState(kLButton));
    EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), -1);
}

// A new font while editing settles the scroll at once, and drawing the field leaves it as it is:
// the text's end stays where the caret's room puts it.
TEST_F(LongTextEditing, ANewFontSettlesTheScrollAndDrawingChangesNothing) {
    begin();  // scrolled to the end
    auto* smaller = new CFontDesc("Arial", 14);
    edit->setFont(smaller);
    smaller->forget();
    prefix = std::make_unique<PrefixWidths>(edit);
    ASSERT_GT(textEnd() - textStart(), kFieldWidth) << "the text fits: the case shows nothing";
    expectCaretAtTheRightRoom();
    const CCoord scroll = edit->getScrollOffset();
    const CHoriTxtAlign align = edit->getHoriAlign();
    cairo_surface_destroy(frame->renderToImage());
    EXPECT_EQ(edit->getScrollOffset(), scroll);
    EXPECT_EQ(edit->getHoriAlign(), align);
}

// The press that opens the editor selects the whole text; a drag from it selects what it covers.
TEST_F(TextEditing, ADragFromThePressThatBeginsEditingSelectsWhatItCovers) {
    edit->setHoriAlign(kLeftText);
    edit->setText("one two three");
    PrefixWidths prefix(edit);
    const std::string text = "one two three";
    CPoint where(10 + prefix(text, 4), 30);
    frame->onMouseDown(where, CButtonState(kLButton));
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_EQ(edit->getSelectionAnchor(), 0u);
    EXPECT_EQ(edit->getCaret(), text.size());
    drag(10 + prefix(text, 7));
    EXPECT_EQ(edit->getSelectionAnchor(), 4u);
    EXPECT_EQ(edit->getCaret(), 7u);
    frame->onMouseUp(where, CButtonState(kLButton));
    type(U"2");
    EXPECT_EQ(edit->getEditText(), "one 2 three");
}

}  // namespace
