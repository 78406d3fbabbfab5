// The product's editor in a real X11 window (Xvfb, started by the test), reached through the
// built bundle's exported entries exactly as a host reaches it: the VST 3 view attached to a
// test host's window with the host's run loop, and the VST 2.4 editor opened on a window id
// and driven by idle calls. The test host moves the pointer and presses buttons through XTest
// and captures the window.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OpenDescriptors.h"
#include "X11TestHost.h"
#include "sdk/vst2/Vst2Abi.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IPlugView.h"
#include "sdk/vst3/PluginFactory.h"
#include "sdk/vst3/UString.h"
#include "tests/TemporaryHome.h"
#include "tests/frame/BundleModule.h"

// The bundle draws text through fontconfig, which keeps its configuration and caches for the
// life of the process; the leak checker of sanitizer builds is told so, as the view kit does.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using x11test::Capture;
using x11test::TestHost;

// The editor opens at 60 % of its 1710 x 840 design size.
constexpr int kWidth = 1026;
constexpr int kHeight = 504;
// The large delay knob of the main panel, and the tool-tip bar along the bottom edge.
constexpr int kKnobX = 85;
constexpr int kKnobY = 190;
constexpr int kTipLeft = 108, kTipTop = 456, kTipRight = 828, kTipBottom = 504;
// The mid-side width slider, shown while the output mode is "MIDSIDE".
constexpr int kSliderX = 96;
constexpr int kSliderY = 293;

struct Edit {
    char kind;  // 'b'egin, 'p'erform, 'e'nd
    uint32 id;
    double value;
};

// The gestures and values a host receives, in order.
struct EditLog {
    std::vector<Edit> edits;
    int count(char kind) const
    {
        return static_cast<int>(std::count_if(edits.begin(), edits.end(), [&](const Edit& e) { return e.kind == kind; }));
    }
    // One gesture: begin, at least two values, end, all on one parameter.
    void expectOneGesture() const
    {
        ASSERT_GE(edits.size(), 4u);
        EXPECT_EQ(edits.front().kind, 'b');
        EXPECT_EQ(edits.back().kind, 'e');
        EXPECT_EQ(count('b'), 1);
        EXPECT_EQ(count('e'), 1);
        EXPECT_GE(count('p'), 2);
        for (const Edit& e : edits)
            EXPECT_EQ(e.id, edits.front().id);
    }
};

class ComponentHandler final : public IComponentHandler {
public:
    tresult queryInterface(const TUID iid, void** obj) override
    {
        if (queryAs<IComponentHandler>(this, iid, obj))
            return kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult beginEdit(ParamID id) override { return log.edits.push_back({'b', id, 0}), kResultOk; }
    tresult performEdit(ParamID id, ParamValue v) override { return log.edits.push_back({'p', id, v}), kResultOk; }
    tresult endEdit(ParamID id) override { return log.edits.push_back({'e', id, 0}), kResultOk; }
    tresult restartComponent(int32) override { return kResultOk; }
    EditLog log;
};

bool startDisplay()
{
    const std::string problem = x11test::startVirtualDisplay();
    if (problem.empty())
        return true;
    if (x11test::requiredByCI())
        ADD_FAILURE() << problem;
    else
        std::cerr << "skipped: " << problem << "\n";
    return false;
}

// --- VST 3 ---

// One plug-in instance made through the bundle's factory, with its editor view.
class Vst3Instance {
public:
    explicit Vst3Instance(const bundle_test::Module& module)
    {
        // A VST 3 host enters the module before it asks for the factory.
        auto getFactory = module.symbol<IPluginFactory* (*)()>("GetPluginFactory");
        moduleEntry_ = module.symbol<bool (*)(void*)>("ModuleEntry");
        moduleExit_ = module.symbol<bool (*)()>("ModuleExit");
        if (!getFactory || !moduleEntry_ || !moduleExit_ || !moduleEntry_(nullptr))
            return;
        entered_ = true;
        factory_ = getFactory();
        PClassInfo info{};
        void* obj = nullptr;
        if (!factory_ || factory_->getClassInfo(0, &info) != kResultOk ||
            factory_->createInstance(info.cid, IComponent::iid.toTUID(), &obj) != kResultOk)
            return;
        component_ = static_cast<IComponent*>(obj);
        component_->initialize(nullptr);
        if (component_->queryInterface(IEditController::iid.toTUID(), &obj) == kResultOk)
            controller_ = static_cast<IEditController*>(obj);
        if (controller_)
            controller_->setComponentHandler(&handler);
    }
    ~Vst3Instance()
    {
        closeView();
        if (controller_) {
            controller_->setComponentHandler(nullptr);
            controller_->release();
        }
        if (component_) {
            component_->terminate();
            component_->release();
        }
        if (factory_)
            factory_->release();
        if (entered_)
            moduleExit_();
    }

