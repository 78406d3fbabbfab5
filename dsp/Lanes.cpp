#include "dsp/Lanes.h"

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

} // namespace

bool FourLanesAvailable()
{
    return g_processorHasFourLanes;
}

} // namespace ThornCore
