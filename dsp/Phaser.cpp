/*
 * Sets up the phaser for use: the constructor makes its output filter a one-stage first-order
 * low-pass and fixes the LFO's settings, and Init clears every all-pass stage and the filter,
 * retunes both for the sample rate and hands the stage count to SetAPFCount. Init has to run
 * before any processing, because each stage's sample rate and its cached pi/fs come only from it.
 */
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
        // Caching pi/fs makes a stage's sweep angle f * pi / fs one multiplication; at 48000 Hz,
        // 1600 Hz gives about 0.105.
        stage.m_piOverFs = std::numbers::pi / fs;
    }
    m_lastLeft = m_lastRight = 0.0;
    m_outputFilter->SetSampleRate(fs);
    // SinesAt holds a cutoff at or above Nyquist at m_maxCutoff, so at 32000 Hz (Nyquist 16000)
    // this 18000 Hz is not used as it stands.
    m_outputFilter->CalculateCoeffs(kOutputFilterCutoff, kOutputFilterQ, 0.0);
    m_lfo.m_sampleRate = fs;
    SetAPFCount(stageCount);
}

void TQCorePhaser::SetAPFCount(int n)
{
    // Only the top is capped here; a negative n is stored unchanged, and ActiveStages clamps it to
    // zero.
    m_stageCount = std::min(n, kMaxStages);
    for (int i = 0; i < kMaxStages; ++i)
        m_stages[i].SetFreqRange(kStageRanges[i][0], kStageRanges[i][1]);
}

} // namespace ThornCore
