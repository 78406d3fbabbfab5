// The framework's envelope detector, wave table and biquad against closed forms.

#include "generic/BiQuad.h"
#include "generic/EnvelopeDetector.h"
#include "generic/WaveTable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Envelope detector ----

// A step from 0 to 1 reaches 1 - e^k after the attack time; a fall from 1 to 0 leaves e^k after
// the release time (k = ln 0.01 digital, ln 0.367 analog).
TEST(EnvelopeDetector, StepResponseReachesTheTimeConstantAtTheSetTime)
{
    // Each case gives the detector one time for both directions, in milliseconds, at one sample
    // rate; the analog flag picks which time constant that time stands for.
    const struct {
        bool analog;
        float sampleRate;
        float ms;
    } cases[] = {{false, 48000, 5}, {false, 44100, 10}, {true, 48000, 5}, {true, 44100, 300}, {false, 96000, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.analog ? "analog " : "digital ") << c.ms << " ms at " << c.sampleRate);
        // k is the log of the part of the step still left when the set time has passed: 1% in
        // digital mode and 36.7% in analog mode.
        const double k = c.analog ? std::log(0.367) : std::log(0.01);
        // The set time in whole samples, for example 5 ms at 48000 Hz is lround(240.0) = 240
        // detect calls.
        const int samples = static_cast<int>(std::lround(c.ms * c.sampleRate / 1000.0));

        CEnvelopeDetector attack;
        // The attack detector gets the case's time as its attack and 0 as its release, with peak
        // detection and linear output.
        attack.init(c.sampleRate, c.ms, 0.0f, c.analog, CEnvelopeDetector::DETECT_PEAK, false);
        float level = 0;
        for (int n = 0; n < samples; ++n)
            level = attack.detect(1.0f);
        // In digital mode the level must be 1 - 0.01 = 0.99 after the set time, and in analog mode
        // 1 - 0.367 = 0.633.
        EXPECT_NEAR(level, 1.0 - std::exp(k), 2e-4);

        CEnvelopeDetector release;
        release.init(c.sampleRate, 0.0f, c.ms, c.analog, CEnvelopeDetector::DETECT_PEAK, false);
        // Peak detection takes the magnitude, so -1 reads as 1, and a zero attack jumps straight
        // to it; this gives the release a start at full scale.
        EXPECT_EQ(release.detect(-1.0f), 1.0f) << "a zero attack follows at once";
        for (int n = 0; n < samples; ++n)
            level = release.detect(0.0f);
        // The level left after the release time is e^k, so 0.01 in digital mode and 0.367 in
        // analog mode.
        EXPECT_NEAR(level, std::exp(k), 2e-4);
    }
}

TEST(EnvelopeDetector, DetectionModesAndDecibelOutput)
{
    const struct {
        const char* name;
        unsigned mode;
        bool logScale;
        float input;
        float expected;
    } cases[] = {
        {"peak", CEnvelopeDetector::DETECT_PEAK, false, -0.5f, 0.5f},
        {"mean square", CEnvelopeDetector::DETECT_MS, false, 0.5f, 0.25f},
        {"RMS", CEnvelopeDetector::DETECT_RMS, false, -0.5f, 0.5f},
        {"RMS in dB", CEnvelopeDetector::DETECT_RMS, true, 0.5f, static_cast<float>(20 * std::log10(0.5))},
        {"silence in dB", CEnvelopeDetector::DETECT_RMS, true, 0.0f, -96.0f},
        {"unknown mode detects peaks", 7, false, -0.25f, 0.25f},
        {"levels above full scale are held at 1", CEnvelopeDetector::DETECT_PEAK, false, 3.0f, 1.0f},
    };
    // With zero attack and release the output settles on the mode's value, and four equal samples
    // are enough: peak gives |x|, mean square gives x², RMS gives |x|, and dB output gives
    // 20·log10 of that, with silence read as -96.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnvelopeDetector detector;
        detector.init(44100, 0, 0, false, c.mode, c.logScale);
        float out = 0;
        for (int n = 0; n < 4; ++n)
            out = detector.detect(c.input);
        EXPECT_NEAR(out, c.expected, 1e-5);
    }
}

