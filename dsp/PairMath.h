#pragma once

// Branch-free selects and the square root and exponential of a stereo pair: the per-sample paths
// use them where a plain conditional would be a mispredicted jump on audio, or where the two
// channels can share one packed instruction. Without SSE2 they fall back to the plain forms.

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
    // Two neighbours of an array, first at values[0].
    static DoublePair At(const double* values) { return {_mm_loadu_pd(values)}; }
    void StoreAt(double* values) const { _mm_storeu_pd(values, lanes); }
    double First() const { return _mm_cvtsd_f64(lanes); }
    double Second() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(lanes, lanes)); }
    friend DoublePair operator+(DoublePair a, DoublePair b) { return {_mm_add_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator-(DoublePair a, DoublePair b) { return {_mm_sub_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator*(DoublePair a, DoublePair b) { return {_mm_mul_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator/(DoublePair a, DoublePair b) { return {_mm_div_pd(a.lanes, b.lanes)}; }
    friend DoublePair operator-(DoublePair a) { return {_mm_xor_pd(a.lanes, _mm_set1_pd(-0.0))}; }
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
    static DoublePair At(const double* values) { return {values[0], values[1]}; }
    void StoreAt(double* values) const
    {
        values[0] = first;
        values[1] = second;
    }
    double First() const { return first; }
    double Second() const { return second; }
    friend DoublePair operator+(DoublePair a, DoublePair b) { return {a.first + b.first, a.second + b.second}; }
    friend DoublePair operator-(DoublePair a, DoublePair b) { return {a.first - b.first, a.second - b.second}; }
    friend DoublePair operator*(DoublePair a, DoublePair b) { return {a.first * b.first, a.second * b.second}; }
    friend DoublePair operator/(DoublePair a, DoublePair b) { return {a.first / b.first, a.second / b.second}; }
    friend DoublePair operator-(DoublePair a) { return {-a.first, -a.second}; }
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

#if defined(__SSE2__)
namespace PairMathDetail {
// e^x per lane to within a few units in the last place: x = n ln2 + r with |r| <= ln2 / 2, e^r from
// its Taylor series to the 13th power (truncation below 2e-16), times 2^n built in the exponent bits.
// Arguments below -708 give 0 (the exact value is a subnormal under 3.3e-308), above ln(DBL_MAX)
// infinity, and NaN passes through.
inline __m128d Exp(__m128d x)
{
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2High = 6.93147180369123816490e-01; // low bits zero: n * kLn2High is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kLowest = -708.0;
    constexpr double kHighest = 709.78;
    // 1/k! for k = 0..13.
    constexpr double kTaylor[] = {1.0,
                                  1.0,
                                  0.5,
                                  0.16666666666666666,
                                  0.041666666666666664,
                                  0.008333333333333333,
                                  0.001388888888888889,
                                  0.0001984126984126984,
                                  2.48015873015873e-05,
                                  2.7557319223985893e-06,
                                  2.755731922398589e-07,
                                  2.505210838544172e-08,
                                  2.08767569878681e-09,
                                  1.6059043836821613e-10};

    const __m128d clamped = _mm_min_pd(_mm_max_pd(x, _mm_set1_pd(kLowest)), _mm_set1_pd(kHighest));
    const __m128i n32 = _mm_cvtpd_epi32(_mm_mul_pd(clamped, _mm_set1_pd(kLog2e)));
    const __m128d n = _mm_cvtepi32_pd(n32);
    __m128d r = _mm_sub_pd(clamped, _mm_mul_pd(n, _mm_set1_pd(kLn2High)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(kLn2Low)));
    // Estrin's scheme: pairs, then pairs of pairs, so the series costs four dependent steps, not
    // thirteen; the exponentials of the overdrive are chained, and their latency is what counts.
    auto term = [](double a) { return _mm_set1_pd(a); };
    auto mulAdd = [](__m128d a, __m128d b, __m128d c) { return _mm_add_pd(a, _mm_mul_pd(b, c)); };
    const __m128d r2 = _mm_mul_pd(r, r);
    const __m128d r4 = _mm_mul_pd(r2, r2);
    const __m128d r8 = _mm_mul_pd(r4, r4);
    const __m128d q0 = mulAdd(term(kTaylor[0]), term(kTaylor[1]), r);
    const __m128d q1 = mulAdd(term(kTaylor[2]), term(kTaylor[3]), r);
    const __m128d q2 = mulAdd(term(kTaylor[4]), term(kTaylor[5]), r);
    const __m128d q3 = mulAdd(term(kTaylor[6]), term(kTaylor[7]), r);
    const __m128d q4 = mulAdd(term(kTaylor[8]), term(kTaylor[9]), r);
    const __m128d q5 = mulAdd(term(kTaylor[10]), term(kTaylor[11]), r);
    const __m128d q6 = mulAdd(term(kTaylor[12]), term(kTaylor[13]), r);
    const __m128d s0 = mulAdd(q0, q1, r2);
    const __m128d s1 = mulAdd(q2, q3, r2);
    const __m128d s2 = mulAdd(q4, q5, r2);
    const __m128d t0 = mulAdd(s0, s1, r4);
    const __m128d t1 = mulAdd(s2, q6, r4);
    const __m128d p = mulAdd(t0, t1, r8);

    // 2^(n-1) times 2, so that n up to 1024 keeps a finite scale; n >= -1021 keeps it normal.
    const __m128i biased = _mm_add_epi32(n32, _mm_set1_epi32(1022));
    const __m128d scale = _mm_castsi128_pd(_mm_slli_epi64(_mm_unpacklo_epi32(biased, _mm_setzero_si128()), 52));
    __m128d y = _mm_mul_pd(_mm_mul_pd(p, scale), _mm_set1_pd(2.0));

    y = _mm_andnot_pd(_mm_cmplt_pd(x, _mm_set1_pd(kLowest)), y);
    const __m128d over = _mm_cmpgt_pd(x, _mm_set1_pd(kHighest));
    y = _mm_or_pd(_mm_andnot_pd(over, y), _mm_and_pd(over, _mm_set1_pd(HUGE_VAL)));
    const __m128d nan = _mm_cmpunord_pd(x, x);
    return _mm_or_pd(_mm_andnot_pd(nan, y), _mm_and_pd(nan, x));
}
} // namespace PairMathDetail
#endif

// e^a and e^b. With SSE2 both come from one packed evaluation accurate to a few units in the last
// place (not the library's correctly rounded-in-practice result); each lane computes the same
// operations, so equal arguments give equal results in either lane.
inline void ExpPair(double a, double b, double& expA, double& expB)
{
#if defined(__SSE2__)
    const __m128d e = PairMathDetail::Exp(_mm_set_pd(b, a));
    expA = _mm_cvtsd_f64(e);
    expB = _mm_cvtsd_f64(_mm_unpackhi_pd(e, e));
#else
    expA = std::exp(a);
    expB = std::exp(b);
#endif
}

// The lane-wise forms of the functions above, for runs of samples computed two at a time: each
// lane gives exactly what the scalar pair functions give.
inline DoublePair Sqrt(DoublePair x)
{
#if defined(__SSE2__)
    return {_mm_sqrt_pd(x.lanes)};
#else
    return {std::sqrt(x.first), std::sqrt(x.second)};
#endif
}

inline DoublePair Abs(DoublePair x)
{
#if defined(__SSE2__)
    return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.lanes)};
#else
    return {std::fabs(x.first), std::fabs(x.second)};
#endif
}

inline DoublePair Exp(DoublePair x)
{
#if defined(__SSE2__)
    return {PairMathDetail::Exp(x.lanes)};
#else
    return {std::exp(x.first), std::exp(x.second)};
#endif
}

// a >= b ? whenNotLess : otherwise in each lane; a NaN selects otherwise.
inline DoublePair SelectIfNotLess(DoublePair a, DoublePair b, DoublePair whenNotLess, DoublePair otherwise)
{
#if defined(__SSE2__)
    const __m128d mask = _mm_cmpge_pd(a.lanes, b.lanes);
    return {_mm_or_pd(_mm_and_pd(mask, whenNotLess.lanes), _mm_andnot_pd(mask, otherwise.lanes))};
#else
    return {a.first >= b.first ? whenNotLess.first : otherwise.first,
            a.second >= b.second ? whenNotLess.second : otherwise.second};
#endif
}

// A constant as a double or in both lanes of a pair, for code written once for both.
template <typename Value>
inline Value Constant(double value)
{
    if constexpr (std::is_same_v<Value, DoublePair>)
        return DoublePair::Both(value);
    else
        return value;
}

} // namespace ThornCore
