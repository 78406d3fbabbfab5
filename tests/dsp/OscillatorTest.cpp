/*
 * Checks the wavetable oscillator's eight shape tables and the LFO that reads them. The tables are
 * the plain sine, saw, triangle and square at indices 0 to 3, and their band-limited or smoothed
 * forms at 4 to 7. Each test builds an LFO on the heap, sets its public fields directly, and then
 * drives it through DoOscillate, GetSampleAt, SetPhase, SetPhaseInCycles or OscillateRun. Results
 * are compared against table values, sine and cosine, or the LFO's own single steps. Positions are
 * table indices, so a quarter cycle is N / 4 = 256.
 */
#include "DspTestSupport.h"

#include "dsp/LFO.h"
#include "dsp/WTOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace DspTest;
using ThornCore::TQCoreLFO;
using ThornCore::TQCoreWTOscillator;
using Wave = TQCoreWTOscillator::OscillatorWave;

namespace {

// Table length used for every position below. SetPhase(90) landing at 256 shows that one cycle
// spans these N positions.
constexpr int N = TQCoreWTOscillator::kTableLength;

// The oscillators carry 64 KiB of tables; keep them off the test's stack.
std::unique_ptr<TQCoreLFO> MakeLFO(Wave wave, unsigned polarity, double depth, double increment = 0.0)
{
    // The increment defaults to 0, so the LFO stays put and each Step reads the same phase again.
    // That lets tests set a phase and read it back.
    auto lfo = std::make_unique<TQCoreLFO>();
    lfo->m_wave = wave;
    lfo->m_polarity = polarity;
    lfo->m_depth = depth;
    lfo->m_increment = increment;
    return lfo;
}

double Step(TQCoreLFO& lfo)
{
    double out = 0.0;
    lfo.DoOscillate(&out);
    return out;
}

} // namespace

// The saw rises 1/512 per index (511 gives 511/512), then jumps negative at 512 and returns to 0
// at 1023. The triangle moves 1/256 per index, so index 1023 sits one step below zero at -1/256.
TEST(DspWaveTables, PlainTablesHaveTheirShapes)
{
    auto osc = std::make_unique<TQCoreWTOscillator>();
    const auto& t = osc->m_tables;
    struct Point
    {
        int table, index;
        double value;
    } points[] = {
        {0, 0, 0.0},          {0, 256, 1.0},        {0, 768, -1.0},
        {1, 0, 0.0},          {1, 511, 0.998046875}, {1, 512, -0.998046875}, {1, 1023, 0.0},
        {2, 0, 0.0},          {2, 256, 1.0},        {2, 512, 0.0},           {2, 768, -1.0}, {2, 1023, -1.0 / 256},
        {3, 0, 0.0},          {3, 1, 1.0},          {3, 511, 1.0},           {3, 512, -1.0}, {3, 1023, -1.0},
    };
    for (const Point& p : points)
        EXPECT_NEAR(t[p.table][p.index], p.value, 1e-12) << "table " << p.table << " index " << p.index;

    // The band-limited and smoothed tables are only checked to peak at exactly 1 and never dip
    // below -1.
    for (int table = 4; table < 8; ++table) {
        SCOPED_TRACE(table);
        EXPECT_NEAR(*std::max_element(t[table], t[table] + N), 1.0, 1e-12);
        EXPECT_GE(*std::min_element(t[table], t[table] + N), -1.0 - 1e-12);
    }
}

