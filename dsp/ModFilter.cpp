/*
 * Builds and retunes the swept filter. The constructor sets up a one-stage, first-order lowpass at
 * 44.1 kHz. Init sets the rate, type and order, and then clears the filter's delays.
 */
#include "dsp/ModFilter.h"

namespace ThornCore {

namespace {
constexpr double kDefaultRate = 0.1;
constexpr double kDefaultSampleRate = 44100.0;
} // namespace

TQCoreModFilter::TQCoreModFilter() : m_filter(std::make_unique<TQCoreSVFModule>())
{
    ResetLFO(kDefaultSampleRate);
    m_filter->SetSampleRate(kDefaultSampleRate);
    // The delays are flushed so that no state from before the new rate is carried over.
    m_filter->FlushDelays();
    m_filter->m_filterType = TQCoreFilterModule::FilterType::LPF;
    m_filter->m_order = 1;
    m_filter->m_stageCount = 1;
}

TQCoreModFilter::~TQCoreModFilter() = default;

void TQCoreModFilter::ResetLFO(double sampleRate)
{
    m_lfo.m_sampleRate = sampleRate;
    m_lfo.m_rate = kDefaultRate;
    m_lfo.m_increment = kDefaultRate * TQCoreLFO::kTableLength / sampleRate;
    m_lfo.m_polarity = 1;
    m_lfo.m_wave = TQCoreLFO::OscillatorWave::SINE;
}

void TQCoreModFilter::Init(TQCoreFilterModule::FilterType type, int order, int sampleRate)
{
    const double fs = sampleRate;
    m_lfo.m_sampleRate = fs;
    m_filter->SetSampleRate(fs);
    m_filter->FlushDelays();
    m_filter->m_filterType = type;
    m_filter->m_order = order;
    // This rounds up, so order 1 gives one stage and order 4 gives two stages.
    m_filter->m_stageCount = (order + 1) / 2;
    // This runs after the rate is set, so the increment is computed from the new rate.
    ResetLFO(fs);
}

} // namespace ThornCore
