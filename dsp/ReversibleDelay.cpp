#include "dsp/ReversibleDelay.h"

#include <cmath>

namespace ThornCore {

namespace {
// Length of the fade-out at the end of a reverse pass, in samples.
constexpr int kFadeOutSamples = 100;
constexpr double kFadeOutFactor = 0.9;

int WholeDelay(double delaySamples)
{
    if (!(std::fabs(delaySamples) < 2.0e9))
        return 0;
    return static_cast<int>(delaySamples);
}
} // namespace

void TQCoreDDLReversible::SetBufferSize(int n)
{
    TQCoreDDLModule::SetBufferSize(n);
    ClearBuffer();
}

void TQCoreDDLReversible::SetDelayLength(double delaySamples)
{
    TQCoreDDLModule::SetDelayLength(delaySamples);
    m_reverseReadIndex = m_writeIndex;
    m_reverseEndIndex = WrapIndex(static_cast<long long>(m_writeIndex) - WholeDelay(delaySamples));
    m_reverseGain = 0.0;
}

void TQCoreDDLReversible::RestartReversePass()
{
    m_reverseReadIndex = m_writeIndex;
    m_reverseEndIndex = WrapIndex(static_cast<long long>(m_writeIndex) - WholeDelay(m_delaySamples));
    m_reverseGain = 0.0;
}

bool TQCoreDDLReversible::UpdateReverseValidity(double inputEnvelope)
{
    // A new transient may restart a running pass only after the envelope has dropped well below the trigger.
    if (inputEnvelope < 0.5 * m_reverseTrigger)
        m_rearmed = true;

    if (m_outputLevel < m_quietLevel) {
        const int quietSoFar = m_quietCounter++;
        if (quietSoFar >= WholeDelay(m_delaySamples))
            m_reverseActive = false;
    } else {
        m_quietCounter = 0;
    }

    const bool transient = inputEnvelope > m_reverseTrigger;
    if (!m_reverseActive && !transient)
        return false;

    if (!m_reverseActive || (m_retriggerEnabled && m_rearmed && transient)) {
        m_rearmed = false;
        m_reverseActive = true;
        RestartReversePass();
        m_quietCounter = 0;
    }
    return true;
}

void TQCoreDDLReversible::UpdateReversePointers()
{
    if (m_reverseReadIndex >= m_reverseEndIndex && m_reverseReadIndex - m_reverseEndIndex < kFadeOutSamples)
        m_reverseGain *= kFadeOutFactor;

    if (m_reverseReadIndex != m_reverseEndIndex) {
        m_reverseReadIndex = m_reverseReadIndex > 0 ? m_reverseReadIndex - 1 : m_bufferSize - 1;
        if (m_reverseGain < 1.0) {
            m_reverseGain += m_fadeStep;
            if (m_reverseGain > 1.0)
                m_reverseGain = 1.0;
        }
    }

    // The pass has played the whole delay length backwards: start over over the newest audio.
    if (m_reverseReadIndex == m_reverseEndIndex)
        RestartReversePass();
}

double TQCoreDDLReversible::CalculateReverseOutput() const
{
    if (!m_buffer)
        return 0.0;
    const double fraction = m_delaySamples - WholeDelay(m_delaySamples);
    const int newer = m_reverseReadIndex + 1 < m_bufferSize ? m_reverseReadIndex + 1 : 0;
    const double sample = (1.0 - fraction) * SampleAt(WrapIndex(m_reverseReadIndex)) + fraction * SampleAt(newer);
    return sample * m_reverseGain;
}

double TQCoreDDLReversible::ProcessAudioFrame(double input, double altInput, bool useAltInput)
{
    const double y = TQCoreDDLModule::ProcessAudioFrame(input, altInput, useAltInput);
    const bool playing = UpdateReverseValidity(m_inputEnvelope);
    if (playing)
        UpdateReversePointers();

    if (m_reverseMix > 0.0 && m_delaySamples >= 1.0 && playing)
        return y * (1.0 - m_reverseMix) + CalculateReverseOutput() * m_reverseMix;
    return y;
}

void TQCoreDDLReversible::Init()
{
    m_reverseReadIndex = 0;
    m_reverseEndIndex = 0;
    m_reverseGain = 0.0;
    m_reverseMix = 0.0;
    m_reverseActive = false;
    m_reverseTrigger = 0.01;
    m_quietLevel = 0.0031622776601683794;
    m_retriggerEnabled = true;
    m_rearmed = false;
    m_outputLevel = 0.0;
}

} // namespace ThornCore
