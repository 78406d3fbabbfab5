#pragma once

#include "dsp/DelayLine.h"
#include "dsp/LFO.h"

namespace ThornCore {

// Chorus: two short delay lines whose delay times an LFO sweeps between two limits, the right line
// a quarter cycle ahead of the left one.
class TQCoreModDelayModule
{
public:
    TQCoreModDelayModule() = default;

    // The delay range is given in samples; the lines hold 0.2 seconds.
    void Init(double sampleRate, double minDelaySamples, double maxDelaySamples);
    void ProcessAudioFrame(double inL, double inR, double* outL, double* outR);

    TQCoreLFO m_lfo;
    TQCoreDDLModule m_delayA;
    TQCoreDDLModule m_delayB;
    double m_minDelay = 0.0; // samples
    double m_maxDelay = 0.0; // samples
    double m_wetGain = 0.5;
    double m_dryGain = 0.5;
    bool m_twoPhase = true;
};

} // namespace ThornCore