TEST(DspWaveTables, BandLimitedTablesHoldOnlyTheirHarmonics)
{
    auto osc = std::make_unique<TQCoreWTOscillator>();
    struct Spectrum
    {
        int table;
        std::vector<double> relative; // amplitude of harmonics 1.. relative to the fundamental
    } spectra[] = {
        {4, {1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6}},
        {5, {1.0, 0.0, 1.0 / 9, 0.0, 1.0 / 25, 0.0, 1.0 / 49}},
        {6, {1.0, 0.0, 1.0 / 3, 0.0, 1.0 / 5}},
        {7, {}}, // smooth square: only odd harmonics (checked below)
    };
    for (const Spectrum& s : spectra) {
        SCOPED_TRACE(s.table);
        const double* table = osc->m_tables[s.table];
        // Each harmonic is divided by the fundamental, so the table's overall scale does not
        // affect the check.
        const double fundamental = HarmonicAmplitude(table, N, 1);
        for (int k = 2; k <= 40; ++k) {
            const double amplitude = HarmonicAmplitude(table, N, k) / fundamental;
            // Table 7 has no listed spectrum, so only its even harmonics are required to vanish.
            if (s.table == 7) {
                if (k % 2 == 0) {
                    EXPECT_NEAR(amplitude, 0.0, 1e-9) << "harmonic " << k;
                }
            } else {
                // Harmonics past the listed ones must be zero. For example, table 4 lists six, so
                // harmonics 7 to 40 are expected at 0. Table 5's third harmonic is 1/9, listed at
                // relative[2].
                EXPECT_NEAR(amplitude, k <= static_cast<int>(s.relative.size()) ? s.relative[k - 1] : 0.0, 1e-9)
                    << "harmonic " << k;
            }
        }
    }
    // The smooth square holds its top through most of the first half: 1.0 already at 10 degrees.
    EXPECT_EQ(osc->m_tables[7][28], 1.0);
    // Index 256 is a quarter cycle, the middle of the first half.
    EXPECT_EQ(osc->m_tables[7][256], 1.0);
}

// Two full wraps plus five steps check that the position returns to index 0 after 1023. ASSERT
// stops at the first mismatch, so a drift is not reported hundreds of times.
TEST(DspLFO, ReadsTheTablesWithLinearInterpolationAndWraps)
{
    // 1 Hz at a 1024 Hz rate is one table point per sample.
    auto lfo = MakeLFO(Wave::TRI, 0, 1.0, 1.0);
    for (int n = 0; n < 2 * N + 5; ++n)
        ASSERT_DOUBLE_EQ(Step(*lfo), lfo->m_tables[TQCoreWTOscillator::kTriangleTable][n % N]) << "step " << n;

    // The square at 0.5 lies halfway between index 0 (0) and index 1 (1), giving 0.5. The saw at
    // 1023.5 blends index 1023 and index 0, both 0. The smooth square at 28.444 sits between two
    // points that both hold 1.
    struct Read
    {
        Wave wave;
        unsigned bandLimited;
        double position, value;
    } reads[] = {
        {Wave::SQUARE, 0, 0.0, 0.0},
        {Wave::SQUARE, 0, 0.5, 0.5},
        {Wave::SINE, 0, 256.0, 1.0},
        {Wave::SAW, 0, 1023.5, 0.0}, // the last point interpolates toward point 0
        {Wave::SMOOTH_SQUARE, 0, 28.444, 1.0},
        {Wave::SQUARE, 1, 0.0, 0.0},
        {static_cast<Wave>(9), 0, 768.0, -1.0}, // unknown waves read the sine
    };
    for (const Read& r : reads) {
        auto reader = MakeLFO(r.wave, 0, 1.0);
        reader->m_bandLimited = r.bandLimited;
        EXPECT_NEAR(reader->GetSampleAt(r.position), r.value, 1e-12) << "position " << r.position;
    }
}

// Unipolar output (polarity 1) is 0.5 + 0.5 × depth × value. At 90 degrees with depth 0.5 that is
// 0.5 + 0.25 = 0.75, and depth 0 always gives 0.5. Bipolar output is depth × value, so the square
// at depth 0.5 gives ±0.5.
TEST(DspLFO, PolarityAndDepthShapeTheOutput)
{
    struct Case
    {
        Wave wave;
        double degrees;
        unsigned polarity;
        double depth, expected;
    } cases[] = {
        {Wave::SINE, 90, 1, 1.0, 1.0},   {Wave::SINE, 90, 1, 0.5, 0.75}, {Wave::SINE, 270, 1, 1.0, 0.0},
        {Wave::SINE, 270, 1, 0.5, 0.25}, {Wave::SINE, 0, 1, 0.0, 0.5},   {Wave::SQUARE, 90, 0, 0.5, 0.5},
        {Wave::SQUARE, 270, 0, 0.5, -0.5},
    };
    for (const Case& c : cases) {
        auto lfo = MakeLFO(c.wave, c.polarity, c.depth);
        lfo->SetPhase(c.degrees);
        EXPECT_NEAR(Step(*lfo), c.expected, 1e-12) << "degrees " << c.degrees << " depth " << c.depth;
    }
}

