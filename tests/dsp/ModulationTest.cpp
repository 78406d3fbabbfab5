/*
 * Tests the phaser, modulated filter and modulated delay modules. At LFO depth zero, each reduces
 * to a fixed linear system whose impulse response is compared with a closed form: for the phaser,
 * an all-pass chain in a feedback loop behind a fixed low-pass; for the filter, a low-pass at the
 * sweep's centre; for the delay, a comb at the middle of the delay range. With depth, the tests
 * read the LFO-driven fields after frames or runs (stage coefficients, delay lengths, the LFO's
 * last output) to check the range and shape of the sweep. The last tests check that ProcessRun
 * over runs of mixed lengths writes exactly the samples that ProcessAudioFrame gives frame by
 * frame.
 */
#include "DspTestSupport.h"

#include "dsp/ModDelay.h"
#include "dsp/ModFilter.h"
#include "dsp/Phaser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace DspTest;
using ThornCore::TQCoreFilterModule;
using ThornCore::TQCoreModDelayModule;
using ThornCore::TQCoreModFilter;
using ThornCore::TQCorePhaser;
using FilterType = TQCoreFilterModule::FilterType;
using Wave = ThornCore::TQCoreLFO::OscillatorWave;

namespace {

// The first six phaser stage ranges, in Hz.
constexpr double kRanges[6][2] = {{160, 1600}, {330, 3300}, {480, 4800}, {980, 9800}, {1600, 16000}, {2200, 22000}};

// This is a first-order all-pass (-c + z^-1)/(1 - c z^-1). Its coefficient c = (1 - t)/(1 + t)
// comes from the prewarped tangent, the same formula the phaser tests expect of each stage's
// m_coeff.
Complex FirstOrderAllPass(double f, double fs, double stageFrequency)
{
    const double t = std::tan(kPi * stageFrequency / fs);
    const double c = (1.0 - t) / (1.0 + t);
    const Complex zInv = std::polar(1.0, -2.0 * kPi * f / fs);
    return (-c + zInv) / (1.0 - c * zInv);
}

// A second-order low-pass prototype with damping 1/q, evaluated at the s that the bilinear
// transform prewarped at fc maps f to.
Complex LowPassPrototype(double f, double fc, double fs, double q)
{
    const Complex s = PrewarpedS(f, fc, fs);
    return 1.0 / (s * s + s / q + 1.0);
}

// Adapts a module step that writes its output through a pointer into the double-returning form
// ImpulseResponse takes. This uses the full length, with no early cut.
std::vector<double> LeftImpulseResponse(std::function<void(double, double*)> step, size_t length)
{
    return ImpulseResponse(
        [&](double x) {
            double y = 0.0;
            step(x, &y);
            return y;
        },
        length);
}

} // namespace

TEST(DspPhaser, AtDepthZeroItIsTheFixedAllPassLoopAtEachStagesMiddle)
{
    for (double fs : {44100.0, 48000.0, 96000.0}) {
        for (double feedback : {0.0, 0.45, 0.9}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " feedback " << feedback);
            auto phaser = std::make_unique<TQCorePhaser>();
            phaser->Init(6, static_cast<int>(fs));
            phaser->m_wetGain = 0.7;
            phaser->m_dryGain = 0.7;
            phaser->m_feedback = feedback;
            phaser->m_offsetMode = true;
            phaser->m_lfo.m_depth = 0.0;
            // The LFO still advances at 3 cycles per second (1024 phase units per cycle), so at
            // depth 0 its running must not move the stages.
            phaser->m_lfo.m_increment = 3.0 * 1024 / fs;
            const std::vector<double> h = LeftImpulseResponse(
                [&](double x, double* y) {
                    double right = 0.0;
                    phaser->ProcessAudioFrame(x, 0.0, y, &right);
                },
                1 << 15);
            // Frequency 0 checks the DC gain of the whole loop.
            for (double f : {0.0, 100.0, 404.7, 1000.0, 2126.5, 4000.0, 8728.9, 15000.0}) {
                Complex chain = 1.0;
                for (const auto& range : kRanges)
                    chain *= FirstOrderAllPass(f, fs, std::sqrt(range[0] * range[1]));
                const Complex zInv = std::polar(1.0, -2.0 * kPi * f / fs);
                const Complex expected =
                    0.7 * LowPassPrototype(f, 18000.0, fs, 0.707) * chain / (1.0 - feedback * zInv * chain) + 0.7;
                const Complex measured = ResponseAt(h, f, fs);
                // The tolerance mixes absolute and relative terms, so it stays meaningful both
                // near the loop's dips and at its peaks.
                EXPECT_NEAR(std::abs(measured), std::abs(expected), 1e-6 + 1e-6 * std::abs(expected)) << "f " << f;
            }
        }
    }
}

