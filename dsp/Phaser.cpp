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

void TQCorePhaser::TuneStages(double lfoValue)
{
    double coefficients[kMaxStages];
    StageCoefficients(lfoValue, coefficients);
    for (int i = 0; i < ActiveStages(); ++i)
        m_stages[i].m_coeff = coefficients[i];
}

void TQCorePhaser::StageCoefficients(double lfoValue, double* coefficients) const
{
    const int active = ActiveStages();
    double frequencies[kMaxStages];
    // Every stage's range spans one decade, so the power of ten is the same for all of them:
    // it is computed again only where a stage's span differs from the one before.
    double decades = 0.0;
    double power = 1.0;
    for (int i = 0; i < active; ++i) {
        const TQCoreAPF& stage = m_stages[i];
        if (m_offsetMode) {
            if (i == 0 || stage.m_decades != decades) {
                decades = stage.m_decades;
                // 10^x as e^(x ln 10): an exponential costs a third of the general power.
                power = std::exp(lfoValue * decades * std::numbers::ln10);
            }
            frequencies[i] = power * stage.m_minFreq;
        } else {
            const double shaped = std::pow(std::clamp(lfoValue, 0.0, 1.0), 2.0 * m_sweepShape);
            frequencies[i] = stage.m_minFreq + (stage.m_maxFreq - stage.m_minFreq) * shaped;
        }
    }
    CoefficientsOfFrequencies(frequencies, active, coefficients);
}

void TQCorePhaser::CoefficientsOfFrequencies(const double* frequencies, int active, double* coefficients) const
{
    // The same coefficients as each stage's CalculateGain, two stages at a time in the lanes of
    // a pair; a stage outside the rational form's quarter turn (at or above Nyquist) is left to
    // CalculateGain's own form.
    double arguments[kMaxStages + 1] = {};
    bool allInRange = true;
    for (int i = 0; i < active; ++i) {
        const double angle = frequencies[i] * m_stages[i].m_piOverFs;
        const bool inRange = angle >= 0.0 && angle < TQCoreAPF::kHalfPiLessRounding;
        allInRange = allInRange && inRange;
        arguments[i] = inRange ? 0.25 * std::numbers::pi - angle : 0.0;
    }
    for (int i = 0; i < active; i += 2) {
        const DoublePair tangents = TQCoreAPF::TanQuarterTurn(DoublePair::Of(arguments[i], arguments[i + 1]));
        coefficients[i] = tangents.First();
        if (i + 1 < active)
            coefficients[i + 1] = tangents.Second();
    }
    if (allInRange)
        return;
    for (int i = 0; i < active; ++i) {
        const double angle = frequencies[i] * m_stages[i].m_piOverFs;
        if (!(angle >= 0.0 && angle < TQCoreAPF::kHalfPiLessRounding))
            coefficients[i] = TQCoreAPF::CoefficientOutsideQuarterTurn(angle);
    }
}

void TQCorePhaser::RunChain(double inL, double inR, double* outL, double* outR)
{
    const int active = ActiveStages();
    const DoublePair in = DoublePair::Of(inL, inR);
    DoublePair chain = DoublePair::Both(m_feedback) * DoublePair::Of(m_lastLeft, m_lastRight) + in;
    for (int i = 0; i < active; ++i)
        chain = m_stages[i].ProcessPair(chain);
    double filteredL = chain.First();
    double filteredR = chain.Second();
    m_outputFilter->ProcessPair(filteredL, filteredR);
    const DoublePair out = DoublePair::Of(filteredL, filteredR) * DoublePair::Both(m_wetGain) +
                           in * DoublePair::Both(m_dryGain);
    *outL = out.First();
    *outR = out.Second();
    // The feedback takes the chain output before the output filter.
    FlushDenormal(chain).Store(m_lastLeft, m_lastRight);
}

void TQCorePhaser::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double v = 0.0;
    m_lfo.DoOscillate(&v);
    TuneStages(v);
    RunChain(inL, inR, outL, outR);
}

void TQCorePhaser::ProcessRun(double* left, double* right, int count)
{
    const int active = ActiveStages();
    for (int start = 0; start < count; start += kMaxRun) {
        const int run = std::min(count - start, kMaxRun);
        double coefficients[kMaxRun][kMaxStages];
        for (int i = 0; i < run; ++i) {
            double v = 0.0;
            m_lfo.DoOscillate(&v);
            StageCoefficients(v, coefficients[i]);
        }
        for (int i = 0; i < run; ++i) {
            for (int k = 0; k < active; ++k)
                m_stages[k].m_coeff = coefficients[i][k];
            RunChain(left[start + i], right[start + i], &left[start + i], &right[start + i]);
        }
    }
}

} // namespace ThornCore
