// The plug-in's audio path end to end: echo trains of the three routings, mix law, ducking,
// gate, sleep, power, mono blocks and the per-frame smoothers. Expected values are worked out
// by hand from the signal-flow formulas (gains, feedback products, one-pole closed forms).

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

using Taps = std::map<int, double>;  // frame -> expected sample

void ExpectTaps(const std::vector<float>& samples, const Taps& taps, const char* side)
{
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto tap = taps.find(static_cast<int>(i));
        const double expected = tap == taps.end() ? 0.0 : tap->second;
        ASSERT_NEAR(samples[i], expected, 1e-6) << side << " frame " << i;
    }
}

struct EchoCase {
    const char* name;
    std::vector<std::pair<int, double>> settings;
    Taps left;
    Taps right;
};

}  // namespace

TEST(PlugInFlow, EchoTrainsOfEachRoutingAndMix)
{
    // 1000 ms at 48 kHz is a whole 48000 samples, so every echo is one exact sample.
    const EchoCase cases[] = {
        {"defaults: dry and wet 0.7, feedback 0.25 per repeat, right silent",
         {},
         {{0, 0.7}, {48000, 0.7}, {96000, 0.175}, {144000, 0.04375}, {192000, 0.0109375}},
         {}},
        {"ping-pong: mono sum 0.707 enters left, right echoes left, right feedback closes the loop",
         {{ID::kOutputMode, 2}},
         {{0, 0.7}, {48000, 0.7 * 0.707}, {144000, 0.7 * 0.707 * 0.25}},
         {{96000, 0.7 * 0.707}, {192000, 0.7 * 0.707 * 0.25}}},
        {"ping-pong takes the right line's feedback, not the left's",
         {{ID::kOutputMode, 2}, {ID::kLinkFeedback, 0}, {ID::kFeedbackLeft, 0}, {ID::kFeedbackRight, 50}},
         {{0, 0.7}, {48000, 0.7 * 0.707}, {144000, 0.7 * 0.707 * 0.5}},
         {{96000, 0.7 * 0.707}, {192000, 0.7 * 0.707 * 0.5}}},
        {"mid/side width 0: both lines carry the mid signal",
         {{ID::kOutputMode, 1}, {ID::kMidSideWidth, 0}, {ID::kWetLevel, 100}, {ID::kFeedbackLeft, 0}},
         {{48000, 0.5}},
         {{48000, 0.5}}},
        {"mid/side width 1 reproduces the inputs",
         {{ID::kOutputMode, 1}, {ID::kMidSideWidth, 100}, {ID::kWetLevel, 100}, {ID::kFeedbackLeft, 0}},
         {{48000, 1.0}},
         {}},
        {"mid/side width 2 doubles the side signal",
         {{ID::kOutputMode, 1}, {ID::kMidSideWidth, 200}, {ID::kWetLevel, 100}, {ID::kFeedbackLeft, 0}},
         {{48000, 1.5}},
         {{48000, -0.5}}},
        {"dry/wet 25: dry 0.85, wet 0.35",
         {{ID::kWetLevel, 25}, {ID::kFeedbackLeft, 0}},
         {{0, 0.85}, {48000, 0.35}},
         {}},
        {"dry/wet 75: dry 0.35, wet 0.85",
         {{ID::kWetLevel, 75}, {ID::kFeedbackLeft, 0}},
         {{0, 0.35}, {48000, 0.85}},
         {}},
        {"dry/wet 0: the input alone",
         {{ID::kWetLevel, 0}},
         {{0, 1.0}},
         {}},
        {"output mode 3 is not a routing and falls back to NORMAL",
         {{ID::kOutputMode, 3}, {ID::kFeedbackLeft, 0}},
         {{0, 0.7}, {48000, 0.7}},
         {}},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlugInHarness harness;
        for (const auto& [id, value] : c.settings)
            harness.Set(id, value);
        harness.Prepare();
        const StereoBuffer out = harness.ProcessLeftImpulse(200000);
        ExpectTaps(out.left, c.left, "left");
        ExpectTaps(out.right, c.right, "right");
    }
}

