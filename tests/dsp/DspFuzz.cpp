// Drives one DSP module per input with arbitrary field values (any bit pattern, NaN and infinities
// included) and arbitrary samples. The module may output garbage for garbage, but it must never read or
// write outside its buffers and tables, hang, or hit undefined behaviour (the fuzz build runs ASan+UBSan).
// tests/fuzz/make_dsp_seeds.py writes the starting corpus (tests/fuzz/seeds/dsp) in this decoding: keep the
// two in step.

#include "dsp/AllPass.h"
#include "dsp/BiQuadModule.h"
#include "dsp/DelayAPF.h"
#include "dsp/DelayLine.h"
#include "dsp/Diffusion.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/LFO.h"
#include "dsp/ModDelay.h"
#include "dsp/ModFilter.h"
#include "dsp/Phaser.h"
#include "dsp/ReversibleDelay.h"
#include "dsp/SVFModule.h"

#include <cstdint>
#include <cstring>
#include <memory>

using namespace ThornCore;

namespace {

// A cursor over the fuzz input in which each read consumes the next bytes. A read past the end
// copies only what is left, keeping the value's other bytes zero, and once the input is used up
// every read answers zero.
class Bytes
{
public:
    Bytes(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::uint32_t U32()
    {
        std::uint32_t v = 0;
        Take(&v, sizeof v);
        return v;
    }
    double AnyDouble()
    {
        double v = 0.0;
        Take(&v, sizeof v);
        return v;
    }
    // A value in lo..hi, for the few quantities that size allocations.
    int IntIn(int lo, int hi) { return lo + static_cast<int>(U32() % static_cast<std::uint32_t>(hi - lo + 1)); }
    // The rate comes from a fixed list of seven, picked by remainder, so it is never an arbitrary
    // double like most fields.
    double SampleRate()
    {
        static constexpr double kRates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
        return kRates[U32() % 7];
    }
    bool Empty() const { return m_size == 0; }

private:
    // Copies at most the bytes left and advances past them; with nothing left it copies none.
    void Take(void* out, size_t n)
    {
        const size_t count = n < m_size ? n : m_size;
        std::memcpy(out, m_data, count);
        m_data += count;
        m_size -= count;
    }
    const std::uint8_t* m_data;
    size_t m_size;
};

// Caps the frames per input; each loop also stops early once the input runs out.
constexpr int kSteps = 512;

void FuzzDelayLines(Bytes& in)
{
    TQCoreDDLReversible line;
    // Sizes run from 0 to 4096, so a line with no buffer is fuzzed too.
    line.SetBufferSize(in.IntIn(0, 4096));
    line.SetDelayLength(in.AnyDouble());
    line.m_feedback = in.AnyDouble();
    line.m_interpolate = in.U32() & 1;
    line.m_useExternalFeedback = in.U32() & 1;
    line.m_useAltFeedback = in.U32() & 1;
    line.m_reverseMix = in.AnyDouble();
    line.m_reverseTrigger = in.AnyDouble();
    line.m_quietLevel = in.AnyDouble();
    line.m_fadeStep = in.AnyDouble();
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        line.m_inputEnvelope = in.AnyDouble();
        line.m_outputLevel = in.AnyDouble();
        line.m_outputLevelDb = in.AnyDouble();
        line.m_externalFeedback = in.AnyDouble();
        line.m_altFeedback = in.AnyDouble();
        // Every 64th step changes the delay mid-stream, moving the read position while audio is in
        // the line.
        if (n % 64 == 63)
            line.SetDelayLength(in.AnyDouble());
        // The flag alternates, so odd steps take the alternative input in place of the input.
        line.ProcessAudioFrame(in.AnyDouble(), in.AnyDouble(), n & 1);
        line.GetDelayOutputAt(in.AnyDouble());
    }
    line.ClearBuffer();
}

void FuzzFilters(Bytes& in)
{
    TQCoreSVFModule svf;
    TQCoreBiQuadFilterModule biquad;
    // Both filter kinds get the same settings through their common base. Order and stage count may
    // be any int, negative included.
    for (TQCoreFilterModule* filter : {static_cast<TQCoreFilterModule*>(&svf), static_cast<TQCoreFilterModule*>(&biquad)}) {
        filter->SetSampleRate(in.SampleRate());
        filter->m_filterType = static_cast<TQCoreFilterModule::FilterType>(in.U32() % 13);
        filter->m_order = static_cast<int>(in.U32());
        filter->m_stageCount = static_cast<int>(in.U32());
        filter->FlushDelays();
    }
    TQCoreAPF apf;
    apf.m_piOverFs = in.AnyDouble();
    apf.SetFreqRange(in.AnyDouble(), in.AnyDouble());
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        // Each step recomputes both filters' coefficients from the same arbitrary frequency, Q and
        // gain before they process one sample on both channels.
        const double fc = in.AnyDouble(), q = in.AnyDouble(), gain = in.AnyDouble();
        svf.CalculateCoeffs(fc, q, gain);
        biquad.CalculateCoeffs(fc, q, gain);
        apf.CalculateGainFromOffset(in.AnyDouble());
        const double x = in.AnyDouble();
        svf.ProcessLeftAudioFrame(x);
        svf.ProcessRightAudioFrame(x);
        biquad.ProcessLeftAudioFrame(x);
        biquad.ProcessRightAudioFrame(x);
        apf.ProcessLeftAudioFrame(x);
    }
}

