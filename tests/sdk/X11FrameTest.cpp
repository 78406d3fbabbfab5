// The view kit's X11 window under a real X server (Xvfb, started by the test): a small
// editor view of known views is attached to a test host's window through the plug-in view
// interface, driven with synthetic input (XTest) and checked on the captured pixels. The
// window's rule for quick series of presses is checked on its own too, without a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RequiredTool.h"
#include "OpenDescriptors.h"
#include "X11TestHost.h"
#include "sdk/vst3/VSTGUIEditor.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/PressSeries.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/Timer.h"
#include "sdk/vstgui/X11Frame.h"

namespace {

using namespace VSTGUI;
using Steinberg::ViewRect;
using x11test::Capture;
using x11test::TestHost;

constexpr uint32_t kBackground = 0x202020;
constexpr uint32_t kKnobEmpty = 0x0000FF;
constexpr uint32_t kKnobFilled = 0xFF0000;
constexpr uint32_t kHovered = 0x00FF00;
constexpr uint32_t kNotHovered = 0x808080;

const CRect kKnobRect(20, 20, 120, 120);
const CRect kHoverRect(140, 20, 240, 120);
const CRect kWheelRect(260, 20, 360, 120);
const CRect kTextRect(20, 140, 240, 170);
const CRect kSpinRect(260, 140, 300, 170);

CColor color(uint32_t rgb) { return CColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255); }

// A knob whose lower part fills with red as its value grows.
class TestKnob : public CKnob {
public:
    using CKnob::CKnob;
    void draw(CDrawContext* context) override
    {
        const CRect r = getViewSize();
        context->setFillColor(color(kKnobEmpty));
        context->drawRect(r, kDrawFilled);
        CRect filled = r;
        filled.top = r.bottom - r.getHeight() * getValueNormalized();
        context->setFillColor(color(kKnobFilled));
        context->drawRect(filled, kDrawFilled);
        setDirty(false);
    }
};

// Green while the pointer is over it.
class HoverView : public CView {
public:
    using CView::CView;
    bool hovered = false;
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override
    {
        hovered = true;
        invalid();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override
    {
        hovered = false;
        invalid();
        return kMouseEventHandled;
    }
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color(hovered ? kHovered : kNotHovered));
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
};

// Sums wheel notches and remembers presses.
class InputView : public CView {
public:
    using CView::CView;
    float wheel = 0;
    std::vector<CButtonState> presses;
    bool onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) override
    {
        if (axis == kMouseWheelAxisY)
            wheel += distance;
        return true;
    }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override
    {
        presses.push_back(buttons);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color(0xFFFF00));
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
};

// Asks to be drawn again every time it is drawn (an animation that never settles).
class SpinningView : public CView {
public:
    using CView::CView;
    int draws = 0;
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(color(draws % 2 ? 0xFFFFFF : 0x000000));
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
        invalid();
    }
};

struct Recorder : IControlListener, IMouseObserver {
    std::vector<std::string> events;
    std::string lastText;
    void valueChanged(CControl* control) override
    {
        if (auto* edit = dynamic_cast<CTextEdit*>(control))
            lastText = edit->getText();
        events.push_back("value");
    }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

struct TickCounter : CBaseObject {
    int ticks = 0;
    CMessageResult notify(CBaseObject*, IdStringPtr message) override
    {
        if (message == CVSTGUITimer::kMsgTimer)
            ++ticks;
        return kMessageNotified;
    }
};

// A plug-in view that opens a frame of the views above in the host's window.
class TestEditorView : public Steinberg::Vst::VSTGUIEditor {
public:
    TestEditorView() : VSTGUIEditor(nullptr, nullptr) { rect = ViewRect(0, 0, 400, 200); }