TEST(PlugInFlow, EchoPositionsFollowTheSampleRate)
{
    PlugInHarness harness(44100);
    harness.Set(ID::kDelayLeft, 250);
    harness.Prepare();
    const StereoBuffer out = harness.ProcessLeftImpulse(50000);
    EXPECT_EQ(FramesAbove(out.left, 1e-4), (std::vector<int>{0, 11025, 22050, 33075, 44100}));
    EXPECT_EQ(harness.engine().m_delayLeft.m_bufferSize, 8 * 44100);
}

TEST(PlugInFlow, DuckingCompressesEchoesByTheDryInput)
{
    // Constant input 0.1 (RMS -20 dB) keys the ducker; the threshold is Ducking x -60 dB and
    // the ratio 2, so the gain is min((T + 20) / 2, 0) dB.
    const struct {
        int ducking;
        double gainDb;
    } cases[] = {{0, 0.0}, {25, 0.0}, {50, -5.0}, {100, -20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ducking);
        PlugInHarness harness;
        harness.Set(ID::kWetLevel, 100);
        harness.Set(ID::kFeedbackLeft, 0);
        harness.Set(ID::kDelayLeft, 10);
        harness.Set(ID::kDucking, c.ducking);
        harness.Prepare();
        StereoBuffer input = Silence(48000);
        std::fill(input.left.begin(), input.left.end(), 0.1f);
        std::fill(input.right.begin(), input.right.end(), 0.1f);
        const StereoBuffer out = harness.Process(input);
        const double expected = 0.1 * std::pow(10.0, c.gainDb / 20.0);
        EXPECT_NEAR(out.left.back(), expected, 1e-4);
        EXPECT_NEAR(out.right.back(), expected, 1e-4);
    }
}

TEST(PlugInFlow, GateCutsEachEchoPeriodIntoBursts)
{
    // DC through a 500 ms delay, fully wet: the gated echo is the gate's own shape.
    for (int count : {1, 3, 4}) {
        SCOPED_TRACE(count);
        PlugInHarness harness;
        harness.Set(ID::kWetLevel, 100);
        harness.Set(ID::kFeedbackLeft, 0);
        harness.Set(ID::kDelayLeft, 500);
        harness.Set(ID::kGate, count);
        harness.Prepare();
        StereoBuffer input = Silence(24000 + 3 * 24000);
        std::fill(input.left.begin(), input.left.end(), 1.0f);
        const StereoBuffer out = harness.Process(input);
        int bursts = 0;
        for (int i = 24000 + 1; i < 24000 + 2 * 24000; ++i)
            if (out.left[i - 1] < 0.5f && out.left[i] >= 0.5f)
                ++bursts;
        // Two echo periods.
        EXPECT_EQ(bursts, 2 * count);
    }
}

TEST(PlugInFlow, GateStopsOnlyWhenOpen)
{
    PlugInHarness harness;
    harness.Set(ID::kDelayLeft, 500);
    harness.Set(ID::kGate, 4);
    harness.Prepare();
    StereoDelay& engine = harness.engine();
    EXPECT_DOUBLE_EQ(engine.m_gateLFOLeft.m_rate, 8.0);  // 4 x 48000 / 24000

    harness.Process(Silence(1000));
    harness.Set(ID::kGate, 0);
    EXPECT_TRUE(engine.m_gateActive);
    EXPECT_TRUE(engine.m_gateStopPending);
    // The stop waits for the open part of the cycle: within one gate period at most.
    StereoBuffer dc = Silence(6000);
    std::fill(dc.left.begin(), dc.left.end(), 1.0f);
    harness.Process(dc);
    EXPECT_FALSE(engine.m_gateActive);
    EXPECT_GE(engine.m_gateLFOLeft.m_lastOutput, 0.99);
    EXPECT_EQ(engine.m_gateLFOLeft.m_increment, 0.0);

    // A new count before the stop cancels it.
    harness.Set(ID::kGate, 2);
    harness.Set(ID::kGate, 0);
    harness.Set(ID::kGate, 3);
    EXPECT_TRUE(engine.m_gateActive);
    EXPECT_FALSE(engine.m_gateStopPending);
}

