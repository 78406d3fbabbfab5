#include "dsp/Lanes.h"

#include <atomic>

namespace ThornCore {

namespace {

bool ProcessorHasFourLanes()
{
#if THORN_FOUR_LANES
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

// Asked when the library loads, so that the audio thread never runs a first-use guard.
const bool g_processorHasFourLanes = ProcessorHasFourLanes();
std::atomic<bool> g_fourLanesAllowed{true};

} // namespace

bool FourLanesAvailable()
{
    return g_fourLanesAllowed.load(std::memory_order_relaxed) && g_processorHasFourLanes;
}

void AllowFourLanes(bool allowed)
{
    g_fourLanesAllowed.store(allowed, std::memory_order_relaxed);
}

} // namespace ThornCore