    // A further view of the editor, as a host makes one; the caller owns it.
    IPlugView* newView() { return controller_ ? controller_->createView("editor") : nullptr; }
    // The host's value of a parameter (0 for an ID that is none).
    double hostValue(ParamID id) const { return controller_ ? controller_->getParamNormalized(id) : 0.0; }
    // Sets the parameter of that title as a host does (automation, say); false when none has it.
    bool setParameter(const std::string& title, double normalized)
    {
        for (int32 i = 0; controller_ && i < controller_->getParameterCount(); ++i) {
            ParameterInfo info{};
            controller_->getParameterInfo(i, info);
            if (utf16ToUtf8(info.title) == title)
                return controller_->setParamNormalized(info.id, normalized) == kResultOk;
        }
        return false;
    }
    bool openView(TestHost& host)
    {
        view = newView();
        if (!view || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
            return false;
        view->setFrame(&host);
        return view->attached(host.parent(), kPlatformTypeX11EmbedWindowID) == kResultOk;
    }
    void closeView()
    {
        if (!view)
            return;
        view->removed();
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }

    ComponentHandler handler;
    IPlugView* view = nullptr;

private:
    bool (*moduleEntry_)(void*) = nullptr;
    bool (*moduleExit_)() = nullptr;
    bool entered_ = false;
    IPluginFactory* factory_ = nullptr;
    IComponent* component_ = nullptr;
    IEditController* controller_ = nullptr;
};

class X11Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!startDisplay())
            GTEST_SKIP();
        ASSERT_TRUE(module.loaded()) << dlerror();
        host = std::make_unique<TestHost>(kWidth, kHeight);
        ASSERT_TRUE(host->ok());
    }

    // Whether the delay knob looks turned from `before`.
    static bool knobTurned(TestHost& h, const Capture& before)
    {
        return h.capture().countDifferences(before, kKnobX - 40, kKnobY - 40, kKnobX + 40, kKnobY + 40) > 50;
    }
    // Waits until the editor has drawn (the window is no longer the host's black).
    bool waitUntilDrawn(TestHost& h)
    {
        if (h.runUntil([&] { return h.capture().pixel(kWidth / 2, kHeight / 2) != 0; }))
            return true;
        h.capture().savePNG(x11test::capturePath("editor-not-drawn"));
        ADD_FAILURE() << "children " << h.countChildWindows() << " timers " << h.registeredTimers() << " handlers "
                      << h.registeredHandlers();
        return false;
    }
    // How a test waits for what the editor does: a VST 3 host runs its loop, a VST 2.4 host
    // sends idle calls. True once `done` answers true, false after the cap.
    using WaitUntil = std::function<bool(const std::function<bool()>&)>;
    static WaitUntil loopOf(TestHost& h)
    {
        return [&h](const std::function<bool()>& done) { return h.runUntil(done); };
    }

    // Drags from (x, y) by `dy` pixels with the button held, waiting after each step until
    // the host has been told of it: the gesture's begin, a value, its end.
    void drag(TestHost& h, const EditLog& log, const WaitUntil& waitUntil, int x, int y, int dy)
    {
        const int begins = log.count('b');
        const int ends = log.count('e');
        h.movePointer(x, y);
        h.pressButton(1);
        ASSERT_TRUE(waitUntil([&] { return log.count('b') > begins; })) << "the press began no gesture";
        for (int step = 1; step <= 6; ++step) {
            const int values = log.count('p');
            h.movePointer(x, y + dy * step / 6);
            ASSERT_TRUE(waitUntil([&] { return log.count('p') > values; })) << "step " << step << " sent no value";
        }
        h.releaseButton(1);
        ASSERT_TRUE(waitUntil([&] { return log.count('e') > ends; })) << "the release ended no gesture";
    }
    void drag(TestHost& h, const EditLog& log, int x, int y, int dy) { drag(h, log, loopOf(h), x, y, dy); }

    // One plug-in format as a test drives it in the fixture's window: opening and closing the
    // editor window, the host's loop (a VST 3 host's run loop, a VST 2.4 host's idle calls),
    // and the host's value of a parameter.
    struct Format {
        const char* name;
        std::function<bool()> open;
        std::function<void()> close;
        WaitUntil waitUntil;
        std::function<Capture()> settled;
        std::function<double(uint32)> hostValue;
        EditLog* log;
    };
    void checkWhatTheUserDidOutlivesTheWindow(const Format& format);
    void checkTheHostHearsOnlyWhatTheUserDid(const Format& format);
    // How far a drag of the knob 40 pixels up, in six steps, moves its value from the first step
    // to the last, with `modifier` (a key symbol, 0 for none) held.
    double knobDrag(TestHost& h, const EditLog& log, const WaitUntil& waitUntil, uint32_t modifier)
    {
        if (modifier)
            h.pressKey(modifier);
        const size_t from = log.edits.size();
        drag(h, log, waitUntil, kKnobX, kKnobY, -40);
        if (modifier)
            h.releaseKey(modifier);
        double first = -1, last = -1;
        for (size_t i = from; i < log.edits.size(); ++i)
            if (log.edits[i].kind == 'p')
                (first < 0 ? first : last) = log.edits[i].value;
        return last - first;
    }
    // Turns the wheel over (x, y) up `up` notches (button 4), then down as many (button 5),
    // waiting after each until the host has heard the end of its gesture; then checks that each
    // notch reached the host as begin, one value, end on one parameter, each value a hundredth of
    // the range above or below the one before.
    void wheelUpAndDown(TestHost& h, const EditLog& log, const WaitUntil& waitUntil, int x, int y, int up)
    {
        h.movePointer(x, y);
        const size_t from = log.edits.size();
        for (int notch = 0; notch < 2 * up; ++notch) {
            const int button = notch < up ? 4 : 5;
            const int ends = log.count('e');
            h.pressButton(button);
            h.releaseButton(button);
            ASSERT_TRUE(waitUntil([&] { return log.count('e') > ends; })) << "notch " << notch << " reached no host";
        }
        ASSERT_EQ(log.edits.size() - from, 6u * up) << "one begin, value and end a notch";
        for (int notch = 0; notch < 2 * up; ++notch) {
            SCOPED_TRACE(notch);
            const Edit* g = &log.edits[from + 3 * notch];
            EXPECT_EQ(std::string() + g[0].kind + g[1].kind + g[2].kind, "bpe");
            EXPECT_TRUE(g[0].id == g[1].id && g[1].id == g[2].id && g[0].id == log.edits[from].id);
            if (notch > 0) {
                EXPECT_NEAR(g[1].value - g[-2].value, notch < up ? 0.01 : -0.01, 1e-3);
            }
        }
    }
    // The wheel over a knob and over the width slider, and a drag of the knob with Shift held
    // against a plain one, as a user of the editor in `h` does them.
    void wheelAndFineDrag(TestHost& h, const EditLog& log, const WaitUntil& waitUntil,
                          const std::function<void()>& showWidthSlider)
    {
        ASSERT_NO_FATAL_FAILURE(wheelUpAndDown(h, log, waitUntil, kKnobX, kKnobY, 3));
        const Capture before = h.capture();
        showWidthSlider();
        ASSERT_TRUE(waitUntil([&] {
            return h.capture().countDifferences(before, kSliderX - 40, kSliderY - 8, kSliderX + 40, kSliderY + 8) > 50;
        })) << "the width slider was not shown";
        ASSERT_NO_FATAL_FAILURE(wheelUpAndDown(h, log, waitUntil, kSliderX, kSliderY, 3));
        const double plain = knobDrag(h, log, waitUntil, 0);
        const double fine = knobDrag(h, log, waitUntil, XK_Shift_L);
        EXPECT_GT(plain, 0.1);
        EXPECT_GT(fine, 0.0) << "a Shift drag moved nothing";
        EXPECT_LT(fine, plain / 2) << "a Shift drag moved as far as a plain one";
    }

    bundle_test::Module module;
    std::unique_ptr<TestHost> host;
};

TEST_F(X11Editor, Vst3EditorIsDrawnAtItsSizeAndAKnobDragReachesTheHost)
{
    Vst3Instance plugIn(module);
    ASSERT_TRUE(plugIn.openView(*host));
    ViewRect size;
    ASSERT_EQ(plugIn.view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), kWidth);
    EXPECT_EQ(size.getHeight(), kHeight);
    ASSERT_TRUE(waitUntilDrawn(*host));
    const Capture before = host->settledCapture();
    ASSERT_TRUE(before.valid()) << "the editor kept changing";
    EXPECT_TRUE(plugIn.handler.log.edits.empty());  // opening sends the host nothing
    before.savePNG(x11test::capturePath("vst3-editor-open"));
    EXPECT_EQ(host->countChildWindows(), 1);

    ASSERT_NO_FATAL_FAILURE(drag(*host, plugIn.handler.log, kKnobX, kKnobY, -80));
    plugIn.handler.log.expectOneGesture();
    EXPECT_GT(plugIn.handler.log.edits[plugIn.handler.log.edits.size() - 2].value,
              plugIn.handler.log.edits[1].value);  // dragged up: the value grew
    const bool turned = host->runUntil([&] { return knobTurned(*host, before); });
    host->capture().savePNG(x11test::capturePath("vst3-editor-knob-dragged"));
    EXPECT_TRUE(turned) << "the knob was not drawn turned";
}

