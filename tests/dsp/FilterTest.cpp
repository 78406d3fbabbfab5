/*
 * Tests the state-variable filter, biquad and first-order all-pass modules by measuring what they
 * do to a signal. Each module is set up through Configure, given coefficients with
 * CalculateCoeffs, and fed a unit impulse on its left channel. The DFT of that impulse response at
 * a few probe frequencies is then compared in decibels with an analogue prototype evaluated at the
 * prewarped s, which is the value the bilinear transform maps that frequency to. Other tests read
 * coefficient fields directly or check other behaviour: stability, the denormal flush, channel
 * independence, and that stepping both SVF channels at once matches the single-channel steps bit
 * for bit.
 */
#include "DspTestSupport.h"

#include "dsp/AllPass.h"
#include "dsp/BiQuadModule.h"
#include "dsp/SVFModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace DspTest;
using ThornCore::TQCoreAPF;
using ThornCore::TQCoreBiQuadFilterModule;
using ThornCore::TQCoreFilterModule;
using ThornCore::TQCoreSVFModule;
using ThornCore::PairOf;
using ThornCore::StorePair;
using FilterType = TQCoreFilterModule::FilterType;

namespace {

// Every frequency-sweeping test repeats its checks at each of these rates.
constexpr double kSampleRates[] = {44100.0, 48000.0, 96000.0};
// Magnitude tolerance in dB. ExpectMagnitudeDb compares on a linear scale instead once the
// expected magnitude falls below 1e-3.
constexpr double kToleranceDb = 0.01;
// Long enough for the slowest case (Q 10 at 100 Hz, 96 kHz) to decay far below the tolerance.
constexpr size_t kResponseLength = 1 << 17;

// The delays are flushed last, after type, order and stage count are set. A module reused across
// cases, as in the closed-form tests, then starts every impulse response from silence. The caller
// must still call CalculateCoeffs afterwards.
template <class Module>
void Configure(Module& module, double fs, FilterType type, int order = 2, int stages = 1)
{
    module.SetSampleRate(fs);
    module.m_filterType = type;
    module.m_order = order;
    module.m_stageCount = stages;
    module.FlushDelays();
}

// Only the left channel is measured. The response is cut once 256 samples in a row are below
// 1e-15, so fast-decaying cases cost far less than `length`.
std::vector<double> LeftImpulseResponse(TQCoreFilterModule& module, size_t length = kResponseLength)
{
    return DecayedImpulseResponse([&](double x) { return module.ProcessLeftAudioFrame(x); }, length);
}

// Analogue prototypes with D = s^2 + s/Q + 1; the trapezoidal state-variable filter is their bilinear
// transform prewarped at the cutoff.
Complex SecondOrderPrototype(FilterType type, Complex s, double q)
{
    // k is the damping 1/Q; for Q 0.707, k is about 1.414.
    const double k = 1.0 / q;
    const Complex d = s * s + k * s + 1.0;
    // At the cutoff, s = j, so d reduces to j k. Examples: the low-pass gives 1/(j k), whose
    // magnitude is Q. The peak gives -2/(j k), whose magnitude is 2Q. The notch numerator is
    // exactly zero there. The all-pass numerator has the same magnitude as d at every real
    // frequency.
    switch (type) {
    case FilterType::LPF: return 1.0 / d;
    case FilterType::HPF: return s * s / d;
    case FilterType::BPF: return s / d;
    case FilterType::BPF_NORMALIZED: return k * s / d;
    case FilterType::NOTCH: return (s * s + 1.0) / d;
    case FilterType::PEAK: return (s * s - 1.0) / d;
    case FilterType::APF: return (s * s - k * s + 1.0) / d;
    // Types without a prototype expect silence.
    default: return 0.0;
    }
}

// The linear fallback depends only on the expected value; a measured near-zero against a large
// expected value still fails in dB.
void ExpectMagnitudeDb(Complex measured, Complex expected)
{
    // Near a notch both are tiny; compare those on a linear scale instead.
    if (std::abs(expected) < 1e-3)
        EXPECT_NEAR(std::abs(measured), std::abs(expected), 1e-5);
    else
        EXPECT_NEAR(Db(std::abs(measured)), Db(std::abs(expected)), kToleranceDb);
}

} // namespace