TEST(DspPhaser, StageCountAndSweepRanges)
{
    auto phaser = std::make_unique<TQCorePhaser>();
    // Asking for 20 stages leaves 12.
    phaser->Init(20, 48000);
    EXPECT_EQ(phaser->m_stageCount, 12);
    EXPECT_DOUBLE_EQ(phaser->m_stages[6].m_minFreq, 25.0);
    EXPECT_DOUBLE_EQ(phaser->m_stages[11].m_maxFreq, 12400.0);

    // Full depth: a stage's frequency runs from its minimum to its maximum over an LFO cycle.
    phaser->SetAPFCount(6);
    phaser->m_lfo.m_depth = 1.0;
    // The LFO's phase runs through 1024 units per cycle, so this increment gives exactly one cycle
    // in 4800 samples.
    phaser->m_lfo.m_increment = 1024.0 / 4800.0; // one cycle in 4800 samples
    double lowest = 1.0, highest = -1.0;
    for (int n = 0; n < 4800; ++n) {
        double l = 0.0, r = 0.0;
        phaser->ProcessAudioFrame(0.0, 0.0, &l, &r);
        lowest = std::min(lowest, phaser->m_stages[0].m_coeff);
        highest = std::max(highest, phaser->m_stages[0].m_coeff);
    }
    auto coefficient = [](double f) {
        const double t = std::tan(kPi * f / 48000.0);
        return (1.0 - t) / (1.0 + t);
    };
    // The coefficient (1 - t)/(1 + t) falls as frequency rises. The highest coefficient therefore
    // belongs to the 160 Hz minimum, and the lowest to the 1600 Hz maximum.
    EXPECT_NEAR(highest, coefficient(160.0), 1e-6);
    EXPECT_NEAR(lowest, coefficient(1600.0), 1e-6);

    // No stages: the output filter on the input plus the feedback term, mixed with the dry input.
    phaser->SetAPFCount(0);
    phaser->m_feedback = 0.0;
    phaser->m_wetGain = 1.0;
    phaser->m_dryGain = 0.0;
    // Init is called again with zero stages after SetAPFCount(0); the gain and feedback settings
    // made just above must survive it.
    phaser->Init(0, 48000);
    const std::vector<double> h = LeftImpulseResponse(
        [&](double x, double* y) {
            double r = 0.0;
            phaser->ProcessAudioFrame(x, 0.0, y, &r);
        },
        1 << 12);
    // With no stages and no feedback, only the output low-pass remains. At its own 18 kHz cutoff,
    // with Q 0.707, its magnitude is Q, 0.707.
    EXPECT_NEAR(std::abs(ResponseAt(h, 18000.0, 48000.0)), 0.707, 1e-9);
}

