#pragma once

// Branch-free selects and the square root and exponential of a stereo pair: the per-sample paths
// use them where a plain conditional would be a mispredicted jump on audio, or where the two
// channels can share one packed instruction. Without SSE2 they fall back to the plain forms.

#include "dsp/Lanes.h"

#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ThornCore {

// a > b ? whenGreater : otherwise, without a branch where the target allows: per-sample choices that
// follow the signal (attack or release on noise) flip at random, and compilers turn the plain
// conditional into a jump that is then mispredicted half the time. A NaN compares false either way.
inline double SelectIfGreater(double a, double b, double whenGreater, double otherwise)
{
#if defined(__SSE2__)
    const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(
        _mm_or_pd(_mm_and_pd(mask, _mm_set_sd(whenGreater)), _mm_andnot_pd(mask, _mm_set_sd(otherwise))));
#else
    return a > b ? whenGreater : otherwise;
#endif
}

// a >= b ? whenNotLess : otherwise, branch-free as SelectIfGreater; a NaN selects otherwise.
inline double SelectIfNotLess(double a, double b, double whenNotLess, double otherwise)
{
#if defined(__SSE2__)
    const __m128d mask = _mm_cmpge_sd(_mm_set_sd(a), _mm_set_sd(b));
    return _mm_cvtsd_f64(
        _mm_or_pd(_mm_and_pd(mask, _mm_set_sd(whenNotLess)), _mm_andnot_pd(mask, _mm_set_sd(otherwise))));
#else
    return a >= b ? whenNotLess : otherwise;
#endif
}

// Two doubles computed side by side, one lane per channel, for modules whose channels run the same
// arithmetic: with SSE2 one packed instruction does both, and every operation rounds as its
// scalar form does, so a paired step gives exactly the two single steps' results.
struct DoublePair
{
#if defined(__SSE2__)
    __m128d lanes;

    static DoublePair Of(double first, double second) { return {_mm_set_pd(second, first)}; }
    static DoublePair Both(double value) { return {_mm_set1_pd(value)}; }
    double First() const { return _mm_cvtsd_f64(lanes); }
    double Second() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(lanes, lanes)); }
    friend DoublePair operator+(DoublePair a, DoublePair b) { return {_mm_add_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator-(DoublePair a, DoublePair b) { return {_mm_sub_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator*(DoublePair a, DoublePair b) { return {_mm_mul_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator/(DoublePair a, DoublePair b) { return {_mm_div_pd(a.lanes, b.lanes)}; }
    // |value| < limit ? 0 : value in each lane (NaN kept), as FlushDenormal does.
    DoublePair ZeroWhereSmallerThan(double limit) const
    {
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), lanes);
        return {_mm_andnot_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(limit)), lanes)};
    }
#else
    double first;
    double second;

    static DoublePair Of(double a, double b) { return {a, b}; }
    static DoublePair Both(double value) { return {value, value}; }
    double First() const { return first; }
    double Second() const { return second; }
    friend DoublePair operator+(DoublePair a, DoublePair b) { return {a.first + b.first, a.second + b.second}; }
    friend DoublePair operator-(DoublePair a, DoublePair b) { return {a.first - b.first, a.second - b.second}; }
    friend DoublePair operator*(DoublePair a, DoublePair b) { return {a.first * b.first, a.second * b.second}; }
    friend DoublePair operator/(DoublePair a, DoublePair b) { return {a.first / b.first, a.second / b.second}; }
    DoublePair ZeroWhereSmallerThan(double limit) const
    {
        return {std::fabs(first) < limit ? 0.0 : first, std::fabs(second) < limit ? 0.0 : second};
    }
#endif

    void Store(double& first, double& second) const
    {
        first = First();
        second = Second();
    }
};

// Square roots of two values; one packed instruction where the target has it, the same correctly
// rounded results either way.
inline void SqrtPair(double a, double b, double& rootA, double& rootB)
{
#if defined(__SSE2__)
    const __m128d roots = _mm_sqrt_pd(_mm_set_pd(b, a));
    rootA = _mm_cvtsd_f64(roots);
    rootB = _mm_cvtsd_f64(_mm_unpackhi_pd(roots, roots));
#else
    rootA = std::sqrt(a);
    rootB = std::sqrt(b);
#endif
}


// e^a and e^b. With SSE2 both come from one packed evaluation accurate to a few units in the last
// place (not the library's correctly rounded-in-practice result); each lane computes the same
// operations, so equal arguments give equal results in either lane.
inline void ExpPair(double a, double b, double& expA, double& expB)
{
#if defined(__SSE2__)
    const __m128d e = ExpLanes(_mm_set_pd(b, a));
    expA = _mm_cvtsd_f64(e);
    expB = _mm_cvtsd_f64(_mm_unpackhi_pd(e, e));
#else
    expA = std::exp(a);
    expB = std::exp(b);
#endif
}

// A constant as a double, in both lanes of a pair or in every lane of a vector, for code written
// once for all of them.
template <typename Value>
[[gnu::always_inline]] inline Value Constant(double value)
{
    if constexpr (std::is_same_v<Value, DoublePair>)
        return DoublePair::Both(value);
    else if constexpr (std::is_floating_point_v<Value>)
        return value;
    else
        return Broadcast<Value>(value);
}

} // namespace ThornCore
