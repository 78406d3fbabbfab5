// Every module at its parameter extremes and at sample rates from 8 kHz to 384 kHz: the output stays
// finite and never subnormal. The sanitizer builds run the same sweep for reads outside buffers and tables.

#include "dsp/AllPass.h"
#include "dsp/BiQuadModule.h"
#include "dsp/DelayLine.h"
#include "dsp/Diffusion.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/LFO.h"
#include "dsp/ModDelay.h"
#include "dsp/ModFilter.h"
#include "dsp/Phaser.h"
#include "dsp/ReversibleDelay.h"
#include "dsp/SVFModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

using namespace ThornCore;
using FilterType = TQCoreFilterModule::FilterType;
using Wave = TQCoreWTOscillator::OscillatorWave;

namespace {

constexpr double kSampleRates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};

// Loud noise, an impulse, a full-scale square, DC and finally silence, so that decays run out too.
class TestSignal
{
public:
    // The noise state starts from the same seed in every instance, so two signals of the same
    // length give identical noise unless one is advanced.
    explicit TestSignal(int length) : m_length(length) {}
    double operator()(int n)
    {
        // A 64-bit linear congruential step, with the multiply and add wrapping modulo 2^64. The
        // shift keeps the top bits, and the division scales them into [0, 1), which is then mapped
        // to [-1, 1).
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(m_seed >> 11) / 9007199254740992.0 * 2.0 - 1.0;
        // Splits the signal into five equal sections by sample index. For a length of 2000,
        // samples 0 to 399 are section 0 and 400 to 799 are section 1. Since n < length, section 4
        // is the last, and it is silence.
        const int section = 5 * n / m_length;
        switch (section) {
        case 0: return 4.0 * noise;
        // Unit impulses every 97 samples, with silence between them.
        case 1: return n % 97 == 0 ? 1.0 : 0.0;
        // A full-scale square that flips every 7 samples, giving a period of 14.
        case 2: return (n / 7) % 2 ? 1.0 : -1.0;
        case 3: return 0.5;
        default: return 0.0;
        }
    }

private:
    int m_length;
    std::uint64_t m_seed = 12345;
};

bool IsBad(double value)
{
    // Subnormal outputs count as failures along with NaN and infinity.
    return !std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL;
}

// Runs a stereo step over the test signal and reports the first bad output. Stable modules must also
// stay bounded: an unstable filter can grow for a long time before it overflows.
void ExpectCleanOutput(const std::function<void(double, double, double*, double*)>& step, int length,
                       double bound = 1e6)
{
    // The per-sample output check, shared by every test below. The assertions return only from
    // this helper, so the calling loop continues with its next case after a failure.
    TestSignal left(length);
    TestSignal right(length);
    // One extra draw puts the right generator a step ahead, so left and right receive different
    // noise.
    right(0);
    for (int n = 0; n < length; ++n) {
        double outL = 0.0, outR = 0.0;
        step(left(n), right(n), &outL, &outR);
        ASSERT_FALSE(IsBad(outL)) << "left output " << outL << " at sample " << n;
        ASSERT_FALSE(IsBad(outR)) << "right output " << outR << " at sample " << n;
        ASSERT_LT(std::fabs(outL), bound) << "at sample " << n;
        ASSERT_LT(std::fabs(outR), bound) << "at sample " << n;
    }
}

int LengthFor(double fs)
{
    // For example, 44100 Hz gives 11025 samples. Callers divide this further for modules that are
    // slower to run.
    return static_cast<int>(fs / 4); // a quarter second
}

} // namespace

TEST(DspRobustness, DelayLines)
{
    for (double fs : kSampleRates) {
        // Fifty milliseconds of samples, for example 2400 at 48 kHz. The delays cover zero,
        // fractions, the exact buffer length, three times the buffer and a negative value.
        const int buffer = static_cast<int>(0.05 * fs);
        for (double delay : {0.0, 0.5, 1.0, 1.5, buffer / 2.0 + 0.3, buffer - 1.0, buffer - 0.01,
                             static_cast<double>(buffer), 3.0 * buffer, -5.0}) {
            for (double feedback : {0.0, 1.2}) {
                for (bool interpolate : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "fs " << fs << " delay " << delay << " feedback " << feedback);
                    TQCoreDDLModule plain;
                    TQCoreDDLReversible reversible;
                    // Both lines get the same buffer, feedback and interpolation settings through
                    // the base type. Only the reversible line gets the reverse settings below.
                    for (TQCoreDDLModule* line : {&plain, static_cast<TQCoreDDLModule*>(&reversible)}) {
                        line->SetBufferSize(buffer);
                        line->m_feedback = feedback;
                        line->m_interpolate = interpolate;
                    }
                    plain.SetDelayLength(delay);
                    reversible.SetDelayLength(delay);
                    reversible.m_reverseMix = 1.0;
                    reversible.m_reverseTrigger = 1.584893192461114e-05;
                    reversible.m_quietLevel = 1.584893192461114e-05;
                    ExpectCleanOutput(
                        [&](double l, double r, double* outL, double* outR) {
                            // Feedback above unity is held in check by the owner's output level.
                            plain.m_outputLevelDb = reversible.m_outputLevelDb = 20 * std::log10(std::fabs(plain.m_output) + 1e-9);
                            // The levels are read before this sample's ProcessAudioFrame call, so
                            // they reflect the previous output. Both lines take their dB level
                            // from the plain line.
                            reversible.m_inputEnvelope = std::fabs(r);
                            reversible.m_outputLevel = std::fabs(reversible.m_output);
                            *outL = plain.ProcessAudioFrame(l);
                            *outR = reversible.ProcessAudioFrame(r);
                        },
                        LengthFor(fs), HUGE_VAL); // feedback above unity may grow until the level limits it
                }
            }
        }
    }
}

