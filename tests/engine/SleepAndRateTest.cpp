// Sleep decisions on either channel and sign, with the diffusion tail setting how long the
// engine must stay awake, and a running plug-in prepared again at other sample rates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineTestSupport.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

struct SleepCase {
    const char* name;
    bool right;
    float sign;
};

const SleepCase kSleepCases[] = {
    {"left, positive", false, 1.0f},
    {"left, negative", false, -1.0f},
    {"right, positive", true, 1.0f},
    {"right, negative", true, -1.0f},
};

std::vector<float>& channel(StereoBuffer& buffer, bool right) { return right ? buffer.right : buffer.left; }

// Asleep, a signal above the threshold on one channel alone, of either sign, is heard at once
// (dry, 0.7 at the default mix) and wakes the engine.
TEST(Sleep, InputOnEitherChannelAndSignWakesTheEngine)
{
    for (const SleepCase& c : kSleepCases) {
        SCOPED_TRACE(c.name);
        PlugInHarness harness;
        harness.Set(ID::kSleep, -60);  // 0.001
        harness.Prepare();
        ASSERT_TRUE(harness.engine().m_asleep);
        StereoBuffer input = Silence(64);
        std::fill(channel(input, c.right).begin(), channel(input, c.right).end(), c.sign * 0.002f);
        StereoBuffer out = harness.Process(input);
        EXPECT_NEAR(channel(out, c.right)[0], c.sign * 0.002 * 0.7, 1e-7);
        EXPECT_NEAR(channel(out, c.right)[63], c.sign * 0.002 * 0.7, 1e-7);
        EXPECT_FALSE(harness.engine().m_asleep);
    }
}

// Sleeping only ever silences what is already below the threshold: a burst on either channel,
// of either sign, through short delays and a diffusion tail much longer than them sounds the
// same as with sleep off, to within the threshold.
TEST(Sleep, NeverCutsTheTailOfEitherChannelWhenDiffusionOutlastsTheDelay)
{
    constexpr double kThreshold = 3.1622776601683795e-5;  // -90 dB
    auto render = [](const SleepCase& c, int sleepDb) {
        PlugInHarness harness;
        harness.Set(ID::kLinkDelay, 0);
        harness.Set(ID::kDelayLeft, 10);  // 480 frames, the diffusion runs over 4661
        harness.Set(ID::kDelayRight, 10);
        harness.Set(ID::kLinkFeedback, 0);
        harness.Set(ID::kFeedbackLeft, 30);
        harness.Set(ID::kFeedbackRight, 30);
        harness.Set(ID::kDiffusion, 100);
        harness.Set(ID::kSleep, sleepDb);
        harness.Prepare();
        StereoBuffer input = Silence(48000);
        for (int i = 0; i < 16; ++i)
            channel(input, c.right)[i] = c.sign * 0.5f;
        return harness.Process(input);
    };
    for (const SleepCase& c : kSleepCases) {
        SCOPED_TRACE(c.name);
        const StereoBuffer awake = render(c, -120);  // the lowest setting never sleeps
        const StereoBuffer sleeping = render(c, -90);
        int lastAudible = -1;
        for (int i = 0; i < 48000; ++i) {
            for (const bool right : {false, true}) {
                const float reference = right ? awake.right[i] : awake.left[i];
                const float heard = right ? sleeping.right[i] : sleeping.left[i];
                ASSERT_NEAR(heard, reference, kThreshold) << (right ? "right" : "left") << " at " << i;
                if (std::fabs(reference) > kThreshold)
                    lastAudible = i;
            }
        }
        EXPECT_GT(lastAudible, 4661);  // the tail outlasts the delay, so the case is a real one
    }
}

// Frames from a rising step (of a smoothed gain) to the middle of its glide.
int framesToMidway(const std::vector<float>& out, float from, float to)
{
    const float middle = (from + to) / 2;
    for (size_t i = 0; i < out.size(); ++i)
        if ((to < from) ? out[i] <= middle : out[i] >= middle)
            return static_cast<int>(i);
    return -1;
}

// The running plug-in prepared again at another rate keeps its times in seconds: the echo, the
// gain glide and the modulation LFO's rate.
TEST(SampleRateChange, EchoesGlidesAndLfoFollowTheNewRate)
{
    PlugInHarness harness(48000);
    int midwayAt48k = 0;
    for (const int rate : {48000, 44100, 96000}) {
        SCOPED_TRACE(rate);
        harness.Set(ID::kDelayLeft, 100);
        harness.Set(ID::kFeedbackLeft, 0);
        harness.Set(ID::kOutputGain, 0);
        harness.Set(ID::kModPower, 0);
        harness.plugIn().m_sampleRate = rate;
        harness.Prepare();

        const int echoAt = rate / 10;
        StereoBuffer out = harness.ProcessLeftImpulse(echoAt + 2 * rate / 10);
        EXPECT_EQ(FramesAbove(out.left, 0.3), (std::vector<int>{0, echoAt}));

        // A constant input for less than the delay, so no echo of it comes back, while the
        // output gain glides from 0 to -12 dB.
        harness.Set(ID::kOutputGain, -12);
        StereoBuffer level = Silence(echoAt - 10);
        std::fill(level.left.begin(), level.left.end(), 0.5f);
        out = harness.Process(level);
        const float from = 0.5f * 0.7f;
        const float to = from * static_cast<float>(std::pow(10.0, -12.0 / 20.0));
        EXPECT_NEAR(out.left.back(), to, 1e-4);
        const int midway = framesToMidway(out.left, from, to);
        ASSERT_GT(midway, 0);
        if (rate == 48000)
            midwayAt48k = midway;
        EXPECT_NEAR(midway, midwayAt48k * rate / 48000.0, 2.0);

        harness.Set(ID::kModPower, 1);
        harness.Set(ID::kModEffect, 4);  // chorus
        harness.Set(ID::kModRate, 2.0);
        harness.Process(Silence(1));
        const double before = harness.engine().GetLFOIndex();
        harness.Process(Silence(rate / 10));
        const double advance = std::fmod(harness.engine().GetLFOIndex() - before + 1.0, 1.0);
        EXPECT_NEAR(advance, 2.0 * 0.1, 1e-3);  // 2 Hz for 0.1 s
    }
}

}  // namespace
