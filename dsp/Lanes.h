#pragma once

// Several doubles computed at once through the compiler's vector types: two lanes on every x86-64
// processor, four where it has AVX2. A run of independent samples (the overdrive's curve, the
// phaser's coefficients) is written once as a template over the lane type and compiled at both
// widths; the four-lane form is chosen at run time. Every lane rounds as the scalar operation
// does (the build contracts no multiply-add), so both widths give the same results to the bit.

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define THORN_FOUR_LANES 1
// Functions computing four lanes at once; call them only where FourLanesAvailable() holds.
#define THORN_FOUR_LANES_TARGET __attribute__((target("avx2")))
#else
#define THORN_FOUR_LANES 0
#endif

// A function marked THORN_WHOLE_FLOW has every call it makes inlined, down through the calls those
// make: the chunk's whole flow compiled once for each width. Sanitizer builds check the same
// source and need no speed; instrumenting one function that large takes them minutes, so there
// the calls stay calls.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define THORN_INSTRUMENTED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define THORN_INSTRUMENTED_BUILD 1
#endif
#endif
#if defined(THORN_INSTRUMENTED_BUILD)
#define THORN_WHOLE_FLOW
#else
#define THORN_WHOLE_FLOW __attribute__((flatten))
#endif

namespace ThornCore {

typedef double TwoLanes __attribute__((vector_size(16)));
#if THORN_FOUR_LANES
typedef double FourLanes __attribute__((vector_size(32)));
#endif

// True where the processor computes four lanes at once; asked once, when the library loads. It
// is the only definition in its source file, so that a test program can link its own choice.
bool FourLanesAvailable();

namespace LaneDetail {
template <int kBytes>
struct IntegersOf;
template <>
struct IntegersOf<16>
{
    typedef long long type __attribute__((vector_size(16)));
};
template <>
struct IntegersOf<32>
{
    typedef long long type __attribute__((vector_size(32)));
};
} // namespace LaneDetail

// The lanes' bits as 64-bit integers.
template <typename Lanes>
using LaneIntegers = typename LaneDetail::IntegersOf<sizeof(Lanes)>::type;

template <typename Lanes>
constexpr int kLaneCount = sizeof(Lanes) / sizeof(double);

// A run over count values goes in whole lanes of the widest width: it reads up to PaddedLength(count)
// values, and arrays it reads hold PaddedLength of their longest run. PadLanes fills the values
// between count and that end, so that no lane reads an undefined value.
constexpr int kWidestLaneCount = 4;

constexpr int PaddedLength(int count)
{
    return (count + kWidestLaneCount - 1) / kWidestLaneCount * kWidestLaneCount;
}

// Zeroes values[count] up to PaddedLength(count) and returns that length (0 for an empty run).
inline int PadLanes(double* values, int count)
{
    if (count <= 0)
        return 0;
    const int padded = PaddedLength(count);
    for (int i = count; i < padded; ++i)
        values[i] = 0.0;
    return padded;
}

// The templates below are inlined into their callers, so that a four-lane caller compiles them
// for four lanes.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes Broadcast(double value)
{
    return Lanes{} + value;
}

template <typename Lanes>
[[gnu::always_inline]] inline Lanes LoadLanes(const double* values)
{
    Lanes lanes;
    __builtin_memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

template <typename Lanes>
[[gnu::always_inline]] inline void StoreLanes(double* values, Lanes lanes)
{
    __builtin_memcpy(values, &lanes, sizeof lanes);
}

// A stereo pair in two lanes, left first: the one form in which modules step both channels at once.
inline TwoLanes PairOf(double first, double second)
{
    return TwoLanes{first, second};
}

inline void StorePair(TwoLanes pair, double& first, double& second)
{
    first = pair[0];
    second = pair[1];
}

template <typename Lanes>
[[gnu::always_inline]] inline Lanes AbsLanes(Lanes x)
{
    return (Lanes)((LaneIntegers<Lanes>)x & 0x7fffffffffffffffLL);
}

// Square roots, correctly rounded in each lane as std::sqrt. Not a template: each width is its own
// function, the four-lane one built for four lanes, which a four-lane runner can inline.
inline TwoLanes SqrtLanes(TwoLanes x)
{
#if defined(__SSE2__)
    return (TwoLanes)_mm_sqrt_pd((__m128d)x);
#else
    return TwoLanes{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}

#if THORN_FOUR_LANES
THORN_FOUR_LANES_TARGET inline FourLanes SqrtLanes(FourLanes x)
{
    return (FourLanes)_mm256_sqrt_pd((__m256d)x);
}
#endif

// a >= b ? whenNotLess : otherwise in each lane; a NaN selects otherwise.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes SelectIfNotLess(Lanes a, Lanes b, Lanes whenNotLess, Lanes otherwise)
{
    return a >= b ? whenNotLess : otherwise;
}

// e^x per lane to within a few units in the last place: x = n ln2 + r with |r| <= ln2 / 2, e^r from
// its Taylor series to the 13th power (truncation below 2e-16), times 2^n built in the exponent bits.
// Arguments below -708 give 0 (the exact value is a subnormal under 3.3e-308), above ln(DBL_MAX)
// infinity, and NaN passes through.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes ExpLanes(Lanes x)
{
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2High = 6.93147180369123816490e-01; // low bits zero: n * kLn2High is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kLowest = -708.0;
    constexpr double kHighest = 709.78;
    // Adding 1.5 * 2^52 rounds to a whole number (to even, as the processor rounds), which then
    // sits in the low bits of the sum; subtracting it again gives that number as a double.
    constexpr double kRounder = 6755399441055744.0;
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

    const Lanes lowest = Broadcast<Lanes>(kLowest);
    const Lanes highest = Broadcast<Lanes>(kHighest);
    const Lanes raised = x > lowest ? x : lowest;
    const Lanes clamped = raised < highest ? raised : highest;
    const Lanes rounded = clamped * kLog2e + kRounder;
    const Lanes n = rounded - kRounder;
    Lanes r = clamped - n * kLn2High;
    r = r - n * kLn2Low;
    // Estrin's scheme: pairs, then pairs of pairs, so the series costs four dependent steps, not
    // thirteen; the exponentials of the overdrive are chained, and their latency is what counts.
    auto term = [](double a) { return Broadcast<Lanes>(a); };
    auto mulAdd = [](Lanes a, Lanes b, Lanes c) { return a + b * c; };
    const Lanes r2 = r * r;
    const Lanes r4 = r2 * r2;
    const Lanes r8 = r4 * r4;
    const Lanes q0 = mulAdd(term(kTaylor[0]), term(kTaylor[1]), r);
    const Lanes q1 = mulAdd(term(kTaylor[2]), term(kTaylor[3]), r);
    const Lanes q2 = mulAdd(term(kTaylor[4]), term(kTaylor[5]), r);
    const Lanes q3 = mulAdd(term(kTaylor[6]), term(kTaylor[7]), r);
    const Lanes q4 = mulAdd(term(kTaylor[8]), term(kTaylor[9]), r);
    const Lanes q5 = mulAdd(term(kTaylor[10]), term(kTaylor[11]), r);
    const Lanes q6 = mulAdd(term(kTaylor[12]), term(kTaylor[13]), r);
    const Lanes s0 = mulAdd(q0, q1, r2);
    const Lanes s1 = mulAdd(q2, q3, r2);
    const Lanes s2 = mulAdd(q4, q5, r2);
    const Lanes t0 = mulAdd(s0, s1, r4);
    const Lanes t1 = mulAdd(s2, q6, r4);
    const Lanes p = mulAdd(t0, t1, r8);

    // 2^(n-1) times 2, so that n up to 1024 keeps a finite scale; n >= -1021 keeps it normal. The
    // low twelve bits of n + 1022 shifted into the exponent field; the rounder's bits fall off.
    const Lanes scale = (Lanes)(((LaneIntegers<Lanes>)rounded + 1022) << 52);
    Lanes y = p * scale * 2.0;

    y = x < lowest ? Lanes{} : y;
    y = x > highest ? Broadcast<Lanes>(HUGE_VAL) : y;
    return x != x ? x : y;
}

// Kernel<Lanes>::Run(arguments...) at the widest width the processor has, for a run of values
// side by side in lanes (a chunk's flow is built for a width as a whole; a kernel also picks its
// lanes when a module runs on its own). Run is always inlined, so each width's runner compiles
// the kernel for its lanes.
template <template <typename> class Kernel, typename... Arguments>
void RunInTwoLanes(Arguments... arguments)
{
    Kernel<TwoLanes>::Run(arguments...);
}

#if THORN_FOUR_LANES
template <template <typename> class Kernel, typename... Arguments>
THORN_FOUR_LANES_TARGET void RunInFourLanes(Arguments... arguments)
{
    Kernel<FourLanes>::Run(arguments...);
}
#endif

template <template <typename> class Kernel, typename... Arguments>
void RunInWidestLanes(Arguments... arguments)
{
#if THORN_FOUR_LANES
    if (FourLanesAvailable()) {
        RunInFourLanes<Kernel>(arguments...);
        return;
    }
#endif
    RunInTwoLanes<Kernel>(arguments...);
}

} // namespace ThornCore
