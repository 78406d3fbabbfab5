// Cost of the plug-in's block processing per stereo frame, in nanoseconds and as a multiple of
// the reference stereo delay (counter "x_reference"): every effect on, also with Dry / Wet
// moving, Sleep set, Reverse and the swept low-pass, at 64- and 512-frame blocks; the defaults;
// asleep on silence. The memory of one plug-in object set up at 48 kHz is
// measured as the growth of the C library's heap, mapped blocks included (counter
// "bytes_per_plugin").

#include "our_settings.h"
#include "reference_delay.h"

#include "engine/StereoDelayTQSock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace ID = DelayControlID;
constexpr int kBlock = 512;
// Blocks processed between two clock reads, so that reading the clock (tens of nanoseconds)
// does not weigh on the cheap configurations.
constexpr int kBlocksPerTiming = 16;
constexpr int kSampleRate = 48000;

using VantrelBench::Settings;

std::unique_ptr<StereoDelayTQSock> MakePlugIn(const Settings& settings)
{
    auto plugIn = std::make_unique<StereoDelayTQSock>();
    plugIn->m_sampleRate = kSampleRate;
    for (const auto& [id, value] : settings)
        plugIn->setParameterValue(plugIn->getUICtrlByControlID(static_cast<uint32_t>(id)), static_cast<float>(value));
    plugIn->prepareForPlay();
    return plugIn;
}

// Times blocks of blockSize frames of noise (or silence); beforeBlock(plugIn) runs before each
// block, as a host's parameter changes do.
template <typename BeforeBlock>
void TimeBlocks(benchmark::State& state, StereoDelayTQSock& plugIn, bool silent, int blockSize,
                BeforeBlock beforeBlock)
{
    std::vector<float> left(blockSize, 0.0f);
    std::vector<float> right(blockSize, 0.0f);
    if (!silent) {
        const std::vector<double> noise = VantrelBench::NoiseBlock(2 * blockSize);
        for (int n = 0; n < blockSize; ++n) {
            left[static_cast<size_t>(n)] = static_cast<float>(0.5 * noise[static_cast<size_t>(n)]);
            right[static_cast<size_t>(n)] = static_cast<float>(0.5 * noise[static_cast<size_t>(n + blockSize)]);
        }
    }
    std::vector<float> outLeft(blockSize);
    std::vector<float> outRight(blockSize);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // The same audio per timing whatever the block size.
    const int blocksPerTiming = kBlocksPerTiming * kBlock / blockSize;

    double totalNs = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int block = 0; block < blocksPerTiming; ++block) {
            beforeBlock(plugIn);
            plugIn.processVSTAudioBuffer(inputs, outputs, 2, blockSize);
            benchmark::DoNotOptimize(outLeft.data());
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        totalNs += elapsed.count() * 1e9;
        frames += double(blockSize) * blocksPerTiming;
    }
    const double nsPerFrame = totalNs / frames;
    state.counters["ns_per_frame"] = nsPerFrame;
    state.counters["x_reference"] = nsPerFrame / VantrelBench::ReferenceNsPerFrame();
}

void TimeBlocks(benchmark::State& state, StereoDelayTQSock& plugIn, bool silent)
{
    TimeBlocks(state, plugIn, silent, kBlock, [](StereoDelayTQSock&) {});
}

void BM_ReferenceStereoDelay(benchmark::State& state)
{
    VantrelBench::ReferenceStereoDelay delay(96000, 72000.25, 0.5);
    const std::vector<double> noise = VantrelBench::NoiseBlock(kBlock);
    for (auto _ : state) {
        for (int n = 0; n < kBlock; ++n) {
            double l = 0.0;
            double r = 0.0;
            delay.ProcessFrame(noise[static_cast<size_t>(n)], -noise[static_cast<size_t>(n)], l, r);
            benchmark::DoNotOptimize(l);
            benchmark::DoNotOptimize(r);
        }
    }
    state.counters["ns_per_frame"] = VantrelBench::ReferenceNsPerFrame();
}
BENCHMARK(BM_ReferenceStereoDelay);

using VantrelBench::EveryEffectWith;
using VantrelBench::kEveryEffect;

void SetParameter(StereoDelayTQSock& plugIn, int id, double value)
{
    plugIn.setParameterValue(plugIn.getUICtrlByControlID(static_cast<uint32_t>(id)), static_cast<float>(value));
}

void BM_EngineEveryEffect(benchmark::State& state)
{
    auto plugIn = MakePlugIn(kEveryEffect);
    TimeBlocks(state, *plugIn, false);
}
BENCHMARK(BM_EngineEveryEffect)->UseManualTime();