TEST_F(X11Editor, Vst3HoveringAControlShowsItsToolTip)
{
    Vst3Instance plugIn(module);
    ASSERT_TRUE(plugIn.openView(*host));
    ASSERT_TRUE(waitUntilDrawn(*host));
    host->movePointer(kWidth / 2, 5);  // the texture frame: no tool tip
    const Capture plain = host->settledCapture();
    ASSERT_TRUE(plain.valid()) << "the editor kept changing";
    plugIn.handler.log.edits.clear();
    host->movePointer(kKnobX, kKnobY);
    const bool shown = host->runUntil([&] {
        return host->capture().countDifferences(plain, kTipLeft, kTipTop, kTipRight, kTipBottom) > 100;
    });
    host->capture().savePNG(x11test::capturePath("vst3-editor-tooltip"));
    EXPECT_TRUE(shown) << "the tool-tip bar stayed empty";
    EXPECT_TRUE(plugIn.handler.log.edits.empty());  // hovering edits nothing
}

// The wheel over a knob and over a slider, through XTest, reaches the host one gesture a notch
// (so touch-mode automation records it); a drag with Shift held moves a tenth as far.
TEST_F(X11Editor, Vst3TheWheelTurnsKnobsAndSlidersOneGestureANotchAndShiftDragsFinely)
{
    Vst3Instance plugIn(module);
    ASSERT_TRUE(plugIn.openView(*host));
    ASSERT_TRUE(waitUntilDrawn(*host));
    ASSERT_TRUE(host->settledCapture().valid()) << "the editor kept changing";
    EXPECT_TRUE(plugIn.handler.log.edits.empty());  // opening sends the host nothing
    wheelAndFineDrag(*host, plugIn.handler.log, loopOf(*host),
                     [&] { EXPECT_TRUE(plugIn.setParameter("Output Mode", 0.5)); });
}

// The RESIZE button pops up the size menu under the pointer; its rows are 23 pixels high at
// the opening scale, and "200%" (the design size, twice the smallest) is the eighth row.
constexpr int kResizeButtonX = 850, kResizeButtonY = 18;
constexpr int k200PercentX = 870, k200PercentY = kResizeButtonY + 7 * 23 + 11;

// Whether the size menu shows over the panel: its "200%" row looks different from `closed`.
bool sizeMenuShown(TestHost& h, const Capture& closed)
{
    return h.capture().countDifferences(closed, k200PercentX - 10, k200PercentY - 5, k200PercentX + 10,
                                        k200PercentY + 5) > 20;
}

TEST_F(X11Editor, Vst3ScaleChangeResizesTheHostWindow)
{
    Vst3Instance plugIn(module);
    ASSERT_TRUE(plugIn.openView(*host));
    ASSERT_TRUE(waitUntilDrawn(*host));
    const Capture closed = host->settledCapture();
    ASSERT_TRUE(host->clickAndWait(kResizeButtonX, kResizeButtonY, [&] { return sizeMenuShown(*host, closed); }))
        << "the size menu did not open";
    host->settledCapture().savePNG(x11test::capturePath("vst3-editor-resize-menu"));
    host->click(k200PercentX, k200PercentY);
    ASSERT_TRUE(host->runUntil([&] { return host->windowSize().getWidth() == 1710; }))
        << "host window " << host->windowSize().getWidth() << " x " << host->windowSize().getHeight();
    EXPECT_EQ(host->windowSize().getHeight(), 840);
    EXPECT_GE(host->resizeRequests(), 1);
    ViewRect size;
    plugIn.view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1710);
    // The whole larger window is drawn, down to its lower right corner.
    EXPECT_TRUE(host->runUntil([&] { return host->capture().pixel(1700, 830) != 0; }));
    host->settledCapture().savePNG(x11test::capturePath("vst3-editor-200-percent"));
}

TEST_F(X11Editor, Vst3TwoInstancesOpenAtOnceEachInItsOwnWindow)
{
    Vst3Instance first(module);
    Vst3Instance second(module);
    TestHost secondHost(kWidth, kHeight, 10, 600);
    ASSERT_TRUE(first.openView(*host));
    ASSERT_TRUE(second.openView(secondHost));
    ASSERT_TRUE(waitUntilDrawn(*host));
    ASSERT_TRUE(waitUntilDrawn(secondHost));
    first.handler.log.edits.clear();
    second.handler.log.edits.clear();
    ASSERT_NO_FATAL_FAILURE(drag(secondHost, second.handler.log, kKnobX, kKnobY, -60));
    second.handler.log.expectOneGesture();
    EXPECT_TRUE(first.handler.log.edits.empty());

    second.closeView();
    EXPECT_TRUE(secondHost.waitForChildWindows(0));
    // The first still works on its own.
    ASSERT_NO_FATAL_FAILURE(drag(*host, first.handler.log, kKnobX, kKnobY, -60));
    first.handler.log.expectOneGesture();
}

TEST_F(X11Editor, Vst3OpenCloseCyclesLeaveNoWindowOrRegistration)
{
    Vst3Instance plugIn(module);
    // The first opening loads what stays loaded (pictures, fonts); the cycles after it must
    // leave no window, registration or X connection behind.
    ASSERT_TRUE(plugIn.openView(*host));
    plugIn.closeView();
    const int descriptors = vantrel_test::openDescriptors();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(plugIn.openView(*host)) << "cycle " << i;
        // Now and then the window is served (exposed, painted) before it closes.
        if (i % 3 == 0) {
            ASSERT_TRUE(host->runTimerRounds(2));
        }
        plugIn.closeView();
    }
    EXPECT_EQ(vantrel_test::openDescriptors(), descriptors);
    EXPECT_TRUE(host->waitForChildWindows(0));
    EXPECT_EQ(host->registeredHandlers(), 0u);
    EXPECT_EQ(host->registeredTimers(), 0u);
    EXPECT_EQ(host->references(), 0);
}