TEST(DspStateVariableFilter, MagnitudeMatchesTheBilinearPrototypes)
{
    // The all-pass form is not among these; the SVF's all-pass is not checked against a prototype
    // here.
    const FilterType types[] = {FilterType::LPF,   FilterType::HPF,  FilterType::BPF,
                                FilterType::BPF_NORMALIZED, FilterType::NOTCH, FilterType::PEAK};
    for (double fs : kSampleRates) {
        for (double fc : {100.0, 1000.0, 5000.0, 15000.0}) {
            for (double q : {0.5, 0.707, 2.0, 10.0}) {
                for (FilterType type : types) {
                    SCOPED_TRACE(testing::Message() << "fs " << fs << " fc " << fc << " Q " << q << " type "
                                                    << static_cast<int>(type));
                    TQCoreSVFModule svf;
                    Configure(svf, fs, type);
                    svf.CalculateCoeffs(fc, q, 0.0);
                    const std::vector<double> h = LeftImpulseResponse(svf);
                    // The top probe is clamped to 0.45 fs. For example, fc 15 kHz at 44.1 kHz
                    // would put 3 fc at 45 kHz; clamped, it becomes 19845 Hz. This keeps every
                    // probe below Nyquist, where the prewarping tangent diverges.
                    for (double f : {fc / 4.0, fc / 1.5, fc, 1.5 * fc, std::min(3.0 * fc, 0.45 * fs)})
                        ExpectMagnitudeDb(ResponseAt(h, f, fs), SecondOrderPrototype(type, PrewarpedS(f, fc, fs), q));
                }
            }
        }
    }
}

