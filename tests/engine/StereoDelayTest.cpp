// The engine on its own: setters with their switching points, the overdrive curve, the
// feedback filters against the bilinear closed forms of their prototypes, modulation
// set-up and the clearing of state.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "FlowCases.h"
#include "engine/StereoDelay.h"

using namespace EngineTest;
namespace ID = DelayControlID;
using ModulationMode = StereoDelay::ModulationMode;
using OscillatorWave = StereoDelay::OscillatorWave;

namespace {

class EngineAt48k : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Init(8 * 48000, 48000.0);
        engine.ClearBuffers();
    }
    StereoDelay engine;
};

// The overdrive curve as written: c (E - F) E / (E^2 + 1).
double DirectCurve(double x, double drive)
{
    const double d = 0.85 * drive + 10.0;
    const double u = x * 0.686306 * d;
    const double k = std::exp(-0.75 * std::sqrt(std::fabs(u))) + 1.0;
    const double e = std::exp(u);
    const double f = std::exp(-k * u);
    return (0.12 - 0.0004 * d) * (e - f) * e / (e * e + 1.0);
}

}  // namespace

TEST_F(EngineAt48k, FeedbackFiltersEnterTheLoopOnlyInsideTheirBypassCutoffs)
{
    const struct {
        double highCut;
        double lowCut;
        bool lpfOn;
        bool hpfOn;
    } cases[] = {{18000, 10, false, false}, {17999, 10, true, false}, {18000, 11, false, true}, {200, 1000, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highCut << " / " << c.lowCut);
        engine.SetFeedbackLPFCutoff(c.highCut);
        engine.SetFeedbackHPFCutoff(c.lowCut);
        EXPECT_EQ(engine.m_feedbackLPFOn, c.lpfOn);
        EXPECT_EQ(engine.m_feedbackHPFOn, c.hpfOn);
        EXPECT_EQ(engine.m_delayLeft.m_useAltFeedback, c.lpfOn || c.hpfOn);
        EXPECT_EQ(engine.m_delayRight.m_useAltFeedback, c.lpfOn || c.hpfOn);
    }
}

TEST(FeedbackFilters, EachRepeatIsFilteredOnceByTheBilinearPrototype)
{
    // Fully wet, feedback 0.5: the second echo is 0.5 x the filter's impulse response, whose
    // spectrum is the prototype 1/(s^2 + s/Q + 1) (high-pass: s^2/...) prewarped at the cutoff.
    const double fs = 48000.0;
    const double q = 0.707;
    const struct {
        int controlID;
        double cutoff;
        bool highPass;
    } cases[] = {{ID::kHighCut, 1000, false}, {ID::kHighCut, 5000, false}, {ID::kLowCut, 500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutoff);
        PlugInHarness harness;
        harness.Set(ID::kWetLevel, 100);
        harness.Set(ID::kFeedbackLeft, 50);
        harness.Set(ID::kDelayLeft, 250);  // 12000 frames
        harness.Set(c.controlID, c.cutoff);
        harness.Prepare();
        const StereoBuffer out = harness.ProcessLeftImpulse(36000);
        for (double f : {100.0, c.cutoff, 3.0 * c.cutoff}) {
            std::complex<double> sum = 0.0;
            for (int n = 0; n < 12000; ++n)
                sum += static_cast<double>(out.left[24000 + n]) * std::polar(1.0, -2.0 * std::numbers::pi * f * n / fs);
            const std::complex<double> s(0.0, std::tan(std::numbers::pi * f / fs) / std::tan(std::numbers::pi * c.cutoff / fs));
            const std::complex<double> prototype = (c.highPass ? s * s : 1.0) / (s * s + s / q + 1.0);
            EXPECT_NEAR(std::abs(sum), 0.5 * std::abs(prototype), 1e-5) << f << " Hz";
        }
    }
}

TEST(Overdrive, CurveStaysFiniteAndMatchesTheFormulaWhereItIsFinite)
{
    for (double drive : {0.7, 35.0, 70.0}) {
        StereoDelay engine;
        engine.m_drive = drive;
        for (double x : {-1000.0, -50.0, -16.0, -7.5, -1.0, -0.1, 0.0, 0.1, 1.0, 7.5, 16.0, 50.0, 1000.0}) {
            SCOPED_TRACE(testing::Message() << "drive " << drive << " x " << x);
            const double y = engine.ProcessSaturation(x);
            ASSERT_TRUE(std::isfinite(y));
            EXPECT_LE(std::fabs(y), 0.35);
            const double direct = DirectCurve(x, drive);
            if (std::isfinite(direct)) {
                EXPECT_NEAR(y, direct, 1e-12);
            }
        }
    }
    // At full drive a loud echo overflows the direct form, and the curve is saturated there.
    EXPECT_FALSE(std::isfinite(DirectCurve(16.0, 70.0)));
}