// A host may attach a second view of one plug-in while the first is open. The plug-in has
// one editor: the second attach is refused, and closing the views in either order leaves the
// first window working (pointer and timer ticks reach a live editor) and nothing registered.
TEST_F(X11Editor, Vst3SecondViewOfOnePlugInIsRefusedAndClosesInEitherOrder)
{
    for (const bool secondClosesFirst : {true, false}) {
        SCOPED_TRACE(secondClosesFirst ? "second view closed first" : "first view closed first");
        Vst3Instance plugIn(module);
        TestHost secondHost(kWidth, kHeight, 10, 600);
        ASSERT_TRUE(plugIn.openView(*host));
        ASSERT_TRUE(waitUntilDrawn(*host));
        IPlugView* second = plugIn.newView();
        ASSERT_NE(second, nullptr);
        second->setFrame(&secondHost);
        EXPECT_EQ(second->attached(secondHost.parent(), kPlatformTypeX11EmbedWindowID), kResultFalse);
        EXPECT_EQ(secondHost.countChildWindows(), 0);
        secondHost.settle();
        ASSERT_TRUE(host->runTimerRounds(2));

        // Pointer motion across the windows and the timer ticks after a close: a few rounds of
        // whatever timers are left (none on a window without an editor).
        auto tick = [](TestHost* h) {
            if (h->registeredTimers() > 0) {
                EXPECT_TRUE(h->runTimerRounds(3));
            }
        };
        auto moveAndTick = [&] {
            for (TestHost* h : {host.get(), &secondHost}) {
                h->movePointer(kWidth / 2, kHeight / 2);
                tick(h);
                h->movePointer(kKnobX, kKnobY);
                tick(h);
                h->movePointer(kWidth + 40, kHeight / 2);  // out again
                tick(h);
            }
        };
        auto closeSecond = [&] {
            second->removed();
            second->setFrame(nullptr);
            second->release();
            second = nullptr;
        };
        if (secondClosesFirst) {
            closeSecond();
            moveAndTick();
            plugIn.handler.log.edits.clear();
            // The first window still edits.
            ASSERT_NO_FATAL_FAILURE(drag(*host, plugIn.handler.log, kKnobX, kKnobY, -60));
            plugIn.handler.log.expectOneGesture();
            plugIn.closeView();
            moveAndTick();
        } else {
            plugIn.closeView();
            moveAndTick();
            closeSecond();
            moveAndTick();
        }
        EXPECT_TRUE(host->waitForChildWindows(0));
        EXPECT_TRUE(secondHost.waitForChildWindows(0));
        for (const TestHost* h : {host.get(), &secondHost}) {
            EXPECT_EQ(h->registeredHandlers(), 0u);
            EXPECT_EQ(h->registeredTimers(), 0u);
            EXPECT_EQ(h->references(), 0);
        }

        // With the first window gone, a new view opens the editor again.
        ASSERT_TRUE(plugIn.openView(secondHost));
        EXPECT_TRUE(waitUntilDrawn(secondHost));
        plugIn.closeView();
        EXPECT_EQ(secondHost.registeredHandlers(), 0u);
        EXPECT_EQ(secondHost.registeredTimers(), 0u);
    }
}

// --- What the user did outlives the window, in either format ---

// Places in the window at the opening size ("100%": design pixels times 0.6).
// A/B: at (551, 25), 78 x 18 pixels, the letter A on its left half and B on its right.
// PRESETS and SAVE in the top bar.
constexpr int kAX = 350, kBX = 389, kABY = 24;
constexpr int kABLeft = 332, kABTop = 16, kABRight = 407, kABBottom = 32;
constexpr int kPresetsX = 756, kPresetsY = 20;
constexpr int kSaveX = 681, kSaveY = 23;
// The preset browser (906 x 329 pixels at (60, 87); its rounded edge lets the panel beneath
// show through, so its inside is compared): the first cell of its grid, and the description
// pane on its right.
constexpr int kBrowserLeft = 64, kBrowserTop = 91, kBrowserRight = 962, kBrowserBottom = 412;
constexpr int kFirstPresetX = 300, kFirstPresetY = 171;
constexpr int kPaneLeft = 711, kPaneTop = 160, kPaneRight = 949, kPaneBottom = 407;
// The save dialog (414 x 257 pixels at (306, 124); its inside): its author field and its Save
// button. The OK of the overwrite question lies over Save; a press 20 pixels to its right is no
// second click of the press on Save, and still within OK.
constexpr int kSaveLeft = 310, kSaveTop = 128, kSaveRight = 716, kSaveBottom = 376;
constexpr int kAuthorX = 567, kAuthorY = 226;
constexpr int kAuthorCaptionX = 360;
constexpr int kSaveDialogSaveX = 661, kSaveDialogSaveY = 359;
constexpr int kOverwriteOkX = kSaveDialogSaveX + 20, kOverwriteOkY = kSaveDialogSaveY;
// On the texture frame: no control, no tool tip.
constexpr int kRestX = 5, kRestY = 300;

struct Region {
    int left, top, right, bottom;
};
constexpr Region kABRegion{kABLeft, kABTop, kABRight, kABBottom};
constexpr Region kBrowserRegion{kBrowserLeft, kBrowserTop, kBrowserRight, kBrowserBottom};
constexpr Region kPaneRegion{kPaneLeft, kPaneTop, kPaneRight, kPaneBottom};
constexpr Region kSaveRegion{kSaveLeft, kSaveTop, kSaveRight, kSaveBottom};

int differences(const Capture& a, const Capture& b, const Region& r)
{
    return a.countDifferences(b, r.left, r.top, r.right, r.bottom);
}

