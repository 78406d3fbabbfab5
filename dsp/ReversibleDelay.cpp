/*
 * Resizes, retimes and resets the reversible delay's reverse pass; the pass's per-sample logic is
 * in the header.
 */
#include "dsp/ReversibleDelay.h"

#include <cmath>

namespace ThornCore {

void TQCoreDDLReversible::SetBufferSize(int n)
{
    TQCoreDDLModule::SetBufferSize(n);
    ClearBuffer();
}

void TQCoreDDLReversible::SetDelayLength(double delaySamples)
{
    TQCoreDDLModule::SetDelayLength(delaySamples);
    m_reverseReadIndex = m_writeIndex;
    // With the write position at 10 and a delay of 25.7 samples, WholeDelay gives 25 and the end
    // is WrapIndex(-15).
    m_reverseEndIndex = WrapIndex(static_cast<long long>(m_writeIndex) - WholeDelay(delaySamples));
    // A zero gain makes the restarted pass fade in step by step through MovePass.
    m_reverseGain = 0.0;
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