TEST(PlugInFlow, OverdriveFollowsTheStaticCurve)
{
    // Fully wet DC through the delay: the output is the curve of the DC level.
    // y = c (E - F) E / (E^2 + 1), E = exp(u), F = exp(-k u), u = 0.686306 d x,
    // k = exp(-0.75 sqrt|u|) + 1, c = 0.12 - 0.0004 d, d = 0.85 x 0.7 x Overdrive + 10.
    auto curve = [](double x, int overdrive) {
        const double d = 0.85 * 0.7 * overdrive + 10.0;
        const double u = x * 0.686306 * d;
        const double k = std::exp(-0.75 * std::sqrt(std::fabs(u))) + 1.0;
        const double e = std::exp(u);
        const double f = std::exp(-k * u);
        return (0.12 - 0.0004 * d) * (e - f) * e / (e * e + 1.0);
    };
    for (int overdrive : {1, 50, 100}) {
        for (double level : {-0.5, -0.1, 0.05, 0.8}) {
            SCOPED_TRACE(testing::Message() << "overdrive " << overdrive << " level " << level);
            PlugInHarness harness;
            harness.Set(ID::kWetLevel, 100);
            harness.Set(ID::kFeedbackLeft, 0);
            harness.Set(ID::kDelayLeft, 1);
            harness.Set(ID::kOverdrive, overdrive);
            harness.Prepare();
            StereoBuffer input = Silence(200);
            std::fill(input.left.begin(), input.left.end(), static_cast<float>(level));
            const StereoBuffer out = harness.Process(input);
            EXPECT_NEAR(out.left.back(), curve(static_cast<float>(level), overdrive), 1e-6);
        }
    }
}

TEST(PlugInFlow, SleepSkipsQuietInputOnlyOnceAsleep)
{
    PlugInHarness harness;
    harness.Set(ID::kSleep, -60);
    harness.Prepare();
    ASSERT_TRUE(harness.engine().m_asleep);

    StereoBuffer quiet = Silence(64);
    std::fill(quiet.left.begin(), quiet.left.end(), 0.0005f);  // -66 dB
    std::fill(quiet.right.begin(), quiet.right.end(), 0.0005f);
    StereoBuffer out = harness.Process(quiet);
    EXPECT_EQ(FramesAbove(out.left, 0.0).size(), 0u);
    EXPECT_TRUE(harness.engine().m_asleep);

    StereoBuffer louder = quiet;
    std::fill(louder.left.begin(), louder.left.end(), 0.002f);  // -54 dB
    out = harness.Process(louder);
    EXPECT_NEAR(out.left[0], 0.002 * 0.7, 1e-7);
    EXPECT_FALSE(harness.engine().m_asleep);
}

TEST(PlugInFlow, SleepAtItsLowestNeverSkips)
{
    PlugInHarness harness;
    harness.Set(ID::kWetLevel, 0);
    harness.Prepare();
    StereoBuffer quiet = Silence(64);
    std::fill(quiet.left.begin(), quiet.left.end(), 1e-7f);
    const StereoBuffer out = harness.Process(quiet);
    EXPECT_FLOAT_EQ(out.left.back(), 1e-7f);
}

TEST(PlugInFlow, EngineFallsAsleepAfterTheTailAndWakesOnInput)
{
    PlugInHarness harness;
    harness.Set(ID::kSleep, -60);
    harness.Set(ID::kDelayLeft, 100);
    harness.Set(ID::kFeedbackLeft, 0);
    harness.Prepare();
    StereoBuffer burst = Silence(16);
    burst.left[0] = 0.5f;
    harness.Process(burst);
    EXPECT_FALSE(harness.engine().m_asleep);
    // The limit is the longest of the delays and the diffusion length (4661 at 48 kHz).
    // The echo at 4800 frames wakes it once more; then more than 4800 quiet frames follow.
    harness.Process(Silence(4800));
    EXPECT_FALSE(harness.engine().m_asleep);
    harness.Process(Silence(4800 + 16));
    EXPECT_TRUE(harness.engine().m_asleep);
    harness.Process(burst);
    EXPECT_FALSE(harness.engine().m_asleep);
}