std::string firstLineOf(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A preset loaded from the browser, the save dialog's author typed over, A/B at B with B's
// settings different from A's: the host closes the window and opens a new one. The new window
// shows B lit, the save dialog as it was and the browser with the loaded preset selected and
// described, pixel for pixel as the window before showed them; Save writes the loaded preset
// with the author typed; and going back to A sends A's settings.
void X11Editor::checkWhatTheUserDidOutlivesTheWindow(const Format& f)
{
    std::error_code ignored;
    std::filesystem::remove_all(test_home::presetsRoot(), ignored);
    std::filesystem::remove(test_home::preferencesFile(), ignored);
    const std::string user = test_home::presetsRoot() + "User/";
    std::filesystem::create_directories(user);
    std::ofstream(user + "Fresh.txt") << "Author:Ann\nDescription:Cold and clear\n";

    TestHost& h = *host;
    const auto click = [&](int x, int y) { h.click(x, y); };
    const auto differsFrom = [&](const Capture& before, const Region& r) {
        return f.waitUntil([&] { return differences(h.capture(), before, r) > 20; });
    };
    const auto settledAtRest = [&] {
        h.movePointer(kRestX, kRestY);
        return f.settled();
    };
    const auto save = [&](const Capture& shot, const std::string& what) {
        shot.savePNG(x11test::capturePath(std::string(f.name) + "-reopened-" + what));
    };

    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.waitUntil([&] { return h.capture().pixel(kWidth / 2, kHeight / 2) != 0; })) << "not drawn";
    const Capture onA = settledAtRest();
    ASSERT_TRUE(onA.valid()) << "the editor kept changing";

    // The preset, loaded from the browser.
    click(kPresetsX, kPresetsY);
    ASSERT_TRUE(differsFrom(onA, kBrowserRegion)) << "the browser did not open";
    const Capture listed = settledAtRest();
    click(kFirstPresetX, kFirstPresetY);
    ASSERT_TRUE(differsFrom(listed, kPaneRegion)) << "the preset's description was not shown";
    const Capture loaded = settledAtRest();
    save(loaded, "browser-before");

    // Its author typed over in the save dialog.
    click(kSaveX, kSaveY);
    ASSERT_TRUE(differsFrom(loaded, kSaveRegion)) << "the save dialog did not open";
    const Capture saveOpened = settledAtRest();
    click(kAuthorX, kAuthorY);
    ASSERT_TRUE(f.waitUntil([&] { return h.keyboardIn(h.childWindow()); })) << "the field did not take the keys";
    h.typeText("Bob");
    click(kAuthorCaptionX, kAuthorY);  // a press beside the field ends the typing
    ASSERT_TRUE(differsFrom(saveOpened, kSaveRegion)) << "the typing was not shown";
    // Closed with SAVE (only Cancel forgets typing) and opened again: the dialog as it opens,
    // the name field taking the keys.
    const Capture typedBeside = settledAtRest();
    click(kSaveX, kSaveY);
    ASSERT_TRUE(differsFrom(typedBeside, kSaveRegion)) << "the save dialog did not close";
    const Capture closedOnce = settledAtRest();
    click(kSaveX, kSaveY);
    ASSERT_TRUE(differsFrom(closedOnce, kSaveRegion)) << "the save dialog did not open again";
    const Capture typed = settledAtRest();
    save(typed, "save-dialog-before");
    click(kSaveX, kSaveY);
    ASSERT_TRUE(differsFrom(typed, kSaveRegion)) << "the save dialog did not close";

    // B entered, then given another setting than A.
    click(kBX, kABY);
    ASSERT_TRUE(differsFrom(onA, kABRegion)) << "A/B did not light B";
    std::map<uint32, double> sideA;
    for (uint32 id = 0; id < 64; ++id)
        sideA[id] = f.hostValue(id);
    f.log->edits.clear();
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kKnobX, kKnobY, -60));
    const uint32 knob = f.log->edits.front().id;
    ASSERT_NE(f.hostValue(knob), sideA[knob]);
    const Capture onB = settledAtRest();

    f.close();
    ASSERT_TRUE(h.waitForChildWindows(0));
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.waitUntil([&] { return h.capture().pixel(kWidth / 2, kHeight / 2) != 0; })) << "not drawn again";
    h.movePointer(kRestX, kRestY);
    const auto shows = [&](const Capture& before, const Region& r) {
        return f.waitUntil([&] { return differences(h.capture(), before, r) == 0; });
    };
    // A press on (x, y) opens what shows in `r` as `before` showed it.
    const auto opensAsBefore = [&](int x, int y, const Capture& before, const Region& r, const std::string& what) {
        click(x, y);
        h.movePointer(kRestX, kRestY);
        const bool same = shows(before, r);
        save(h.capture(), what + "-after");
        return same;
    };
    EXPECT_TRUE(shows(onB, kABRegion)) << "A/B does not show B";
    EXPECT_TRUE(opensAsBefore(kPresetsX, kPresetsY, loaded, kBrowserRegion, "browser"))
        << "the browser shows another selection or description";
    click(kPresetsX, kPresetsY);
    ASSERT_TRUE(differsFrom(loaded, kBrowserRegion)) << "the browser did not close";
    EXPECT_TRUE(opensAsBefore(kSaveX, kSaveY, typed, kSaveRegion, "save-dialog")) << "the save dialog shows other texts";

    // Save: the question about the loaded preset's file, whose OK writes it with the author typed.
    const Capture beforeSave = settledAtRest();
    click(kSaveDialogSaveX, kSaveDialogSaveY);
    ASSERT_TRUE(differsFrom(beforeSave, kSaveRegion)) << "no question came";
    click(kOverwriteOkX, kOverwriteOkY);
    EXPECT_TRUE(f.waitUntil([&] { return firstLineOf(user + "Fresh.txt") == "Author:Bob"; }))
        << "Fresh.txt begins " << firstLineOf(user + "Fresh.txt");
    EXPECT_FALSE(std::filesystem::exists(user + "name.txt"));

    // Back to A: A's settings reach the host.
    f.log->edits.clear();
    click(kAX, kABY);
    const auto sentTo = [&](uint32 id) {
        std::vector<double> values;
        for (const Edit& e : f.log->edits)
            if (e.kind == 'p' && e.id == id)
                values.push_back(e.value);
        return values;
    };
    EXPECT_TRUE(f.waitUntil([&] { return !sentTo(knob).empty(); })) << "going back to A sent nothing";
    const std::vector<double> sent = sentTo(knob);
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(sent.back(), sideA[knob], 1e-6);
    f.close();
}

// The left feedback knob, 300 design pixels right of the delay knob.
constexpr int kFeedbackKnobX = kKnobX + 180, kFeedbackKnobY = kKnobY;

