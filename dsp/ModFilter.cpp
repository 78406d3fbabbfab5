#include "dsp/ModFilter.h"

#include <algorithm>
#include <cmath>

namespace ThornCore {

namespace {
constexpr double kDefaultRate = 0.1;
constexpr double kDefaultSampleRate = 44100.0;
} // namespace

TQCoreModFilter::TQCoreModFilter() : m_filter(std::make_unique<TQCoreSVFModule>())
{
    ResetLFO(kDefaultSampleRate);
    m_filter->SetSampleRate(kDefaultSampleRate);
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
    m_filter->m_stageCount = (order + 1) / 2;
    ResetLFO(fs);
}

double TQCoreModFilter::CutoffAt(double lfoValue) const
{
    return m_logSweep ? m_minCutoff * std::pow(10.0, m_sweepDecades * lfoValue)
                      : m_minCutoff + (m_maxCutoff - m_minCutoff) * lfoValue;
}

void TQCoreModFilter::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double v = 0.0;
    m_lfo.DoOscillate(&v);
    // Retuned every sample; the filter keeps its states, so the sweep is click-free.
    m_filter->CalculateCoeffs(CutoffAt(v), m_resonance, m_filterGain);
    *outL = m_filter->ProcessLeftAudioFrame(inL);
    *outR = m_filter->ProcessRightAudioFrame(inR);
}

namespace {

// The filter's gains from the sines of a run, Lanes at a time, as TQCoreSVFModule::GainsOf.
template <typename Lanes>
struct GainsOfSines
{
    [[gnu::always_inline]] static void Run(const double* single, const double* twice, int count, double k,
                                            double* gain0, double* gain1, double* gain2)
    {
        for (int i = 0; i < count; i += kLaneCount<Lanes>) {
            Lanes g0;
            Lanes g1;
            Lanes g2;
            TQCoreSVFModule::GainsOf(LoadLanes<Lanes>(&single[i]), LoadLanes<Lanes>(&twice[i]), k, g0, g1, g2);
            StoreLanes(&gain0[i], g0);
            StoreLanes(&gain1[i], g1);
            StoreLanes(&gain2[i], g2);
        }
    }
};

} // namespace

void TQCoreModFilter::SweepGains(const double* lfoValues, int count, double* gain0, double* gain1,
                                 double* gain2) const
{
    // The library's power and sines frame by frame, as the single step takes them; the frames do
    // not wait on each other, so the processor overlaps them. The division and the products then
    // go in lanes.
    double single[PaddedLength(kMaxRun)];
    double twice[PaddedLength(kMaxRun)];
    for (int i = 0; i < count; ++i) {
        const TQCoreSVFModule::Sines sines = m_filter->SinesAt(CutoffAt(lfoValues[i]));
        single[i] = sines.single;
        twice[i] = sines.twice;
    }
    PadLanes(single, count);
    const int padded = PadLanes(twice, count);
    RunInWidestLanes<GainsOfSines>(static_cast<const double*>(single), static_cast<const double*>(twice), padded,
                                   1.0 / m_resonance, gain0, gain1, gain2);
}

template <TQCoreFilterModule::FilterType kType>
void TQCoreModFilter::RunFilter(double* left, double* right, int count, const double* gain0, const double* gain1,
                                const double* gain2)
{
    TQCoreSVFModule::PairRun filter(*m_filter);
    for (int i = 0; i < count; ++i)
        StorePair(filter.StepRetunedAs<kType>(PairOf(left[i], right[i]), gain0[i], gain1[i], gain2[i]), left[i],
                  right[i]);
    filter.Save();
}

void TQCoreModFilter::ProcessRun(double* left, double* right, int count)
{
    using FilterType = TQCoreFilterModule::FilterType;
    TQCoreSVFModule& filter = *m_filter;
    const FilterType type = filter.m_filterType;
    const bool typeRuns = type == FilterType::LPF || type == FilterType::NOTCH || type == FilterType::HPF;
    // The swept filter has one stage; another count or type takes the single frames.
    if (filter.m_stageCount != 1 || !typeRuns) {
        for (int i = 0; i < count; ++i)
            ProcessAudioFrame(left[i], right[i], &left[i], &right[i]);
        return;
    }
    for (int start = 0; start < count; start += kMaxRun) {
        const int run = std::min(count - start, kMaxRun);
        double lfoValues[kMaxRun];
        static_assert(kMaxRun <= TQCoreLFO::kMaxRun);
        m_lfo.OscillateRun(lfoValues, run);
        double gain0[PaddedLength(kMaxRun)];
        double gain1[PaddedLength(kMaxRun)];
        double gain2[PaddedLength(kMaxRun)];
        SweepGains(lfoValues, run, gain0, gain1, gain2);
        // The filter's tuning as the run's last frame leaves it.
        filter.CalculateCoeffs(CutoffAt(lfoValues[run - 1]), m_resonance, m_filterGain);
        switch (type) {
        case FilterType::LPF: RunFilter<FilterType::LPF>(left + start, right + start, run, gain0, gain1, gain2); break;
        case FilterType::NOTCH:
            RunFilter<FilterType::NOTCH>(left + start, right + start, run, gain0, gain1, gain2);
            break;
        default: RunFilter<FilterType::HPF>(left + start, right + start, run, gain0, gain1, gain2); break;
        }
    }
}

} // namespace ThornCore
