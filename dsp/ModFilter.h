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
};

} // namespace ThornCore