    bool open(void* parent, const PlatformType& type) override
    {
        frame = new CFrame(CRect(0, 0, rect.getWidth(), rect.getHeight()), this);
        frame->setBackgroundColor(color(kBackground));
        knob = new TestKnob(kKnobRect, &recorder, 1, nullptr, nullptr);
        knob->setRange(200);
        hover = new HoverView(kHoverRect);
        input = new InputView(kWheelRect);
        text = new CTextEdit(kTextRect, &recorder, 2, "");
        spinner = new SpinningView(kSpinRect);
        for (CView* v : std::initializer_list<CView*>{knob, hover, input, text, spinner})
            frame->addView(v);
        frame->registerMouseObserver(&recorder);
        timer = new CVSTGUITimer(&ticks, 50, true);
        opened = frame->open(parent, type);
        return opened;
    }
    void close() override
    {
        if (timer)
            timer->forget();
        timer = nullptr;
        VSTGUIEditor::close();
    }
    int32 getKnobMode() const override { return kLinearMode; }
    // What an editor does when the user picks another size.
    void changeSize(int width, int height)
    {
        ViewRect r(0, 0, width, height);
        if (plugFrame)
            plugFrame->resizeView(this, &r);
    }
    Steinberg::uint32 windowId() const { return X11::getWindowId(frame); }

    Recorder recorder;
    TickCounter ticks;
    TestKnob* knob = nullptr;
    HoverView* hover = nullptr;
    InputView* input = nullptr;
    CTextEdit* text = nullptr;
    SpinningView* spinner = nullptr;
    CVSTGUITimer* timer = nullptr;
    bool opened = false;
};

class X11Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = x11test::startVirtualDisplay();
        VANTREL_REQUIRE_TOOL(problem.empty(), problem);
        X11::installPlatformFrame();
        host = std::make_unique<TestHost>(400, 200);
        ASSERT_TRUE(host->ok());
    }
    void TearDown() override
    {
        if (view)
            close();
        host.reset();
        CFrame::setPlatformFrameFactory(nullptr);
    }

    // Attaches a new view the way a host does: frame first, then the window.
    void open(bool withRunLoop = true)
    {
        view = new TestEditorView();
        if (withRunLoop)
            view->setFrame(host.get());
        ASSERT_EQ(view->attached(host->parent(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
        ASSERT_TRUE(view->opened);
        ASSERT_NE(view->windowId(), 0u);
    }
    void close()
    {
        view->removed();
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }
    bool waitForPixel(int x, int y, uint32_t rgb)
    {
        if (host->runUntil([&] { return host->capture().pixel(x, y) == rgb; }))
            return true;
        ADD_FAILURE() << "pixel " << std::hex << host->capture().pixel(x, y) << " children " << host->countChildWindows()
                      << " timers " << host->registeredTimers() << " window " << view->windowId() << " host "
                      << host->window();
        return false;
    }
    // Runs the loop until the views' listener has recorded `event` `count` times.
    bool waitForRecorded(const std::string& event, int count)
    {
        if (host->runUntil([&] { return view->recorder.count(event) >= count; }))
            return true;
        ADD_FAILURE() << "recorded \"" << event << "\" " << view->recorder.count(event) << " times, waited for "
                      << count;
        return false;
    }
    // Presses on the knob at (70, 110) and waits until the drag has begun.
    void pressOnTheKnob()
    {
        host->movePointer(70, 110);
        host->pressButton(1);
        ASSERT_TRUE(waitForRecorded("begin", 1));
    }
    // Moves the pointer during a drag and waits until the knob has taken a new value.
    void dragTo(int x, int y)
    {
        const int values = view->recorder.count("value");
        host->movePointer(x, y);
        ASSERT_TRUE(waitForRecorded("value", values + 1));
    }
    CPoint centre(const CRect& r) const { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    std::unique_ptr<TestHost> host;
    TestEditorView* view = nullptr;
};

TEST_F(X11Frame, DrawsTheViewsAtTheirPlacesInAChildOfTheHostWindow)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    const Capture shot = host->capture();
    shot.savePNG(x11test::capturePath("x11frame-open"));
    EXPECT_EQ(shot.width(), 400);
    EXPECT_EQ(shot.pixel(5, 5), kBackground);
    EXPECT_EQ(shot.pixel(395, 195), kBackground);
    EXPECT_EQ(shot.pixel(kKnobRect.left + 1, kKnobRect.top + 1), kKnobEmpty);
    EXPECT_EQ(shot.pixel(kKnobRect.right - 1, kKnobRect.bottom - 1), kKnobEmpty);
    EXPECT_EQ(shot.pixel(kKnobRect.right + 1, kKnobRect.top + 1), kBackground);
    EXPECT_EQ(shot.pixel(190, 70), kNotHovered);
    EXPECT_EQ(host->countChildWindows(), 1);
    EXPECT_EQ(host->registeredHandlers(), 1u);  // the X connection
    EXPECT_EQ(host->registeredTimers(), 1u);    // paints and the kit's timers
}

TEST_F(X11Frame, KnobDragIsOneGestureThatFollowsThePointer)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    ASSERT_NO_FATAL_FAILURE(pressOnTheKnob());
    for (int y = 100; y >= 10; y -= 10)  // 100 pixels up: half of the knob's range
        ASSERT_NO_FATAL_FAILURE(dragTo(70, y));
    host->releaseButton(1);
    ASSERT_TRUE(waitForRecorded("end", 1));
    const Recorder& r = view->recorder;
    EXPECT_EQ(r.count("begin"), 1);
    EXPECT_EQ(r.count("end"), 1);
    EXPECT_GE(r.count("value"), 3);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.front(), "begin");
    EXPECT_EQ(r.events.back(), "end");
    EXPECT_NEAR(view->knob->getValueNormalized(), 0.5, 0.02);
    // The lower half of the knob turned red, the upper half stayed blue.
    ASSERT_TRUE(waitForPixel(70, 110, kKnobFilled));
    const Capture shot = host->capture();
    shot.savePNG(x11test::capturePath("x11frame-knob-dragged"));
    EXPECT_EQ(shot.pixel(70, 30), kKnobEmpty);
}

