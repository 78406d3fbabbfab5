// Cost of one step of each DSP module, in nanoseconds and as a multiple of the reference stereo delay
// (counter "x_reference"). Stereo modules are timed per stereo frame, mono ones per sample.

#include "reference_delay.h"

#include "dsp/AllPass.h"
#include "dsp/BiQuadModule.h"
#include "dsp/DelayLine.h"
#include "dsp/Diffusion.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/EnvelopeDetector.h"
#include "dsp/LFO.h"
#include "dsp/ModDelay.h"
#include "dsp/ModFilter.h"
#include "dsp/Phaser.h"
#include "dsp/ReversibleDelay.h"
#include "dsp/SVFModule.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace ThornCore;

namespace {

constexpr double kFs = 48000.0;
// Steps per timed iteration and the length of the shared noise; each iteration reads the whole
// block once, one sample per step.
constexpr int kBlock = 4096;

// The function-local static is built on the first call and then shared, so every benchmark feeds
// its module the same input.
const std::vector<double>& Noise()
{
    static const std::vector<double> noise = VantrelBench::NoiseBlock(kBlock);
    return noise;
}

// Times blocks of kBlock steps in thread CPU time; step(x) runs one step on input x and returns something to keep.
template <class Step>
void TimeSteps(benchmark::State& state, Step&& step)
{
    // Fetching the noise here, before the loop, keeps its one-time construction out of the
    // measured time.
    const std::vector<double>& noise = Noise();
    double totalNs = 0.0;
    double steps = 0.0;
    for (auto _ : state) {
        const double start = VantrelBench::ThreadCpuNs();
        for (int n = 0; n < kBlock; ++n)
            benchmark::DoNotOptimize(step(noise[static_cast<size_t>(n)]));
        const double elapsedNs = VantrelBench::ThreadCpuNs() - start;
        // Because every benchmark is registered with UseManualTime, this value in seconds is the
        // iteration time that gets reported. For example, 4096 steps in 204800 ns gives 2.048e-4
        // s.
        state.SetIterationTime(elapsedNs * 1e-9);
        totalNs += elapsedNs;
        steps += kBlock;
    }
    // This is the average over all iterations. For example, 409600 ns over 8192 steps is 50 ns per
    // step; with a reference of 25 ns per frame, x_reference is 2.0.
    const double nsPerStep = totalNs / steps;
    state.counters["ns_per_step"] = nsPerStep;
    state.counters["x_reference"] = nsPerStep / VantrelBench::ReferenceNsPerFrame();
}

void BM_ReferenceStereoDelay(benchmark::State& state)
{
    // The buffer is 2 * kFs = 96000 samples and the delay is 1.5 * kFs + 0.25 = 72000.25 samples,
    // the same figures engine_bench gives its reference.
    VantrelBench::ReferenceStereoDelay delay(static_cast<int>(2 * kFs), 1.5 * kFs + 0.25, 0.5);
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        // The right channel gets the negated input, so the two channels differ. Summing both
        // outputs keeps both of them alive.
        delay.ProcessFrame(x, -x, l, r);
        return l + r;
    });
}

void BM_DelayLine(benchmark::State& state)
{
    TQCoreDDLModule line;
    // The buffer is 8 * kFs = 384000 samples, far longer than the 72000.25-sample delay set next.
    line.SetBufferSize(static_cast<int>(8 * kFs));
    line.SetDelayLength(1.5 * kFs + 0.25);
    line.m_feedback = 0.5;
    TimeSteps(state, [&](double x) { return line.ProcessAudioFrame(x); });
}

void BM_ReversibleDelayPlaying(benchmark::State& state)
{
    TQCoreDDLReversible line;
    line.SetBufferSize(static_cast<int>(8 * kFs));
    line.SetDelayLength(1.5 * kFs + 0.25);
    line.m_feedback = 0.5;
    line.m_reverseMix = 0.5;
    line.m_outputLevel = 1.0;
    line.m_inputEnvelope = 1.0;
    TimeSteps(state, [&](double x) { return line.ProcessAudioFrame(x); });
}

void BM_SVFStereo(benchmark::State& state)
{
    TQCoreSVFModule svf;
    svf.SetSampleRate(kFs);
    svf.m_filterType = TQCoreFilterModule::FilterType::LPF;
    svf.FlushDelays();
    // Coefficients are computed once, before timing, so the loop measures only the per-sample
    // processing at 2000 Hz and Q 0.707.
    svf.CalculateCoeffs(2000.0, 0.707, 0.0);
    TQCoreFilterModule& filter = svf; // through the interface, as owners call it
    // Each step runs the left and then the right channel, so one step is one stereo frame.
    TimeSteps(state, [&](double x) { return filter.ProcessLeftAudioFrame(x) + filter.ProcessRightAudioFrame(-x); });
}

void BM_BiQuadStereo(benchmark::State& state)
{
    TQCoreBiQuadFilterModule biquad;
    biquad.SetSampleRate(kFs);
    biquad.m_filterType = TQCoreFilterModule::FilterType::LPF;
    biquad.FlushDelays();
    biquad.CalculateCoeffs(2000.0, 0.707, 0.0);
    TQCoreFilterModule& filter = biquad;
    TimeSteps(state, [&](double x) { return filter.ProcessLeftAudioFrame(x) + filter.ProcessRightAudioFrame(-x); });
}