TEST(DspPhaser, EachStageFollowsTheSweepAndHoldsItsLargestTangentAboveNyquist)
{
    // At 22.05 kHz the sixth stage (2.2 to 22 kHz) sweeps across Nyquist: below it a coefficient is
    // (1 - tan a) / (1 + tan a) at a = pi f / fs, at and above it tan a is held at tan(0.49 pi).
    constexpr double kFs = 22050.0;
    TQCorePhaser phaser;
    phaser.Init(6, static_cast<int>(kFs));
    phaser.m_lfo.m_depth = 1.0;
    phaser.m_lfo.m_increment = 1024.0 / 3000.0;
    constexpr double kHeldTangent = 31.820515953773857;
    int aboveNyquist = 0;
    std::vector<double> left(100, 0.1);
    std::vector<double> right(100, -0.1);
    for (int run = 0; run < 40; ++run) {
        // Runs alternate between 100 frames and 1 frame, so the coefficients are checked after
        // both long and single-frame runs.
        phaser.ProcessRun(left.data(), right.data(), run % 2 == 0 ? 100 : 1);
        const double v = phaser.m_lfo.m_lastOutput;
        for (int k = 0; k < 6; ++k) {
            const ThornCore::TQCoreAPF& stage = phaser.m_stages[k];
            // The LFO output v is in decades above each stage's minimum; for example, v = 1 on the
            // 2.2 kHz stage gives 22 kHz.
            const double f = stage.m_minFreq * std::pow(10.0, v);
            // Frequencies within rounding of Nyquist are skipped, since either branch could apply
            // there.
            if (std::fabs(f - 0.5 * kFs) < 1e-6 * kFs)
                continue;
            const double t = f >= 0.5 * kFs ? kHeldTangent : std::tan(kPi * f / kFs);
            aboveNyquist += f >= 0.5 * kFs ? 1 : 0;
            EXPECT_NEAR(stage.m_coeff, (1.0 - t) / (1.0 + t), 1e-9) << "stage " << k << " at " << f << " Hz";
        }
    }
    // More than three held cases must occur, so the above-Nyquist branch is actually exercised,
    // not just the ordinary tangent.
    EXPECT_GT(aboveNyquist, 3);
}

TEST(DspModFilter, AtDepthZeroItIsAFixedFilterAtTheSweepsCentre)
{
    for (double fs : {44100.0, 48000.0, 96000.0}) {
        for (double cutoff : {200.0, 1000.0, 2000.0}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " cutoff " << cutoff);
            auto filter = std::make_unique<TQCoreModFilter>();
            filter->Init(FilterType::LPF, 2, static_cast<int>(fs));
            // A decade either side makes the cutoff the geometric centre of a two-decade sweep; at
            // depth 0 the filter sits there.
            filter->m_minCutoff = cutoff / 10.0;
            filter->m_maxCutoff = cutoff * 10.0;
            filter->m_sweepDecades = 2.0;
            filter->m_resonance = 2.0;
            filter->m_lfo.m_depth = 0.0;
            const std::vector<double> h = LeftImpulseResponse(
                [&](double x, double* y) {
                    double r = 0.0;
                    filter->ProcessAudioFrame(x, 0.0, y, &r);
                },
                1 << 15);
            for (double f : {cutoff / 3.0, cutoff, cutoff * 3.0})
                EXPECT_NEAR(Db(std::abs(ResponseAt(h, f, fs))), Db(std::abs(LowPassPrototype(f, cutoff, fs, 2.0))), 0.01);
        }
    }
}

TEST(DspModFilter, TheLFOSweepsTheCutoffAcrossItsRange)
{
    const double fs = 48000.0;
    struct Case
    {
        bool logSweep;
        unsigned polarity;
        Wave wave;
        double degrees, depth, expectedCutoff;
    } cases[] = {
        {true, 1, Wave::SINE, 90, 1.0, 10000.0},  // top of the sweep
        {true, 1, Wave::SINE, 270, 1.0, 100.0},   // bottom
        {true, 1, Wave::SINE, 90, 0.5, 3162.28},  // half depth: half a decade above the centre
        {false, 0, Wave::SQUARE, 90, 0.25, 2575.0}, // linear: 100 + (10000 - 100) * 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "log " << c.logSweep << " degrees " << c.degrees << " depth " << c.depth);
        auto filter = std::make_unique<TQCoreModFilter>();
        filter->Init(FilterType::LPF, 2, static_cast<int>(fs));
        filter->m_minCutoff = 100.0;
        filter->m_maxCutoff = 10000.0;
        filter->m_sweepDecades = 2.0;
        filter->m_logSweep = c.logSweep;
        filter->m_resonance = 0.707;
        filter->m_lfo.m_wave = c.wave;
        filter->m_lfo.m_polarity = c.polarity;
        filter->m_lfo.m_depth = c.depth;
        filter->m_lfo.m_increment = 0.0; // hold the LFO where it is put
        filter->m_lfo.SetPhase(c.degrees);
        const std::vector<double> h = LeftImpulseResponse(
            [&](double x, double* y) {
                double r = 0.0;
                filter->ProcessAudioFrame(x, 0.0, y, &r);
            },
            1 << 15);
        // A Q 0.707 low-pass has magnitude 0.707 at its cutoff, so measuring at the expected
        // cutoff identifies where the sweep put it.
        EXPECT_NEAR(std::abs(ResponseAt(h, c.expectedCutoff, fs)), 0.707, 1e-4);
    }
}