TEST(DspRobustness, FilterModules)
{
    for (double fs : kSampleRates) {
        for (unsigned type = 0; type <= 11; ++type) {
            // The cutoffs run from 1 Hz up to Nyquist and twice the sample rate, so coefficient
            // code must cope with frequencies it cannot represent.
            for (double cutoff : {1.0, 20.0, 20000.0, fs / 2.0, 2.0 * fs}) {
                for (double q : {0.05, 0.707, 20.0}) {
                    SCOPED_TRACE(testing::Message() << "fs " << fs << " type " << type << " fc " << cutoff << " Q " << q);
                    TQCoreSVFModule svf;
                    svf.SetSampleRate(fs);
                    // All type values from 0 to 11 are cast without checking, so every one must
                    // still produce usable output.
                    svf.m_filterType = static_cast<FilterType>(type);
                    // The state is cleared and the coefficients computed before the first sample
                    // is processed.
                    svf.FlushDelays();
                    svf.CalculateCoeffs(cutoff, q, 0.0);
                    ExpectCleanOutput(
                        [&](double l, double r, double* outL, double* outR) {
                            *outL = svf.ProcessLeftAudioFrame(l);
                            *outR = svf.ProcessRightAudioFrame(r);
                        },
                        LengthFor(fs) / 4);
                    for (int order : {1, 2, 3, 4}) {
                        for (double gainDb : {-24.0, 24.0}) {
                            TQCoreBiQuadFilterModule biquad;
                            biquad.SetSampleRate(fs);
                            biquad.m_filterType = static_cast<FilterType>(type);
                            biquad.m_order = order;
                            // Stages needed for the order: orders 1 and 2 use one stage, orders 3
                            // and 4 use two.
                            biquad.m_stageCount = (order + 1) / 2;
                            biquad.FlushDelays();
                            biquad.CalculateCoeffs(cutoff, q, gainDb);
                            ExpectCleanOutput(
                                [&](double l, double r, double* outL, double* outR) {
                                    *outL = biquad.ProcessLeftAudioFrame(l);
                                    *outR = biquad.ProcessRightAudioFrame(r);
                                },
                                LengthFor(fs) / 8);
                        }
                    }
                }
            }
        }
    }
}

TEST(DspRobustness, OscillatorsAtExtremeRatesAndPositions)
{
    for (double fs : kSampleRates) {
        for (unsigned wave = 0; wave <= 5; ++wave) {
            // At three times the sample rate, the increment is 3072 positions per sample, three
            // whole tables per step. A rate of 0 never moves the position.
            for (double rate : {0.0, 0.01, 15.0, fs / 2.0, 3.0 * fs}) {
                SCOPED_TRACE(testing::Message() << "fs " << fs << " wave " << wave << " rate " << rate);
                auto lfo = std::make_unique<TQCoreLFO>();
                lfo->m_wave = static_cast<Wave>(wave);
                // Odd waves are band-limited and bipolar, even ones plain and unipolar. Wave 5 is
                // outside the waves named in the other tests.
                lfo->m_bandLimited = wave % 2;
                lfo->m_polarity = wave % 2 ? 0 : 1;
                lfo->m_increment = rate * 1024 / fs;
                // A negative starting phase (0 to -150 degrees) must still wrap into the table.
                lfo->SetPhase(-30.0 * wave);
                ExpectCleanOutput(
                    [&](double, double, double* outL, double* outR) {
                        // The input samples are ignored. Each frame steps the LFO twice, once in
                        // each output form, and the position must stay inside [0, 1024) after
                        // both.
                        lfo->DoOscillate(outL);
                        double quad = 0.0;
                        lfo->DoOscillate(outR, &quad);
                        ASSERT_GE(lfo->m_phaseIndex, 0.0);
                        ASSERT_LT(lfo->m_phaseIndex, 1024.0);
                    },
                    1000);
                // Reads at negative, end-of-table, far-out-of-range, NaN and infinite positions
                // must all return finite values.
                for (double position : {-1.0, 1023.999, 1024.0, 5000.0, std::nan(""), HUGE_VAL})
                    EXPECT_FALSE(IsBad(lfo->GetSampleAt(position)));
            }
        }
    }
}