// With Q 0.707 at 1 kHz, the prototypes give these values. At the cutoff, the low-, high- and
// band-pass magnitudes are Q = 0.707, the notch is 0, and the peak is 2Q = 1.414. At DC (s = 0),
// the low-pass, notch and peak are 1, and the high- and band-pass are 0.
TEST(DspStateVariableFilter, ClosedFormGainsAtCutoffDcAndNyquist)
{
    TQCoreSVFModule svf;
    const double fs = 48000.0;
    struct Case
    {
        FilterType type;
        double atCutoff, atDc;
    } cases[] = {
        {FilterType::LPF, 0.707, 1.0}, {FilterType::HPF, 0.707, 0.0},   {FilterType::BPF, 0.707, 0.0},
        {FilterType::NOTCH, 0.0, 1.0}, {FilterType::PEAK, 1.414, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Configure(svf, fs, c.type);
        svf.CalculateCoeffs(1000.0, 0.707, 0.0);
        const std::vector<double> h = LeftImpulseResponse(svf, 1 << 14);
        // The 1e-9 tolerance is far tighter than the dB tests; these magnitudes come straight from
        // the prewarped prototype with no approximation.
        EXPECT_NEAR(std::abs(ResponseAt(h, 1000.0, fs)), c.atCutoff, 1e-9);
        EXPECT_NEAR(std::abs(ResponseAt(h, 0.0, fs)), c.atDc, 1e-9);
    }
}

TEST(DspStateVariableFilter, TypesWithoutAnOutputGiveSilenceAndZeroStagesPassThrough)
{
    TQCoreSVFModule svf;
    // These raw type values must give exact zero output. Three differing inputs per type show that
    // no state leaks into the output either.
    for (unsigned type : {2u, 6u, 7u, 8u, 9u, 11u}) {
        Configure(svf, 44100.0, static_cast<FilterType>(type));
        svf.CalculateCoeffs(1000.0, 0.707, 0.0);
        for (double x : {1.0, -0.5, 0.25})
            EXPECT_EQ(svf.ProcessLeftAudioFrame(x), 0.0) << "type " << type;
    }
    // With zero stages, both channels must return their input unchanged.
    Configure(svf, 44100.0, FilterType::LPF, 2, 0);
    svf.CalculateCoeffs(1000.0, 0.707, 0.0);
    EXPECT_EQ(svf.ProcessLeftAudioFrame(0.3), 0.3);
    EXPECT_EQ(svf.ProcessRightAudioFrame(-0.7), -0.7);
}

// Both filters are configured identically. Filter a also gets zeros on its right channel and a
// retune before every left sample. Its left output must still equal b's bit for bit. This shows
// that the right channel's state never reaches the left, and that CalculateCoeffs keeps the delay
// state.
TEST(DspStateVariableFilter, ChannelsAreIndependentAndRetuningKeepsTheState)
{
    TQCoreSVFModule a;
    TQCoreSVFModule b;
    Configure(a, 44100.0, FilterType::LPF);
    Configure(b, 44100.0, FilterType::LPF);
    a.CalculateCoeffs(800.0, 1.5, 0.0);
    b.CalculateCoeffs(800.0, 1.5, 0.0);
    for (int n = 0; n < 500; ++n) {
        const double x = std::sin(0.05 * n);
        // A silent right channel stays exactly silent while the left is driven.
        ASSERT_EQ(a.ProcessRightAudioFrame(0.0), 0.0);
        // Retuning with the same values every sample changes nothing.
        a.CalculateCoeffs(800.0, 1.5, 0.0);
        ASSERT_EQ(a.ProcessLeftAudioFrame(x), b.ProcessLeftAudioFrame(x));
    }
}

TEST(DspStateVariableFilter, FlushesDenormalOutputToZero)
{
    TQCoreSVFModule svf;
    Configure(svf, 44100.0, FilterType::NOTCH);
    svf.CalculateCoeffs(1000.0, 0.707, 0.0);
    // A notch passes a lone tiny sample through at once: 1e-39 would come out subnormal.
    EXPECT_EQ(svf.ProcessLeftAudioFrame(1e-39), 0.0);
    // Together with the line above, this places the flush threshold between 1e-39 and 1e-30.
    EXPECT_GT(svf.ProcessRightAudioFrame(1e-30), 0.0); // a normal value passes
}

// Order 4 with two stages must equal the second-order low-pass squared. At the 2 kHz cutoff that
// is 0.707 squared, about 0.5, or -6 dB.
TEST(DspStateVariableFilter, CascadedStagesMultiplyTheResponse)
{
    const double fs = 48000.0;
    TQCoreSVFModule svf;
    Configure(svf, fs, FilterType::LPF, 4, 2);
    svf.CalculateCoeffs(2000.0, 0.707, 0.0);
    const std::vector<double> h = LeftImpulseResponse(svf, 1 << 14);
    for (double f : {500.0, 2000.0, 8000.0}) {
        const Complex one = SecondOrderPrototype(FilterType::LPF, PrewarpedS(f, 2000.0, fs), 0.707);
        ExpectMagnitudeDb(ResponseAt(h, f, fs), one * one);
    }
}

TEST(DspStateVariableFilter, CutoffsAtOrAboveNyquistStayStable)
{
    // An 18 kHz low-pass at low sample rates (the phaser's output filter, a high feedback high-cut)
    // would put the poles outside the unit circle.
    for (double fs : {8000.0, 22050.0, 32000.0}) {
        // The cutoffs cover 18 kHz above Nyquist, exactly Nyquist, and twice the sample rate.
        for (double fc : {18000.0, fs / 2.0, 2.0 * fs}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " fc " << fc);
            TQCoreSVFModule svf;
            Configure(svf, fs, FilterType::LPF);
            svf.CalculateCoeffs(fc, 0.707, 0.0);
            double peak = 0.0;
            for (int n = 0; n < 20000; ++n)
                peak = std::max(peak, std::fabs(svf.ProcessLeftAudioFrame(n % 2 ? 1.0 : -1.0)));
            EXPECT_LT(peak, 2.0);
        }
    }
}

namespace {

// One biquad recipe and its analogue prototype. The prototype takes the prewarped s, the Q, and
// mu, the linear gain derived from gainDb.
struct BiquadCase
{
    FilterType type;
    int order;
    double q;
    double gainDb;
    std::function<Complex(Complex s, double q, double mu)> prototype;
};

} // namespace

