// The standard controls: film-strip frames, mouse behaviour and the gestures they report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Buttons.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ImageProbe.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "sdk/vstgui/Slider.h"
#include "sdk/vstgui/Switch.h"
#include "sdk/vstgui/TextControls.h"

using namespace VSTGUI;

namespace {
// Logs what controls report, as "begin", "value 0.50", "end".
class Recorder : public IControlListener {
public:
    void valueChanged(CControl* c) override {
        char text[32];
        std::snprintf(text, sizeof text, "value %.2f", c->getValue());
        events.push_back(text);
    }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }
    std::vector<std::string> events;
};

struct LinearEditor : VSTGUIEditorInterface {
    int32 getKnobMode() const override { return kLinearMode; }
};

// A frame to host one control, with helpers that send mouse events in frame coordinates.
class ControlHost : public testing::Test {
protected:
    void SetUp() override {
        setResourceFolder(dir.path());
        frame = new CFrame(CRect(0, 0, 300, 300), &editor);
    }
    void TearDown() override {
        frame->forget();
        setResourceFolder("");
    }
    void press(double x, double y, int32 buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseDown(p, buttons);
    }
    void move(double x, double y, int32 buttons = kLButton) {
        CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void release(double x, double y) {
        CPoint p(x, y);
        frame->onMouseUp(p, kLButton);
    }
    // A strip of `frames` frames, frame k with red = 2k, each w x h.
    CBitmap* strip(int frames, int w, int h) {
        std::string name = "strip" + std::to_string(frames) + ".png";
        vktest::writePng(dir.file(name), w, h * frames, [h](int, int y) { return CColor(uint8(2 * (y / h)), 0, 255); });
        return new CBitmap(name.c_str());
    }
    int frameShownAt(int x, int y) {
        vktest::Canvas canvas(300, 300);
        frame->drawTo(canvas.context());
        return canvas.at(x, y).r / 2;
    }

    vktest::TempDir dir;
    LinearEditor editor;
    CFrame* frame = nullptr;
    Recorder recorder;
};
}  // namespace

