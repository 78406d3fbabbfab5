/*
 * Defines the scenarios the engine tests render. Each scenario has a name, a sample rate, settings
 * applied before Prepare, changes keyed by block index, an optional wet level that moves every
 * block, and a block size; the file also builds the shared input signal. SetUpHarness applies the
 * settings and prepares the plug-in, and then either renderer walks the input in the case's
 * blocks, applying that block's changes first. RenderInBlocks hands each block to
 * processVSTAudioBuffer, while RenderFrameByFrame feeds the engine one frame at a time through the
 * plug-in's own members.
 */
#include "FlowCases.h"

#include "bench/our_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace EngineTest {

namespace ID = DelayControlID;

namespace {

using VantrelBench::EveryEffectWith;
using VantrelBench::kEveryEffect;

// Changes match by block index, so an entry at 3 lands before the fourth block; entries sharing an
// index apply in list order, and a control set twice keeps the later value.
void ApplyChanges(PlugInHarness& harness, const FlowCase& flowCase, int block)
{
    for (const auto& [at, settings] : flowCase.changes)
        if (at == block)
            for (const auto& [id, value] : settings)
                harness.Set(id, value);
    if (flowCase.wetEveryBlock)
        harness.Set(ID::kWetLevel, 50.0 + 40.0 * std::sin(0.37 * block));
}

// Runs every block of input through process(harness, inputs, outputs, frames).
template <typename Process>
StereoBuffer RenderBlocks(PlugInHarness& harness, const FlowCase& flowCase, const StereoBuffer& input,
                          Process process)
{
    const int frames = static_cast<int>(input.left.size());
    StereoBuffer output = Silence(frames);
    // start and block advance together, so block counts the case's blocks from 0, and changes
    // keyed past the last block never apply.
    for (int start = 0, block = 0; start < frames; start += flowCase.blockSize, ++block) {
        ApplyChanges(harness, flowCase, block);
        // The last block may be shorter: 2 s at 48000 Hz in 347-frame blocks ends with 96000 - 276
        // * 347 = 228 frames.
        const int count = std::min(flowCase.blockSize, frames - start);
        const float* inputs[2] = {input.left.data() + start, input.right.data() + start};
        float* outputs[2] = {output.left.data() + start, output.right.data() + start};
        process(inputs, outputs, count);
    }
    return output;
}

}  // namespace

