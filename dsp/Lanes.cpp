#include "dsp/Lanes.h"

#include <atomic>

namespace ThornCore {

namespace {
std::atomic<bool> g_fourLanesAllowed{true};

bool ProcessorHasFourLanes()
{
#if THORN_FOUR_LANES
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
#else
    return false;
#endif
}
} // namespace

bool FourLanesAvailable()
{
    return g_fourLanesAllowed.load(std::memory_order_relaxed) && ProcessorHasFourLanes();
}

void AllowFourLanes(bool allowed)
{
    g_fourLanesAllowed.store(allowed, std::memory_order_relaxed);
}

} // namespace ThornCore