// The increment is rate × N / fs positions per sample. For example, 2 Hz at 48 kHz gives 2048 /
// 48000 ≈ 0.043. Counting upward zero crossings over four seconds should give rate × 4 cycles,
// give or take one for where the count starts and ends.
TEST(DspLFO, RunsAtItsRateInHertz)
{
    for (double fs : {8000.0, 44100.0, 48000.0, 192000.0}) {
        for (double rate : {0.5, 2.0, 15.0}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " rate " << rate);
            auto lfo = MakeLFO(Wave::SINE, 0, 1.0, rate * N / fs);
            const int seconds = 4;
            int upwardCrossings = 0;
            double previous = Step(*lfo);
            for (int n = 1; n < seconds * static_cast<int>(fs); ++n) {
                const double value = Step(*lfo);
                if (previous < 0.0 && value >= 0.0)
                    ++upwardCrossings;
                previous = value;
            }
            EXPECT_NEAR(upwardCrossings, rate * seconds, 1.0);
        }
    }
}

// Degrees wrap at 360, so 90, 450 and 810 all land at index 256. Ten degrees is 10 / 360 × 1024 ≈
// 28.444. The second position keeps its value of 256, so SetPhase moves only the main one.
TEST(DspLFO, SetPhaseMovesOnlyTheMainPosition)
{
    auto lfo = MakeLFO(Wave::SINE, 1, 1.0);
    for (double degrees : {90.0, 450.0, 810.0}) {
        lfo->SetPhase(degrees);
        EXPECT_DOUBLE_EQ(lfo->m_phaseIndex, 256.0);
    }
    lfo->SetPhase(10.0);
    EXPECT_NEAR(lfo->m_phaseIndex, 28.444444444, 1e-6);
    EXPECT_EQ(lfo->m_quadPhaseIndex, 256.0);
}

