#pragma once

#include "dsp/LFO.h"
#include "dsp/SVFModule.h"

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

} // namespace ThornCore