// A host that records edits hears only what the user does: opening and reopening the window send
// nothing; going back to A after two knobs were turned on B sends exactly those two, each inside
// a gesture of its own, and so does loading a preset after two knobs were turned; loading the
// preset in use again sends nothing; a knob held while the host closes the window has its
// gesture ended.
void X11Editor::checkTheHostHearsOnlyWhatTheUserDid(const Format& f)
{
    TestHost& h = *host;
    const auto openAndSettle = [&] {
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.waitUntil([&] { return h.capture().pixel(kWidth / 2, kHeight / 2) != 0; })) << "not drawn";
        h.movePointer(kRestX, kRestY);
        ASSERT_TRUE(f.settled().valid()) << "the editor kept changing";
    };
    f.log->edits.clear();
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    EXPECT_TRUE(f.log->edits.empty()) << "opening sent " << f.log->edits.size() << " edits";
    f.close();
    ASSERT_TRUE(h.waitForChildWindows(0));
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    EXPECT_TRUE(f.log->edits.empty()) << "reopening sent " << f.log->edits.size() << " edits";

    // To B, two knobs turned there, back to A.
    const Capture onA = f.settled();
    h.click(kBX, kABY);
    ASSERT_TRUE(f.waitUntil([&] { return differences(h.capture(), onA, kABRegion) > 20; })) << "B was not lit";
    EXPECT_TRUE(f.log->edits.empty()) << "the first switch to B sent edits";
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kKnobX, kKnobY, -60));
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kFeedbackKnobX, kFeedbackKnobY, -60));
    std::vector<uint32> turned;
    for (const Edit& e : f.log->edits)
        if (e.kind == 'b')
            turned.push_back(e.id);
    ASSERT_EQ(turned.size(), 2u);
    ASSERT_NE(turned[0], turned[1]);
    h.movePointer(kRestX, kRestY);
    f.log->edits.clear();
    h.click(kAX, kABY);
    ASSERT_TRUE(f.waitUntil([&] { return f.log->count('e') == 2; })) << "going back to A ended no two gestures";
    ASSERT_TRUE(f.waitUntil([&] { return differences(h.capture(), onA, kABRegion) == 0; })) << "A was not lit";
    ASSERT_EQ(f.log->edits.size(), 6u);
    for (int k = 0; k < 2; ++k) {
        const Edit* g = &f.log->edits[3 * k];
        EXPECT_EQ(std::string() + g[0].kind + g[1].kind + g[2].kind, "bpe");
        EXPECT_TRUE(g[0].id == g[1].id && g[1].id == g[2].id);
    }
    std::vector<uint32> sent{f.log->edits[0].id, f.log->edits[3].id};
    std::sort(sent.begin(), sent.end());
    std::sort(turned.begin(), turned.end());
    EXPECT_EQ(sent, turned);

    // A preset saved here (the dialog opens with the keys in its name field) and loaded back
    // after the two knobs were turned again: the load sends those two, each in a gesture of its
    // own; loading it again sends nothing, and a double-click on it loads once.
    std::error_code ignored;
    std::filesystem::remove_all(test_home::presetsRoot(), ignored);
    const std::string here = test_home::presetsRoot() + "User/Here.txt";
    h.movePointer(kRestX, kRestY);
    const Capture beforeSave = f.settled();
    f.log->edits.clear();
    h.click(kSaveX, kSaveY);
    ASSERT_TRUE(f.waitUntil([&] { return differences(h.capture(), beforeSave, kSaveRegion) > 20; })) << "no dialog";
    ASSERT_TRUE(f.waitUntil([&] { return h.keyboardIn(h.childWindow()); })) << "the name field did not take the keys";
    h.typeText("Here");
    h.tapKey(XK_Tab);
    h.typeText("Ann");
    h.tapKey(XK_Return);
    ASSERT_TRUE(f.waitUntil([&] { return std::filesystem::exists(here); })) << "Return did not save";
    std::map<uint32, double> saved;
    for (const uint32 id : turned)
        saved[id] = f.hostValue(id);
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kKnobX, kKnobY, 40));
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kFeedbackKnobX, kFeedbackKnobY, 40));
    h.movePointer(kRestX, kRestY);
    // The browser's PRESETS button shows and hides it; input is handled in order, so once it
    // is hidden again every press before was handled.
    const auto toggleBrowser = [&] {
        const Capture before = f.settled();
        h.click(kPresetsX, kPresetsY);
        return f.waitUntil([&] { return differences(h.capture(), before, kBrowserRegion) > 20; });
    };
    f.log->edits.clear();
    ASSERT_TRUE(toggleBrowser()) << "the browser did not open";
    f.settled().savePNG(x11test::capturePath(std::string(f.name) + "-browser-after-save"));
    h.click(kFirstPresetX, kFirstPresetY);
    ASSERT_TRUE(f.waitUntil([&] { return f.log->count('e') == 2; })) << "the load ended no two gestures";
    h.click(kFirstPresetX + 30, kFirstPresetY);  // again, a click of its own
    ASSERT_TRUE(toggleBrowser()) << "the browser did not close";
    ASSERT_EQ(f.log->edits.size(), 6u) << "loading the preset in use again sent edits";
    for (int k = 0; k < 2; ++k) {
        const Edit* g = &f.log->edits[3 * k];
        EXPECT_EQ(std::string() + g[0].kind + g[1].kind + g[2].kind, "bpe");
        EXPECT_TRUE(g[0].id == g[1].id && g[1].id == g[2].id);
        EXPECT_NEAR(g[1].value, saved[g[0].id], 1e-6);
    }
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kKnobX, kKnobY, 40));
    h.movePointer(kRestX, kRestY);
    f.log->edits.clear();
    ASSERT_TRUE(toggleBrowser()) << "the browser did not open";
    h.click(kFirstPresetX + 60, kFirstPresetY);
    h.click(kFirstPresetX + 60, kFirstPresetY);
    ASSERT_TRUE(f.waitUntil([&] { return f.log->count('e') == 1; })) << "the double-click loaded nothing";
    ASSERT_TRUE(toggleBrowser()) << "the browser did not close";
    EXPECT_EQ(f.log->edits.size(), 3u) << "a double-click loaded twice";

    // A knob held while the host closes the window.
    f.log->edits.clear();
    h.movePointer(kKnobX, kKnobY);
    h.pressButton(1);
    ASSERT_TRUE(f.waitUntil([&] { return f.log->count('b') == 1; })) << "the press began no gesture";
    f.close();
    h.releaseButton(1);
    ASSERT_TRUE(h.waitForChildWindows(0));
    EXPECT_EQ(f.log->count('e'), 1) << "the gesture open at the close was not ended";
    ASSERT_NO_FATAL_FAILURE(openAndSettle());
    f.log->edits.clear();
    ASSERT_NO_FATAL_FAILURE(drag(h, *f.log, f.waitUntil, kKnobX, kKnobY, -30));
    EXPECT_EQ(f.log->count('b'), 1);
    EXPECT_EQ(f.log->count('e'), 1);
    f.close();
}

TEST_F(X11Editor, Vst3TheHostHearsOnlyWhatTheUserDid)
{
    Vst3Instance plugIn(module);
    checkTheHostHearsOnlyWhatTheUserDid({"vst3", [&] { return plugIn.openView(*host); }, [&] { plugIn.closeView(); },
                                         loopOf(*host), [&] { return host->settledCapture(); },
                                         [&](uint32 id) { return plugIn.hostValue(id); }, &plugIn.handler.log});
}

TEST_F(X11Editor, Vst3WhatTheUserDidOutlivesTheWindow)
{
    Vst3Instance plugIn(module);
    checkWhatTheUserDidOutlivesTheWindow({"vst3", [&] { return plugIn.openView(*host); }, [&] { plugIn.closeView(); },
                                          loopOf(*host), [&] { return host->settledCapture(); },
                                          [&](uint32 id) { return plugIn.hostValue(id); }, &plugIn.handler.log});
}