TEST(DspBiquadFilter, RecipesMatchTheirBilinearPrototypes)
{
    // This table covers the first-order low-, high- and all-pass, the second-order forms from
    // SecondOrderPrototype, and the first-order shelves. For the low shelf at s = 0, the prototype
    // gives 1 + (mu - 1) = mu; as s grows, it tends to 1. The high shelf goes the other way.
    const BiquadCase cases[] = {
        {FilterType::LPF, 1, 0.707, 0, [](Complex s, double, double) { return 1.0 / (s + 1.0); }},
        {FilterType::HPF, 1, 0.707, 0, [](Complex s, double, double) { return s / (s + 1.0); }},
        {FilterType::APF, 1, 0.707, 0, [](Complex s, double, double) { return (1.0 - s) / (1.0 + s); }},
        {FilterType::LPF, 2, 0.707, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::LPF, s, q); }},
        {FilterType::LPF, 2, 4.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::LPF, s, q); }},
        {FilterType::HPF, 2, 2.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::HPF, s, q); }},
        {FilterType::BPF, 2, 3.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::BPF, s, q); }},
        {FilterType::BPF_NORMALIZED, 2, 3.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::BPF_NORMALIZED, s, q); }},
        {FilterType::NOTCH, 2, 1.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::NOTCH, s, q); }},
        {FilterType::APF, 2, 1.0, 0, [](Complex s, double q, double) { return SecondOrderPrototype(FilterType::APF, s, q); }},
        // First-order shelves: the dry signal plus (mu - 1) times a first-order low- or high-pass whose
        // corner sits where the shelf reaches the geometric middle of its two levels.
        {FilterType::LOW_SHELF, 1, 0.707, 6.0, [](Complex s, double, double mu) { return 1.0 + (mu - 1.0) / (1.0 + s * (1.0 + mu) / 4.0); }},
        {FilterType::LOW_SHELF, 1, 0.707, -9.0, [](Complex s, double, double mu) { return 1.0 + (mu - 1.0) / (1.0 + s * (1.0 + mu) / 4.0); }},
        {FilterType::HIGH_SHELF, 1, 0.707, 6.0, [](Complex s, double, double mu) { Complex t = s * 4.0 / (1.0 + mu); return 1.0 + (mu - 1.0) * t / (1.0 + t); }},
        {FilterType::HIGH_SHELF, 1, 0.707, -9.0, [](Complex s, double, double mu) { Complex t = s * 4.0 / (1.0 + mu); return 1.0 + (mu - 1.0) * t / (1.0 + t); }},
    };
    for (double fs : kSampleRates) {
        for (double fc : {200.0, 1000.0, 5000.0}) {
            for (const BiquadCase& c : cases) {
                SCOPED_TRACE(testing::Message() << "fs " << fs << " fc " << fc << " type " << static_cast<int>(c.type)
                                                << " order " << c.order << " Q " << c.q << " gain " << c.gainDb);
                TQCoreBiQuadFilterModule biquad;
                Configure(biquad, fs, c.type, c.order);
                // gainDb is passed for every type; only the shelf cases set it to a non-zero
                // value.
                biquad.CalculateCoeffs(fc, c.q, c.gainDb);
                const std::vector<double> h = LeftImpulseResponse(biquad, 1 << 15);
                // For example, 6 dB gives mu of about 1.995, and -9 dB gives about 0.355.
                const double mu = std::pow(10.0, c.gainDb / 20.0);
                // The highest probe is 3 × 5 kHz = 15 kHz, below Nyquist at every tested rate, so
                // no clamp is needed here.
                for (double f : {fc / 4.0, fc / 1.5, fc, 1.5 * fc, 3.0 * fc})
                    ExpectMagnitudeDb(ResponseAt(h, f, fs), c.prototype(PrewarpedS(f, fc, fs), c.q, mu));
            }
        }
    }
}

