#pragma once

#include "dsp/LFO.h"
#include "dsp/SVFModule.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ThornCore {

// A state-variable filter whose cutoff an LFO sweeps between two limits, logarithmically or linearly.
class TQCoreModFilter
{
public:
    TQCoreModFilter();
    ~TQCoreModFilter();
    TQCoreModFilter(const TQCoreModFilter&) = delete;
    TQCoreModFilter& operator=(const TQCoreModFilter&) = delete;

    void Init(TQCoreFilterModule::FilterType type, int order, int sampleRate);
    void ProcessAudioFrame(double inL, double inR, double* outL, double* outR);
    // count frames in place, to the bit as count single frames. The sweep does not depend on the
    // audio: the run's cutoffs and coefficients are computed first, in passes whose frames do not
    // wait on each other, then the audio runs through the filter with them.
    void ProcessRun(double* left, double* right, int count);
    // The longest run whose coefficients are computed at once.
    static constexpr int kMaxRun = 128;

    TQCoreLFO m_lfo;
    std::unique_ptr<TQCoreSVFModule> m_filter;
    double m_minCutoff = 100.0;   // Hz
    double m_maxCutoff = 10000.0; // Hz
    double m_resonance = 1.0;     // Q
    double m_filterGain = 0.0;    // handed to the filter's tuning as its gain in dB
    double m_sweepDecades = 2.0;  // decades between the two limits, for the logarithmic sweep
    bool m_logSweep = true;

private:
    void ResetLFO(double sampleRate);
    double CutoffAt(double lfoValue) const;
    // The first stage's gains at count LFO values; the arrays hold PaddedLength(count) values.
    void SweepGains(const double* lfoValues, int count, double* gain0, double* gain1, double* gain2) const;
    template <TQCoreFilterModule::FilterType kType>
    void RunFilter(double* left, double* right, int count, const double* gain0, const double* gain1,
                   const double* gain2);
};

namespace ModFilterDetail {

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

} // namespace ModFilterDetail

inline double TQCoreModFilter::CutoffAt(double lfoValue) const
{
    return m_logSweep ? m_minCutoff * std::pow(10.0, m_sweepDecades * lfoValue)
                      : m_minCutoff + (m_maxCutoff - m_minCutoff) * lfoValue;
}

inline void TQCoreModFilter::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double v = 0.0;
    m_lfo.DoOscillate(&v);
    // Retuned every sample; the filter keeps its states, so the sweep is click-free.
    m_filter->CalculateCoeffs(CutoffAt(v), m_resonance, m_filterGain);
    *outL = m_filter->ProcessLeftAudioFrame(inL);
    *outR = m_filter->ProcessRightAudioFrame(inR);
}

inline void TQCoreModFilter::SweepGains(const double* lfoValues, int count, double* gain0, double* gain1,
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
    RunInWidestLanes<ModFilterDetail::GainsOfSines>(static_cast<const double*>(single), static_cast<const double*>(twice), padded,
                                   1.0 / m_resonance, gain0, gain1, gain2);
}

template <TQCoreFilterModule::FilterType kType>
inline void TQCoreModFilter::RunFilter(double* left, double* right, int count, const double* gain0, const double* gain1,
                                const double* gain2)
{
    TQCoreSVFModule::PairRun filter(*m_filter);
    for (int i = 0; i < count; ++i)
        StorePair(filter.StepRetunedAs<kType>(PairOf(left[i], right[i]), gain0[i], gain1[i], gain2[i]), left[i],
                  right[i]);
    filter.Save();
}

inline void TQCoreModFilter::ProcessRun(double* left, double* right, int count)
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