TEST_F(X11Frame, DragThatLeavesTheWindowContinuesAndEndsOnRelease)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    ASSERT_NO_FATAL_FAILURE(pressOnTheKnob());
    host->movePointer(800, 110);  // far right of the window: the knob runs to its maximum
    EXPECT_TRUE(host->runUntil([&] { return view->knob->getValueNormalized() == 1.f; }))
        << "the knob stopped at " << view->knob->getValueNormalized();
    EXPECT_EQ(view->recorder.count("end"), 0);
    host->releaseButton(1);
    ASSERT_TRUE(waitForRecorded("end", 1));
    EXPECT_EQ(view->recorder.count("begin"), 1);
    EXPECT_EQ(view->recorder.count("end"), 1);
    EXPECT_EQ(view->getFrame()->getMouseOverView(), nullptr);  // the pointer is outside now
}

TEST_F(X11Frame, DragEndsCleanlyWhenTheWindowLosesThePointer)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    ASSERT_NO_FATAL_FAILURE(pressOnTheKnob());
    ASSERT_NO_FATAL_FAILURE(dragTo(70, 60));
    ASSERT_GT(view->knob->getValueNormalized(), 0.f);
    host->hide();  // the grab goes with the window's visibility
    ASSERT_TRUE(waitForRecorded("end", 1));
    EXPECT_FLOAT_EQ(view->knob->getValueNormalized(), 0.f);  // a cancelled drag restores the value
    host->releaseButton(1);
    host->show();
    // Shown again, the window is exposed and draws the knob back: that exposure came after
    // the release, so the release has been handled by now, if it reached the window at all.
    EXPECT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    EXPECT_EQ(view->recorder.count("end"), 1);
    EXPECT_EQ(view->recorder.count("begin"), 1);
}

TEST_F(X11Frame, HoverEntersAndLeavesViews)
{
    open();
    ASSERT_TRUE(waitForPixel(190, 70, kNotHovered));
    host->movePointer(190, 70);
    ASSERT_TRUE(waitForPixel(190, 70, kHovered));
    EXPECT_EQ(view->getFrame()->getMouseOverView(), view->hover);
    host->capture().savePNG(x11test::capturePath("x11frame-hover"));
    host->movePointer(190, 180);  // background
    EXPECT_TRUE(waitForPixel(190, 70, kNotHovered));
    host->movePointer(190, 70);
    ASSERT_TRUE(waitForPixel(190, 70, kHovered));
    host->movePointer(600, 600);  // out of the window
    EXPECT_TRUE(waitForPixel(190, 70, kNotHovered));
    EXPECT_EQ(view->getFrame()->getMouseOverView(), nullptr);
}

