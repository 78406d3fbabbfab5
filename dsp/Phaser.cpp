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

// Stage coefficients at count factors of a tuning (its angles a = f pi / fs), Lanes at a time:
// tan(pi/4 - a) is the coefficient (1 - tan a) / (1 + tan a), and for 0 <= a < pi/2 its argument
// lies within the quarter turn where the rational form is accurate. allInRange turns false where
// an angle lies outside; both arrays have room for the last lanes.
template <typename Lanes>
struct QuarterTurnCoefficients
{
    [[gnu::always_inline]] static void Run(const TQCorePhaser::StageTuning* tuning, const double* factors, int count,
                                            double* coefficients, bool* allInRange)
    {
        using Mask = LaneIntegers<Lanes>;
        Mask outside{};
        for (int i = 0; i < count; i += kLaneCount<Lanes>) {
            const Lanes angle = tuning->AngleAt(LoadLanes<Lanes>(&factors[i]));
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

// The coefficients at count factors of a tuning, each as TQCoreAPF::CalculateGain sets it at the
// frequency; both arrays have room for the last lanes past count.
void CoefficientsOf(const TQCorePhaser::StageTuning& tuning, double* factors, int count, double* coefficients)
{
    std::fill(factors + count, factors + count + kLanePadding, 0.0);
    bool allInRange = true;
    RunInWidestLanes<QuarterTurnCoefficients>(&tuning, static_cast<const double*>(factors), count, coefficients,
                                              &allInRange);
    if (allInRange)
        return;
    // At or above Nyquist, or below 0 Hz: the stage's own form.
    for (int i = 0; i < count; ++i) {
        const double angle = tuning.AngleAt(factors[i]);
        if (!(angle >= 0.0 && angle < TQCoreAPF::kHalfPiLessRounding))
            coefficients[i] = TQCoreAPF::CoefficientOutsideQuarterTurn(angle);
    }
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
    RunInWidestBuild([&]() THORN_INLINED_BODY {
        const int active = ActiveStages();
        double factors[kMaxRun + kLanePadding];
        for (int k = 0; k < active; ++k) {
            const TQCoreAPF& stage = m_stages[k];
            if (k == 0 || stage.m_decades != m_stages[k - 1].m_decades)
                for (int i = 0; i < count; ++i)
                    factors[i] = SweepFactor(lfoValues[i], stage.m_decades);
            CoefficientsOf(TuningOf(stage), factors, count, coefficients[k]);
        }
    });
}

void TQCorePhaser::TuneStagesForOneFrame(double lfoValue, Sweep& coefficients) const
{
    // One frame: its stages side by side in the lanes.
    const int active = ActiveStages();
    double angles[kMaxStages + kLanePadding];
    double stageCoefficients[kMaxStages + kLanePadding];
    double factor = 0.0;
    for (int k = 0; k < active; ++k) {
        const TQCoreAPF& stage = m_stages[k];
        if (k == 0 || stage.m_decades != m_stages[k - 1].m_decades)
            factor = SweepFactor(lfoValue, stage.m_decades);
        angles[k] = TuningOf(stage).AngleAt(factor);
    }
    // The angles as factors of a tuning that takes them as they are (x 1 x 1, exactly).
    const StageTuning angleAsItIs{true, 1.0, 0.0, 1.0};
    CoefficientsOf(angleAsItIs, angles, active, stageCoefficients);
    for (int k = 0; k < active; ++k)
        coefficients[k][0] = stageCoefficients[k];
}

void TQCorePhaser::RunChain(double* left, double* right, int count, const Sweep& coefficients)
{
    // The stages' states stay in pairs for the run. The chain through the stages, and back
    // through the feedback into the next frame, is what bounds the speed: nothing else waits.
    RunInWidestBuild([&]() THORN_INLINED_BODY {
        const int active = ActiveStages();
        DoublePair inputs[kMaxStages];
        DoublePair outputs[kMaxStages];
        for (int k = 0; k < active; ++k)
            m_stages[k].LoadPair(inputs[k], outputs[k]);
        const DoublePair feedback = DoublePair::Both(m_feedback);
        const DoublePair wetGain = DoublePair::Both(m_wetGain);
        const DoublePair dryGain = DoublePair::Both(m_dryGain);
        DoublePair last = DoublePair::Of(m_lastLeft, m_lastRight);
        TQCoreSVFModule::PairRun outputFilter(*m_outputFilter);
        for (int i = 0; i < count; ++i) {
            const DoublePair in = DoublePair::Of(left[i], right[i]);
            DoublePair chain = feedback * last + in;
            for (int k = 0; k < active; ++k)
                chain = TQCoreAPF::StepPair(coefficients[k][i], chain, inputs[k], outputs[k]);
            const DoublePair out =
                outputFilter.StepAs<TQCoreFilterModule::FilterType::LPF>(chain) * wetGain + in * dryGain;
            out.Store(left[i], right[i]);
            // The feedback takes the chain output before the output filter.
            last = FlushDenormal(chain);
        }
        last.Store(m_lastLeft, m_lastRight);
        outputFilter.Save();
        for (int k = 0; k < active; ++k) {
            m_stages[k].StorePair(inputs[k], outputs[k]);
            m_stages[k].m_coeff = coefficients[k][count - 1];
        }
    });
}

void TQCorePhaser::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double lfoValue = 0.0;
    m_lfo.DoOscillate(&lfoValue);
    Sweep coefficients;
    TuneStagesForOneFrame(lfoValue, coefficients);
    *outL = inL;
    *outR = inR;
    RunChain(outL, outR, 1, coefficients);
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
        RunChain(left + start, right + start, run, coefficients);
    }
}

} // namespace ThornCore
