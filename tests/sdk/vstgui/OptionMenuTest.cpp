// The pop-up option menu driven by keys through its frame, as the platform window would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/OptionMenu.h"
#include "sdk/vstgui/TextControls.h"

using namespace VSTGUI;

namespace {
// Records each reported value as an int, so a test sees both which entry was chosen and how many
// times it was reported.
class ChoiceLog : public IControlListener {
public:
    void valueChanged(CControl* control) override { chosen.push_back(static_cast<int>(control->getValue())); }
    std::vector<int> chosen;
};

// Entries: 0 "50%", 1 separator, 2 "100%", 3 "150%", 4 separator, 5 separator, 6 "200%".
class MenuKeys : public testing::Test {
protected:
    // The menu gets seven entries, where "-" makes a separator as the entry comment above lists.
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 300, 300), nullptr);
        menu = new COptionMenu(CRect(10, 10, 110, 30), &log, 7);
        for (const char* title : {"50%", "-", "100%", "150%", "-", "-", "200%"})
            menu->addEntry(title);
        frame->addView(menu);
    }
    // Only the frame is forgotten; the menu was handed to it with addView.
    void TearDown() override { frame->forget(); }

    // Sends a key with only its virtual code set, through the frame as the platform window would;
    // the result is the frame's answer, 1 when taken and -1 when passed on, as the Escape test
    // checks.
    int32 press(uint8 virt)
    {
        VstKeyCode code;
        code.virt = virt;
        return frame->onKeyDown(code);
    }
    void pressAll(const std::vector<uint8>& keys)
    {
        for (uint8 key : keys)
            press(key);
    }

    CFrame* frame = nullptr;
    COptionMenu* menu = nullptr;
    ChoiceLog log;
};

