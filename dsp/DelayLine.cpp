#include "dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace ThornCore {

TQCoreDDLModule::TQCoreDDLModule() = default;

TQCoreDDLModule::~TQCoreDDLModule()
{
    ReleaseBuffer();
}

void TQCoreDDLModule::ReleaseBuffer()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    m_bufferSize = 0;
}

int TQCoreDDLModule::WrapIndex(long long index) const
{
    if (m_bufferSize <= 0)
        return 0;
    long long wrapped = index % m_bufferSize;
    if (wrapped < 0)
        wrapped += m_bufferSize;
    return static_cast<int>(wrapped);
}

void TQCoreDDLModule::SetBufferSize(int n)
{
    ReleaseBuffer();
    if (n > 0) {
        m_buffer = new double[static_cast<size_t>(n)]();
        m_bufferSize = n;
    }
    m_readIndex = 0;
    m_writeIndex = 0;
    m_quietCounter = 0;
    // A fresh buffer holds silence, and so does the sample the next step will return.
    m_output = 0.0;
}

void TQCoreDDLModule::SetDelayLength(double delaySamples)
{
    m_delaySamples = delaySamples;
    // Computed into a local and stored once, so a reader on another thread never sees an unwrapped index.
    m_readIndex = WrapIndex(static_cast<long long>(m_writeIndex) - WholeDelaySamples(delaySamples));
}

void TQCoreDDLModule::ClearBuffer()
{
    if (m_buffer)
        std::fill(m_buffer, m_buffer + m_bufferSize, 0.0);
    m_readIndex = 0;
    m_writeIndex = 0;
    m_quietCounter = 0;
    // The sample computed by the last step is returned by the next one; without this a cleared line
    // would still emit (and feed back) one stale sample.
    m_output = 0.0;
}

double TQCoreDDLModule::GetDelayOutputAt(double delaySamples) const
{
    return SampleAt(WrapIndex(static_cast<long long>(m_writeIndex) - WholeDelaySamples(delaySamples)));
}

void TQCoreDDLModule::Init()
{
    ReleaseBuffer();
    m_delaySamples = 0.0;
    m_feedback = 0.0;
    m_readIndex = 0;
    m_writeIndex = 0;
    m_quietCounter = 0;
    m_useExternalFeedback = false;
    m_externalFeedback = 0.0;
    m_useAltFeedback = false;
    m_altFeedback = 0.0;
    m_interpolate = true;
    m_inputEnvelope = 0.0;
    m_outputLevelDb = 0.0;
    m_output = 0.0;
}

} // namespace ThornCore