TEST(DspModDelay, AtDepthZeroItIsAFixedCombAtTheRangesMiddle)
{
    const double fs = 48000.0;
    auto chorus = std::make_unique<TQCoreModDelayModule>();
    // The range is 8 to 30 ms at 48 kHz, that is 384 to 1440 samples, with its middle at 912.
    chorus->Init(fs, 8 * fs / 1000, 30 * fs / 1000);
    chorus->m_wetGain = 0.7;
    chorus->m_dryGain = 0.7;
    chorus->m_lfo.m_depth = 0.0;
    chorus->m_lfo.m_increment = 2.0 * 1024 / fs;
    for (int n = 0; n < 2000; ++n) {
        double l = 0.0, r = 0.0;
        chorus->ProcessAudioFrame(n == 0 ? 1.0 : 0.0, n == 0 ? -1.0 : 0.0, &l, &r);
        // The output is the dry impulse at 0.7 and the single echo at 0.7 after 912 samples, and
        // nothing else within 2000 frames: there is no feedback. The right channel mirrors this
        // with the opposite sign.
        const double expected = (n == 0 || n == 912) ? 0.7 : 0.0;
        ASSERT_NEAR(l, expected, 1e-12) << "left at " << n;
        ASSERT_NEAR(r, -expected, 1e-12) << "right at " << n;
    }
}

TEST(DspModDelay, TheLFOSweepsBothLinesAcrossTheRangeAQuarterCycleApart)
{
    const double fs = 48000.0;
    auto chorus = std::make_unique<TQCoreModDelayModule>();
    chorus->Init(fs, 384.0, 1440.0);
    double l = 0.0, r = 0.0;
    chorus->ProcessAudioFrame(0.0, 0.0, &l, &r);
    // After one frame at the initial phase, line A sits at the middle (912) and line B at the
    // maximum (1440): a quarter of an LFO cycle apart.
    EXPECT_NEAR(chorus->m_delayA.m_delaySamples, 912.0, 1e-9);
    EXPECT_NEAR(chorus->m_delayB.m_delaySamples, 1440.0, 1e-9);

    // This gives one cycle in 9600 frames, so the loop below covers exactly one full sweep of both
    // lines.
    chorus->m_lfo.m_increment = 1024.0 / 9600.0;
    double lowA = 1e9, highA = 0.0, lowB = 1e9, highB = 0.0;
    for (int n = 0; n < 9600; ++n) {
        chorus->ProcessAudioFrame(0.0, 0.0, &l, &r);
        lowA = std::min(lowA, chorus->m_delayA.m_delaySamples);
        highA = std::max(highA, chorus->m_delayA.m_delaySamples);
        lowB = std::min(lowB, chorus->m_delayB.m_delaySamples);
        highB = std::max(highB, chorus->m_delayB.m_delaySamples);
    }
    EXPECT_NEAR(lowA, 384.0, 0.01);
    EXPECT_NEAR(highA, 1440.0, 0.01);
    EXPECT_NEAR(lowB, 384.0, 0.01);
    EXPECT_NEAR(highB, 1440.0, 0.01);

    // One line per channel, each interpolating its fractional delay.
    chorus->m_twoPhase = false;
    chorus->m_lfo.m_increment = 0.0;
    chorus->m_lfo.m_depth = 0.0;
    chorus->m_lfo.SetPhase(0.0);
    chorus->m_minDelay = 100.0;
    chorus->m_maxDelay = 101.0; // the middle: 100.5 samples
    chorus->m_wetGain = 1.0;
    chorus->m_dryGain = 0.0;
    // Both buffers are cleared so that only the impulse sent next reaches the outputs.
    chorus->m_delayA.ClearBuffer();
    chorus->m_delayB.ClearBuffer();
    std::vector<double> left;
    for (int n = 0; n < 110; ++n) {
        chorus->ProcessAudioFrame(n == 0 ? 1.0 : 0.0, 0.0, &l, &r);
        left.push_back(l);
    }
    // A delay of 100.5 samples splits the impulse evenly between samples 100 and 101, as linear
    // interpolation does.
    EXPECT_NEAR(left[100], 0.5, 1e-12);
    EXPECT_NEAR(left[101], 0.5, 1e-12);
}

