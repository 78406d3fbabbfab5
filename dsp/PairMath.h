#pragma once

// Branch-free selects and the square root and exponential of a stereo pair: the per-sample paths
// use them where a plain conditional would be a mispredicted jump on audio, or where the two
// channels can share one packed instruction.

#include "dsp/Lanes.h"

#include <cmath>
#include <type_traits>

namespace ThornCore {

// a > b ? whenGreater : otherwise, without a branch: per-sample choices that follow the signal
// (attack or release on noise) flip at random, and compilers turn the plain conditional into a
// jump that is then mispredicted half the time. A NaN compares false either way.
inline double SelectIfGreater(double a, double b, double whenGreater, double otherwise)
{
    return (TwoLanes{a} > TwoLanes{b} ? TwoLanes{whenGreater} : TwoLanes{otherwise})[0];
}

// a >= b ? whenNotLess : otherwise, branch-free as SelectIfGreater; a NaN selects otherwise.
inline double SelectIfNotLess(double a, double b, double whenNotLess, double otherwise)
{
    return (TwoLanes{a} >= TwoLanes{b} ? TwoLanes{whenNotLess} : TwoLanes{otherwise})[0];
}

// Square roots of two values in one packed instruction, correctly rounded as std::sqrt.
inline void SqrtPair(double a, double b, double& rootA, double& rootB)
{
    StorePair(SqrtLanes(PairOf(a, b)), rootA, rootB);
}

// e^a and e^b from one packed evaluation accurate to a few units in the last place (not the
// library's correctly rounded-in-practice result); each lane computes the same operations, so
// equal arguments give equal results in either lane.
inline void ExpPair(double a, double b, double& expA, double& expB)
{
    StorePair(ExpLanes(PairOf(a, b)), expA, expB);
}

// A constant as a double or in every lane of a vector, for code written once for both.
template <typename Value>
[[gnu::always_inline]] inline Value Constant(double value)
{
    if constexpr (std::is_floating_point_v<Value>)
        return value;
    else
        return Broadcast<Value>(value);
}

} // namespace ThornCore