TEST(EnvelopeDetector, DenormalLevelsAreFlushedToZero)
{
    CEnvelopeDetector detector;
    detector.init(44100, 0, 0, false, CEnvelopeDetector::DETECT_PEAK, false);
    // 1e-39 lies below the smallest normal float, about 1.18e-38, so it is a denormal that must
    // come back as 0 and must not stay in the envelope either.
    EXPECT_EQ(detector.detect(1e-39f), 0.0f);
    EXPECT_EQ(detector.m_envelope, 0.0f);

    // A slow release from a tiny level lands on exactly 0 instead of lingering in denormals.
    detector.init(44100, 0, 1000, false, CEnvelopeDetector::DETECT_PEAK, false);
    detector.detect(1e-30f);
    // Twenty seconds of samples bound the loop in case the envelope never reaches zero, and the
    // loop stops as soon as it does.
    for (int n = 0; n < 44100 * 20 && detector.m_envelope != 0.0f; ++n)
        detector.detect(0.0f);
    EXPECT_EQ(detector.m_envelope, 0.0f);
}

// One bad sample must not poison the detector: NaN leaves the envelope as it was, an
// infinite sample (or one whose square is) reads as full scale, and detection goes on.
TEST(EnvelopeDetector, NonFiniteSamplesDoNotPoisonTheEnvelope)
{
    const struct {
        float bad;
        unsigned mode;
        float envelopeAfter;  // from an envelope of 0.5
    } cases[] = {
        {std::nanf(""), CEnvelopeDetector::DETECT_PEAK, 0.5f},
        {std::nanf(""), CEnvelopeDetector::DETECT_RMS, 0.5f},
        {HUGE_VALF, CEnvelopeDetector::DETECT_PEAK, 1.0f},
        {-HUGE_VALF, CEnvelopeDetector::DETECT_PEAK, 1.0f},
        {1e30f, CEnvelopeDetector::DETECT_MS, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bad << " mode " << c.mode);
        CEnvelopeDetector detector;
        // Log output and a 10 ms release, with the envelope then preset to 0.5 so that each case
        // can show whether the bad sample changed it.
        detector.init(48000, 0, 10, false, c.mode, true);
        detector.m_envelope = 0.5f;
        EXPECT_FALSE(std::isnan(detector.detect(c.bad)));
        EXPECT_EQ(detector.m_envelope, c.envelopeAfter);
        float db = 0;
        // One second at 48000 Hz is 100 release times of 10 ms, which is enough for the dB output
        // to fall all the way to the silence floor.
        for (int n = 0; n < 48000; ++n)
            db = detector.detect(0.0f);
        EXPECT_EQ(db, CEnvelopeDetector::kSilenceDb);  // released to silence, as after any sound
    }
}

TEST(EnvelopeDetector, TimeChangesRecomputeTheirCoefficient)
{
    CEnvelopeDetector detector;
    detector.init(48000, 10, 100, false, CEnvelopeDetector::DETECT_PEAK, false);
    // The release coefficient is kept here to show that changing only the attack time leaves it as
    // it was.
    const float release = detector.m_releaseCoeff;
    detector.setAttackTime(0);
    EXPECT_EQ(detector.m_attackCoeff, 0.0f);
    EXPECT_EQ(detector.m_releaseCoeff, release);
    detector.setTCModeAnalog(true);
    // A 100 ms release at 48000 Hz is 4800 samples, so the analog coefficient is the per-sample
    // factor that leaves 0.367 after 4800 samples.
    EXPECT_NEAR(detector.m_releaseCoeff, std::exp(std::log(0.367) / 4800.0), 1e-7);
    detector.detect(1.0f);
    // The detect call above raised the envelope; prepareForPlay must set it back to 0.
    detector.prepareForPlay();
    EXPECT_EQ(detector.m_envelope, 0.0f);
}

// ---- Wave table ----

