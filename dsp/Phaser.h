#pragma once

#include "dsp/AllPass.h"
#include "dsp/LFO.h"
#include "dsp/SVFModule.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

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

namespace PhaserDetail {

// Stage coefficients at count angles a = f pi / fs, Lanes at a time: tan(pi/4 - a) is the
// coefficient (1 - tan a) / (1 + tan a), and for 0 <= a < pi/2 its argument lies within the
// quarter turn where the rational form is accurate. allInRange turns false where an angle lies
// outside; both arrays hold whole lanes.
template <typename Lanes>
struct QuarterTurnCoefficients
{
    [[gnu::always_inline]] static void Run(const double* angles, int count, double* coefficients, bool* allInRange)
    {
        using Mask = LaneIntegers<Lanes>;
        Mask outside{};
        for (int i = 0; i < count; i += kLaneCount<Lanes>) {
            const Lanes angle = LoadLanes<Lanes>(&angles[i]);
            const Mask inRange = (angle >= 0.0) & (angle < TQCoreAPF::kHalfPiLessRounding);
            outside |= ~inRange;
            const Lanes argument = inRange ? 0.25 * std::numbers::pi - angle : Lanes{};
            StoreLanes(&coefficients[i], TQCoreAPF::TanQuarterTurn(argument));
        }
        for (int lane = 0; lane < kLaneCount<Lanes>; ++lane)
            if (outside[lane] != 0)
                *allInRange = false;
    }
};

// The coefficients at count angles, each as TQCoreAPF::CalculateGain sets it at the angle's
// frequency; both arrays hold PaddedLength(count) values.
inline void CoefficientsAtAngles(double* angles, int count, double* coefficients)
{
    const int padded = PadLanes(angles, count);
    bool allInRange = true;
    RunInWidestLanes<QuarterTurnCoefficients>(static_cast<const double*>(angles), padded, coefficients, &allInRange);
    if (allInRange)
        return;
    // At or above Nyquist, or below 0 Hz: the stage's own form.
    for (int i = 0; i < count; ++i)
        if (!(angles[i] >= 0.0 && angles[i] < TQCoreAPF::kHalfPiLessRounding))
            coefficients[i] = TQCoreAPF::CoefficientOutsideQuarterTurn(angles[i]);
}

} // namespace PhaserDetail

inline int TQCorePhaser::ActiveStages() const
{
    return std::clamp(m_stageCount, 0, kMaxStages);
}

inline double TQCorePhaser::SweepFactor(double lfoValue, double decades) const
{
    // 10^x as e^(x ln 10): an exponential costs a third of the general power.
    if (m_offsetMode)
        return std::exp(lfoValue * decades * std::numbers::ln10);
    return std::pow(std::clamp(lfoValue, 0.0, 1.0), 2.0 * m_sweepShape);
}

inline TQCorePhaser::StageTuning TQCorePhaser::TuningOf(const TQCoreAPF& stage) const
{
    return {m_offsetMode, stage.m_minFreq, stage.m_maxFreq - stage.m_minFreq, stage.m_piOverFs};
}

inline void TQCorePhaser::SweepCoefficients(const double* lfoValues, int count, Sweep& coefficients) const
{
    // Stage by stage over the run, the frames of a stage several at a time in lanes: the same
    // arithmetic as each stage's CalculateGain on its frequency, frame by frame. Every stage's
    // range spans one decade, so the sweep's factors are the same for all of them: they are
    // computed again only where a stage's span differs from the one before.
    const int active = ActiveStages();
    double factors[kMaxRun];
    double angles[PaddedLength(kMaxRun)];
    for (int k = 0; k < active; ++k) {
        const TQCoreAPF& stage = m_stages[k];
        if (k == 0 || stage.m_decades != m_stages[k - 1].m_decades)
            for (int i = 0; i < count; ++i)
                factors[i] = SweepFactor(lfoValues[i], stage.m_decades);
        const StageTuning tuning = TuningOf(stage);
        for (int i = 0; i < count; ++i)
            angles[i] = tuning.AngleAt(factors[i]);
        PhaserDetail::CoefficientsAtAngles(angles, count, coefficients[k]);
    }
}

inline void TQCorePhaser::TuneStagesForOneFrame(double lfoValue, double* coefficients) const
{
    // One frame: its stages side by side in the lanes.
    const int active = ActiveStages();
    double angles[PaddedLength(kMaxStages)];
    double factor = 0.0;
    for (int k = 0; k < active; ++k) {
        const TQCoreAPF& stage = m_stages[k];
        if (k == 0 || stage.m_decades != m_stages[k - 1].m_decades)
            factor = SweepFactor(lfoValue, stage.m_decades);
        angles[k] = TuningOf(stage).AngleAt(factor);
    }
    PhaserDetail::CoefficientsAtAngles(angles, active, coefficients);
}

inline void TQCorePhaser::RunChain(double* left, double* right, int count, const double* coefficients, int stageStride)
{
    // The stages' states stay in pairs for the run. The chain through the stages, and back
    // through the feedback into the next frame, is what bounds the speed: nothing else waits.
    const int active = ActiveStages();
    TwoLanes inputs[kMaxStages];
    TwoLanes outputs[kMaxStages];
    for (int k = 0; k < active; ++k)
        m_stages[k].LoadStates(inputs[k], outputs[k]);
    const TwoLanes feedback = Broadcast<TwoLanes>(m_feedback);
    const TwoLanes wetGain = Broadcast<TwoLanes>(m_wetGain);
    const TwoLanes dryGain = Broadcast<TwoLanes>(m_dryGain);
    TwoLanes last = PairOf(m_lastLeft, m_lastRight);
    TQCoreSVFModule::PairRun outputFilter(*m_outputFilter);
    for (int i = 0; i < count; ++i) {
        const TwoLanes in = PairOf(left[i], right[i]);
        TwoLanes chain = feedback * last + in;
        for (int k = 0; k < active; ++k)
            chain = TQCoreAPF::StepPair(coefficients[k * stageStride + i], chain, inputs[k], outputs[k]);
        const TwoLanes out =
            outputFilter.StepAs<TQCoreFilterModule::FilterType::LPF>(chain) * wetGain + in * dryGain;
        StorePair(out, left[i], right[i]);
        // The feedback takes the chain output before the output filter.
        last = FlushDenormal(chain);
    }
    StorePair(last, m_lastLeft, m_lastRight);
    outputFilter.Save();
    for (int k = 0; k < active; ++k) {
        m_stages[k].SaveStates(inputs[k], outputs[k]);
        m_stages[k].m_coeff = coefficients[k * stageStride + count - 1];
    }
}

inline void TQCorePhaser::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double lfoValue = 0.0;
    m_lfo.DoOscillate(&lfoValue);
    double coefficients[PaddedLength(kMaxStages)];
    TuneStagesForOneFrame(lfoValue, coefficients);
    *outL = inL;
    *outR = inR;
    RunChain(outL, outR, 1, coefficients, 1);
}

inline void TQCorePhaser::ProcessRun(double* left, double* right, int count)
{
    for (int start = 0; start < count; start += kMaxRun) {
        const int run = std::min(count - start, kMaxRun);
        double lfoValues[kMaxRun];
        static_assert(kMaxRun <= TQCoreLFO::kMaxRun);
        m_lfo.OscillateRun(lfoValues, run);
        Sweep coefficients;
        SweepCoefficients(lfoValues, run, coefficients);
        RunChain(left + start, right + start, run, &coefficients[0][0], kSweepStride);
    }
}

} // namespace ThornCore