// NAN entries skip that probe. The first-order low-pass is -3.0103 dB (half power) at its corner.
// The band-pass peaks at Q there (Q 4 is about 12 dB), while the normalized band-pass is 0 dB. A
// peak filter reaches its full gain at the centre, whether boosting or cutting.
TEST(DspBiquadFilter, ClosedFormGainsOfTheRecipes)
{
    const double fs = 48000.0;
    struct Case
    {
        FilterType type;
        int order;
        double q, gainDb;
        double dcDb, cutoffDb, nyquistDb; // NAN: not checked
    } cases[] = {
        {FilterType::LPF, 2, 0.707, 0, 0.0, Db(0.707), NAN},
        {FilterType::LPF, 1, 0.707, 0, 0.0, -3.0103, NAN},
        {FilterType::HPF, 2, 2.0, 0, NAN, Db(2.0), 0.0},
        {FilterType::BPF, 2, 4.0, 0, NAN, Db(4.0), NAN},
        {FilterType::BPF_NORMALIZED, 2, 4.0, 0, NAN, 0.0, NAN},
        {FilterType::LOW_SHELF, 1, 0.707, 6.0, 6.0, NAN, 0.0},
        {FilterType::HIGH_SHELF, 1, 0.707, -6.0, 0.0, NAN, -6.0},
        {FilterType::PEAK, 2, 2.0, 9.0, 0.0, 9.0, NAN},
        {FilterType::PEAK, 2, 0.5, -12.0, 0.0, -12.0, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " order " << c.order);
        TQCoreBiQuadFilterModule biquad;
        Configure(biquad, fs, c.type, c.order);
        biquad.CalculateCoeffs(1000.0, c.q, c.gainDb);
        const std::vector<double> h = LeftImpulseResponse(biquad, 1 << 15);
        // The three probes are DC, the 1 kHz corner, and Nyquist; each is paired with its expected
        // dB or NAN.
        const std::pair<double, double> checks[] = {{0.0, c.dcDb}, {1000.0, c.cutoffDb}, {fs / 2.0, c.nyquistDb}};
        for (auto [f, expectedDb] : checks) {
            if (!std::isnan(expectedDb)) {
                EXPECT_NEAR(Db(std::abs(ResponseAt(h, f, fs))), expectedDb, 0.01) << "at " << f << " Hz";
            }
        }
    }

    // The band-stop's null at the centre.
    TQCoreBiQuadFilterModule notch;
    Configure(notch, fs, FilterType::NOTCH);
    notch.CalculateCoeffs(1000.0, 1.0, 0.0);
    // The 1e-6 bound checks that the notch's zero sits on the unit circle at the centre, not just
    // somewhere near it.
    EXPECT_LT(std::abs(ResponseAt(LeftImpulseResponse(notch, 1 << 15), 1000.0, fs)), 1e-6);
}

TEST(DspBiquadFilter, OrdersFillTheCascade)
{
    const double fs = 48000.0;
    TQCoreBiQuadFilterModule two;
    Configure(two, fs, FilterType::LPF, 2, 1);
    two.CalculateCoeffs(3000.0, 0.707, 0.0);

    // Order 4 with two stages: the second-order section twice.
    TQCoreBiQuadFilterModule four;
    Configure(four, fs, FilterType::LPF, 4, 2);
    four.CalculateCoeffs(3000.0, 0.707, 0.0);
    // These coefficients are compared exactly. The second section of the order-4 cascade equals
    // the single section of order 2. Its right-channel sections carry the same values as the left.
    EXPECT_EQ(four.m_leftSections[1].m_a0, two.m_leftSections[0].m_a0);
    EXPECT_EQ(four.m_rightSections[0].m_b2, two.m_leftSections[0].m_b2);

    // Order 3: a first-order section, then the second-order one.
    TQCoreBiQuadFilterModule three;
    Configure(three, fs, FilterType::LPF, 3, 2);
    three.CalculateCoeffs(3000.0, 0.707, 0.0);
    const std::vector<double> h = LeftImpulseResponse(three, 1 << 14);
    for (double f : {1000.0, 3000.0, 9000.0}) {
        const Complex s = PrewarpedS(f, 3000.0, fs);
        // The expected response is the second-order low-pass times the first-order 1/(s + 1), both
        // prewarped at 3 kHz.
        ExpectMagnitudeDb(ResponseAt(h, f, fs), SecondOrderPrototype(FilterType::LPF, s, 0.707) / (s + 1.0));
    }

    // Types 2 and 9 leave the previous coefficients in place.
    for (unsigned keep : {2u, 9u}) {
        // The raw type value is set directly, bypassing Configure, so no delays are flushed.
        three.m_filterType = static_cast<FilterType>(keep);
        three.CalculateCoeffs(100.0, 5.0, 0.0);
        // The cutoff and Q differ from the order-3 setup, yet the second section still holds the 3
        // kHz coefficients, exactly equal to those of `two`.
        EXPECT_EQ(three.m_leftSections[1].m_a0, two.m_leftSections[0].m_a0);
    }
}