const std::vector<FlowCase>& FlowCases()
{
    // Built once on first call and returned by reference, so the cases outlive every test. Entries
    // give name, sample rate in Hz, settings, changes, wetEveryBlock and block size. A delay of 1
    // at 91000 Hz becomes the 91 samples the comment below describes, and at 92000 Hz it becomes
    // 92.
    static const std::vector<FlowCase> cases = {
        {"Defaults", 48000, {}},
        {"EveryEffect", 48000, kEveryEffect},
        {"EveryEffectAtAFractionalDelay", 44100, kEveryEffect},
        {"MidSideWithFilters", 44100, {{ID::kOutputMode, 1}, {ID::kMidSideWidth, 150}, {ID::kHighCut, 3000},
                                       {ID::kDelayLeft, 123}, {ID::kFeedbackLeft, 100}}},
        {"PingPongWithFilters", 48000, {{ID::kOutputMode, 2}, {ID::kLowCut, 400}, {ID::kDelayLeft, 150},
                                        {ID::kLinkDelay, 0}, {ID::kDelayRight, 90}}},
        {"DelaysShorterThanAChunk", 22050, {{ID::kDelayLeft, 2}, {ID::kLinkDelay, 0}, {ID::kDelayRight, 0},
                                            {ID::kDiffusion, 80}, {ID::kHighCut, 8000}}},
        // Blocks of 347 frames end in a chunk of 91: a delay of 91 samples must step frame by
        // frame, one of 92 may read the whole chunk at once.
        {"DelayAsLongAsAChunk", 91000, {{ID::kDelayLeft, 1}, {ID::kFeedbackLeft, 90}, {ID::kHighCut, 4000}}},
        {"DelayOneBeyondAChunk", 92000, {{ID::kDelayLeft, 1}, {ID::kFeedbackLeft, 90}, {ID::kHighCut, 4000}}},
        {"ChorusBeforeTheMix", 48000, {{ID::kModPower, 1}, {ID::kModEffect, 4}, {ID::kModMix, 1},
                                       {ID::kWetLevel, 80}, {ID::kInputGain, 3}, {ID::kOutputGain, -4}}},
        {"NotchAndVolume", 96000, {{ID::kModPower, 1}, {ID::kModEffect, 1}, {ID::kModResonance, 0.7},
                                   {ID::kGate, 2}, {ID::kLinkDelay, 0}, {ID::kDelayRight, 700}}},
        {"Tremolo", 48000, {{ID::kModPower, 1}, {ID::kModEffect, 5}, {ID::kModDepth, 100}}},
        // The settings the speed is measured in, every effect on.
        {"EveryEffectDryWetEveryBlock", 48000, kEveryEffect, {}, true},
        {"EveryEffectSleepAt75", 48000, EveryEffectWith({{ID::kSleep, -75}})},
        {"EveryEffectReverseHalf", 48000, EveryEffectWith({{ID::kReverse, 50}})},
        {"EveryEffectSweptLowPass", 48000,
         EveryEffectWith({{ID::kModEffect, 0}, {ID::kModRate, 5}, {ID::kModResonance, 4.3}})},
        {"SweptHighPassInMidSideAfterTheMix", 44100,
         {{ID::kModPower, 1}, {ID::kModEffect, 2}, {ID::kModMix, 1}, {ID::kModRate, 9}, {ID::kModCutoff, 300},
          {ID::kOutputMode, 1}, {ID::kDelayLeft, 40}}},
        {"EveryEffectAt64FrameBlocksSweptNotch", 48000,
         EveryEffectWith({{ID::kModEffect, 1}, {ID::kModNotch, 700}, {ID::kSleep, -90}}), {}, true, 64},
        // The moments between.
        {"GainGlidesStartingAndEndingInsideBlocks", 48000, kEveryEffect,
         {{3, {{ID::kWetLevel, 50.002}}}, {5, {{ID::kOutputGain, -6}}}, {8, {{ID::kInputGain, 3}}},
          {9, {{ID::kWetLevel, 20}, {ID::kOutputGain, 1}}}}},
        {"DelayGlidesWhileSleepIsSet", 48000, EveryEffectWith({{ID::kSleep, -90}}),
         {{2, {{ID::kDelayLeft, 200}}}, {100, {{ID::kLinkDelay, 0}, {ID::kDelayRight, 90}}}}},
        // The gate follows a gliding delay, also while it waits to stop; the reversed pass
        // restarts at every length the glide writes.
        {"DelayGlidesWhileTheGateStopsAndReverseIsOn", 44100,
         {{ID::kGate, 3}, {ID::kReverse, 40}, {ID::kFeedbackLeft, 50}, {ID::kDelayLeft, 200}, {ID::kLinkDelay, 0},
          {ID::kDelayRight, 150}},
         {{5, {{ID::kGate, 0}, {ID::kDelayLeft, 120}}}, {40, {{ID::kGate, 2}, {ID::kDelayRight, 300}}},
          {150, {{ID::kDelayLeft, 7}, {ID::kDelayRight, 2}}}}},
        // Short, quickly fading echoes: the engine falls asleep between the sounds and wakes.
        {"SleepSetAndCleared", 48000, {{ID::kDelayLeft, 30}, {ID::kFeedbackLeft, 20}, {ID::kHighCut, 9000}},
         {{20, {{ID::kSleep, -60}}}, {150, {{ID::kSleep, -120}}}, {200, {{ID::kSleep, -66}}}}},
        // A fractional delay: each pass's first reversed sample weighs in the position the next
        // step writes.
        {"ReverseSwitchedOnAndOff", 44100, {{ID::kFeedbackLeft, 50}, {ID::kDelayLeft, 123}, {ID::kHighCut, 6000}},
         {{30, {{ID::kReverse, 60}}}, {110, {{ID::kReverse, 0}}}, {160, {{ID::kReverse, 100}}}}},
        {"FeedbackCrossingFullScale", 48000,
         {{ID::kDelayLeft, 50}, {ID::kLinkFeedback, 0}, {ID::kFeedbackLeft, 90}, {ID::kFeedbackRight, 80},
          {ID::kHighCut, 8000}, {ID::kInputGain, 12}},
         {{10, {{ID::kFeedbackLeft, 120}}}, {60, {{ID::kFeedbackRight, 115}, {ID::kReverse, 30}}},
          {200, {{ID::kFeedbackLeft, 95}}}}},
        {"PowerOffAndOnWhileSleepIsSet", 48000, EveryEffectWith({{ID::kSleep, -80}, {ID::kPower, 0}}),
         {{60, {{ID::kPower, 1}}}, {200, {{ID::kPower, 0}}}, {230, {{ID::kPower, 1}}}}},
    };
    return cases;
}