TEST(Overdrive, ValuesOfTheStaticCurve)
{
    // Values computed independently from the curve's formula.
    const struct {
        double drive;
        double x;
        double y;
    } cases[] = {{70, 0.1, 0.0921907}, {70, -0.1, -0.2329836}, {70, -1.0, -0.1205978}, {70, -10.0, -0.0922034},
                 {0.7, 1.0, 0.115762}, {0.7, -1.0, -0.303020}, {0.7, -0.5, -0.276041}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drive << " " << c.x);
        StereoDelay engine;
        engine.m_drive = c.drive;
        EXPECT_NEAR(engine.ProcessSaturation(c.x), c.y, 5e-7);
    }
}

TEST_F(EngineAt48k, OverdriveSwitchesOnAboveOneTenth)
{
    // A delay below one sample passes the input, fully wet, so the output is the echo path.
    engine.m_wetLevel = 1.0;
    for (double drive : {0.1, 0.11}) {
        engine.m_drive = drive;
        double left = 0.0;
        double right = 0.0;
        engine.ProcessAudioFrame(0.3, -0.3, &left, &right);
        EXPECT_EQ(left, drive > 0.1 ? engine.ProcessSaturation(0.3) : 0.3);
        EXPECT_EQ(right, drive > 0.1 ? engine.ProcessSaturation(-0.3) : -0.3);
    }
}

TEST_F(EngineAt48k, GateRatesFollowTheDelays)
{
    engine.SetLeftDelayLength(24000);
    engine.SetRightDelayLength(12000);
    engine.SetGateCount(4);
    EXPECT_DOUBLE_EQ(engine.m_gateLFOLeft.m_rate, 8.0);
    EXPECT_DOUBLE_EQ(engine.m_gateLFORight.m_rate, 16.0);
    EXPECT_TRUE(engine.m_gateActive);
    EXPECT_FALSE(engine.m_gateStopPending);

    StereoDelay shortDelays;
    shortDelays.Init(48000, 48000.0);
    shortDelays.SetLeftDelayLength(5);
    shortDelays.SetRightDelayLength(10);  // only longer than 10 samples is gated
    const double before = shortDelays.m_gateLFOLeft.m_rate;
    shortDelays.SetGateCount(4);
    EXPECT_EQ(shortDelays.m_gateLFOLeft.m_rate, before);
    EXPECT_EQ(shortDelays.m_gateLFORight.m_rate, before);
    EXPECT_TRUE(shortDelays.m_gateStopPending);
}

TEST_F(EngineAt48k, ModulatedFilterSweepRangeAndQ)
{
    const struct {
        double cutoff;
        double low;
        double high;
    } ranges[] = {{100, 20, 1000}, {1000, 100, 10000}, {5000, 500, 20000}, {20, 20, 200}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.cutoff);
        engine.SetModFilterValues(r.cutoff, 2.0, 0.5);
        EXPECT_DOUBLE_EQ(engine.m_modFilter.m_minCutoff, r.low);
        EXPECT_DOUBLE_EQ(engine.m_modFilter.m_maxCutoff, r.high);
        EXPECT_NEAR(engine.m_modFilter.m_sweepDecades, std::log10(r.high / r.low), 1e-12);
        EXPECT_NEAR(engine.m_modFilter.m_lfo.m_increment, 2.0 * 1024.0 / 48000.0, 1e-15);
        EXPECT_EQ(engine.m_modFilter.m_lfo.m_depth, 0.5);
    }

    engine.SetModulationMode(ModulationMode::NOTCH);
    engine.SetModFilterResonance(0.01);
    EXPECT_DOUBLE_EQ(engine.m_modFilter.m_resonance, 0.05);
    engine.SetModulationMode(ModulationMode::LPF);
    engine.SetModFilterResonance(0.01);
    EXPECT_NEAR(engine.m_modFilter.m_resonance, 0.73993, 1e-12);
}

TEST_F(EngineAt48k, VolumeModulationRestartsOnlyWhenNewlySelected)
{
    engine.m_volumeLFO.m_phaseIndex = 700.0;
    engine.SetModulationMode(ModulationMode::VOLUME);
    EXPECT_DOUBLE_EQ(engine.m_volumeLFO.m_phaseIndex, 256.0);
    engine.m_volumeLFO.m_phaseIndex = 300.0;
    engine.SetModulationMode(ModulationMode::VOLUME);
    EXPECT_DOUBLE_EQ(engine.m_volumeLFO.m_phaseIndex, 300.0);
}