TEST(PlugInFlow, RaisingSleepDoesNotCutARingingTail)
{
    // With "Sleep" at its lowest the sleep test is off, and the engine is still marked asleep
    // from set-up while its echoes ring; raising "Sleep" must let the tail die out on its own.
    PlugInHarness harness;
    harness.Set(ID::kDelayLeft, 100);
    harness.Prepare();
    harness.ProcessLeftImpulse(100);
    harness.Set(ID::kSleep, -60);
    const StereoBuffer out = harness.Process(Silence(4800));
    // The echo at 4800 frames (0.7 x 1 ... wet) has passed the skip.
    EXPECT_NEAR(out.left[4800 - 100], 0.7, 1e-6);
}

TEST(PlugInFlow, PowerOffPassesTheInputWhileEchoesBuild)
{
    // Also with Sleep set: the engine, asleep after set-up, must hear what goes in while the
    // effect is bypassed, or the echoes of it would be skipped as silence once it is back on.
    for (const int sleepDb : {-120, -60}) {
        SCOPED_TRACE(sleepDb);
        PlugInHarness harness;
        harness.Set(ID::kDelayLeft, 10);  // 480 frames
        harness.Set(ID::kFeedbackLeft, 0);
        harness.Set(ID::kSleep, sleepDb);
        harness.Set(ID::kPower, 0);
        harness.Prepare();
        StereoBuffer input = Silence(400);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (int i = 0; i < 400; ++i) {
            input.left[i] = noise(random);
            input.right[i] = noise(random);
        }
        const StereoBuffer bypassed = harness.Process(input);
        EXPECT_EQ(bypassed.left, input.left);
        EXPECT_EQ(bypassed.right, input.right);

        // Back on: the echo of the bypassed input arrives on time, into silence.
        harness.Set(ID::kPower, 1);
        const StereoBuffer after = harness.Process(Silence(200));
        for (int i = 80; i < 200; ++i) {
            ASSERT_NEAR(after.left[i], 0.7 * input.left[i - 80], 1e-6) << i;
            ASSERT_NEAR(after.right[i], 0.7 * input.right[i - 80], 1e-6) << i;
        }
    }
}

TEST(PlugInFlow, MonoBlockFeedsTheLeftInputToBothLines)
{
    PlugInHarness harness;
    harness.Set(ID::kOutputMode, 1);  // mid/side: with left = right the side is 0
    harness.Set(ID::kWetLevel, 100);
    harness.Set(ID::kFeedbackLeft, 0);
    harness.Set(ID::kDelayLeft, 1);
    harness.Prepare();
    std::vector<float> in(100, 0.0f);
    in[0] = 1.0f;
    std::vector<float> out(100, 0.0f);
    std::vector<float> untouched(100, 9.0f);
    float* inputs[2] = {in.data(), nullptr};
    float* outputs[2] = {out.data(), untouched.data()};
    harness.plugIn().processVSTAudioBuffer(inputs, outputs, 1, 100);
    EXPECT_FLOAT_EQ(out[48], 1.0f);  // mid = (1 + 1) / 2
    EXPECT_EQ(untouched, std::vector<float>(100, 9.0f));
}