TEST(DspOscillator, PhaseInCyclesPlacesBothPositionsAQuarterApart)
{
    // The sine read at both positions: sin and cos of the phase, wherever the count lands.
    for (double cycles : {0.0, 0.25, 0.8, -0.25, -3.7, 1e6 + 0.125, 123456789.6}) {
        SCOPED_TRACE(cycles);
        auto lfo = MakeLFO(Wave::SINE, 0, 1.0);
        // Both positions are set to unrelated values first, so the check proves SetPhaseInCycles
        // overwrites them. Only the fractional cycle counts: -0.25 behaves as 0.75, and huge
        // counts must keep enough precision.
        lfo->m_phaseIndex = 500.0;
        lfo->m_quadPhaseIndex = 17.0;
        lfo->SetPhaseInCycles(cycles);
        double out = 0.0;
        double quad = 0.0;
        lfo->DoOscillate(&out, &quad);
        const double angle = 2.0 * kPi * cycles;
        EXPECT_NEAR(out, std::sin(angle), 1e-4);
        EXPECT_NEAR(quad, std::cos(angle), 1e-4);
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Non-finite cycle counts must leave both positions exactly as they were.
    for (double cycles : {std::numeric_limits<double>::quiet_NaN(), kInfinity, -kInfinity}) {
        auto lfo = MakeLFO(Wave::SINE, 0, 1.0);
        lfo->m_phaseIndex = 500.0;
        lfo->m_quadPhaseIndex = 756.0;
        lfo->SetPhaseInCycles(cycles);
        EXPECT_EQ(lfo->m_phaseIndex, 500.0);
        EXPECT_EQ(lfo->m_quadPhaseIndex, 756.0);
    }
}

TEST(DspOscillator, TwoPositionStepRunsAQuarterCycleApart)
{
    // An increment of 16 gives 16 cycles per 1024 steps. The first step reads phase 0, so out =
    // sin 0 = 0 and the quarter-ahead position gives cos 0 = 1. The 1e-4 tolerance allows for
    // table interpolation.
    auto lfo = MakeLFO(Wave::SINE, 0, 1.0, 16.0);
    double out = 0.0;
    double quad = 0.0;
    lfo->DoOscillate(&out, &quad);
    EXPECT_NEAR(out, 0.0, 1e-12);
    EXPECT_NEAR(quad, 1.0, 1e-12);
    for (int n = 1; n < 200; ++n) {
        lfo->DoOscillate(&out, &quad);
        const double angle = 2.0 * kPi * 16.0 * n / N;
        ASSERT_NEAR(out, std::sin(angle), 1e-4);
        ASSERT_NEAR(quad, std::cos(angle), 1e-4);
    }

    // The band-limited triangle only in the two-position step; the smooth square copies the main value.
    auto tri = MakeLFO(Wave::TRI, 0, 1.0);
    // At index 100, the two-position step reads the band-limited triangle, while GetSampleAt at
    // the same index still reads the plain triangle.
    tri->m_bandLimited = 1;
    tri->m_phaseIndex = 100.0;
    tri->DoOscillate(&out, &quad);
    EXPECT_DOUBLE_EQ(out, tri->m_tables[TQCoreWTOscillator::kBandLimitedTriangleTable][100]);
    EXPECT_DOUBLE_EQ(tri->GetSampleAt(100.0), tri->m_tables[TQCoreWTOscillator::kTriangleTable][100]);

    // Position 600 lies in the bottom half of the smooth square (value -1). Unipolar at depth 0.5
    // gives 0.5 + 0.5 × 0.5 × (-1) = 0.25. The test also expects m_lastOutput to stay at 0 after
    // this step.
    auto smooth = MakeLFO(Wave::SMOOTH_SQUARE, 1, 0.5);
    smooth->m_phaseIndex = 600.0;
    smooth->DoOscillate(&out, &quad);
    EXPECT_EQ(out, quad);
    EXPECT_NEAR(out, 0.25, 1e-12); // the bottom of a half-depth unipolar swing
    EXPECT_NEAR(smooth->m_lastOutput, 0.0, 1e-12);
}

TEST(DspLFO, RunsGiveTheSingleStepsToTheBit)
{
    // Every wave, plain and band-limited, in both output forms, over runs of every length
    // modulo the lane count, with a position that wraps.
    const Wave waves[] = {Wave::SINE, Wave::TRI, Wave::SAW, Wave::SQUARE, Wave::SMOOTH_SQUARE};
    for (const Wave wave : waves) {
        for (const unsigned bandLimited : {0u, 1u}) {
            for (const unsigned polarity : {0u, 1u}) {
                SCOPED_TRACE(testing::Message() << int(wave) << " " << bandLimited << " " << polarity);
                // An increment of 37.31 wraps the position about every 27 steps and leaves
                // fractional positions, so interpolation and wrapping both occur inside runs.
                auto single = MakeLFO(wave, polarity, 0.7, 37.31);
                auto runs = MakeLFO(wave, polarity, 0.7, 37.31);
                single->m_bandLimited = runs->m_bandLimited = bandLimited;
                std::vector<double> expected;
                for (int n = 0; n < 700; ++n)
                    expected.push_back(Step(*single));
                std::vector<double> heard(expected.size());
                // Ten lengths are cycled. The 128 is cut down by the min once fewer samples
                // remain, so the last run is shorter.
                const int runLengths[] = {1, 2, 3, 4, 5, 6, 7, 128, 9, 31};
                for (int start = 0, k = 0; start < static_cast<int>(heard.size()); ++k) {
                    const int run = std::min(runLengths[k % 10], static_cast<int>(heard.size()) - start);
                    runs->OscillateRun(heard.data() + start, run);
                    start += run;
                }
                // Vector equality requires bit-identical samples. The final position and last
                // output must match as well, so later runs would continue identically.
                EXPECT_EQ(heard, expected);
                EXPECT_EQ(runs->m_phaseIndex, single->m_phaseIndex);
                EXPECT_EQ(runs->m_lastOutput, single->m_lastOutput);
            }
        }
    }
}
