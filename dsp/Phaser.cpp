#include "dsp/Phaser.h"

#include "dsp/DenormalFlush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ThornCore {

namespace {
// Sweep ranges of the twelve stages in Hz; the first six are the ones a six-stage phaser uses.
constexpr double kStageRanges[TQCorePhaser::kMaxStages][2] = {
    {160, 1600}, {330, 3300}, {480, 4800}, {980, 9800},   {1600, 16000}, {2200, 22000},
    {25, 250},   {80, 800},   {140, 1400}, {230, 2300},   {660, 6600},   {1240, 12400},
};
constexpr double kOutputFilterCutoff = 18000.0;
constexpr double kOutputFilterQ = 0.707;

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
void CoefficientsAtAngles(double* angles, int count, double* coefficients)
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
} // namespace

TQCorePhaser::TQCorePhaser() : m_outputFilter(std::make_unique<TQCoreSVFModule>())
{
    m_outputFilter->m_filterType = TQCoreFilterModule::FilterType::LPF;
    m_outputFilter->m_order = 1;
    m_outputFilter->m_stageCount = 1;
    m_outputFilter->FlushDelays();
    m_lfo.m_bandLimited = 0;
    m_lfo.m_polarity = 1;
}

TQCorePhaser::~TQCorePhaser() = default;

void TQCorePhaser::Init(int stageCount, int sampleRate)
{
    const double fs = sampleRate;
    m_outputFilter->FlushDelays();
    for (TQCoreAPF& stage : m_stages) {
        stage.m_sampleRate = fs;
        stage.m_xLeft = stage.m_yLeft = stage.m_xRight = stage.m_yRight = 0.0;
        stage.m_piOverFs = std::numbers::pi / fs;
    }
    m_lastLeft = m_lastRight = 0.0;
    m_outputFilter->SetSampleRate(fs);
    m_outputFilter->CalculateCoeffs(kOutputFilterCutoff, kOutputFilterQ, 0.0);
    m_lfo.m_sampleRate = fs;
    SetAPFCount(stageCount);
}

void TQCorePhaser::SetAPFCount(int n)
{
    m_stageCount = std::min(n, kMaxStages);
    for (int i = 0; i < kMaxStages; ++i)
        m_stages[i].SetFreqRange(kStageRanges[i][0], kStageRanges[i][1]);
}

int TQCorePhaser::ActiveStages() const
{
    return std::clamp(m_stageCount, 0, kMaxStages);
}

double TQCorePhaser::SweepFactor(double lfoValue, double decades) const
{
    // 10^x as e^(x ln 10): an exponential costs a third of the general power.
    if (m_offsetMode)
        return std::exp(lfoValue * decades * std::numbers::ln10);
    return std::pow(std::clamp(lfoValue, 0.0, 1.0), 2.0 * m_sweepShape);
}

TQCorePhaser::StageTuning TQCorePhaser::TuningOf(const TQCoreAPF& stage) const
{
    return {m_offsetMode, stage.m_minFreq, stage.m_maxFreq - stage.m_minFreq, stage.m_piOverFs};
}

void TQCorePhaser::SweepCoefficients(const double* lfoValues, int count, Sweep& coefficients) const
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
        CoefficientsAtAngles(angles, count, coefficients[k]);
    }
}

void TQCorePhaser::TuneStagesForOneFrame(double lfoValue, double* coefficients) const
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
    CoefficientsAtAngles(angles, active, coefficients);
}

void TQCorePhaser::RunChain(double* left, double* right, int count, const double* coefficients, int stageStride)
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

void TQCorePhaser::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double lfoValue = 0.0;
    m_lfo.DoOscillate(&lfoValue);
    double coefficients[PaddedLength(kMaxStages)];
    TuneStagesForOneFrame(lfoValue, coefficients);
    *outL = inL;
    *outR = inR;
    RunChain(outL, outR, 1, coefficients, 1);
}

void TQCorePhaser::ProcessRun(double* left, double* right, int count)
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