TEST(PlugInFlow, SmoothersGlideWithTheirTimeConstants)
{
    // current(n) = target + (start - target) a^n, a = exp(-2 pi / (T fs)), with T = 1 s for
    // the delays and 50 ms for gains and mix, each times a millisecond factor held as a float.
    const double fs = 48000.0;
    const double second = 1000.0 * static_cast<double>(0.001f);
    auto expected = [fs](double start, double target, double seconds, int frames) {
        return target + (start - target) * std::exp(-2.0 * std::numbers::pi * frames / (seconds * fs));
    };

    PlugInHarness harness;
    harness.Set(ID::kOutputGain, -12);
    harness.Set(ID::kWetLevel, 0);
    harness.Prepare();
    harness.Set(ID::kDelayLeft, 500);
    harness.Set(ID::kOutputGain, 0);
    harness.Set(ID::kWetLevel, 100);

    StereoDelay& engine = harness.engine();
    harness.Process(Silence(2400));  // one gain time constant of 50 ms
    EXPECT_NEAR(20.0 * std::log10(engine.m_outputGain), expected(-12, 0, 0.05 * second, 2400), 1e-9);
    EXPECT_NEAR(engine.m_wetLevel * 100.0, expected(0, 100, 0.05 * second, 2400), 1e-9);
    harness.Process(Silence(2400));  // 0.1 s
    EXPECT_NEAR(engine.m_delayLeft.m_delaySamples / 48.0, expected(1000, 500, second, 4800), 1e-9);
    EXPECT_NEAR(engine.m_delayLeft.m_delaySamples / 48.0, 766.74, 0.01);
    EXPECT_EQ(engine.m_delayRight.m_delaySamples, engine.m_delayLeft.m_delaySamples);  // linked

    // The step that comes within 0.001 of the target lands on it: the engine ends with the
    // values a set-up at these settings writes.
    harness.Process(Silence(4 * 48000));
    EXPECT_EQ(engine.m_delayLeft.m_delaySamples, 48.0 * 500);
    EXPECT_EQ(engine.m_outputGain, 1.0);
    EXPECT_EQ(engine.m_wetLevel, 1.0);
}

TEST(PlugInFlow, GlidesLandOnTheirTargetsWithinAThousandthOfTheirUnit)
{
    // The step that lands puts the value on the target instead of where the glide's own step
    // would take it: a jump of at most 0.001 ms, dB or percent beyond the glide.
    const struct {
        int controlID;
        double start;
        double target;
        SmootherState StereoDelayTQSock::*smoother;
    } cases[] = {{ID::kDelayLeft, 1000, 250, &StereoDelayTQSock::m_delayLeftSmoother},
                 {ID::kDelayRight, 100, 1999, &StereoDelayTQSock::m_delayRightSmoother},
                 {ID::kOutputGain, 0, -12, &StereoDelayTQSock::m_outputGainSmoother},
                 {ID::kInputGain, -12, 12, &StereoDelayTQSock::m_inputGainSmoother},
                 {ID::kWetLevel, 50, 100, &StereoDelayTQSock::m_wetLevelSmoother},
                 {ID::kWetLevel, 50, 50.0005, &StereoDelayTQSock::m_wetLevelSmoother}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controlID << ": " << c.start << " to " << c.target);
        PlugInHarness harness;
        harness.Set(ID::kLinkDelay, 0);
        harness.Set(c.controlID, c.start);
        harness.Prepare();
        harness.Set(c.controlID, c.target);
        const SmootherState& smoother = harness.plugIn().*c.smoother;
        const double target = smoother.current == c.start ? static_cast<float>(c.target) : c.target;
        double before = smoother.current;
        int steps = 0;
        for (; smoother.current != target && steps < 10 * 48000; ++steps) {
            before = smoother.current;
            harness.plugIn().UpdateSmoothingParameters();
        }
        ASSERT_EQ(smoother.current, target);
        const double glideWouldReach = before * smoother.coeff + smoother.oneMinusCoeff * target;
        EXPECT_LE(std::fabs(target - glideWouldReach), 0.001);
    }
}

// A setting reached by a glide sounds exactly as the same setting in place at set-up: two
// renders of one project must null, whether the host's changes came with the first block or
// after it.
struct ReachedSetting {
    const char* name;
    std::vector<std::pair<int, double>> setting;  // the last one is the value that glides
    bool tempoFirst;                              // the host reports a tempo a block before the change
};

void PrintTo(const ReachedSetting& reached, std::ostream* out) { *out << reached.name; }

class SettingReachedByAGlide : public ::testing::TestWithParam<ReachedSetting> {};