// Every effect on in the settings where something moves or is watched, at the block size the
// argument gives: Dry / Wet or the left delay set anew every block (they glide all the time),
// Sleep at -75 dB, Reverse at 50 %, the swept low-pass in place of the phaser.
void BM_EngineEveryEffectIn(benchmark::State& state, const Settings& extra, int movedEveryBlock)
{
    auto plugIn = MakePlugIn(EveryEffectWith(extra));
    int block = 0;
    TimeBlocks(state, *plugIn, false, static_cast<int>(state.range(0)), [&](StereoDelayTQSock& p) {
        const double swing = std::sin(0.37 * ++block);
        if (movedEveryBlock == ID::kWetLevel)
            SetParameter(p, ID::kWetLevel, 50.0 + 40.0 * swing);
        else if (movedEveryBlock == ID::kDelayLeft)
            SetParameter(p, ID::kDelayLeft, 300.0 + 100.0 * swing);
    });
}
constexpr int kNothingMoves = -1;
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, AsPeersMeasure, Settings{}, kNothingMoves)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, DryWetEveryBlock, Settings{}, ID::kWetLevel)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, DelayEveryBlock, Settings{}, ID::kDelayLeft)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, SleepAt75, VantrelBench::kSleepAt75, kNothingMoves)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, ReverseHalf, VantrelBench::kReverseHalf, kNothingMoves)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineEveryEffectIn, SweptLowPass, VantrelBench::kLowPassForThePhaser, kNothingMoves)
    ->Arg(64)
    ->Arg(512)
    ->UseManualTime();

void BM_EngineDefaultsIn(benchmark::State& state)
{
    auto plugIn = MakePlugIn({});
    TimeBlocks(state, *plugIn, false, static_cast<int>(state.range(0)), [](StereoDelayTQSock&) {});
}
BENCHMARK(BM_EngineDefaultsIn)->Arg(64)->Arg(512)->UseManualTime();

// The same without the phaser, to show how much of the cost the modulation takes.
void BM_EngineEveryEffectButModulation(benchmark::State& state)
{
    auto plugIn = MakePlugIn({{ID::kHighCut, 5000}, {ID::kLowCut, 200}, {ID::kOverdrive, 50}, {ID::kDiffusion, 50},
                              {ID::kDucking, 50}, {ID::kGate, 4}, {ID::kFeedbackLeft, 60}, {ID::kDelayLeft, 300}});
    TimeBlocks(state, *plugIn, false);
}
BENCHMARK(BM_EngineEveryEffectButModulation)->UseManualTime();

void BM_EngineDefaults(benchmark::State& state)
{
    auto plugIn = MakePlugIn({});
    TimeBlocks(state, *plugIn, false);
}
BENCHMARK(BM_EngineDefaults)->UseManualTime();

// Both feedback filters and the phaser, the recursive filters whose states decay after a note.
const Settings kDecayingFilters = {{ID::kHighCut, 5000}, {ID::kLowCut, 200}, {ID::kModPower, 1}, {ID::kModEffect, 3}};

void BM_EngineDecayingFiltersOnNoise(benchmark::State& state)
{
    auto plugIn = MakePlugIn(kDecayingFilters);
    TimeBlocks(state, *plugIn, false);
}
BENCHMARK(BM_EngineDecayingFiltersOnNoise)->UseManualTime();

// The same with Sleep off in silence after a note: the engine runs every frame while its
// filters and echoes decay, which must cost no more than on noise (no state may linger subnormal).
void BM_EngineSilenceAfterNoteSleepOff(benchmark::State& state)
{
    auto plugIn = MakePlugIn(kDecayingFilters);
    std::vector<float> note(kBlock * 100);
    const std::vector<double> noise = VantrelBench::NoiseBlock(note.size());
    for (size_t n = 0; n < note.size(); ++n)
        note[n] = static_cast<float>(0.5 * noise[n]);
    std::vector<float> out(note.size());
    float* inputs[2] = {note.data(), note.data()};
    float* outputs[2] = {out.data(), out.data()};
    plugIn->processVSTAudioBuffer(inputs, outputs, 2, static_cast<int>(note.size()));
    // Ten seconds of silence first, so the decay has reached the range where it would linger.
    std::vector<float> silence(kBlock, 0.0f);
    float* silentInputs[2] = {silence.data(), silence.data()};
    for (int block = 0; block < 10 * kSampleRate / kBlock; ++block)
        plugIn->processVSTAudioBuffer(silentInputs, outputs, 2, kBlock);
    TimeBlocks(state, *plugIn, true);
}
BENCHMARK(BM_EngineSilenceAfterNoteSleepOff)->UseManualTime();

void BM_EngineAsleepOnSilence(benchmark::State& state)
{
    auto plugIn = MakePlugIn({{ID::kSleep, -60}});
    TimeBlocks(state, *plugIn, true);
}
BENCHMARK(BM_EngineAsleepOnSilence)->UseManualTime();

void BM_PlugInMemory(benchmark::State& state)
{
    auto heapBytes = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = heapBytes();
        auto plugIn = MakePlugIn({});
        bytes = heapBytes() - before;
        benchmark::DoNotOptimize(plugIn.get());
    }
    state.counters["bytes_per_plugin"] = static_cast<double>(bytes);
    state.counters["sizeof_plugin"] = static_cast<double>(sizeof(StereoDelayTQSock));
}
BENCHMARK(BM_PlugInMemory)->Iterations(3);

}  // namespace