// The size a host is told before the editor opens is the size it opens at, with "175%" as the
// default size of the options file and with "200%" kept from the last window; opening asks the
// host for no resize.
TEST_F(X11Editor, Vst3TheHostIsToldTheSizeTheEditorOpensAt)
{
    enum Row { kOptionsFile, kOptionsWrittenAfterTheViewWasMade, kKept };
    for (const Row row : {kOptionsFile, kOptionsWrittenAfterTheViewWasMade, kKept}) {
        const bool kept = row == kKept;
        SCOPED_TRACE(kept                                    ? "200% kept from the last window"
                     : row == kOptionsWrittenAfterTheViewWasMade ? "175% written after the view was made"
                                                             : "175% in the options file");
        std::error_code ignored;
        std::filesystem::remove(test_home::preferencesFile(), ignored);
        Vst3Instance plugIn(module);
        const auto writeOptions = [] {
            std::filesystem::create_directories(std::filesystem::path(test_home::preferencesFile()).parent_path());
            std::ofstream(test_home::preferencesFile()) << "0:4\n1:0\n2:0\n3:0\n4:0\n";
        };
        int width = 1538, height = 755;
        if (kept) {
            ASSERT_TRUE(plugIn.openView(*host));
            ASSERT_TRUE(waitUntilDrawn(*host));
            const Capture closed = host->settledCapture();
            ASSERT_TRUE(host->clickAndWait(kResizeButtonX, kResizeButtonY, [&] { return sizeMenuShown(*host, closed); }));
            host->click(k200PercentX, k200PercentY);
            ASSERT_TRUE(host->runUntil([&] { return host->windowSize().getWidth() == 1710; }));
            plugIn.closeView();
            ASSERT_TRUE(host->waitForChildWindows(0));
            width = 1710, height = 840;
        } else if (row == kOptionsFile) {
            writeOptions();
        }
        plugIn.view = plugIn.newView();
        ASSERT_NE(plugIn.view, nullptr);
        plugIn.view->setFrame(host.get());
        // The view asked its size when it was made: before it opens, it asks again.
        if (row == kOptionsWrittenAfterTheViewWasMade)
            writeOptions();
        ViewRect size;
        ASSERT_EQ(plugIn.view->getSize(&size), kResultOk);
        EXPECT_EQ(size.getWidth(), width);
        EXPECT_EQ(size.getHeight(), height);
        const int requests = host->resizeRequests();
        ASSERT_EQ(plugIn.view->attached(host->parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_TRUE(host->runUntil([&] { return host->childWindowSize().getWidth() == size.getWidth(); }))
            << "the editor opened " << host->childWindowSize().getWidth() << " wide";
        EXPECT_EQ(host->childWindowSize().getHeight(), size.getHeight());
        EXPECT_EQ(host->resizeRequests(), requests) << "opening asked the host to resize";
        plugIn.closeView();
        ASSERT_TRUE(host->waitForChildWindows(0));
    }
    std::error_code ignored;
    std::filesystem::remove(test_home::preferencesFile(), ignored);
}

// --- VST 2.4 ---

struct Vst2Host {
    static inline Vst2Host* current = nullptr;
    TestHost* window = nullptr;
    EditLog log;
    int sizeRequests = 0;

    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt)
    {
        Vst2Host* self = current;
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterBeginEdit:
            self->log.edits.push_back({'b', static_cast<uint32>(index), 0});
            return 1;
        case audioMasterAutomate:
            self->log.edits.push_back({'p', static_cast<uint32>(index), opt});
            return 1;
        case audioMasterEndEdit:
            self->log.edits.push_back({'e', static_cast<uint32>(index), 0});
            return 1;
        case audioMasterSizeWindow: {
            ++self->sizeRequests;
            const uint32_t values[] = {static_cast<uint32_t>(index), static_cast<uint32_t>(value)};
            xcb_configure_window(self->window->connection(), self->window->window(),
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
            xcb_flush(self->window->connection());
            return 1;
        }
        default:
            return 0;
        }
    }
};

class X11Vst2Editor : public X11Editor {
protected:
    static constexpr int kIdlePeriodMs = 10;

    void SetUp() override
    {
        X11Editor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vst2.window = host.get();
        Vst2Host::current = &vst2;
        auto entry = module.symbol<VstPluginMainProc>("VSTPluginMain");
        ASSERT_NE(entry, nullptr);
        effect = entry(&Vst2Host::callback);
        ASSERT_NE(effect, nullptr);
        dispatch(effOpen);
    }
    void TearDown() override
    {
        if (effect)
            dispatch(effClose);
        Vst2Host::current = nullptr;
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.f);
    }
    // A VST 2.4 host serves the editor only through idle calls, which it sends from a timer
    // of its own. The editor's timers run on real time, so the calls are paced as a host's
    // are; every wait still ends on what it waits for.
    void idleCalls(int count)
    {
        for (int i = 0; i < count; ++i) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePeriodMs));
        }
    }
    // Sends idle calls until `done` answers true; false after the cap.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestHost::kCapMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= cap)
                return false;
            idleCalls(1);
        }
        return true;
    }
    WaitUntil idleWait()
    {
        return [this](const std::function<bool()>& done) { return idleUntil(done); };
    }
    // The window's picture once it has stopped changing: captures a few idle calls apart (over
    // more than one tick of the editor's paint timer) until two in a row are equal.
    Capture idleUntilSettled()
    {
        return host->settledCapture([this] {
            idleCalls(3);
            return true;
        });
    }
    bool drawnIn(TestHost& h) { return h.capture().pixel(kWidth / 2, kHeight / 2) != 0; }
    // The index of the parameter of that name; -1 when there is none.
    int parameterNamed(const std::string& wanted)
    {
        for (int i = 0; i < effect->numParams; ++i) {
            char name[64] = {};
            dispatch(effGetParamName, i, 0, name);
            if (name == wanted)
                return i;
        }
        return -1;
    }
    void* windowId() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(host->window())); }

    Vst2Host vst2;
    AEffect* effect = nullptr;
};

TEST_F(X11Vst2Editor, EditorOpensOnTheWindowIdIsDrawnAndAKnobDragReachesTheHost)
{
    ASSERT_TRUE(effect->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    EXPECT_TRUE(idleUntil([&] { return drawnIn(*host); })) << "the editor was not drawn";
    const Capture before = idleUntilSettled();
    ASSERT_TRUE(before.valid()) << "the editor kept changing";
    EXPECT_TRUE(vst2.log.edits.empty());  // opening sends the host nothing
    before.savePNG(x11test::capturePath("vst2-editor-open"));
    EXPECT_EQ(host->countChildWindows(), 1);

    ASSERT_NO_FATAL_FAILURE(drag(*host, vst2.log, idleWait(), kKnobX, kKnobY, -80));
    vst2.log.expectOneGesture();
    const bool turned = idleUntil([&] { return knobTurned(*host, before); });
    host->capture().savePNG(x11test::capturePath("vst2-editor-knob-dragged"));
    EXPECT_TRUE(turned) << "the knob was not drawn turned";

    dispatch(effEditClose);
    EXPECT_TRUE(host->waitForChildWindows(0));
    // Idle after closing reaches nothing.
    idleCalls(3);
}

// The same through the VST 2.4 entry: audioMasterBeginEdit, audioMasterAutomate and
// audioMasterEndEdit for every notch.
TEST_F(X11Vst2Editor, TheWheelTurnsKnobsAndSlidersOneGestureANotchAndShiftDragsFinely)
{
    const int outputMode = parameterNamed("Output Mode");
    ASSERT_GE(outputMode, 0);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    EXPECT_TRUE(idleUntil([&] { return drawnIn(*host); })) << "the editor was not drawn";
    ASSERT_TRUE(idleUntilSettled().valid()) << "the editor kept changing";
    EXPECT_TRUE(vst2.log.edits.empty());  // opening sends the host nothing
    wheelAndFineDrag(*host, vst2.log, idleWait(), [&] { effect->setParameter(effect, outputMode, 0.5f); });
    dispatch(effEditClose);
}

TEST_F(X11Vst2Editor, ScaleChangeAsksTheHostToResizeTheWindow)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    EXPECT_TRUE(idleUntil([&] { return drawnIn(*host); })) << "the editor was not drawn";
    const Capture closed = idleUntilSettled();
    host->click(kResizeButtonX, kResizeButtonY);
    ASSERT_TRUE(idleUntil([&] { return sizeMenuShown(*host, closed); })) << "the size menu did not open";
    host->click(k200PercentX, k200PercentY);
    EXPECT_TRUE(idleUntil([&] { return host->windowSize().getWidth() == 1710; }));
    EXPECT_GE(vst2.sizeRequests, 1);
    EXPECT_EQ(host->windowSize().getWidth(), 1710);
    EXPECT_EQ(host->windowSize().getHeight(), 840);
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 1710);
    EXPECT_TRUE(idleUntil([&] { return host->capture().pixel(1700, 830) != 0; }))
        << "the larger window was not drawn down to its lower right corner";
    idleUntilSettled().savePNG(x11test::capturePath("vst2-editor-200-percent"));
    dispatch(effEditClose);
}