TEST_P(SettingReachedByAGlide, SoundsAsTheSameSettingInPlaceAtSetUp)
{
    const ReachedSetting& reached = GetParam();
    constexpr int kBlock = 512;
    constexpr int kGlideFrames = 4 * 48000;  // several time constants of the one-second delay glide
    StereoBuffer probe = Silence(60000);     // an impulse, then a 5 kHz burst, then their echoes
    probe.left[0] = probe.right[0] = 1.0f;
    for (int n = 100; n < 2500; ++n) {
        probe.left[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 5000.0 * n / 48000.0));
        probe.right[n] = -probe.left[n];
    }

    PlugInHarness inPlace;
    PlugInHarness glided;
    for (PlugInHarness* harness : {&inPlace, &glided}) {
        harness->SetTempo(reached.tempoFirst ? 120.0 : 0.0);
        for (size_t i = 0; i + 1 < reached.setting.size(); ++i)
            harness->Set(reached.setting[i].first, reached.setting[i].second);
    }
    const auto [controlID, value] = reached.setting.back();
    inPlace.Set(controlID, value);
    inPlace.Prepare();
    inPlace.Process(Silence(kGlideFrames));

    glided.Prepare();
    glided.Process(Silence(kBlock));
    glided.Set(controlID, value);
    glided.Process(Silence(kGlideFrames - kBlock));

    const StereoBuffer expected = inPlace.Process(probe);
    const StereoBuffer heard = glided.Process(probe);
    EXPECT_EQ(heard.left, expected.left);
    EXPECT_EQ(heard.right, expected.right);
}

INSTANTIATE_TEST_SUITE_P(
    PlugInFlow, SettingReachedByAGlide,
    ::testing::Values(ReachedSetting{"DelayLeft", {{ID::kDelayLeft, 375}}, false},
                      ReachedSetting{"DelayLeftAfterTheFirstTempo", {{ID::kDelayLeft, 375}}, true},
                      ReachedSetting{"DelayRightUnlinked", {{ID::kLinkDelay, 0}, {ID::kDelayRight, 375}}, false},
                      ReachedSetting{"OutputGain", {{ID::kOutputGain, -6}}, false},
                      ReachedSetting{"InputGain", {{ID::kInputGain, -6}}, false},
                      ReachedSetting{"DryWet", {{ID::kWetLevel, 30}}, false}),
    [](const ::testing::TestParamInfo<ReachedSetting>& info) { return std::string(info.param.name); });

TEST(PlugInFlow, NonFiniteInputDoesNotPoisonTheDelay)
{
    PlugInHarness harness;
    harness.Set(ID::kDelayLeft, 10);
    harness.Set(ID::kHighCut, 5000);
    harness.Prepare();
    StereoBuffer input = Silence(16);
    input.left[0] = std::nanf("");
    input.right[1] = INFINITY;
    input.left[5] = -INFINITY;
    input.right[9] = -std::nanf("");
    harness.Process(input);
    const StereoBuffer out = harness.Process(Silence(48000));
    for (float v : out.left)
        ASSERT_EQ(v, 0.0f);
    for (float v : out.right)
        ASSERT_EQ(v, 0.0f);
}

TEST(PlugInFlow, FeedbackAboveFullIsPulledBackOnceEchoesReachFullScale)
{
    // 120 % feedback grows the echoes until their level reaches 0 dB, then the feedback drops
    // by 0.001 per frame while the level stays there, ending between 0.999 and 1.
    PlugInHarness harness;
    harness.Set(ID::kFeedbackLeft, 120);
    harness.Set(ID::kDelayLeft, 5);
    harness.Prepare();
    StereoBuffer burst = Silence(2400);
    for (int n = 0; n < 2400; ++n)
        burst.left[n] = burst.right[n] = static_cast<float>(0.5 * std::sin(0.05 * n));
    harness.Process(burst);
    harness.Process(Silence(4 * 48000));
    for (const auto* line : {&harness.engine().m_delayLeft, &harness.engine().m_delayRight}) {
        EXPECT_GE(line->m_feedback, 0.999);
        EXPECT_LE(line->m_feedback, 1.0);
    }
    // Below 100 % the limiter leaves the feedback alone.
    harness.Set(ID::kFeedbackLeft, 90);
    harness.Process(Silence(48000));
    EXPECT_DOUBLE_EQ(harness.engine().m_delayLeft.m_feedback, 0.9);
}

