#pragma once
// CVSTGUITimer: calls its listener's notify(timer, kMsgTimer) every period while it runs.
// All timers of the process share one clock that the platform layer advances from its
// run loop (and tests advance by hand), so timers never need a thread of their own.

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject {
public:
    // The message every tick sends; compare by pointer.
    static IdStringPtr kMsgTimer;

    CVSTGUITimer(CBaseObject* listener, uint32 fireTimeMs = 100, bool doStart = false);
    ~CVSTGUITimer() override;

    // The first tick comes one period after start; a running timer restarts its period.
    bool start();
    bool stop();
    bool isRunning() const { return m_running; }
    // Changes the period; a running timer restarts with the new period.
    bool setFireTime(uint32 fireTimeMs);
    uint32 getFireTime() const { return m_fireTime; }

    // Ticks the listener now, whether or not the timer runs.
    void fire();

    // --- the shared clock ---
    static uint64 getCurrentTime();
    // Advances the clock by `elapsedMs`, ticking every due timer in order of due time (a
    // timer ticks once for each whole period that passed).
    static void advanceTime(uint64 elapsedMs);
    // Advances the clock to `nowMs` of a monotonic clock, ticking every due timer; a time at
    // or before the shared clock changes nothing. Every window's run loop of the process may
    // call it with the same clock: several open editors then still tick once per period.
    static void advanceTo(uint64 nowMs);
    // Milliseconds until the next due tick, or -1 when no timer runs.
    static int64 getTimeToNextTick();
    // Advances the clock by the real time that passed since the previous call (none on the
    // first), but by at most `maxCatchUpMs`: after a stall (a busy host, a suspended
    // process) timers tick a few times, not once for every period they missed. Platform
    // layers call it from their run-loop timers; several callers share the real time.
    static void advanceToRealTime(uint64 maxCatchUpMs = kMaxCatchUpMs);
    static constexpr uint64 kMaxCatchUpMs = 100;

private:
    CBaseObject* m_listener;
    uint32 m_fireTime;
    bool m_running = false;
    uint64 m_nextDue = 0;
};

}  // namespace VSTGUI
