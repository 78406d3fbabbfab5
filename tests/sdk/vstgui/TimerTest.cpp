// The timer on the shared clock: first tick one period after start, then every period.

#include <gtest/gtest.h>

#include <vector>

#include "sdk/vstgui/Timer.h"

using namespace VSTGUI;

namespace {
class TickLog : public CBaseObject {
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        if (message == CVSTGUITimer::kMsgTimer)
            ticks.push_back(CVSTGUITimer::getCurrentTime() - origin);
        if (stopAfter && ticks.size() == stopAfter)
            static_cast<CVSTGUITimer*>(sender)->stop();
        return kMessageNotified;
    }
    uint64 origin = CVSTGUITimer::getCurrentTime();
    std::vector<uint64> ticks;
    size_t stopAfter = 0;
};
}  // namespace

TEST(Timer, TicksOnePeriodAfterStartAndThenEveryPeriod) {
    TickLog log;
    SharedPointer<CVSTGUITimer> timer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(&log, 100));
    CVSTGUITimer::advanceTime(250);
    EXPECT_TRUE(log.ticks.empty());  // not started
    log.origin = CVSTGUITimer::getCurrentTime();
    timer->start();
    CVSTGUITimer::advanceTime(99);
    EXPECT_TRUE(log.ticks.empty());
    CVSTGUITimer::advanceTime(1);
    CVSTGUITimer::advanceTime(320);  // several periods in one step tick in order
    EXPECT_EQ(log.ticks, (std::vector<uint64>{100, 200, 300, 400}));
}

TEST(Timer, ChangingThePeriodRestartsItAndStoppingEndsTheTicks) {
    TickLog log;
    SharedPointer<CVSTGUITimer> timer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(&log, 100, true));
    CVSTGUITimer::advanceTime(70);
    timer->setFireTime(50);  // next tick 50 ms from now
    CVSTGUITimer::advanceTime(160);
    EXPECT_EQ(log.ticks, (std::vector<uint64>{120, 170, 220}));
    timer->stop();
    CVSTGUITimer::advanceTime(500);
    EXPECT_EQ(log.ticks.size(), 3u);
    EXPECT_EQ(CVSTGUITimer::getTimeToNextTick(), -1);
}

TEST(Timer, AListenerMayStopOrReleaseItsTimerFromInsideATick) {
    TickLog log;
    log.stopAfter = 2;
    auto* timer = new CVSTGUITimer(&log, 10, true);
    CVSTGUITimer::advanceTime(100);
    EXPECT_EQ(log.ticks.size(), 2u);
    timer->forget();
    CVSTGUITimer::advanceTime(100);  // nothing left to tick, nothing dangling
    EXPECT_EQ(log.ticks.size(), 2u);
}

// Two editors open in one process: each window's run loop advances the shared clock to the
// same monotonic time; each editor's timer still ticks once per period, and closing one
// editor (its timer released from inside its own tick) leaves the other ticking.
TEST(Timer, TwoRunLoopsAdvancingToTheSameTimeTickEachTimerOncePerPeriod) {
    TickLog first, second;
    auto* firstTimer = new CVSTGUITimer(&first, 50, true);
    SharedPointer<CVSTGUITimer> secondTimer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(&second, 50, true));
    const uint64 start = CVSTGUITimer::getCurrentTime();
    for (uint64 now = start + 10; now <= start + 200; now += 10) {
        CVSTGUITimer::advanceTo(now);  // the first window's run loop
        CVSTGUITimer::advanceTo(now);  // the second window's, a moment later, same clock
    }
    EXPECT_EQ(first.ticks.size(), 4u);
    EXPECT_EQ(second.ticks.size(), 4u);
    CVSTGUITimer::advanceTo(start);  // an earlier time changes nothing
    EXPECT_EQ(CVSTGUITimer::getCurrentTime(), start + 200);

    // The first editor closes: its timer goes while the clock runs.
    class Closer : public CBaseObject {
    public:
        CMessageResult notify(CBaseObject* sender, IdStringPtr) override {
            static_cast<CVSTGUITimer*>(sender)->stop();
            static_cast<CVSTGUITimer*>(sender)->forget();
            ++ticks;
            return kMessageNotified;
        }
        int ticks = 0;
    } closer;
    firstTimer->stop();
    firstTimer->forget();
    auto* closing = new CVSTGUITimer(&closer, 50, true);
    (void)closing;
    CVSTGUITimer::advanceTo(start + 400);
    EXPECT_EQ(closer.ticks, 1);
    EXPECT_EQ(second.ticks.size(), 8u);
}
