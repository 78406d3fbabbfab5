// The framework knob, sliders and XY pad under every mix of buttons, driven through a frame as
// the window delivers the events: which presses start a drag, which moves drag, and that a
// control pressed with any button learns of the release. Copies of the sliders keep their
// fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/FrameworkControls.h"
#include "generic/PadControls.h"
#include "sdk/vstgui/Frame.h"

namespace {

using namespace VSTGUI;

// Counts the listener callbacks for each kind, so that a test can tell how many values were
// reported and whether begin and end edits came in pairs.
class Reports : public IControlListener {
public:
    void valueChanged(CControl*) override { ++values; }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    int values = 0;
    int begins = 0;
    int ends = 0;
};

// One mix of mouse buttons: press is held at the press, move is held during the moves and at the
// release, and the three flags say what the knob and sliders and the pad must do with it.
struct ButtonCase {
    const char* what;
    int32 press;
    int32 move;          // the buttons held while moving and at the release
    bool controlDrags;   // knob and sliders
    bool padTakesPress;
    bool padDrags;
};

// In the last row the press is left alone and the right button joins during the moves; the pad
// still takes that press but must not drag.
const ButtonCase kButtonCases[] = {
    {"left", kLButton, kLButton, true, true, true},
    {"left with shift", kLButton | kShift, kLButton | kShift, true, true, true},
    {"right", kRButton, kRButton, false, false, false},
    {"middle", kMButton, kMButton, false, false, false},
    {"left and right", kLButton | kRButton, kLButton | kRButton, true, false, false},
    {"left and button 4", kLButton | kButton4, kLButton | kButton4, true, false, false},
    {"left and button 5", kLButton | kButton5, kLButton | kButton5, true, false, false},
    {"right joins a left drag", kLButton, kLButton | kRButton, true, true, false},
};

// One control in a frame of its own, pressed at `from`, moved to `to` and released there.
struct Pressed {
    CMouseEventResult press;
    bool downAfterPress;
    int valuesWhileMoving;
    bool downAfterRelease;
    int begins;
    int ends;
};

template <class Control, class Make>
Pressed pressMoveRelease(Make make, const ButtonCase& c, CPoint from, CPoint to) {
    Reports listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 200), nullptr);
    Control* control = make(&listener);
    frame->addView(control);
    Pressed result{};
    CPoint where = from;
    result.press = frame->onMouseDown(where, c.press);
    // m_mouseDown is read right after the press, to show that the control holds the mouse even
    // when it will not drag.
    result.downAfterPress = control->m_mouseDown;
    const int before = listener.values;
    for (int step = 1; step <= 4; ++step) {
        where = CPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
        frame->onMouseMoved(where, c.move);
    }
    // Only values reported during the moves count here, so a value set by the press itself does
    // not count as dragging.
    result.valuesWhileMoving = listener.values - before;
    // The release carries the move buttons, so each release has the same buttons as the moves
    // before it.
    frame->onMouseUp(where, c.move);
    result.downAfterRelease = control->m_mouseDown;
    result.begins = listener.begins;
    result.ends = listener.ends;
    frame->forget();
    return result;
}

template <class Control, class Make>
void expectKitControlFollowsButtons(Make make, CPoint from, CPoint to) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.what);
        const Pressed r = pressMoveRelease<Control>(make, c, from, to);
        EXPECT_EQ(r.press, kMouseEventHandled);
        EXPECT_TRUE(r.downAfterPress);
        EXPECT_FALSE(r.downAfterRelease);
        EXPECT_EQ(r.valuesWhileMoving > 0, c.controlDrags) << r.valuesWhileMoving;
        EXPECT_EQ(r.begins, c.controlDrags ? 1 : 0);
        EXPECT_EQ(r.ends, r.begins);
    }
}

TEST(FrameworkMouse, KnobIsHeldFromAnyPressUntilItsRelease) {
    expectKitControlFollowsButtons<CKnobZK>(
        [](IControlListener* l) {
            return new CKnobZK(CRect(0, 0, 100, 100), l, 1, 10, 10, nullptr, CPoint(), false);
        },
        CPoint(50, 50), CPoint(80, 10));
}

