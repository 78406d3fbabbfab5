// The run loop a VST 2.4 host drives through its editor idle calls: due timers fire, readable
// descriptors are reported, and handlers may unregister themselves (or each other) while the
// loop is running them.
#include "sdk/vst2/EditorFrame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A timer handler that counts its calls and, when unregisterOnFire is set, removes that timer from
// loop inside onTimer, so a test can change the timer list while the frame is running it.
struct CountingTimer : Linux::ITimerHandler {
    tresult queryInterface(const TUID, void**) override { return kNoInterface; }
    // Reference counts are not tracked; these handlers live on the test's stack.
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    void onTimer() override
    {
        ++fired;
        // A null unregisterOnFire leaves the handler counting only.
        if (unregisterOnFire)
            loop->unregisterTimer(unregisterOnFire);
    }
    int fired = 0;
    Linux::IRunLoop* loop = nullptr;
    Linux::ITimerHandler* unregisterOnFire = nullptr;
};

struct ReadingHandler : Linux::IEventHandler {
    tresult queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    // One byte is read per call, so a byte written once is counted once and the pipe is empty
    // again afterwards.
    void onFDIsSet(Linux::FileDescriptor fd) override
    {
        char byte;
        if (read(fd, &byte, 1) == 1)
            ++reads;
    }
    int reads = 0;
};

// Sleeps past a 1 ms interval, so that timer is due at the next idle.
void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(EditorFrame, RunsDueTimersAndReadableHandlersOnIdle)
{
    EditorFrame frame(nullptr);
    CountingTimer fast, slow;
    ASSERT_EQ(frame.registerTimer(&fast, 1), kResultOk);
    // At 60000 ms this timer never comes due during the test, so it checks that only due timers
    // fire.
    ASSERT_EQ(frame.registerTimer(&slow, 60000), kResultOk);
    // A null handler and a zero interval are both refused.
    EXPECT_EQ(frame.registerTimer(nullptr, 5), kInvalidArgument);
    EXPECT_EQ(frame.registerTimer(&fast, 0), kInvalidArgument);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ReadingHandler reader;
    ASSERT_EQ(frame.registerEventHandler(&reader, fds[0]), kResultOk);
    // A negative descriptor is refused.
    EXPECT_EQ(frame.registerEventHandler(&reader, -1), kInvalidArgument);

    // The pipe is still empty here, so the reader must not be called.
    frame.idle();
    EXPECT_EQ(reader.reads, 0); // nothing written yet
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    waitMs(3);
    frame.idle();
    EXPECT_GE(fast.fired, 1); // at least once, whatever the scheduler did to the first idle
    EXPECT_EQ(slow.fired, 0);
    EXPECT_EQ(reader.reads, 1);
    // Kept to show that the fast timer stops firing once it is unregistered.
    const int firedBefore = fast.fired;

    EXPECT_EQ(frame.unregisterTimer(&fast), kResultOk);
    // A second removal finds nothing and answers kResultFalse, not an error.
    EXPECT_EQ(frame.unregisterTimer(&fast), kResultFalse);
    EXPECT_EQ(frame.unregisterEventHandler(&reader), kResultOk);
    // This byte stays in the pipe because the reader is unregistered, so reads stays at 1.
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    waitMs(3);
    frame.idle();
    EXPECT_EQ(fast.fired, firedBefore);
    EXPECT_EQ(reader.reads, 1);
    close(fds[0]);
    close(fds[1]);
}

TEST(EditorFrame, HandlersMayRemoveTimersWhileTheyRun)
{
    EditorFrame frame(nullptr);
    CountingTimer first, second;
    first.loop = &frame;
    // Each timer removes the other, so whichever runs first must keep the second from running in
    // the same idle.
    first.unregisterOnFire = &second; // the first to fire removes the other one
    second.loop = &frame;
    second.unregisterOnFire = &first;
    frame.registerTimer(&first, 1);
    frame.registerTimer(&second, 1);
    waitMs(3);
    frame.idle();
    // Only the first due timer runs; the other was removed before its turn.
    EXPECT_EQ(first.fired + second.fired, 1);
    // The timer that fired is still registered; only the other one was removed.
    EXPECT_FALSE(frame.empty());
}

TEST(EditorFrame, ResizeAsksTheHostFirst)
{
    int asked = 0;
    bool hostAgrees = false;
    // Stands for the host: it counts the requests, checks the size it is given and answers with
    // hostAgrees.
    EditorFrame frame([&](int32 w, int32 h) {
        ++asked;
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 200);
        return hostAgrees;
    });
    // From left 10 to right 310 and top 10 to bottom 210 gives the 300 by 200 that the host
    // callback expects.
    ViewRect rect(10, 10, 310, 210);
    // A null view is refused before the host is asked, which is why asked ends at 2.
    EXPECT_EQ(frame.resizeView(nullptr, &rect), kInvalidArgument);
    struct View : IPlugView {
        tresult queryInterface(const TUID, void**) override { return kNoInterface; }
        uint32 addRef() override { return 1; }
        uint32 release() override { return 1; }
        tresult isPlatformTypeSupported(FIDString) override { return kResultOk; }
        tresult attached(void*, FIDString) override { return kResultOk; }
        tresult removed() override { return kResultOk; }
        tresult onWheel(float) override { return kResultFalse; }
        tresult onKeyDown(char16, int16, int16) override { return kResultFalse; }
        tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
        tresult getSize(ViewRect*) override { return kResultOk; }
        tresult onSize(ViewRect* r) override
        {
            sized = r->getWidth();
            return kResultOk;
        }
        tresult onFocus(TBool) override { return kResultOk; }
        tresult setFrame(IPlugFrame*) override { return kResultOk; }
        tresult canResize() override { return kResultOk; }
        tresult checkSizeConstraint(ViewRect*) override { return kResultOk; }
        int32 sized = 0;
    } view;
    // The host refuses, so the view's onSize is never called and sized stays 0.
    EXPECT_EQ(frame.resizeView(&view, &rect), kResultFalse);
    EXPECT_EQ(view.sized, 0);
    hostAgrees = true;
    // Once the host agrees, onSize receives the rectangle and records its width of 300.
    EXPECT_EQ(frame.resizeView(&view, &rect), kResultOk);
    EXPECT_EQ(view.sized, 300);
    EXPECT_EQ(asked, 2);
}

} // namespace