// Each case starts at an entry and presses keys; e.g. from 3, Down skips separators 4 and 5 and
// stops at 6, and Enter chooses it like Return.
TEST_F(MenuKeys, ArrowsMoveOverSeparatorsAndReturnChoosesAsAPressWould)
{
    struct Case {
        const char* what;
        int start;
        std::vector<uint8> keys;
        int chosen;
    };
    const std::vector<Case> cases = {
        {"return alone chooses the current entry", 2, {VKEY_RETURN}, 2},
        {"down skips one separator", 0, {VKEY_DOWN, VKEY_RETURN}, 2},
        {"down skips a run of separators", 3, {VKEY_DOWN, VKEY_ENTER}, 6},
        {"up skips separators", 6, {VKEY_UP, VKEY_UP, VKEY_RETURN}, 2},
        {"down stops at the last entry", 3, {VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_RETURN}, 6},
        {"up stops at the first entry", 2, {VKEY_UP, VKEY_UP, VKEY_UP, VKEY_ENTER}, 0},
        {"down then up returns", 0, {VKEY_DOWN, VKEY_DOWN, VKEY_UP, VKEY_RETURN}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.chosen.clear();
        menu->setValue(static_cast<float>(c.start));
        // Without an open popup the keys would not reach the menu, so the case cannot go on.
        ASSERT_TRUE(menu->popup(frame, CPoint(10, 30)));
        pressAll(c.keys);
        EXPECT_FALSE(menu->isPopupOpen());
        // After a choice the menu must hold neither the modal role nor the focus.
        EXPECT_EQ(frame->getModalView(), nullptr);
        EXPECT_EQ(frame->getFocusView(), nullptr);
        EXPECT_EQ(menu->getCurrentIndex(), c.chosen);
        // Exactly one report per choice, never none or two.
        EXPECT_EQ(log.chosen, std::vector<int>{c.chosen});
    }
}

// The pointer moves over the open list, with no button held, and Return chooses what the
// highlight then marks: the entry last pointed at, the current one when the pointer touched
// none. Separators and the space outside the list leave the highlight where it was.
TEST_F(MenuKeys, TheHighlightFollowsThePointerOverTheEntries)
{
    // Stands for a pointer to the right of the list rather than over a row.
    constexpr int kOutside = -1;
    struct Case {
        const char* what;
        std::vector<int> over;  // rows the pointer moves over, in order
        int chosen;
    };
    const std::vector<Case> cases = {
        {"no move keeps the current entry", {}, 3},
        {"onto the last entry", {6}, 6},
        {"down the list and back up", {3, 6, 2}, 2},
        {"onto a separator after an entry", {0, 4}, 0},
        {"out of the list after an entry", {2, kOutside}, 2},
        {"only outside the list", {kOutside}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.chosen.clear();
        // Every case starts at entry 3, which is what the cases that never touch an entry expect.
        menu->setValue(3);
        ASSERT_TRUE(menu->popup(frame, CPoint(10, 30)));
        const CRect box = menu->getPopupBox();
        // Treats all seven rows, separators included, as equally tall; a box 140 high gives rows
        // of 20, so entry 2 is aimed at top + 50.
        const CCoord row = box.getHeight() / menu->getNbEntries();
        for (int entry : c.over) {
            CPoint where = entry == kOutside ? CPoint(box.right + 20, box.top + row / 2)
                                             : CPoint(box.left + 5, box.top + (entry + 0.5) * row);
            // An empty button state: the pointer moves with no button held.
            frame->onMouseMoved(where, CButtonState());
        }
        press(VKEY_RETURN);
        EXPECT_EQ(log.chosen, std::vector<int>{c.chosen});
    }
}

TEST_F(MenuKeys, EscapeClosesWithoutChoosingAndKeysAfterwardsDoNothing)
{
    menu->setValue(3);
    ASSERT_TRUE(menu->popup(frame, CPoint(10, 30)));
    pressAll({VKEY_DOWN});
    // While the popup is open it takes Escape, answering 1.
    EXPECT_EQ(press(VKEY_ESCAPE), 1);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    EXPECT_TRUE(log.chosen.empty());
    // Closed: the keys no longer reach the menu.
    EXPECT_EQ(press(VKEY_RETURN), -1);
    EXPECT_TRUE(log.chosen.empty());
}

TEST_F(MenuKeys, OpenPopupTakesTheKeysFromATextEditorAndPassesOtherKeysOn)
{
    auto* field = new CTextEdit(CRect(10, 100, 110, 120), nullptr, 1, "name");
    frame->addView(field);
    frame->setFocusView(field);
    ASSERT_TRUE(menu->popup(frame, CPoint(10, 30)));
    // Opening the popup takes the focus away from the text field.
    EXPECT_NE(frame->getFocusView(), field);
    VstKeyCode letter;
    letter.character = 'x';
    // A plain letter is not the menu's and is passed on (-1) instead of being typed into the
    // field.
    EXPECT_EQ(frame->onKeyDown(letter), -1);
    pressAll({VKEY_DOWN, VKEY_RETURN});
    EXPECT_EQ(log.chosen, std::vector<int>{2});
    // The field's text stays as it was: neither the letter nor the menu keys reached it.
    EXPECT_STREQ(field->getText(), "name");
}

TEST_F(MenuKeys, ListenerThatDropsTheMenuOnChoiceIsSafe)
{
    // The listener removes the menu from the frame (its last owner) while the choice is made.
    class Dropper : public IControlListener {
    public:
        void valueChanged(CControl* control) override
        {
            // The value is read before the removal, after which the control may no longer exist.
            value = static_cast<int>(control->getValue());
            control->getFrame()->removeView(control, true);
        }
        int value = -1;
    } dropper;
    menu->setListener(&dropper);
    ASSERT_TRUE(menu->popup(frame, CPoint(10, 30)));
    pressAll({VKEY_DOWN, VKEY_RETURN});
    // Down from entry 0 skips the separator at 1, so the choice is 2.
    EXPECT_EQ(dropper.value, 2);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

}  // namespace
