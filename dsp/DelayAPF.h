#pragma once

#include "dsp/DelayLine.h"

namespace ThornCore {

// Delay-line all-pass (-g + z^-N) / (1 - g z^-N): the line stores x + g d and the output is d - g w.
// With m_useAltFeedback the owner supplies d, which lets it nest further all-passes in the delay path.
class TQCoreDelayAPF : public TQCoreDDLModule
{
public:
    double ProcessAudioFrame(double x);
    // count steps in place over signal, as count single steps to the bit; only where
    // CanRunAhead(count) holds. delayed holds what each step reads from the delay path: the
    // line's own echoes (ReadAhead), or, with m_useAltFeedback, the owner's samples.
    void RunAhead(double* signal, const double* delayed, int count, double pendingAfter);

    double m_gain = 0.0;
};

// Defined here so that the diffusion network's chain of all-passes is inlined.
inline double TQCoreDelayAPF::ProcessAudioFrame(double x)
{
    const double delayed = m_useAltFeedback ? m_altFeedback : m_output;
    double stored = x;
    double y = x;
    // Equal read and write positions mean a zero delay: the all-pass degenerates to a wire.
    if (m_readIndex != m_writeIndex) {
        stored = x + m_gain * delayed;
        y = delayed - m_gain * stored;
    }
    if (m_buffer)
        m_buffer[m_writeIndex] = stored;

    AdvanceIndexes();
    CalculateDelayOutput(stored, 0.0, false);
    return y;
}

inline void TQCoreDelayAPF::RunAhead(double* signal, const double* delayed, int count, double pendingAfter)
{
    double stored[kMaxRun];
    for (int i = 0; i < count; ++i) {
        stored[i] = signal[i] + m_gain * delayed[i];
        signal[i] = delayed[i] - m_gain * stored[i];
    }
    CommitRun(stored, count, pendingAfter);
}

} // namespace ThornCore