TEST_F(ControlHost, AnimKnobShowsTheStripFrameOfItsValue) {
    SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(strip(101, 4, 3));
    auto* knob = new CAnimKnob(CRect(10, 10, 14, 13), &recorder, 1, 101, 3, bitmap);
    frame->addView(knob);
    struct Case {
        float value;
        int frame;
    } cases[] = {{0, 0}, {0.0049f, 0}, {0.0101f, 1}, {0.25f, 25}, {0.5f, 50}, {0.9951f, 99}, {1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        knob->setValue(c.value);
        EXPECT_EQ(frameShownAt(11, 11), c.frame);
    }
    knob->setInverseBitmap(true);
    knob->setValue(0.25f);
    EXPECT_EQ(frameShownAt(11, 11), 75);
    // sizeToFit: the strip's width by one frame's height.
    knob->setViewSize(CRect(10, 10, 50, 50));
    knob->sizeToFit();
    EXPECT_EQ(knob->getViewSize(), CRect(10, 10, 14, 13));
}

TEST_F(ControlHost, LinearKnobDragTurnsUpToTheRightAndUpwardsOverItsRange) {
    auto* knob = new CAnimKnob(CRect(100, 100, 150, 150), &recorder, 1, 0, 0, nullptr);
    knob->setRange(240);
    frame->addView(knob);
    press(120, 120);
    move(180, 120);  // +60 px = +0.25
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    move(180, 60);   // +60 px up: +0.25 more
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    move(400, 60);   // far right: clamped at the top
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    release(400, 60);
    std::vector<std::string> expected = {"begin", "value 0.25", "value 0.50", "value 1.00", "end"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(ControlHost, SwitchesPickThePositionUnderThePointerAndShowItsFrame) {
    SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(strip(6, 20, 10));
    auto* vertical = new CVerticalSwitch(CRect(0, 0, 20, 60), &recorder, 1, 6, 10, 6, bitmap);
    auto* horizontal = new CHorizontalSwitch(CRect(100, 0, 160, 10), &recorder, 2, 6, 10, 6, bitmap);
    frame->addView(vertical);
    frame->addView(horizontal);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        vertical->setValue(k / 5.f);
        EXPECT_EQ(frameShownAt(5, 5), k);
    }
    press(5, 35);  // the fourth of six 10-pixel bands
    move(5, 200);  // dragged below: the last position
    release(5, 200);
    EXPECT_FLOAT_EQ(vertical->getValue(), 1.f);
    press(125, 5);  // horizontal: the third band of 10 pixels
    release(125, 5);
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.4f);
    std::vector<std::string> expected = {"begin", "value 0.60", "value 1.00", "end", "begin", "value 0.40", "end"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(ControlHost, OnOffButtonTogglesOnEachPressWithinOneGesture) {
    SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(strip(2, 20, 20));
    auto* button = new COnOffButton(CRect(0, 0, 20, 20), &recorder, 1, bitmap);
    frame->addView(button);
    EXPECT_EQ(frameShownAt(5, 5), 0);
    press(5, 5);
    EXPECT_EQ(frameShownAt(5, 5), 1);
    move(6, 6);
    release(6, 6);
    press(5, 5);
    std::vector<std::string> expected = {"begin", "value 1.00", "end", "begin", "value 0.00", "end"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(ControlHost, MovieButtonReportsOncePerPressAndNothingOnMovesOrRelease) {
    SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(strip(2, 20, 20));
    auto* button = new CMovieButton(CRect(0, 0, 20, 20), &recorder, 1, bitmap);
    frame->addView(button);
    press(5, 5);
    move(7, 7);
    move(50, 50);
    release(50, 50);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "value 1.00", "end"}));
    EXPECT_EQ(frameShownAt(5, 5), 1);
}

TEST_F(ControlHost, KickButtonShowsPressedWhileHeldInsideAndReportsPressAndRelease) {
    auto* button = new CKickButton(CRect(0, 0, 20, 20), &recorder, 1, nullptr);
    frame->addView(button);
    press(5, 5);
    move(50, 50);  // outside: released look, no report
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    move(5, 5);
    release(5, 5);
    std::vector<std::string> expected = {"begin", "value 1.00", "value 0.00", "end"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(ControlHost, SliderPlacesItsHandleAlongTheTravelAndDragsItFromWhereItWasTaken) {
    // Track 200 wide; handle 20 x 10 from offset (0, 5) over a range of 200 px: travel 180.
    vktest::writePng(dir.file("handle.png"), 20, 10, [](int, int) { return CColor(0, 255, 0); });
    SharedPointer<CBitmap> handle = SharedPointer<CBitmap>::adopt(new CBitmap("handle.png"));
    auto* slider = new CSlider(CRect(50, 50, 250, 70), &recorder, 1, CPoint(0, 5), 200, handle, nullptr, CPoint(),
                               kLeft | kHorizontal);
    frame->addView(slider);
    EXPECT_EQ(slider->handleRect(0), CRect(50, 55, 70, 65));
    EXPECT_EQ(slider->handleRect(1), CRect(230, 55, 250, 65));

    press(55, 60);   // on the handle, 5 px into it
    move(145, 60);   // handle left at 140 - 50 = 90: 0.5
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    release(145, 60);
    press(240, 60);  // off the handle: its centre jumps under the pointer, clamped at the end
    release(240, 60);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.f);
    std::vector<std::string> expected = {"begin", "value 0.50", "end", "begin", "value 1.00", "end"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(Control, KeepsItsValueWithinItsRange) {
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(-10);
    control.setMax(10);
    struct Case {
        float set, value, normalized;
    } cases[] = {{0, 0, 0.5f}, {20, 10, 1}, {-20, -10, 0}, {5, 5, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        control.setValue(c.set);
        EXPECT_FLOAT_EQ(control.getValue(), c.value);
        EXPECT_FLOAT_EQ(control.getValueNormalized(), c.normalized);
    }
    control.setValueNormalized(1.5f);
    EXPECT_FLOAT_EQ(control.getValue(), 10);
    control.setValueNormalized(-3);
    EXPECT_FLOAT_EQ(control.getValue(), -10);
}

namespace {
// A text edit whose own key handler swallows every key, as some editors' subclasses do.
class SwallowingEdit : public CTextEdit {
public:
    using CTextEdit::CTextEdit;
    int32 onKeyDown(VstKeyCode&) override { return 1; }
};

VstKeyCode character(char c) { return VstKeyCode{c, 0, 0}; }
VstKeyCode virtualKey(uint8 k) { return VstKeyCode{0, k, 0}; }
}  // namespace

TEST_F(ControlHost, TextEditTakesKeysOnAPressAndKeepsOrRestoresTheText) {
    auto* edit = new SwallowingEdit(CRect(0, 0, 100, 20), &recorder, 1, "ab");
    frame->addView(edit);
    press(5, 5);
    ASSERT_TRUE(edit->isEditingText());
    for (VstKeyCode key : {character('c'), virtualKey(VKEY_LEFT), virtualKey(VKEY_BACK), character('X'),
                           character('\n'), virtualKey(VKEY_RETURN)})
        frame->onKeyDown(key);
    EXPECT_FALSE(edit->isEditingText());
    // The press selected "ab", so "c" replaced it; line feeds are not taken.
    EXPECT_STREQ(edit->getText(), "Xc");
    EXPECT_EQ(recorder.events.size(), 1u);

    press(5, 5);
    VstKeyCode z = character('z');
    frame->onKeyDown(z);
    VstKeyCode escape = virtualKey(VKEY_ESCAPE);
    frame->onKeyDown(escape);
    EXPECT_STREQ(edit->getText(), "Xc");
    EXPECT_EQ(recorder.events.size(), 1u);

    press(5, 5);  // a press elsewhere keeps what was typed
    frame->onKeyDown(z);
    press(200, 200);
    EXPECT_STREQ(edit->getText(), "z");
    EXPECT_EQ(recorder.events.size(), 2u);
}

// A film-strip knob over an on/off button, in a container whose origin lies between pixels:
// each window pixel goes to the knob where the knob hides the button (its picture is opaque
// there, as drawn), else to the button where either of its frames shows, else to the knob
// where its rectangle is, else to the button. The pointer over each pixel shows the same view.
TEST_F(ControlHost, KnobAndButtonTakeThePixelsWhereTheirPicturesShow) {
    const auto shade = [](double r) -> uint8 { return r < 10 ? 255 : r < 14 ? 128 : 0; };  // disc, ring, corners
    vktest::writePng(dir.file("disc.png"), 40, 40 * 101, [&](int x, int y) {
        return CColor(200, 200, 200, shade(std::hypot(x + 0.5 - 20, y % 40 + 0.5 - 20)));
    });
    vktest::writePng(dir.file("key.png"), 40, 80, [](int x, int y) {
        const bool face = x < 20;                                     // the key, in both frames
        const bool light = y >= 40 && x >= 24 && x < 30 && y < 50;    // its light, lit only
        return CColor(90, 90, 90, face || light ? 255 : 0);
    });
    SharedPointer<CBitmap> disc = SharedPointer<CBitmap>::adopt(new CBitmap("disc.png"));
    SharedPointer<CBitmap> key = SharedPointer<CBitmap>::adopt(new CBitmap("key.png"));
    Recorder knobHears;
    auto* button = new COnOffButton(CRect(20, 20, 60, 60), &recorder, 1, key);
    auto* box = new CViewContainer(CRect(30.4, 20.6, 80.4, 70.6));
    box->setTransparency(true);
    auto* knob = new CAnimKnob(CRect(0, 0, 40, 40), &knobHears, 2, 101, 40, disc);
    box->addView(knob);
    frame->addView(button);
    frame->addView(box);
    frame->setBackgroundColor(CColor(0, 0, 0, 0));

    // What each view draws, alone.
    const auto alphaOf = [&](CView* shown, float buttonValue) {
        button->setValue(buttonValue);
        button->setVisible(shown == button);
        box->setVisible(shown == box);
        auto canvas = std::make_unique<vktest::Canvas>(100, 100);
        frame->drawTo(canvas->context());
        button->setVisible(true);
        box->setVisible(true);
        button->setValue(0);
        return canvas;
    };
    const CRect knobInFrame(30.4, 20.6, 70.4, 60.6);
    auto knobAlone = alphaOf(box, 0);
    auto keyOff = alphaOf(button, 0);
    auto keyOn = alphaOf(button, 1);

    int knobPixels = 0, buttonPixels = 0;
    for (int y = 18; y < 64; ++y) {
        for (int x = 18; x < 74; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            CPoint at(x + 0.5, y + 0.5);
            const bool keyShows = keyOff->at(x, y).a > 0 || keyOn->at(x, y).a > 0;
            const char* expected = knobAlone->at(x, y).a == 255              ? "knob"
                                   : keyShows                               ? "button"
                                   : knobInFrame.pointInside(at)            ? "knob"
                                   : button->getViewSize().pointInside(at) ? "button"
                                                                           : "nothing";
            knobHears.events.clear();
            recorder.events.clear();
            press(at.x, at.y);
            release(at.x, at.y);
            button->setValue(0);
            const char* pressed = !knobHears.events.empty() ? "knob" : !recorder.events.empty() ? "button" : "nothing";
            EXPECT_STREQ(pressed, expected);
            CView* pointed = frame->getViewAt(at, true);
            EXPECT_STREQ(pointed == knob ? "knob" : pointed == button ? "button" : "nothing", expected);
            knobPixels += std::string(expected) == "knob";
            buttonPixels += std::string(expected) == "button";
        }
    }
    EXPECT_GT(knobPixels, 300);
    EXPECT_GT(buttonPixels, 300);
}

// Each notch of the wheel over a knob or a slider moves it a hundredth of its range, up and right
// raising it, as one whole gesture; at the end of the range a notch further sends nothing.
TEST_F(ControlHost, EachWheelNotchMovesAKnobOrSliderAHundredthOfItsRangeAsOneGesture) {
    auto* knob = new CAnimKnob(CRect(0, 0, 50, 50), &recorder, 1, 0, 0, nullptr);
    auto* horizontal = new CSlider(CRect(100, 0, 300, 20), &recorder, 2, CPoint(), 200, nullptr, nullptr);
    auto* vertical = new CSlider(CRect(0, 100, 20, 300), &recorder, 3, CPoint(), 200, nullptr, nullptr, CPoint(),
                                 kBottom | kVertical);
    frame->addView(knob);
    frame->addView(horizontal);
    frame->addView(vertical);
    struct Notch {
        const char* name;
        CMouseWheelAxis axis;
        float distance;  // as the window reports it: up and left positive
        const char* value;
    } notches[] = {{"up", kMouseWheelAxisY, 1, "value 0.51"},
                   {"down", kMouseWheelAxisY, -1, "value 0.49"},
                   {"right", kMouseWheelAxisX, -1, "value 0.51"},
                   {"left", kMouseWheelAxisX, 1, "value 0.49"},
                   {"three up at once", kMouseWheelAxisY, 3, "value 0.53"}};
    for (CControl* control : {static_cast<CControl*>(knob), static_cast<CControl*>(horizontal),
                              static_cast<CControl*>(vertical)}) {
        const CPoint over = control->getViewSize().getCenter();
        for (const Notch& notch : notches) {
            SCOPED_TRACE(std::to_string(control->getTag()) + " " + notch.name);
            control->setValue(0.5f);
            recorder.events.clear();
            EXPECT_TRUE(frame->onWheel(over, notch.axis, notch.distance, CButtonState()));
            EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", notch.value, "end"}));
        }
        control->setValue(1.f);
        recorder.events.clear();
        EXPECT_TRUE(frame->onWheel(over, kMouseWheelAxisY, 1, CButtonState())) << "the wheel over it is its own";
        EXPECT_TRUE(recorder.events.empty());
    }
}

// A drag with Shift or Ctrl held moves a knob or a slider a tenth as far as a plain drag (Alt
// changes nothing), and pressing or releasing the modifier mid-drag goes on from where the
// control is: the value never jumps.
TEST_F(ControlHost, AFineDragMovesATenthAsFarAndAModifierChangedMidDragMakesNoJump) {
    // The knob travels its range over 200 pixels; the slider's handle (20 wide) over 180.
    vktest::writePng(dir.file("handle.png"), 20, 10, [](int, int) { return CColor(0, 255, 0); });
    SharedPointer<CBitmap> handle = SharedPointer<CBitmap>::adopt(new CBitmap("handle.png"));
    auto* knob = new CAnimKnob(CRect(0, 0, 50, 50), &recorder, 1, 0, 0, nullptr);
    auto* slider = new CSlider(CRect(50, 100, 250, 120), &recorder, 2, CPoint(0, 5), 200, handle, nullptr);
    frame->addView(knob);
    frame->addView(slider);
    struct Drag {
        CControl* control;
        double travel;  // pixels over the whole range
    } drags[] = {{knob, 200}, {slider, 180}};
    for (const Drag& drag : drags) {
        // The press lands on the handle (or the knob) where the value 0.5 puts it.
        const CPoint start = drag.control == knob ? CPoint(25, 25) : CPoint(150, 110);
        const auto dragged = [&](int32 modifiers, double dx) {
            drag.control->setValue(0.5f);
            press(start.x, start.y, kLButton | modifiers);
            move(start.x + dx, start.y, kLButton | modifiers);
            release(start.x + dx, start.y);
            return drag.control->getValue() - 0.5;
        };
        SCOPED_TRACE(drag.control->getTag());
        EXPECT_NEAR(dragged(0, 40), 40 / drag.travel, 1e-4);
        EXPECT_NEAR(dragged(kAlt, 40), 40 / drag.travel, 1e-4);
        for (int32 fine : {int32(kShift), int32(kControl)}) {
            SCOPED_TRACE(fine);
            EXPECT_NEAR(dragged(fine, 40), 4 / drag.travel, 1e-4);
            EXPECT_NEAR(dragged(fine, -40), -4 / drag.travel, 1e-4);
        }

        // Plain, then Shift pressed, then Shift released, each moving 20 pixels on.
        drag.control->setValue(0.5f);
        press(start.x, start.y);
        move(start.x + 20, start.y);
        const double plain = drag.control->getValue();
        move(start.x + 20, start.y, kLButton | kShift);
        EXPECT_FLOAT_EQ(drag.control->getValue(), plain) << "Shift pressed";
        move(start.x + 40, start.y, kLButton | kShift);
        const double fine = drag.control->getValue();
        EXPECT_NEAR(fine - plain, 2 / drag.travel, 1e-4);
        move(start.x + 40, start.y);
        EXPECT_FLOAT_EQ(drag.control->getValue(), fine) << "Shift released";
        move(start.x + 60, start.y);
        EXPECT_NEAR(drag.control->getValue() - fine, 20 / drag.travel, 1e-4);
        release(start.x + 60, start.y);
    }
}