// googletest prints parameter values through PrintTo, so failure messages show the case's name.
void PrintTo(const FlowCase& flowCase, std::ostream* out) { *out << flowCase.name; }

StereoBuffer FlowInput(int sampleRate)
{
    // Two seconds of input: correlated noise over the first quarter, then a single spike, then a
    // short burst, with silence between and after for echoes and sleep.
    const int frames = 2 * sampleRate;
    StereoBuffer input = Silence(frames);
    uint32_t seed = 7;
    auto noise = [&seed] {
        // A linear congruential step from a fixed seed, so each call draws the same sequence;
        // reading the state as signed and dividing by 2^32 maps it into [-0.5, 0.5).
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(seed) / 4294967296.0);
    };
    for (int n = 0; n < frames / 4; ++n) {
        input.left[n] = noise();
        // The right channel is the inverted, scaled left plus a slow sine, so the two channels
        // differ but stay strongly correlated.
        input.right[n] = static_cast<float>(-0.7 * input.left[n] + 0.1 * std::sin(0.01 * n));
    }
    // A single spike at 9/20 of the buffer: at 48000 Hz, frame 43200, 0.9 s in.
    input.left[frames * 9 / 20] = 0.8f;
    // A 50 ms burst from 3/5 of the buffer: at 48000 Hz, frames 57600 to 59999.
    for (int n = frames * 3 / 5; n < frames * 3 / 5 + sampleRate / 20; ++n) {
        input.left[n] = 0.3f * noise();
        input.right[n] = 0.3f * noise();
    }
    return input;
}

void SetUpHarness(PlugInHarness& harness, const FlowCase& flowCase)
{
    for (const auto& [id, value] : flowCase.settings)
        harness.Set(id, value);
    // Settings go in before Prepare, so they are already in place when the plug-in prepares.
    harness.Prepare();
}

StereoBuffer RenderInBlocks(PlugInHarness& harness, const FlowCase& flowCase, const StereoBuffer& input)
{
    return RenderBlocks(harness, flowCase, input, [&harness](const float** inputs, float** outputs, int frames) {
        harness.plugIn().processVSTAudioBuffer(const_cast<float**>(inputs), outputs, 2, frames);
    });
}

StereoBuffer RenderFrameByFrame(PlugInHarness& harness, const FlowCase& flowCase, const StereoBuffer& input)
{
    StereoDelayTQSock& plugIn = harness.plugIn();
    StereoDelay& engine = harness.engine();
    return RenderBlocks(harness, flowCase, input, [&](const float** inputs, float** outputs, int frames) {
        // An empty block takes the block's start: deferred changes and the host tempo.
        plugIn.processVSTAudioBuffer(const_cast<float**>(inputs), outputs, 2, 0);
        // Comparing squares avoids an fabs per sample: left * left <= t * t holds exactly when
        // |left| <= |t|.
        const double thresholdSquared = plugIn.m_sleepGateThreshold * plugIn.m_sleepGateThreshold;
        for (int n = 0; n < frames; ++n) {
            const float left = inputs[0][n];
            const float right = inputs[1][n];
            // A frame is skipped only while the threshold is above -120, power is 1, the engine
            // reports itself asleep and both inputs lie within the threshold; such a frame outputs
            // silence and leaves the engine untouched.
            const bool sleepSkip = plugIn.m_ctrlSuspendThreshold > -120 && plugIn.m_ctrlPower == 1;
            if (sleepSkip && engine.m_asleep && left * left <= thresholdSquared && right * right <= thresholdSquared) {
                outputs[0][n] = 0.0f;
                outputs[1][n] = 0.0f;
                continue;
            }
            // Smoothing advances once for each frame that reaches the engine; skipped frames leave
            // it where it was.
            plugIn.UpdateSmoothingParameters();
            double yL = 0.0;
            double yR = 0.0;
            // Non-finite input, NaN or infinity, enters the engine as 0.
            engine.ProcessAudioFrame(std::isfinite(left) ? left : 0.0, std::isfinite(right) ? right : 0.0, &yL, &yR);
            // With power at 0 the input passes through unchanged, while the engine still runs the
            // frame.
            outputs[0][n] = plugIn.m_ctrlPower != 0 ? static_cast<float>(yL) : left;
            outputs[1][n] = plugIn.m_ctrlPower != 0 ? static_cast<float>(yR) : right;
        }
    });
}

}  // namespace EngineTest