TEST(FrameworkMouse, VerticalSliderIsHeldFromAnyPressUntilItsRelease) {
    expectKitControlFollowsButtons<CVerticalSliderZK>(
        [](IControlListener* l) {
            return new CVerticalSliderZK(CRect(0, 0, 20, 100), l, 2, 0, 100, nullptr, nullptr, CPoint());
        },
        CPoint(10, 80), CPoint(10, 20));
}

TEST(FrameworkMouse, HorizontalSliderIsHeldFromAnyPressUntilItsRelease) {
    expectKitControlFollowsButtons<CHorizontalSliderZK>(
        [](IControlListener* l) {
            return new CHorizontalSliderZK(CRect(0, 0, 100, 20), l, 3, 0, 100, nullptr, nullptr, CPoint());
        },
        CPoint(20, 10), CPoint(80, 10));
}

TEST(FrameworkMouse, PadDragsWithTheLeftButtonAlone) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.what);
        Reports listener;
        auto* frame = new CFrame(CRect(0, 0, 200, 200), nullptr);
        auto* pad = new CXYPadZK(CRect(0, 0, 100, 100));
        pad->setListener(&listener);
        frame->addView(pad);
        CPoint where(20, 20);
        EXPECT_EQ(frame->onMouseDown(where, c.press), c.padTakesPress ? kMouseEventHandled : kMouseEventNotHandled);
        const int afterPress = listener.values;
        for (int step = 1; step <= 4; ++step) {
            where = CPoint(20 + 15 * step, 20 + 10 * step);
            frame->onMouseMoved(where, c.move);
        }
        EXPECT_EQ(listener.values > afterPress, c.padDrags) << listener.values - afterPress;
        // When the pad takes a press but must not drag, it must not have entered its dragging
        // state during the moves either.
        if (c.padTakesPress && !c.padDrags) {
            EXPECT_FALSE(pad->m_dragging);
        }
        frame->onMouseUp(where, c.move);
        EXPECT_FALSE(pad->m_dragging);
        EXPECT_FALSE(pad->isEditing());
        // The pad opens one edit for each press it takes and closes it at the release, even when
        // it never drags.
        EXPECT_EQ(listener.begins, c.padTakesPress ? 1 : 0);
        EXPECT_EQ(listener.ends, listener.begins);
        frame->forget();
    }
}

template <class Slider>
void expectCopyKeepsFields(Slider* original) {
    original->setMin(0.f);
    original->setMax(2.f);
    original->setValue(1.2f);
    original->m_mouseDown = true;
    original->m_quantize = true;
    original->m_quantizeDivisor = 4.f;
    Slider* copy = original->newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_mouseDown);
    EXPECT_TRUE(copy->m_quantize);
    EXPECT_EQ(copy->m_quantizeDivisor, 4.f);
    EXPECT_EQ(copy->getValue(), 1.2f);
    EXPECT_EQ(copy->getMax(), 2.f);
    EXPECT_EQ(copy->getTag(), original->getTag());
    EXPECT_EQ(copy->getViewSize(), original->getViewSize());
    EXPECT_EQ(copy->getStyle(), original->getStyle());
    EXPECT_EQ(copy->handleRect(0.25f), original->handleRect(0.25f));
    copy->forget();
    original->forget();
}

TEST(FrameworkMouse, CopiedSlidersKeepTheirFields) {
    Reports listener;
    // Each slider is given a tag, range, view and alignment style of its own, so a copy that falls
    // back to a default field fails the check.
    expectCopyKeepsFields(new CVerticalSliderZK(CRect(5, 5, 25, 105), &listener, 7, 3, 90, nullptr, nullptr,
                                                CPoint(), kBottom));
    expectCopyKeepsFields(new CHorizontalSliderZK(CRect(5, 5, 105, 25), &listener, 8, 2, 80, nullptr, nullptr,
                                                  CPoint(), kRight));
}

}  // namespace