TEST_F(X11Frame, WheelNotchesAndDoubleClicksReachTheViewUnderThePointer)
{
    open();
    ASSERT_TRUE(waitForPixel(310, 70, 0xFFFF00));
    host->movePointer(310, 70);
    float notches = 0;
    for (int button : {4, 4, 4, 5}) {
        host->pressButton(button);
        host->releaseButton(button);
        notches += button == 4 ? 1.f : -1.f;
        ASSERT_TRUE(host->runUntil([&] { return view->input->wheel == notches; }))
            << "wheel " << view->input->wheel << ", waited for " << notches;
    }
    EXPECT_FLOAT_EQ(view->input->wheel, 2.f);
    EXPECT_TRUE(view->input->presses.empty());  // wheel notches are no presses
    // Double clicks are told by the server's times of the presses: nothing here waits long.
    for (size_t i = 1; i <= 3; ++i) {
        host->pressButton(1);
        host->releaseButton(1);
        ASSERT_TRUE(host->runUntil([&] { return view->input->presses.size() >= i; })) << "press " << i;
    }
    ASSERT_EQ(view->input->presses.size(), 3u);
    // The first press starts the series; every later one continues it, the third too.
    EXPECT_FALSE(view->input->presses[0].isDoubleClick());
    EXPECT_TRUE(view->input->presses[1].isDoubleClick());
    EXPECT_TRUE(view->input->presses[2].isDoubleClick());
    EXPECT_TRUE(view->input->presses[1].isLeftButton());
}

TEST_F(X11Frame, TypedKeysEditTextWhileItHasTheFocus)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    ASSERT_TRUE(host->clickAndWait(120, 155, [&] { return view->text->isEditingText(); }));
    ASSERT_TRUE(host->waitForKeyboardIn(view->windowId()));
    host->typeText("My Preset 2!");
    host->tapKey(0xff08);  // BackSpace
    host->tapKey(0xff0d);  // Return
    EXPECT_TRUE(host->runUntil([&] { return !view->text->isEditingText(); })) << "Return did not end the editing";
    EXPECT_EQ(view->recorder.lastText, "My Preset 2");
    host->capture().savePNG(x11test::capturePath("x11frame-text"));
}

// A test held up between a key's press and its release (a busy machine) must not type the key
// again: the test server repeats no key.
TEST_F(X11Frame, TheTestServerRepeatsNoKeyHeldDown)
{
    xcb_get_keyboard_control_reply_t* control =
        xcb_get_keyboard_control_reply(host->connection(), xcb_get_keyboard_control(host->connection()), nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->global_auto_repeat, XCB_AUTO_REPEAT_MODE_OFF);
    std::free(control);
}

TEST_F(X11Frame, KeysThroughTheHostEditTextToo)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    // Nothing has the focus: the host keeps its keys.
    EXPECT_EQ(view->onKeyDown('a', 0, 0), Steinberg::kResultFalse);
    ASSERT_TRUE(host->clickAndWait(120, 155, [&] { return view->text->isEditingText(); }));
    struct Key {
        char16_t character;
        int16_t virtualKey;
        int16_t modifiers;
    };
    for (const Key& k : {Key{'A', 0, 1}, Key{'b', 0, 0}, Key{0, VKEY_SPACE, 0}, Key{'c', 0, 0}, Key{0, VKEY_BACK, 0},
                         Key{0, VKEY_LEFT, 0}, Key{'x', 0, 0}}) {
        EXPECT_EQ(view->onKeyDown(k.character, k.virtualKey, k.modifiers), Steinberg::kResultTrue);
        view->onKeyUp(k.character, k.virtualKey, k.modifiers);
    }
    EXPECT_EQ(view->text->getEditText(), "Abx ");
    EXPECT_EQ(view->onKeyDown(0, VKEY_RETURN, 0), Steinberg::kResultTrue);
    EXPECT_EQ(view->recorder.lastText, "Abx ");
    // The host's wheel reaches the view under the pointer.
    host->movePointer(310, 70);
    ASSERT_TRUE(host->runUntil([&] { return view->getFrame()->getMouseOverView() == view->input; }));
    EXPECT_EQ(view->onWheel(-3.f), Steinberg::kResultTrue);
    EXPECT_FLOAT_EQ(view->input->wheel, -3.f);
}