namespace {

// A sine burst on the left, clicks on the right: frames of a stereo module one by one into the
// single one, and in runs of the given lengths, in turn, into the other; both must agree.
template <typename Module>
void ExpectRunsSoundAsSingleFrames(Module& single, Module& runs, size_t frames, std::vector<size_t> runLengths)
{
    // The left input is a sine burst that stops halfway, leaving a decaying tail; the right input
    // has a click every 101 frames.
    std::vector<double> left(frames);
    std::vector<double> right(frames);
    for (size_t n = 0; n < frames; ++n) {
        left[n] = std::sin(0.05 * n) * (n < frames / 2 ? 1.0 : 0.0);
        right[n] = n % 101 == 0 ? 1.0 : 0.0;
    }
    std::vector<double> expectedLeft(frames);
    std::vector<double> expectedRight(frames);
    for (size_t n = 0; n < frames; ++n)
        single.ProcessAudioFrame(left[n], right[n], &expectedLeft[n], &expectedRight[n]);
    // Run lengths repeat cyclically through runLengths. The final run is cut to the frames that
    // remain, so any total length works.
    for (size_t start = 0, k = 0; start < frames; ++k) {
        const size_t run = std::min(runLengths[k % runLengths.size()], frames - start);
        runs.ProcessRun(left.data() + start, right.data() + start, static_cast<int>(run));
        start += run;
    }
    // ProcessRun overwrites the input buffers in place, so `left` and `right` now hold the run
    // output, which is compared exactly with the per-frame output.
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(right, expectedRight);
}

} // namespace

TEST(DspPhaser, RunsOfFramesSoundAsSingleFramesToTheBit)
{
    // Runs longer and shorter than the sweep's run, with stages near Nyquist at 22.05 kHz.
    for (int rate : {22050, 48000}) {
        TQCorePhaser single;
        TQCorePhaser runs;
        // Both phasers get identical settings: high feedback and full depth at 2 Hz.
        for (TQCorePhaser* phaser : {&single, &runs}) {
            phaser->Init(6, rate);
            phaser->m_feedback = 0.8;
            phaser->m_lfo.m_rate = 2.0;
            phaser->m_lfo.m_increment = 2.0 * 1024.0 / rate;
            phaser->m_lfo.m_depth = 1.0;
        }
        SCOPED_TRACE(rate);
        // Run lengths of 64 and 63 fall on either side of a power of two; 1 and 7 are shorter
        // still.
        ExpectRunsSoundAsSingleFrames(single, runs, 20000, {1, 150, 64, 63, 7});
    }
}

TEST(DspModFilter, RunsOfFramesSoundAsSingleFramesToTheBit)
{
    // Each swept type, logarithmic and linear, resonant, with the sweep reaching the highest
    // cutoff the filter takes at 22.05 kHz; runs longer and shorter than the coefficients' run.
    const struct {
        FilterType type;
        bool logSweep;
        int rate;
    } cases[] = {{FilterType::LPF, true, 48000}, {FilterType::NOTCH, true, 44100}, {FilterType::HPF, false, 48000},
                 {FilterType::LPF, true, 22050}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.logSweep << " " << c.rate);
        auto single = std::make_unique<TQCoreModFilter>();
        auto runs = std::make_unique<TQCoreModFilter>();
        for (TQCoreModFilter* filter : {single.get(), runs.get()}) {
            filter->Init(c.type, 2, c.rate);
            filter->m_logSweep = c.logSweep;
            filter->m_minCutoff = 200.0;
            filter->m_maxCutoff = 20000.0;
            filter->m_sweepDecades = 2.0;
            filter->m_resonance = 4.3;
            filter->m_lfo.m_increment = 5.0 * 1024.0 / c.rate;
            filter->m_lfo.m_depth = 0.9;
            filter->m_lfo.m_wave = Wave::TRI;
        }
        ExpectRunsSoundAsSingleFrames(*single, *runs, 12000, {1, 300, 64, 63, 7, 128, 2});
        // Besides the audio, the first left stage's m_gain1 must end exactly equal, so the
        // coefficient state after the last frame agrees too.
        EXPECT_EQ(runs->m_filter->m_leftStages[0].m_gain1, single->m_filter->m_leftStages[0].m_gain1);
    }
}
