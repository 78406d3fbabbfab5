#pragma once

#include <cmath>

#include "dsp/PairMath.h"

namespace ThornCore {

// Smallest normal single-precision magnitude; filters and detectors treat anything smaller as silence
// so that decaying states never run into the slow denormal range.
inline constexpr double kDenormalLimit = 1.175494351e-38;

inline double FlushDenormal(double value)
{
    return std::fabs(value) < kDenormalLimit ? 0.0 : value;
}

// The same in each lane; a NaN passes.
inline TwoLanes FlushDenormal(TwoLanes values)
{
    return AbsLanes(values) < kDenormalLimit ? TwoLanes{} : values;
}

} // namespace ThornCore