TEST_F(X11Vst2Editor, OpenCloseCyclesLeaveNoWindow)
{
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    dispatch(effEditClose);
    const int descriptors = vantrel_test::openDescriptors();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1) << "cycle " << i;
        if (i % 3 == 0)  // now and then the window is served (exposed, painted) before it closes
            idleCalls(3);
        dispatch(effEditClose);
    }
    EXPECT_EQ(vantrel_test::openDescriptors(), descriptors);
    EXPECT_TRUE(host->waitForChildWindows(0));
}

// A VST 2.4 effect has one editor window: opening it on a second window moves it there, and
// the first window is left empty, never sharing the editor.
TEST_F(X11Vst2Editor, OpeningOnASecondWindowMovesTheOneEditorThere)
{
    TestHost secondHost(kWidth, kHeight, 10, 600);
    void* secondWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(secondHost.window()));
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    EXPECT_TRUE(idleUntil([&] { return drawnIn(*host); })) << "the editor was not drawn";
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, secondWindow), 1);
    EXPECT_TRUE(host->waitForChildWindows(0));
    EXPECT_EQ(secondHost.countChildWindows(), 1);
    for (TestHost* h : {host.get(), &secondHost}) {
        h->movePointer(kKnobX, kKnobY);
        idleCalls(3);
        h->movePointer(kWidth + 40, kHeight / 2);
        idleCalls(3);
    }
    EXPECT_TRUE(idleUntil([&] { return drawnIn(secondHost); })) << "the editor was not drawn in the second window";
    dispatch(effEditClose);
    idleCalls(3);
    EXPECT_TRUE(secondHost.waitForChildWindows(0));
}

// Host automation while the editor is open reaches the editor through the idle calls: the
// knob of the automated parameter turns on screen.
TEST_F(X11Vst2Editor, AutomationFromTheHostTurnsTheKnobOnScreen)
{
    const int delayLeft = parameterNamed("Delay Left");
    ASSERT_GE(delayLeft, 0);
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
    EXPECT_TRUE(idleUntil([&] { return drawnIn(*host); })) << "the editor was not drawn";
    const Capture before = idleUntilSettled();
    ASSERT_TRUE(before.valid()) << "the editor kept changing";
    const float start = effect->getParameter(effect, delayLeft);
    effect->setParameter(effect, delayLeft, start < 0.5f ? 0.9f : 0.1f);
    const bool turned = idleUntil([&] { return knobTurned(*host, before); });
    host->capture().savePNG(x11test::capturePath("vst2-editor-automated"));
    EXPECT_TRUE(turned) << "the knob did not follow the host's value";
    dispatch(effEditClose);
}

TEST_F(X11Vst2Editor, WhatTheUserDidOutlivesTheWindow)
{
    checkWhatTheUserDidOutlivesTheWindow({"vst2", [&] { return dispatch(effEditOpen, 0, 0, windowId()) == 1; },
                                          [&] { dispatch(effEditClose); }, idleWait(),
                                          [&] { return idleUntilSettled(); },
                                          [&](uint32 index) {
                                              return static_cast<double>(effect->getParameter(effect, int(index)));
                                          },
                                          &vst2.log});
}

TEST_F(X11Vst2Editor, TheHostHearsOnlyWhatTheUserDid)
{
    checkTheHostHearsOnlyWhatTheUserDid({"vst2", [&] { return dispatch(effEditOpen, 0, 0, windowId()) == 1; },
                                         [&] { dispatch(effEditClose); }, idleWait(), [&] { return idleUntilSettled(); },
                                         [&](uint32 index) {
                                             return static_cast<double>(effect->getParameter(effect, int(index)));
                                         },
                                         &vst2.log});
}

// effEditGetRect before effEditOpen answers the size the editor opens at, with "175%" as the
// default size of the options file (written after the plug-in loaded) and with "200%" kept
// from the last window; opening asks the host for no resize.
TEST_F(X11Vst2Editor, TheHostIsToldTheSizeTheEditorOpensAt)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "200% kept from the last window" : "175% in the options file");
        std::error_code ignored;
        std::filesystem::remove(test_home::preferencesFile(), ignored);
        int width = 1538, height = 755;
        if (kept) {
            ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
            ASSERT_TRUE(idleUntil([&] { return drawnIn(*host); }));
            const Capture closed = idleUntilSettled();
            host->click(kResizeButtonX, kResizeButtonY);
            ASSERT_TRUE(idleUntil([&] { return sizeMenuShown(*host, closed); }));
            host->click(k200PercentX, k200PercentY);
            ASSERT_TRUE(idleUntil([&] { return host->windowSize().getWidth() == 1710; }));
            dispatch(effEditClose);
            ASSERT_TRUE(host->waitForChildWindows(0));
            width = 1710, height = 840;
        } else {
            std::filesystem::create_directories(std::filesystem::path(test_home::preferencesFile()).parent_path());
            std::ofstream(test_home::preferencesFile()) << "0:4\n1:0\n2:0\n3:0\n4:0\n";
        }
        ERect* rect = nullptr;
        ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right - rect->left, width);
        EXPECT_EQ(rect->bottom - rect->top, height);
        const int requests = vst2.sizeRequests;
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, windowId()), 1);
        EXPECT_TRUE(idleUntil([&] { return host->childWindowSize().getWidth() == rect->right - rect->left; }))
            << "the editor opened " << host->childWindowSize().getWidth() << " wide";
        EXPECT_EQ(host->childWindowSize().getHeight(), rect->bottom - rect->top);
        EXPECT_EQ(vst2.sizeRequests, requests) << "opening asked the host to resize";
        dispatch(effEditClose);
        ASSERT_TRUE(host->waitForChildWindows(0));
    }
    std::error_code ignored;
    std::filesystem::remove(test_home::preferencesFile(), ignored);
}

}  // namespace