TEST(PlugInFlow, ReversePlaysTheLastDelayLengthBackwards)
{
    // A 0.5 s tone at the start starts a pass over the still empty buffer; one delay length
    // later the pass restarts over the newest second, so the tone comes back time-reversed
    // between 1.5 s and 2 s. Fully reversed and fully wet, nothing else is heard.
    PlugInHarness harness;
    harness.Set(ID::kReverse, 100);
    harness.Set(ID::kWetLevel, 100);
    harness.Set(ID::kFeedbackLeft, 0);
    harness.Prepare();
    StereoBuffer input = Silence(2 * 48000);
    for (int n = 0; n < 24000; ++n)
        input.left[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * n / 48000.0));
    const StereoBuffer out = harness.Process(input);

    // (The first frames replay the newest input, faded in from 0.)
    for (int n = 100; n < 72000; ++n)
        ASSERT_LT(std::fabs(out.left[n]), 1e-6) << n;
    // Best alignment of out[n] with in[96000 - n + lag] over the steady part of the pass.
    double best = 0.0;
    for (int lag = -4; lag <= 4; ++lag) {
        double dot = 0.0, outEnergy = 0.0, inEnergy = 0.0;
        for (int n = 74000; n < 94000; ++n) {
            const double x = input.left[96000 - n + lag];
            dot += out.left[n] * x;
            outEnergy += out.left[n] * out.left[n];
            inEnergy += x * x;
        }
        best = std::max(best, dot / std::sqrt(outEnergy * inEnergy));
    }
    EXPECT_GT(best, 0.999);
}

TEST(PlugInFlow, ReverseStaysSilentWhileTheDelayGlides)
{
    PlugInHarness harness;
    harness.Set(ID::kReverse, 100);
    harness.Set(ID::kWetLevel, 100);
    harness.Set(ID::kFeedbackLeft, 0);
    harness.Set(ID::kDelayLeft, 200);
    harness.Prepare();
    StereoBuffer tone = Silence(48000);
    for (int n = 0; n < 48000; ++n)
        tone.left[n] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * n / 48000.0));
    const StereoBuffer steady = harness.Process(tone);
    ASSERT_GT(*std::max_element(steady.left.begin() + 24000, steady.left.end()), 0.4f);

    harness.Set(ID::kDelayLeft, 100);  // glides for about two seconds
    const StereoBuffer gliding = harness.Process(tone);
    for (int n = 0; n < 48000; ++n)
        ASSERT_LT(std::fabs(gliding.left[n]), 0.5 * 0.001 + 1e-6) << n;
}

TEST(PlugInFlow, UnlinkedRightDelayGlidesToItsOwnTimeAlone)
{
    // Unlinked, a change of "Delay Right" alone (every other smoother at rest) must still glide
    // the right line. Once settled, an impulse comes back on the right after the new time,
    // 250 ms = 12000 frames at 48 kHz, while the left keeps its 1000 ms = 48000 frames.
    PlugInHarness harness;
    harness.Set(ID::kLinkDelay, 0);
    harness.Set(ID::kFeedbackLeft, 0);  // linked feedback: one echo per side
    harness.Prepare();
    harness.Set(ID::kDelayRight, 250);
    harness.Process(Silence(3 * 48000));  // the one-second glide ends within 0.001 ms

    StereoBuffer impulse = Silence(50000);
    impulse.left[0] = impulse.right[0] = 1.0f;
    const StereoBuffer out = harness.Process(impulse);
    auto loudestEcho = [](const std::vector<float>& side) {
        const auto echo = std::max_element(side.begin() + 1, side.end(),
                                           [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        return static_cast<int>(echo - side.begin());
    };
    EXPECT_EQ(loudestEcho(out.right), 250 * 48000 / 1000);
    EXPECT_EQ(loudestEcho(out.left), 1000 * 48000 / 1000);
    // The glide stops within 0.001 ms of its target, a twentieth of a frame: the echo, at the
    // wet gain 0.7 of the default mix, lies almost wholly on its frame.
    EXPECT_NEAR(out.right[12000] + out.right[12001], 0.7, 1e-6);
    EXPECT_GT(out.right[12000], 0.9 * 0.7);
}