TEST_F(EngineAt48k, VolumeModulationSwingsBetweenOneMinusDepthAndOne)
{
    engine.m_wetLevel = 0.0;  // output = input x modulation gain
    engine.SetLFOModWaveType(OscillatorWave::SINE);
    for (double depth : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(depth);
        engine.SetModulationMode(ModulationMode::OFF);
        engine.SetModulationMode(ModulationMode::VOLUME);
        engine.SetVolumeLFOValues(48.0, depth);  // 1000 frames per cycle
        double lowest = 2.0;
        double highest = -1.0;
        for (int i = 0; i < 1000; ++i) {
            double left = 0.0;
            double right = 0.0;
            engine.ProcessAudioFrame(1.0, 1.0, &left, &right);
            if (i == 0) {
                EXPECT_NEAR(left, 1.0, 1e-12);  // starts at the top of the sine
            }
            lowest = std::min(lowest, left);
            highest = std::max(highest, left);
        }
        EXPECT_NEAR(lowest, 1.0 - depth, 1e-4);
        EXPECT_NEAR(highest, 1.0, 1e-9);
    }
}

TEST_F(EngineAt48k, LFOPictureAndPosition)
{
    double shape[4] = {};
    engine.SetLFOModWaveType(OscillatorWave::SINE);
    engine.GetLFOGraphicalShape(shape, 4);
    EXPECT_NEAR(shape[0], 0.0, 1e-12);
    EXPECT_NEAR(shape[1], 1.0, 1e-12);
    EXPECT_NEAR(shape[2], 0.0, 1e-12);
    EXPECT_NEAR(shape[3], -1.0, 1e-12);
    engine.SetLFOModWaveType(OscillatorWave::SQUARE);
    engine.GetLFOGraphicalShape(shape, 4);
    EXPECT_EQ(shape[0], -1.0);
    EXPECT_EQ(shape[1], 1.0);
    EXPECT_EQ(shape[3], -1.0);
    EXPECT_EQ(engine.m_volumeLFO.m_wave, OscillatorWave::SMOOTH_SQUARE);

    EXPECT_EQ(engine.GetLFOIndex(), 0.0);  // no modulation
    engine.SetModulationMode(ModulationMode::PHASER);
    engine.m_phaser.m_lfo.m_phaseIndex = 768.0;
    EXPECT_DOUBLE_EQ(engine.GetLFOIndex(), 0.75);
    engine.m_phaser.m_lfo.m_phaseIndex = 1024.0;  // a torn read must not reach 1
    EXPECT_LT(engine.GetLFOIndex(), 1.0);
}

TEST_F(EngineAt48k, ClearBuffersLeavesExactSilence)
{
    engine.m_wetLevel = 1.0;
    engine.SetLeftDelayLength(100);
    engine.SetRightDelayLength(100);
    engine.m_delayLeft.m_feedback = 0.9;
    engine.m_delayRight.m_feedback = 0.9;
    engine.SetFeedbackLPFCutoff(3000);
    engine.SetFeedbackHPFCutoff(200);
    double left = 0.0;
    double right = 0.0;
    for (int i = 0; i < 1000; ++i)
        engine.ProcessAudioFrame(i == 0 ? 1.0 : 0.0, i == 0 ? -1.0 : 0.0, &left, &right);
    ASSERT_NE(left, 0.0);

    engine.ClearBuffers();
    engine.SetLeftDelayLength(100);
    engine.SetRightDelayLength(100);
    EXPECT_TRUE(engine.m_asleep);
    for (int i = 0; i < 2000; ++i) {
        engine.ProcessAudioFrame(0.0, 0.0, &left, &right);
        ASSERT_EQ(left, 0.0) << i;
        ASSERT_EQ(right, 0.0) << i;
    }
}