void BM_AllPassStageStereo(benchmark::State& state)
{
    TQCoreAPF apf;
    // The field is set directly, to pi / 48000, about 6.545e-5.
    apf.m_piOverFs = std::numbers::pi / kFs;
    apf.SetFreqRange(160.0, 1600.0);
    double offset = 0.0;
    TimeSteps(state, [&](double x) {
        // The offset grows by 1e-4 per step and wraps to 0 once it exceeds 1.0, about every 10001
        // steps. Because the gain is recomputed on every step, its cost is part of the measured
        // time.
        offset = offset > 1.0 ? 0.0 : offset + 1e-4;
        apf.CalculateGainFromOffset(offset);
        return apf.ProcessLeftAudioFrame(x) + apf.ProcessRightAudioFrame(-x);
    });
}

void BM_LFOStep(benchmark::State& state)
{
    auto lfo = std::make_unique<TQCoreLFO>();
    // The increment is 2 * 1024 / 48000, about 0.0427 per step.
    lfo->m_increment = 2.0 * 1024 / kFs;
    // The LFO takes no audio, so the noise sample passed in is ignored.
    TimeSteps(state, [&](double) {
        double out = 0.0;
        lfo->DoOscillate(&out);
        return out;
    });
}

void BM_LFOTwoPositionStep(benchmark::State& state)
{
    auto lfo = std::make_unique<TQCoreLFO>();
    lfo->m_increment = 2.0 * 1024 / kFs;
    TimeSteps(state, [&](double) {
        double out = 0.0, quad = 0.0;
        // Both outputs are requested and summed, so neither of them can be optimized away.
        lfo->DoOscillate(&out, &quad);
        return out + quad;
    });
}

void BM_EnvelopeDetectorRmsDb(benchmark::State& state)
{
    TQCoreEnvelopeDetector detector;
    detector.Init(kFs, 20.0, 15.0, true, TQCoreEnvelopeDetector::DetectionMode::RMS, true);
    TimeSteps(state, [&](double x) { return detector.Detect(x); });
}

void BM_DynamicsCompressorStereo(benchmark::State& state)
{
    TQCoreDynamicsProcessor ducker;
    ducker.Init(kFs, 10.0, 100.0, true, TQCoreEnvelopeDetector::DetectionMode::RMS);
    ducker.m_threshold = -30.0;
    ducker.m_ratio = 2.0;
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        ducker.ProcessAudioFrame(x, -x, &l, &r, nullptr, nullptr);
        return l + r;
    });
}

void BM_PhaserSixStages(benchmark::State& state)
{
    auto phaser = std::make_unique<TQCorePhaser>();
    phaser->Init(6, static_cast<int>(kFs));
    phaser->m_wetGain = phaser->m_dryGain = 0.7;
    phaser->m_feedback = 0.45;
    // This increment is a quarter of the one the LFO benchmarks use, 0.5 * 1024 / 48000, about
    // 0.0107 per step.
    phaser->m_lfo.m_increment = 0.5 * 1024 / kFs;
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        phaser->ProcessAudioFrame(x, -x, &l, &r);
        return l + r;
    });
}

void BM_ModFilter(benchmark::State& state)
{
    auto filter = std::make_unique<TQCoreModFilter>();
    filter->Init(TQCoreFilterModule::FilterType::LPF, 2, static_cast<int>(kFs));
    filter->m_minCutoff = 100.0;
    filter->m_maxCutoff = 10000.0;
    filter->m_sweepDecades = 2.0;
    filter->m_lfo.m_increment = 0.5 * 1024 / kFs;
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        filter->ProcessAudioFrame(x, -x, &l, &r);
        return l + r;
    });
}

void BM_ModDelayChorus(benchmark::State& state)
{
    auto chorus = std::make_unique<TQCoreModDelayModule>();
    // The two lengths are 8 ms and 30 ms in samples: 8 * 48000 / 1000 = 384 and 30 * 48000 / 1000
    // = 1440.
    chorus->Init(kFs, 8 * kFs / 1000, 30 * kFs / 1000);
    chorus->m_wetGain = chorus->m_dryGain = 0.7;
    chorus->m_lfo.m_increment = 0.5 * 1024 / kFs;
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        chorus->ProcessAudioFrame(x, -x, &l, &r);
        return l + r;
    });
}

void BM_Diffusion(benchmark::State& state)
{
    auto diffusion = std::make_unique<TQCoreDiffusion>();
    diffusion->Init(kFs);
    diffusion->m_amount = 0.5;
    TimeSteps(state, [&](double x) {
        double l = 0.0, r = 0.0;
        diffusion->ProcessAudioFrame(x, -x, &l, &r);
        return l + r;
    });
}

} // namespace

// Manual time makes each benchmark report the thread CPU time that TimeSteps measures, rather than
// the wall time around the loop.
BENCHMARK(BM_ReferenceStereoDelay)->UseManualTime();
BENCHMARK(BM_DelayLine)->UseManualTime();
BENCHMARK(BM_ReversibleDelayPlaying)->UseManualTime();
BENCHMARK(BM_SVFStereo)->UseManualTime();
BENCHMARK(BM_BiQuadStereo)->UseManualTime();
BENCHMARK(BM_AllPassStageStereo)->UseManualTime();
BENCHMARK(BM_LFOStep)->UseManualTime();
BENCHMARK(BM_LFOTwoPositionStep)->UseManualTime();
BENCHMARK(BM_EnvelopeDetectorRmsDb)->UseManualTime();
BENCHMARK(BM_DynamicsCompressorStereo)->UseManualTime();
BENCHMARK(BM_PhaserSixStages)->UseManualTime();
BENCHMARK(BM_ModFilter)->UseManualTime();
BENCHMARK(BM_ModDelayChorus)->UseManualTime();
BENCHMARK(BM_Diffusion)->UseManualTime();
