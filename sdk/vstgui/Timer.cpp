/*
 * Runs periodic callbacks off one process-wide millisecond clock that moves only when advanceTime
 * is called, directly or through advanceTo or advanceToRealTime. start puts a timer on a shared
 * running list with a due time one period ahead, and stop or the destructor takes it off.
 * advanceTime walks the clock forward from one due time to the next, firing timers in due order
 * until the step is used up. fire pins the timer with remember/forget so a listener may release it
 * during its own tick.
 */
#include "sdk/vstgui/Timer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace VSTGUI {

IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

namespace {
// The shared clock in milliseconds; it starts at 0 and only advanceTime changes it.
uint64& clockNow() {
    static uint64 now = 0;
    return now;
}

// Timers that are running, in the order they were started; advanceTime rescans this list after
// every tick.
std::vector<CVSTGUITimer*>& runningTimers() {
    static std::vector<CVSTGUITimer*> timers;
    return timers;
}

void unregisterTimer(CVSTGUITimer* timer) {
    auto& timers = runningTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}
}  // namespace

CVSTGUITimer::CVSTGUITimer(CBaseObject* listener, uint32 fireTimeMs, bool doStart)
    : m_listener(listener), m_fireTime(fireTimeMs) {
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() { unregisterTimer(this); }

bool CVSTGUITimer::start() {
    if (m_fireTime == 0)
        return false;
    m_nextDue = clockNow() + m_fireTime;
    // The check keeps a restarted timer from being listed twice; only its due time moves.
    if (!m_running)
        runningTimers().push_back(this);
    m_running = true;
    return true;
}

bool CVSTGUITimer::stop() {
    if (!m_running)
        return false;
    m_running = false;
    unregisterTimer(this);
    return true;
}

bool CVSTGUITimer::setFireTime(uint32 fireTimeMs) {
    m_fireTime = fireTimeMs;
    if (m_running) {
        if (fireTimeMs == 0)
            stop();
        else
            start();
    }
    return true;
}

void CVSTGUITimer::fire() {
    if (!m_listener)
        return;
    // The listener may release the timer from inside the tick.
    remember();
    m_listener->notify(this, kMsgTimer);
    forget();
}

uint64 CVSTGUITimer::getCurrentTime() { return clockNow(); }

void CVSTGUITimer::advanceTime(uint64 elapsedMs) {
    const uint64 target = clockNow() + elapsedMs;
    for (;;) {
        // The earliest due timer within the step; ties keep start order.
        CVSTGUITimer* next = nullptr;
        // The strict comparison keeps the first-listed timer among equal due times.
        for (CVSTGUITimer* t : runningTimers())
            if (t->m_nextDue <= target && (!next || t->m_nextDue < next->m_nextDue))
                next = t;
        if (!next)
            break;
        // The clock is set to the tick's due time first, so the listener reads that time. Running
        // timers always have a nonzero period, because start refuses 0 and setFireTime(0) stops,
        // so the loop ends. Example: period 30 ms from 0, step 100 gives ticks at 30, 60 and 90,
        // then the clock reaches 100.
        clockNow() = next->m_nextDue;
        // The due time moves before the tick, so a listener that calls start or setFireTime inside
        // it sets the next due time itself.
        next->m_nextDue += next->m_fireTime;
        next->fire();
    }
    clockNow() = target;
}

void CVSTGUITimer::advanceTo(uint64 nowMs) {
    if (nowMs > clockNow())
        advanceTime(nowMs - clockNow());
}

int64 CVSTGUITimer::getTimeToNextTick() {
    int64 best = -1;
    for (CVSTGUITimer* t : runningTimers()) {
        // Clamping avoids unsigned wrap-around, so an overdue timer reports 0.
        int64 wait = static_cast<int64>(t->m_nextDue - std::min(t->m_nextDue, clockNow()));
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

void CVSTGUITimer::advanceToRealTime(uint64 maxCatchUpMs) {
    using Clock = std::chrono::steady_clock;
    static std::optional<Clock::time_point> last;
    const Clock::time_point now = Clock::now();
    if (!last) {
        last = now;
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - *last);
    if (elapsed.count() <= 0)
        return;
    // Only whole milliseconds are taken, so the remainder counts towards the next call.
    *last += elapsed;
    // The whole elapsed time is consumed even when clamped. Example: a 5000 ms stall with the
    // default cap moves the clock 100 ms, so a 10 ms timer ticks 10 times.
    advanceTime(std::min<uint64>(static_cast<uint64>(elapsed.count()), maxCatchUpMs));
}

}  // namespace VSTGUI