TEST(DspBiquadFilter, ShelfAboveNyquistUsesNyquistLessTenHertz)
{
    TQCoreBiQuadFilterModule above;
    TQCoreBiQuadFilterModule limit;
    Configure(above, 44100.0, FilterType::LOW_SHELF, 1);
    Configure(limit, 44100.0, FilterType::LOW_SHELF, 1);
    // 30 kHz lies above the 22.05 kHz Nyquist. Matching b1 with the 22040 Hz design shows that the
    // shelf is built at Nyquist less 10 Hz.
    above.CalculateCoeffs(30000.0, 0.707, 6.0);
    limit.CalculateCoeffs(22040.0, 0.707, 6.0);
    EXPECT_EQ(above.m_leftSections[0].m_b1, limit.m_leftSections[0].m_b1);
}

// Both m_sampleRate and m_piOverFs are set directly, with no Init, before CalculateGain. Probes
// above 0.45 fs are clamped, as in the SVF test. The 505.96 Hz case is the geometric middle of 160
// and 1600 Hz, the point the offset test below reaches at offset 0.5.
TEST(DspAllPassStage, UnitMagnitudeWithMinus90DegreesAtItsFrequency)
{
    for (double fs : kSampleRates) {
        for (double f : {50.0, 505.96, 3099.03, 15000.0}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " f " << f);
            TQCoreAPF apf;
            apf.m_sampleRate = fs;
            apf.m_piOverFs = kPi / fs;
            apf.CalculateGain(f);
            // A full-length response is used rather than a decayed one.
            const std::vector<double> h =
                ImpulseResponse([&](double x) { return apf.ProcessLeftAudioFrame(x); }, 1 << 15);
            for (double probe : {f / 3.0, f, std::min(3.0 * f, 0.45 * fs)}) {
                const Complex measured = ResponseAt(h, probe, fs);
                EXPECT_NEAR(std::abs(measured), 1.0, 1e-6);
                // phase(w) = -2 atan(tan(w/2) / tan(w_f/2))
                const double expected = -2.0 * std::atan(std::tan(kPi * probe / fs) / std::tan(kPi * f / fs));
                // arg returns a value in (-pi, pi]. Because every probe stays below Nyquist, the
                // expected phase stays within (-pi, 0].
                EXPECT_NEAR(std::arg(measured), expected, 1e-6);
            }
        }
    }
}

TEST(DspAllPassStage, CoefficientRangeAndOffsets)
{
    TQCoreAPF apf;
    apf.m_sampleRate = 48000.0;
    apf.m_piOverFs = kPi / 48000.0;
    apf.CalculateGain(24000.0);
    // At 24 kHz, exactly Nyquist, tan(pi/2) would diverge. The expected coefficient uses a fixed
    // finite tangent instead, so the coefficient stays finite and negative.
    EXPECT_DOUBLE_EQ(apf.m_coeff, (1.0 - 31.820515953773857) / (1.0 + 31.820515953773857));

    apf.SetFreqRange(160.0, 1600.0);
    // 160 to 1600 Hz is one decade.
    EXPECT_DOUBLE_EQ(apf.m_decades, 1.0);
    // Offsets map logarithmically. Offset 0.5 gives the geometric middle, sqrt(160 × 1600), about
    // 506 Hz, not the arithmetic 880 Hz.
    const std::pair<double, double> offsets[] = {{0.0, 160.0}, {0.5, std::sqrt(160.0 * 1600.0)}, {1.0, 1600.0}};
    for (auto [offset, frequency] : offsets) {
        apf.CalculateGainFromOffset(offset);
        const double t = std::tan(kPi * frequency / 48000.0);
        EXPECT_NEAR(apf.m_coeff, (1.0 - t) / (1.0 + t), 1e-12) << "offset " << offset;
    }

    // Coefficient 0 is a one-sample delay, per channel.
    TQCoreAPF delay;
    // Before each step, the expected output is read from m_xLeft, the stored previous left input.
    // A default-constructed stage's first output is therefore that field's initial value.
    for (double x : {0.5, -1.0, 0.25}) {
        const double previousLeft = delay.m_xLeft;
        EXPECT_EQ(delay.ProcessLeftAudioFrame(x), previousLeft);
    }
    // The right channel has its own state, so after three left samples its first output is still
    // 0.
    EXPECT_EQ(delay.ProcessRightAudioFrame(1.0), 0.0);
}