TEST(DspRobustness, DetectorsAndDynamics)
{
    using Mode = TQCoreEnvelopeDetector::DetectionMode;
    using DynamicsMode = TQCoreDynamicsProcessor::DynamicsMode;
    for (double fs : kSampleRates) {
        for (unsigned mode = 0; mode <= 4; ++mode) {
            for (double timeMs : {0.0, 0.01, 2000.0}) {
                for (double ratio : {1.0, 100.0}) {
                    SCOPED_TRACE(testing::Message() << "fs " << fs << " mode " << mode << " time " << timeMs);
                    TQCoreDynamicsProcessor dynamics;
                    // The mode number drives several settings at once: the boolean argument is
                    // true for even modes, the detection mode cycles through three values, and the
                    // same number is cast to the dynamics mode.
                    dynamics.Init(fs, timeMs, timeMs, mode % 2 == 0, static_cast<Mode>(mode % 3));
                    dynamics.m_mode = static_cast<DynamicsMode>(mode);
                    dynamics.m_ratio = ratio;
                    dynamics.m_threshold = -40.0;
                    // Only modes 0 and 1 get a 20 dB knee; the rest use a hard knee.
                    dynamics.m_kneeWidth = mode < 2 ? 20.0 : 0.0;
                    ExpectCleanOutput(
                        [&](double l, double r, double* outL, double* outR) {
                            // Both trailing pointer arguments are passed as null here.
                            dynamics.ProcessAudioFrame(l, r, outL, outR, nullptr, nullptr);
                        },
                        LengthFor(fs) / 2);
                }
            }
        }
    }
}

TEST(DspRobustness, ModulationEffects)
{
    for (double fs : kSampleRates) {
        for (double depth : {0.0, 1.0}) {
            for (double rate : {0.01, 15.0}) {
                SCOPED_TRACE(testing::Message() << "fs " << fs << " depth " << depth << " rate " << rate);
                // Same conversion from Hz to table positions per sample as in the LFO tests.
                const double increment = rate * 1024 / fs;

                // Zero stages covers a phaser with nothing to run, alongside a feedback of 0.9.
                for (int stages : {0, 6, 12}) {
                    auto phaser = std::make_unique<TQCorePhaser>();
                    phaser->Init(stages, static_cast<int>(fs));
                    phaser->m_wetGain = phaser->m_dryGain = 0.7;
                    phaser->m_feedback = 0.9;
                    phaser->m_lfo.m_depth = depth;
                    phaser->m_lfo.m_increment = increment;
                    ExpectCleanOutput([&](double l, double r, double* oL, double* oR) { phaser->ProcessAudioFrame(l, r, oL, oR); },
                                      LengthFor(fs));
                }

                for (FilterType type : {FilterType::LPF, FilterType::NOTCH, FilterType::HPF}) {
                    for (double cutoff : {20.0, 20000.0}) {
                        for (double q : {0.05, 4.0}) {
                            auto filter = std::make_unique<TQCoreModFilter>();
                            filter->Init(type, 2, static_cast<int>(fs));
                            // The sweep is clamped to 20 Hz to 20 kHz, at most a decade each side
                            // of the cutoff. A cutoff of 20 gives 20 to 200 Hz, and 20000 gives 2
                            // to 20 kHz, one decade either way.
                            filter->m_minCutoff = std::max(20.0, cutoff / 10);
                            filter->m_maxCutoff = std::min(20000.0, cutoff * 10);
                            filter->m_sweepDecades = -std::log10(filter->m_minCutoff / filter->m_maxCutoff);
                            filter->m_resonance = q;
                            filter->m_lfo.m_depth = depth;
                            filter->m_lfo.m_increment = increment;
                            ExpectCleanOutput(
                                [&](double l, double r, double* oL, double* oR) { filter->ProcessAudioFrame(l, r, oL, oR); },
                                LengthFor(fs) / 4);
                        }
                    }
                }

                auto chorus = std::make_unique<TQCoreModDelayModule>();
                // Eight and thirty milliseconds expressed in samples, for example 384 and 1440 at
                // 48 kHz.
                chorus->Init(fs, 8 * fs / 1000, 30 * fs / 1000);
                chorus->m_wetGain = chorus->m_dryGain = 0.7;
                chorus->m_lfo.m_depth = depth;
                chorus->m_lfo.m_increment = increment;
                // The square wave moves the modulation between its extremes in a single step
                // rather than gradually.
                chorus->m_lfo.m_wave = Wave::SQUARE;
                ExpectCleanOutput([&](double l, double r, double* oL, double* oR) { chorus->ProcessAudioFrame(l, r, oL, oR); },
                                  LengthFor(fs));
            }
        }
    }
}

TEST(DspRobustness, Diffusion)
{
    for (double fs : kSampleRates) {
        // Amounts 0, 0.5 and 1 cover both ends and the middle of the setting.
        for (double amount : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << "fs " << fs << " amount " << amount);
            auto diffusion = std::make_unique<TQCoreDiffusion>();
            diffusion->Init(fs);
            diffusion->m_amount = amount;
            ExpectCleanOutput([&](double l, double r, double* oL, double* oR) { diffusion->ProcessAudioFrame(l, r, oL, oR); },
                              LengthFor(fs));
        }
    }
}
