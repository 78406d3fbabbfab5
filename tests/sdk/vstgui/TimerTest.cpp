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