TEST_F(X11Frame, SelfInvalidatingViewIsRedrawnOncePerTickNotInALoop)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    const int before = view->spinner->draws;
    constexpr int kTicks = 30;
    ASSERT_TRUE(host->runTimerRounds(kTicks));
    // One paint per tick of the run loop, never more, and it keeps animating.
    EXPECT_EQ(view->spinner->draws - before, kTicks);
}

// With nothing changing the window draws nothing, however long its timers tick; a change is
// drawn alone, over the area of the view that shows it.
TEST_F(X11Frame, AnUnchangedWindowPaintsNothingAndAChangeOnlyTheViewThatShowsIt)
{
    open();
    view->getFrame()->removeView(view->spinner);  // the one view that never settles
    view->spinner = nullptr;
    host->movePointer(600, 600);  // out of the window
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    // The repaints the window makes while the view's 50 ms timer ticks `ticks` times.
    auto paintsOver = [&](int ticks) -> uint64 {
        const uint64 before = X11::getPaintRecord(view->getFrame()).paints;
        const int start = view->ticks.ticks;
        EXPECT_TRUE(host->runUntil([&] { return view->ticks.ticks >= start + ticks; }));
        return X11::getPaintRecord(view->getFrame()).paints - before;
    };
    for (int round = 0; round < 20 && paintsOver(3) > 0; ++round) {
    }  // what the opening and the pointer changed is drawn
    EXPECT_EQ(paintsOver(10), 0u);

    const uint64 before = X11::getPaintRecord(view->getFrame()).paints;
    host->movePointer(190, 70);
    ASSERT_TRUE(waitForPixel(190, 70, kHovered));
    ASSERT_TRUE(host->runTimerRounds(2));
    const X11::PaintRecord hovered = X11::getPaintRecord(view->getFrame());
    EXPECT_EQ(hovered.paints, before + 1);
    EXPECT_EQ(hovered.lastArea, kHoverRect);
    host->movePointer(600, 600);  // the pointer leaves, as it came
    EXPECT_TRUE(waitForPixel(190, 70, kNotHovered));
}

// The host is busy elsewhere for `ms` milliseconds: its loop serves nothing meanwhile. This is
// the stall the timers are tested against, not a wait for anything.
void stallTheHost(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

using Clock = std::chrono::steady_clock;
long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST_F(X11Frame, TimersRunOnRealTimeAndCatchUpOnlyALittleAfterAStall)
{
    open();
    // The view's 50 ms timer ticks once per 50 ms of the kit's clock, which the frame's ticks
    // move on by the real time that passed, never by more.
    const Clock::time_point started = Clock::now();
    ASSERT_TRUE(host->runTimerRounds(1));
    const uint64 clockStart = CVSTGUITimer::getCurrentTime();
    const int ticksStart = view->ticks.ticks;
    ASSERT_TRUE(host->runUntil([&] { return view->ticks.ticks >= ticksStart + 10; }));
    const auto clockMoved = static_cast<long long>(CVSTGUITimer::getCurrentTime() - clockStart);
    EXPECT_LE(clockMoved, millisecondsSince(started));
    EXPECT_NEAR(view->ticks.ticks - ticksStart, clockMoved / 50.0, 1.0);

    // After a short stall the next tick of the frame makes up for all of it...
    ASSERT_TRUE(host->runTimerRounds(1));
    uint64 clockBefore = CVSTGUITimer::getCurrentTime();
    stallTheHost(70);
    ASSERT_TRUE(host->runTimerRounds(1));
    EXPECT_GE(CVSTGUITimer::getCurrentTime() - clockBefore, 70u);
    EXPECT_LE(CVSTGUITimer::getCurrentTime() - clockBefore, CVSTGUITimer::kMaxCatchUpMs);

    // ... after a long one only for a little: the timer ticks a few times, not once for
    // every period it missed.
    clockBefore = CVSTGUITimer::getCurrentTime();
    const int ticksBefore = view->ticks.ticks;
    stallTheHost(800);
    ASSERT_TRUE(host->runTimerRounds(1));
    EXPECT_EQ(CVSTGUITimer::getCurrentTime() - clockBefore, CVSTGUITimer::kMaxCatchUpMs);
    EXPECT_LE(view->ticks.ticks - ticksBefore, static_cast<int>(CVSTGUITimer::kMaxCatchUpMs / 50) + 1);
}

TEST_F(X11Frame, SizeChangeResizesTheHostWindowAndTheFrame)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    view->changeSize(500, 260);
    EXPECT_EQ(host->resizeRequests(), 1);
    EXPECT_EQ(host->windowSize().getWidth(), 500);
    EXPECT_EQ(host->windowSize().getHeight(), 260);
    EXPECT_EQ(view->getFrame()->getViewSize().getWidth(), 500);
    // The new area is drawn too.
    EXPECT_TRUE(waitForPixel(495, 255, kBackground));
    host->capture().savePNG(x11test::capturePath("x11frame-resized"));
    // The host resizing on its own (onSize) resizes the frame as well.
    ViewRect smaller(0, 0, 300, 150);
    view->onSize(&smaller);
    EXPECT_EQ(view->getFrame()->getViewSize().getHeight(), 150);
    EXPECT_TRUE(waitForPixel(70, 70, kKnobEmpty));
}

