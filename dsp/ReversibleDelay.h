#pragma once

#include "dsp/DelayLine.h"

namespace ThornCore {

// A delay line that can also play its most recent delay-length of audio backwards. A transient on the
// owner-supplied input envelope starts a pass; the pass fades in, plays newest-first, fades out over its
// last 100 samples and repeats over the newest audio until the output has stayed quiet for a delay length.
class TQCoreDDLReversible : public TQCoreDDLModule
{
public:
    TQCoreDDLReversible() = default;

    void SetBufferSize(int n);
    // Also restarts the reverse pass geometry at the write position, faded out.
    void SetDelayLength(double delaySamples);
    double ProcessAudioFrame(double input, double altInput = 0.0, bool useAltInput = false);

    // Rearm, quiet timeout and pass start for the given input envelope; returns whether a pass plays.
    bool UpdateReverseValidity(double inputEnvelope);
    // Moves the pass one sample back, fading in and out, and restarts it at its end.
    void UpdateReversePointers();
    // The faded reversed sample at the pass position (0 without a buffer).
    double CalculateReverseOutput() const;
    void Init();

    double m_fadeStep = 0.001;
    int m_reverseReadIndex = 0;
    int m_reverseEndIndex = 0;
    double m_reverseGain = 0.0;
    double m_reverseMix = 0.0;
    bool m_reverseActive = false;
    double m_reverseTrigger = 0.01;
    double m_quietLevel = 0.0031622776601683794;
    bool m_retriggerEnabled = true;
    bool m_rearmed = false;
    double m_outputLevel = 0.0;

private:
    void RestartReversePass();
};

} // namespace ThornCore