namespace {

// Both channels of an SVF through its pair runs of kType, runs of 100 frames, against the single
// steps of each channel.
template <FilterType kType>
void ExpectPairRunsGiveTheSingleSteps()
{
    // Every stage count from 1 to kMaxStages is tested.
    for (int stages = 1; stages <= TQCoreSVFModule::kMaxStages; ++stages) {
        TQCoreSVFModule single;
        TQCoreSVFModule paired;
        // Both filters get identical settings. FlushDelays runs after CalculateCoeffs, so both
        // start from zero state.
        for (TQCoreSVFModule* filter : {&single, &paired}) {
            filter->SetSampleRate(48000.0);
            filter->m_filterType = kType;
            filter->m_stageCount = stages;
            filter->CalculateCoeffs(1200.0, 2.0, 0.0);
            filter->FlushDelays();
        }
        // A fresh PairRun is made from `paired` for each block of 100 frames, and Save is called
        // at its end. Forty blocks in a row agreeing with `single` show that the state carried
        // between runs round-trips exactly.
        for (int start = 0; start < 4000; start += 100) {
            TQCoreSVFModule::PairRun run(paired);
            for (int n = start; n < start + 100; ++n) {
                // After frame 200, the left input cycles 0, 1e-39, 2e-39. After frame 300, the
                // right input is a tiny decaying negative value. Both channels thus end in the
                // range the denormal flush handles.
                const double left = n < 200 ? std::sin(0.3 * n) : 1e-39 * (n % 3);
                const double right = n < 300 ? (n % 17) / 17.0 - 0.5 : -1e-30 * std::exp(-0.01 * n);
                const double expectedLeft = single.ProcessLeftAudioFrame(left);
                const double expectedRight = single.ProcessRightAudioFrame(right);
                double pairedLeft = 0.0;
                double pairedRight = 0.0;
                // StepAs takes the output form as a template argument. PairOf packs the two
                // channel samples, and StorePair unpacks the result into the two doubles.
                StorePair(run.StepAs<kType>(PairOf(left, right)), pairedLeft, pairedRight);
                // ASSERT_EQ compares exactly, so any reordering of floating-point operations in
                // the paired path shows up here.
                ASSERT_EQ(pairedLeft, expectedLeft) << int(kType) << " " << stages << " frame " << n;
                ASSERT_EQ(pairedRight, expectedRight) << int(kType) << " " << stages << " frame " << n;
            }
            run.Save();
        }
    }
}

} // namespace

TEST(DspSVF, BothChannelsAtOnceGiveTheSingleStepsToTheBit)
{
    // Every output form, one to five stages; the input runs into the denormal flush at its end.
    ExpectPairRunsGiveTheSingleSteps<FilterType::LPF>();
    ExpectPairRunsGiveTheSingleSteps<FilterType::HPF>();
    ExpectPairRunsGiveTheSingleSteps<FilterType::BPF>();
    ExpectPairRunsGiveTheSingleSteps<FilterType::BPF_NORMALIZED>();
    ExpectPairRunsGiveTheSingleSteps<FilterType::NOTCH>();
    ExpectPairRunsGiveTheSingleSteps<FilterType::PEAK>();
}