TEST_F(X11Frame, TwoEditorsOpenAtOnceAndClosingOneLeavesTheOther)
{
    open();
    TestHost secondHost(400, 200, 500, 300);  // beside the first: captures read visible pixels
    auto* second = new TestEditorView();
    second->setFrame(&secondHost);
    ASSERT_EQ(second->attached(secondHost.parent(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    EXPECT_NE(second->windowId(), view->windowId());
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    ASSERT_TRUE(secondHost.runUntil([&] { return secondHost.capture().pixel(70, 70) == kKnobEmpty; }));

    second->removed();
    second->setFrame(nullptr);
    second->release();
    EXPECT_EQ(secondHost.registeredTimers(), 0u);
    EXPECT_TRUE(secondHost.waitForChildWindows(0));

    // The first one still takes a drag.
    ASSERT_NO_FATAL_FAILURE(pressOnTheKnob());
    ASSERT_NO_FATAL_FAILURE(dragTo(70, 60));
    host->releaseButton(1);
    ASSERT_TRUE(waitForRecorded("end", 1));
    EXPECT_EQ(view->recorder.count("end"), 1);
    EXPECT_GT(view->knob->getValueNormalized(), 0.2f);
}

TEST_F(X11Frame, HundredOpenCloseCyclesLeaveNoWindowConnectionOrRegistration)
{
    open();
    close();
    const int descriptors = vantrel_test::openDescriptors();
    for (int i = 0; i < 100; ++i) {
        open();
        // Now and then the window is served (exposed, painted) before it closes.
        if (i % 10 == 0) {
            ASSERT_TRUE(host->runTimerRounds(2));
        }
        close();
    }
    EXPECT_TRUE(host->waitForChildWindows(0));
    EXPECT_EQ(host->registeredHandlers(), 0u);
    EXPECT_EQ(host->registeredTimers(), 0u);
    EXPECT_EQ(host->references(), 0);  // every reference the views took on the host is back
    EXPECT_EQ(vantrel_test::openDescriptors(), descriptors);  // each window's X connection is closed
}

TEST_F(X11Frame, WithoutARunLoopTheWindowIsDrawnAndNothingBreaks)
{
    open(false);
    EXPECT_EQ(host->registeredTimers(), 0u);
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    // The host's calls still reach the window: a new size is drawn at once.
    ViewRect larger(0, 0, 450, 220);
    host->resizeView(view, &larger);
    EXPECT_TRUE(waitForPixel(445, 215, kBackground));
    // What the window does without a loop (read its events, draw) ticks no timer, and
    // breaks nothing.
    const int ticks = view->ticks.ticks;
    host->movePointer(190, 70);
    view->getFrame()->invalid();
    host->settle();
    EXPECT_EQ(view->ticks.ticks, ticks);
}

TEST_F(X11Frame, WithoutADisplayFramesOpenHeadless)
{
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    int notAWindow = 0;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    EXPECT_TRUE(frame->open(&notAWindow, kX11EmbedWindowID));
    EXPECT_EQ(X11::getWindowId(frame), 0u);
    frame->invalid();  // drawing requests go nowhere, and nothing breaks
    frame->setSize(120, 80);
    frame->close();
    frame->forget();
    setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(X11Frame, AnotherPlatformTypeOpensNoWindow)
{
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    EXPECT_FALSE(frame->open(host->parent(), kHWND));
    EXPECT_EQ(X11::getWindowId(frame), 0u);
    frame->forget();
    // A window id that is no window fails cleanly too.
    frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(uintptr_t{0x7ffffff}), kX11EmbedWindowID));
    frame->forget();
}

}  // namespace

namespace {

// The test knob, counting how often it is drawn.
class CountingKnob : public TestKnob {
public:
    using TestKnob::TestKnob;
    int draws = 0;
    void draw(CDrawContext* context) override
    {
        ++draws;
        TestKnob::draw(context);
    }
};

// A burst of changes (automation, a drag's many moves) is drawn once, on the next tick of the
// host's loop, not once per change.
TEST_F(X11Frame, TwentyValueChangesBetweenTwoTicksArePaintedOnce)
{
    open();
    ASSERT_TRUE(waitForPixel(70, 70, kKnobEmpty));
    const CRect rect(320, 130, 390, 190);  // on the background, clear of the other views
    auto* counted = new CountingKnob(rect, nullptr, 9, nullptr, nullptr);
    view->getFrame()->addView(counted);
    counted->invalid();
    ASSERT_TRUE(host->runUntil([&] { return counted->draws > 0; }));
    ASSERT_TRUE(host->runTimerRounds(2));
    const int before = counted->draws;
    for (int change = 1; change <= 20; ++change) {
        counted->setValueNormalized(change / 20.f);
        counted->invalid();
    }
    EXPECT_EQ(counted->draws, before) << "drawn before the loop ticked";
    ASSERT_TRUE(host->runUntil([&] { return counted->draws > before; }));
    ASSERT_TRUE(host->runTimerRounds(2));  // and not again on the ticks after
    EXPECT_EQ(counted->draws, before + 1);
    EXPECT_TRUE(waitForPixel(355, 135, kKnobFilled));  // the last value is the one shown
}

// The window's rule for quick series, fed presses with chosen server times and places: no
// display and no clock. A press continues the series when it comes at most 400 ms after the
// press before it and at most 4 px from it on each axis; which button it is plays no part.
TEST(X11PressSeries, APressContinuesTheSeriesOnlySoonAfterAndNearThePressBefore)
{
    struct Press {
        uint32_t time;
        CCoord x, y;
        bool continues;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    constexpr uint32_t kBeforeWrap = 0xFFFFFF00u;  // 256 ms before the server's clock wraps around
    const std::vector<Case> cases = {
        {"the first press of all, early on the clock at the window's corner", {{10, 0, 0, false}}},
        {"at the same place 400 ms later", {{1000, 50, 50, false}, {1400, 50, 50, true}}},
        {"at the same place 401 ms later", {{1000, 50, 50, false}, {1401, 50, 50, false}}},
        {"4 px away on both axes", {{1000, 50, 50, false}, {1100, 54, 46, true}}},
        {"5 px straight below", {{1000, 50, 50, false}, {1100, 50, 55, false}}},
        {"5 px straight above", {{1000, 50, 50, false}, {1100, 50, 45, false}}},
        {"5 px to the right", {{1000, 50, 50, false}, {1100, 55, 50, false}}},
        {"5 px to the left", {{1000, 50, 50, false}, {1100, 45, 50, false}}},
        {"4 px to the left", {{1000, 50, 50, false}, {1100, 46, 50, true}}},
        {"far to the left, on the button beside", {{1000, 250, 50, false}, {1100, 60, 50, false}}},
        {"on the control straight below", {{1000, 50, 50, false}, {1100, 50, 90, false}, {1200, 50, 90, true}}},
        {"each press measured from the one before",
         {{1000, 50, 50, false}, {1300, 53, 50, true}, {1600, 56, 50, true}, {1900, 59, 50, true}}},
        {"across the wrap of the clock", {{kBeforeWrap, 50, 50, false}, {144, 50, 50, true}}},
        {"401 ms later across the wrap", {{kBeforeWrap, 50, 50, false}, {145, 50, 50, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPressSeries series;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(series.press(p.time, CPoint(p.x, p.y)), p.continues) << "press " << i;
        }
    }
}

}  // namespace