void FuzzOscillator(Bytes& in)
{
    auto lfo = std::make_unique<TQCoreLFO>();
    // Seven waves and three polarities are chosen by remainder; depth, increment and phases take
    // any bit pattern.
    lfo->m_wave = static_cast<TQCoreWTOscillator::OscillatorWave>(in.U32() % 7);
    lfo->m_bandLimited = in.U32() & 1;
    lfo->m_polarity = in.U32() % 3;
    lfo->m_depth = in.AnyDouble();
    lfo->m_increment = in.AnyDouble();
    lfo->SetPhase(in.AnyDouble());
    lfo->m_quadPhaseIndex = in.AnyDouble();
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        double out = 0.0, quad = 0.0;
        lfo->DoOscillate(&out);
        // Each step uses both DoOscillate forms and reads the table at an arbitrary position.
        lfo->DoOscillate(&out, &quad);
        lfo->GetSampleAt(in.AnyDouble());
        if (n % 64 == 63)
            lfo->m_increment = in.AnyDouble();
    }
}

void FuzzDynamics(Bytes& in)
{
    TQCoreDynamicsProcessor dynamics;
    // Init takes a rate from the list, two arbitrary doubles, a flag and one of four detection
    // modes.
    dynamics.Init(in.SampleRate(), in.AnyDouble(), in.AnyDouble(), in.U32() & 1,
                  static_cast<TQCoreEnvelopeDetector::DetectionMode>(in.U32() % 4));
    dynamics.m_mode = static_cast<TQCoreDynamicsProcessor::DynamicsMode>(in.U32() % 5);
    dynamics.m_threshold = in.AnyDouble();
    dynamics.m_ratio = in.AnyDouble();
    dynamics.m_kneeWidth = in.AnyDouble();
    dynamics.m_externalKey = in.U32() & 1;
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        dynamics.m_keyLeft = in.AnyDouble();
        dynamics.m_keyRight = in.AnyDouble();
        double l = 0.0, r = 0.0, gl = 0.0;
        // Only the left gain output is collected; the last pointer is null in every call.
        dynamics.ProcessAudioFrame(in.AnyDouble(), in.AnyDouble(), &l, &r, &gl, nullptr);
    }
    dynamics.m_detectorLeft.GetCurrEnvelopeValue();
}

void FuzzModulation(Bytes& in)
{
    const double fs = in.SampleRate();
    auto phaser = std::make_unique<TQCorePhaser>();
    // The phaser takes any int as its first argument and the rate truncated to int.
    phaser->Init(static_cast<int>(in.U32()), static_cast<int>(fs));
    phaser->m_feedback = in.AnyDouble();
    phaser->m_offsetMode = in.U32() & 1;
    phaser->m_lfo.m_increment = in.AnyDouble();
    auto filter = std::make_unique<TQCoreModFilter>();
    // Order ranges over -2..12, so zero and negative orders reach Init.
    filter->Init(static_cast<TQCoreFilterModule::FilterType>(in.U32() % 12), in.IntIn(-2, 12), static_cast<int>(fs));
    filter->m_minCutoff = in.AnyDouble();
    filter->m_maxCutoff = in.AnyDouble();
    filter->m_sweepDecades = in.AnyDouble();
    filter->m_resonance = in.AnyDouble();
    filter->m_logSweep = in.U32() & 1;
    auto chorus = std::make_unique<TQCoreModDelayModule>();
    chorus->Init(fs, in.AnyDouble(), in.AnyDouble());
    chorus->m_twoPhase = in.U32() & 1;
    chorus->m_lfo.m_increment = in.AnyDouble();
    chorus->m_lfo.m_depth = in.AnyDouble();
    // All three modules see the same sample, with its negation on the right.
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        const double x = in.AnyDouble();
        double l = 0.0, r = 0.0;
        phaser->ProcessAudioFrame(x, -x, &l, &r);
        filter->ProcessAudioFrame(x, -x, &l, &r);
        chorus->ProcessAudioFrame(x, -x, &l, &r);
    }
}

void FuzzDiffusion(Bytes& in)
{
    auto diffusion = std::make_unique<TQCoreDiffusion>();
    // The listed rates divided by 8 give 1000 to 48000 Hz.
    diffusion->Init(in.SampleRate() / 8); // short lines keep each run quick
    diffusion->m_amount = in.AnyDouble();
    TQCoreDelayAPF apf;
    // A buffer of 0 to 64 samples with any delay, including delays the buffer cannot hold.
    apf.SetBufferSize(in.IntIn(0, 64));
    apf.SetDelayLength(in.AnyDouble());
    apf.m_gain = in.AnyDouble();
    for (int n = 0; n < kSteps && !in.Empty(); ++n) {
        const double x = in.AnyDouble();
        double l = 0.0, r = 0.0;
        diffusion->ProcessAudioFrame(x, -x, &l, &r);
        apf.ProcessAudioFrame(x);
    }
    diffusion->ClearBuffers();
}

} // namespace

// The first four bytes choose the module by remainder 6, and 5 falls to the default. An empty
// input reads 0, so it drives the delay lines with every field zero and a zero-size buffer, then
// stops at the loop check. Always returns 0, so only a crash or a sanitizer report marks a failing
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Bytes in(data, size);
    switch (in.U32() % 6) {
    case 0: FuzzDelayLines(in); break;
    case 1: FuzzFilters(in); break;
    case 2: FuzzOscillator(in); break;
    case 3: FuzzDynamics(in); break;
    case 4: FuzzModulation(in); break;
    default: FuzzDiffusion(in); break;
    }
    return 0;
}
