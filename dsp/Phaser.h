#pragma once

#include "dsp/AllPass.h"
#include "dsp/LFO.h"
#include "dsp/SVFModule.h"

#include <memory>

namespace ThornCore {

// Up to twelve first-order all-passes in a feedback loop, swept together by an LFO, with a gentle
// low-pass on the chain output and a dry/wet mix.
class TQCorePhaser
{
public:
    static constexpr int kMaxStages = 12;

    TQCorePhaser();
    ~TQCorePhaser();
    TQCorePhaser(const TQCorePhaser&) = delete;
    TQCorePhaser& operator=(const TQCorePhaser&) = delete;

    void Init(int stageCount, int sampleRate);
    // Activates n stages (at most 12) and sets every stage's sweep range.
    void SetAPFCount(int n);
    void ProcessAudioFrame(double inL, double inR, double* outL, double* outR);
    // count frames in place, to the bit as count single frames. The sweep does not depend on
    // the audio, so the stages' coefficients for the whole run are computed first, side by side,
    // and the audio then runs the chain with them.
    void ProcessRun(double* left, double* right, int count);

    // The longest run whose coefficients are computed at once.
    static constexpr int kMaxRun = 128;

    std::unique_ptr<TQCoreSVFModule> m_outputFilter;
    TQCoreAPF m_stages[kMaxStages];
    int m_stageCount = 0;
    double m_feedback = 0.0;
    double m_lastLeft = 0.0;
    double m_lastRight = 0.0;
    double m_wetGain = 0.5;
    double m_dryGain = 0.5;
    // Curvature of the sweep when m_offsetMode is off: a stage's frequency is
    // fmin + (fmax - fmin) * v^(2 * m_sweepShape), so 0.5 sweeps linearly in Hz.
    double m_sweepShape = 0.5;
    TQCoreLFO m_lfo;
    // On: every stage sweeps logarithmically across its own range (the engine always sets this).
    bool m_offsetMode = true;

    // How a stage's frequency follows the sweep: its minimum times a power of ten (logarithmic) or
    // plus its span times a shaped LFO value, and its angle at a frequency.
    struct StageTuning
    {
        bool logarithmic;
        double minFreq;
        double span;
        double piOverFs;

        double AngleAt(double factor) const
        {
            return (logarithmic ? factor * minFreq : minFreq + span * factor) * piOverFs;
        }
    };

private:
    // Each stage's coefficient for each frame of a run, a stage's frames side by side.
    static constexpr int kSweepStride = PaddedLength(kMaxRun);
    using Sweep = double[kMaxStages][kSweepStride];

    int ActiveStages() const;
    // The coefficients of the active stages at count LFO values (at most kMaxRun).
    void SweepCoefficients(const double* lfoValues, int count, Sweep& coefficients) const;
    // The coefficients of the active stages for one frame (PaddedLength(kMaxStages) values).
    void TuneStagesForOneFrame(double lfoValue, double* coefficients) const;
    // What a stage's tuning takes from the LFO: the power of ten over decades, or the shaped value.
    double SweepFactor(double lfoValue, double decades) const;
    StageTuning TuningOf(const TQCoreAPF& stage) const;
    // count frames through the chain in place; stage k's coefficient at frame i is
    // coefficients[k * stageStride + i].
    void RunChain(double* left, double* right, int count, const double* coefficients, int stageStride);
};

} // namespace ThornCore