TEST_F(EngineAt48k, DelayLengthsStayWithinTheBuffer)
{
    engine.SetLeftDelayLength(1e12);
    EXPECT_EQ(engine.m_delayLeft.m_delaySamples, 8 * 48000);
    engine.SetRightDelayLength(-5.0);
    EXPECT_EQ(engine.m_delayRight.m_delaySamples, 0.0);
    engine.SetRightDelayLength(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(engine.m_delayRight.m_delaySamples, 0.0);
    double left = 0.0;
    double right = 0.0;
    for (int i = 0; i < 10; ++i)
        engine.ProcessAudioFrame(1.0, 1.0, &left, &right);
    EXPECT_TRUE(std::isfinite(left));
}

namespace {

// The plug-in's blocks, processed in chunks stage by stage, must sound exactly as the same
// blocks frame by frame, whatever glides, sleeps or switches in them.
class ChunkedFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ChunkedFlow, SoundsAsTheFrameByFrameFlowToTheBit)
{
    const FlowCase& flowCase = GetParam();
    PlugInHarness chunked(flowCase.sampleRate);
    PlugInHarness single(flowCase.sampleRate);
    SetUpHarness(chunked, flowCase);
    SetUpHarness(single, flowCase);
    const StereoBuffer input = FlowInput(flowCase.sampleRate);
    const StereoBuffer heard = RenderInBlocks(chunked, flowCase, input);
    const StereoBuffer expected = RenderFrameByFrame(single, flowCase, input);
    const int frames = static_cast<int>(input.left.size());
    // The echoes ring after the noise: the case is a real one.
    ASSERT_GT(*std::max_element(expected.left.begin() + frames / 4, expected.left.end()), 1e-4f);
    for (int n = 0; n < frames; ++n) {
        ASSERT_EQ(heard.left[n], expected.left[n]) << "left at " << n;
        ASSERT_EQ(heard.right[n], expected.right[n]) << "right at " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, ChunkedFlow, ::testing::ValuesIn(FlowCases()),
                         [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// Noise on the left only: bursts that fade through every level, the second starting while the
// long line's pass still plays, then noise whose level swings about the reverse trigger and the
// quiet level.
StereoBuffer LeftOnlyBurstsAndSwings()
{
    constexpr int kFrames = 60000;
    constexpr int kSecondBurst = 17200;
    constexpr int kSwinging = 30000;
    StereoBuffer input = Silence(kFrames);
    uint32_t seed = 11;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(seed) / 4294967296.0);
    };
    for (int n = 0; n < kFrames; ++n) {
        if (n < kSwinging) {
            const int sinceBurst = n < kSecondBurst ? n : n - kSecondBurst;
            input.left[n] = static_cast<float>(noise() * std::exp(-sinceBurst / 1500.0));
        } else {
            const double swing = 1.0 + 0.9 * std::sin(2.0 * std::numbers::pi * n / 4000.0);
            input.left[n] = static_cast<float>(noise() * 6e-5 * swing);
        }
    }
    return input;
}

void SetUpForReverse(StereoDelay& engine)
{
    engine.Init(48000, 48000.0);
    engine.ClearBuffers();
    engine.SetLeftDelayLength(300.0);
    engine.SetRightDelayLength(1200.5);
    engine.SetFeedbackLPFCutoff(6000.0);
    engine.m_wetLevel = 0.8;
    for (auto* line : {&engine.m_delayLeft, &engine.m_delayRight}) {
        line->m_feedback = 0.6;
        line->m_reverseMix = 0.7;
        // As the plug-in sets them: -96 dB.
        line->m_reverseTrigger = 1.584893192461114e-05;
        line->m_quietLevel = 1.584893192461114e-05;
    }
}

}  // namespace

// The reverse logic's levels are means of the two channels' roots: with one channel silent they
// fall through the trigger and the quiet level at half the other's root. A chunk must start,
// rearm, restart and time out its passes where the single steps do.
TEST(ReverseInChunks, LevelsFallingThroughTheThresholdsWithOneChannelSilent)
{
    StereoDelay chunked;
    StereoDelay single;
    SetUpForReverse(chunked);
    SetUpForReverse(single);
    const StereoBuffer input = LeftOnlyBurstsAndSwings();
    const int frames = static_cast<int>(input.left.size());
    int timeouts = 0;
    // Runs of a whole chunk and of less, so that the crossings fall at every place in a run.
    for (int start = 0, run = 0; start < frames; start += run) {
        run = std::min(start % 3 == 0 ? StereoDelay::kMaxChunk : 77, frames - start);
        double left[StereoDelay::kMaxChunk];
        double right[StereoDelay::kMaxChunk];
        std::copy_n(input.left.begin() + start, run, left);
        std::copy_n(input.right.begin() + start, run, right);
        chunked.ProcessChunk(left, right, run, StereoDelay::GlideRuns{});
        for (int i = 0; i < run; ++i) {
            const bool wasActive = single.m_delayLeft.m_reverseActive;
            double expectedLeft = 0.0;
            double expectedRight = 0.0;
            single.ProcessAudioFrame(input.left[start + i], input.right[start + i], &expectedLeft, &expectedRight);
            timeouts += wasActive && !single.m_delayLeft.m_reverseActive;
            ASSERT_EQ(left[i], expectedLeft) << "left at " << start + i;
            ASSERT_EQ(right[i], expectedRight) << "right at " << start + i;
        }
    }
    EXPECT_GE(timeouts, 3);
}