// Amplitude of harmonic k of a 1024-sample table, by direct DFT (sine component).
double sineComponent(const float* table, int k)
{
    // Computes 2/N times the sum of x[n]·sin(2πkn/N), so a table holding exactly sin(2πkn/N) gives
    // 1 and any other harmonic gives 0.
    double sum = 0;
    for (int n = 0; n < CWaveTable::kTableSize; ++n)
        sum += table[n] * std::sin(2 * kPi * k * n / CWaveTable::kTableSize);
    return 2 * sum / CWaveTable::kTableSize;
}

// The cosine counterpart; the tables must have no cosine part at any harmonic, so each one starts
// its cycle in sine phase.
double cosineComponent(const float* table, int k)
{
    double sum = 0;
    for (int n = 0; n < CWaveTable::kTableSize; ++n)
        sum += table[n] * std::cos(2 * kPi * k * n / CWaveTable::kTableSize);
    return 2 * sum / CWaveTable::kTableSize;
}

TEST(WaveTable, BandLimitedTablesHoldOnlyTheirHarmonics)
{
    // The tables are filled when the object is built, so a const instance is enough to read them.
    const CWaveTable osc;
    const struct {
        const char* name;
        const float* table;
        std::vector<double> weights;  // sine weight of harmonics 1..8
    } cases[] = {
        {"saw", osc.m_sawTableBL, {1, -1.0 / 2, 1.0 / 3, -1.0 / 4, 1.0 / 5, -1.0 / 6, 0, 0}},
        {"triangle", osc.m_triangleTableBL, {1, 0, -1.0 / 9, 0, 1.0 / 25, 0, -1.0 / 49, 0}},
        {"square", osc.m_squareTableBL, {1, 0, 1.0 / 3, 0, 1.0 / 5, 0, 1.0 / 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float* begin = c.table;
        const float* end = c.table + CWaveTable::kTableSize;
        // The peak must be exactly 1 and the trough within 1e-6 of -1, so each table is scaled to
        // full scale.
        EXPECT_EQ(*std::max_element(begin, end), 1.0f);
        EXPECT_NEAR(*std::min_element(begin, end), -1.0f, 1e-6);
        // Dividing each harmonic by the fundamental keeps the weight check apart from how the
        // table was scaled.
        const double fundamental = sineComponent(c.table, 1);
        // Harmonics 9 to 20 must be absent, and so must any of 1 to 8 whose weight is listed as 0.
        for (int k = 1; k <= 20; ++k) {
            const double weight = k <= 8 ? c.weights[k - 1] : 0.0;
            EXPECT_NEAR(sineComponent(c.table, k) / fundamental, weight, 1e-5) << "harmonic " << k;
            EXPECT_NEAR(cosineComponent(c.table, k), 0.0, 1e-5) << "harmonic " << k;
        }
    }
}

TEST(WaveTable, PlainTablesHoldTheirPiecewiseShapes)
{
    const CWaveTable osc;
    const struct {
        int n;
        float saw, triangle, square;
    } points[] = {
        {0, 0.0f, 0.0f, 1.0f},       {128, 0.25f, 0.5f, 1.0f},    {256, 0.5f, 1.0f, 1.0f},
        {511, 511 / 512.0f, 1 - 255 / 256.0f, 1.0f}, {512, 1 / 512.0f - 1, 0.0f, -1.0f}, {768, 257 / 512.0f - 1, -1.0f, -1.0f},
        {1023, 0.0f, 255 / 256.0f - 1, -1.0f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.n);
        // The saw climbs as n/512 over the first half and then restarts at -511/512 at index 512,
        // so index 768 gives 257/512 - 1 and index 1023 comes back to 0.
        EXPECT_FLOAT_EQ(osc.m_sawTable[p.n], p.saw);
        // The triangle rises as n/256 to 1 at index 256, falls through 0 at 512 to -1 at 768, and
        // the square is +1 over the first half and -1 over the second.
        EXPECT_FLOAT_EQ(osc.m_triangleTable[p.n], p.triangle);
        EXPECT_FLOAT_EQ(osc.m_squareTable[p.n], p.square);
    }
}

TEST(WaveTable, SineAndQuadratureFollowSineAndCosine)
{
    CWaveTable osc;
    osc.m_sampleRate = 44100;
    osc.m_frequencyHz = 440;
    osc.prepareForPlay();
    // The increment is table size × frequency / sample rate: 1024 × 440 / 44100 = 10.21678 table
    // samples per output sample.
    EXPECT_NEAR(osc.m_increment, 10.21678, 1e-5);
    // Interpolation error stays below 5e-6; the single-precision phase drifts slowly on top.
    for (int n = 0; n < 2000; ++n) {
        float out, quad;
        osc.doOscillate(&out, &quad);
        const double phase = 2 * kPi * 440.0 * n / 44100.0;
        // The main output must follow the sine and the quadrature output the cosine of the same
        // phase.
        ASSERT_NEAR(out, std::sin(phase), 1e-4) << n;
        ASSERT_NEAR(quad, std::cos(phase), 1e-4) << n;
    }
}

TEST(WaveTable, PolarityInversionAndShapeSelection)
{
    const struct {
        const char* name;
        uint32_t type;
        bool bandLimited, invert;
        uint32_t polarity;
        // first is the output of the first call at phase index 0, and quarter is the output once
        // the phase has reached index 256.
        float first, quarter;  // outputs at phase 0 and after a quarter cycle
    } cases[] = {
        {"unipolar sine", CWaveTable::OSC_SINE, false, false, CWaveTable::POLARITY_UNIPOLAR, 0.5f, 1.0f},
        {"inverted sine", CWaveTable::OSC_SINE, false, true, CWaveTable::POLARITY_BIPOLAR, 0.0f, -1.0f},
        {"saw", CWaveTable::OSC_SAW, false, false, CWaveTable::POLARITY_BIPOLAR, 0.0f, 0.5f},
        {"triangle", CWaveTable::OSC_TRIANGLE, false, false, CWaveTable::POLARITY_BIPOLAR, 0.0f, 1.0f},
        {"square", CWaveTable::OSC_SQUARE, false, false, CWaveTable::POLARITY_BIPOLAR, 1.0f, 1.0f},
        {"band-limited square", CWaveTable::OSC_SQUARE, true, false, CWaveTable::POLARITY_BIPOLAR, 0.0f, 0.0f},
        {"unknown shape plays sine", 9, true, false, CWaveTable::POLARITY_BIPOLAR, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveTable osc;
        osc.m_oscType = c.type;
        osc.m_bandLimited = c.bandLimited;
        osc.m_invert = c.invert;
        osc.m_polarity = c.polarity;
        osc.m_sampleRate = 1024;
        // The increment is 1024 × 4 / 1024 = 4, so index 256, a quarter of the table, is reached
        // after 64 calls.
        osc.m_frequencyHz = 4;  // 4 table samples per output sample: a quarter cycle is 64 calls
        osc.prepareForPlay();
        float out, quad;
        // The first call reads at index 0 and then moves the phase on by 4.
        osc.doOscillate(&out, &quad);
        EXPECT_NEAR(out, c.first, 1e-6);
        // The quadrature output at phase 0 is kept, because the band-limited square is checked
        // against it instead of against a fixed number.
        const float firstQuad = quad;
        for (int n = 1; n < 64; ++n)
            osc.doOscillate(&out, &quad);
        // This is the 65th call, made after 1 + 63 calls, so it reads at index 4 × 64 = 256.
        osc.doOscillate(&out, &quad);
        if (c.type == CWaveTable::OSC_SQUARE && c.bandLimited)
            EXPECT_NEAR(out, firstQuad, 1e-6) << "the quadrature output leads by a quarter cycle";
        else
            EXPECT_NEAR(out, c.quarter, 1e-6);
    }
}

TEST(WaveTable, PhasesStayInsideTheTableForAnyIncrement)
{
    const struct {
        const char* name;
        int sampleRate;
        float frequency;
    } cases[] = {
        {"negative frequency", 44100, -440},
        {"frequency above the sample rate", 1000, 3500.5f},
        {"no sample rate", 0, 440},
        {"huge frequency", 48000, 1e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveTable osc;
        osc.m_sampleRate = c.sampleRate;
        osc.m_frequencyHz = c.frequency;
        osc.prepareForPlay();
        for (int n = 0; n < 3000; ++n) {
            float out, quad;
            osc.doOscillate(&out, &quad);
            ASSERT_TRUE(std::isfinite(out) && std::fabs(out) <= 1.0f) << n;
            // Whatever the increment, including negative, larger than the table or one that
            // overflows, the read index must stay inside the table from 0 up to 1024.
            ASSERT_TRUE(osc.m_readIndex >= 0 && osc.m_readIndex < 1024) << n;
        }
    }
    CWaveTable backwards;
    backwards.m_sampleRate = 1024;
    backwards.m_frequencyHz = -4;
    backwards.prepareForPlay();
    float out, quad;
    backwards.doOscillate(&out, &quad);
    backwards.doOscillate(&out, &quad);
    // An increment of -4 wraps the second read to index 1020, and sin(2π·1020/1024) is the same as
    // sin(-2π·4/1024).
    EXPECT_NEAR(out, std::sin(-2 * kPi * 4 / 1024), 1e-5) << "a negative frequency runs the cycle backwards";
}

// ---- Biquad ----

TEST(BiQuad, SteadyStateSineMatchesTheTransferFunction)
{
    CBiQuad filter;
    // A resonant low-pass: poles at radius 0.9, zeros at Nyquist.
    filter.m_b1 = static_cast<float>(-2 * 0.9 * std::cos(0.3));
    filter.m_b2 = 0.81f;
    filter.m_a0 = 0.05f;
    filter.m_a1 = 0.1f;
    filter.m_a2 = 0.05f;
    for (double omega : {0.05, 0.3, 1.0, 2.5}) {
        SCOPED_TRACE(omega);
        // The delays are cleared so that each frequency starts from rest.
        filter.flushDelays();
        const std::complex<double> z1 = std::polar(1.0, -omega);
        // H(e^{iω}) is evaluated with z⁻¹ = e^{-iω}, using the same float coefficients that the
        // filter uses.
        const std::complex<double> h = (double(filter.m_a0) + double(filter.m_a1) * z1 + double(filter.m_a2) * z1 * z1) /
                                       (1.0 + double(filter.m_b1) * z1 + double(filter.m_b2) * z1 * z1);
        double peak = 0;
        for (int n = 0; n < 20000; ++n) {
            const float y = filter.doBiQuad(static_cast<float>(std::sin(omega * n)));
            // The first 10000 samples are skipped, since 0.9^10000 makes the transient negligible;
            // after that each output must match |H|·sin(ωn + arg H).
            if (n >= 10000)
                peak = std::max(peak, std::fabs(double(y) - std::abs(h) * std::sin(omega * n + std::arg(h))));
        }
        // The tolerance grows with the gain, so that near the resonance peak float rounding is not
        // held to an absolute bound.
        EXPECT_LT(peak, 1e-4 * std::max(1.0, std::abs(h)));
    }
}

TEST(BiQuad, DenormalOutputsAreStoredAsZero)
{
    CBiQuad filter;
    filter.m_a0 = 1e-20f;
    // a0 × 1e-20 = 1e-40 is a float denormal, so the output is 0 and the stored output delay is 0
    // as well, while the input delay keeps 1e-20, which is normal.
    EXPECT_EQ(filter.doBiQuad(1e-20f), 0.0f);
    EXPECT_EQ(filter.m_yz1, 0.0f);
    EXPECT_EQ(filter.m_xz1, 1e-20f);
    filter.m_a0 = 0.0f;
    filter.m_a1 = 1.0f;
    // With only a1 set, the output is the previous input, 1e-20, which shows that xz1 was kept and
    // shifted.
    EXPECT_EQ(filter.doBiQuad(0.0f), 1e-20f) << "the delays shift";
    filter.flushDelays();
    EXPECT_EQ(filter.m_xz1, 0.0f);
    EXPECT_EQ(filter.m_xz2, 0.0f);
    EXPECT_EQ(filter.m_yz2, 0.0f);
}

}  // namespace
