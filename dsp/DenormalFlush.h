#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ThornCore {

// Smallest normal single-precision magnitude; filters and detectors treat anything smaller as silence
// so that decaying states never run into the slow denormal range.
inline constexpr double kDenormalLimit = 1.175494351e-38;

inline double FlushDenormal(double value)
{
    return std::fabs(value) < kDenormalLimit ? 0.0 : value;
}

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

} // namespace ThornCore
