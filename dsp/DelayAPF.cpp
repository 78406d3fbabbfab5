#include "dsp/DelayAPF.h"

namespace ThornCore {

double TQCoreDelayAPF::ProcessAudioFrame(double x)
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

} // namespace ThornCore
