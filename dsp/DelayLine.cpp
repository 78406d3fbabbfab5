#include "dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace ThornCore {

namespace {
// Whole samples of a delay as an integer; non-finite or huge values collapse to a safe value
// instead of an undefined conversion. Valid delays (0 up to the buffer size) are unchanged.
long long WholeSamples(double delaySamples)
{
    if (!(std::fabs(delaySamples) < 1.0e15))
        return 0;
    return static_cast<long long>(delaySamples);
}
} // namespace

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
    m_readIndex = WrapIndex(static_cast<long long>(m_writeIndex) - WholeSamples(delaySamples));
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

void TQCoreDDLModule::AdvanceIndexes()
{
    // Each index is stored once, already wrapped: the main thread may read them while retuning the delay.
    const int write = m_writeIndex + 1;
    m_writeIndex = write >= m_bufferSize ? 0 : write;
    const int read = m_readIndex + 1;
    m_readIndex = read >= m_bufferSize ? 0 : read;
}

double TQCoreDDLModule::ProcessAudioFrame(double input, double altInput, bool useAltInput)
{
    const double x = useAltInput ? altInput : input;
    const double y = m_delaySamples < 1.0 ? x : m_output;
    const double feedbackSource = m_useAltFeedback ? m_altFeedback : y;

    if (m_buffer)
        m_buffer[m_writeIndex] = m_useExternalFeedback ? x + m_externalFeedback : x + m_feedback * feedbackSource;

    AdvanceIndexes();
    CalculateDelayOutput(input, altInput, useAltInput);
    return y;
}

void TQCoreDDLModule::CalculateDelayOutput(double input, double altInput, bool useAltInput)
{
    const double x = useAltInput ? altInput : input;
    if (m_delaySamples < 1.0) {
        m_output = x;
    } else {
        const double fraction = m_delaySamples - static_cast<double>(WholeSamples(m_delaySamples));
        double sample = SampleAt(m_readIndex);
        if (fraction != 0.0 && m_interpolate) {
            // The older neighbour sits one index before the read position and takes the fraction's weight.
            const int older = m_readIndex > 0 ? m_readIndex - 1 : m_bufferSize - 1;
            sample = (1.0 - fraction) * sample + fraction * SampleAt(older);
        }
        m_output = sample;
    }

    // Feedback above 100 percent is only allowed until the output reaches 0 dB; from there it is
    // pulled back toward 1 a little every sample.
    if (m_feedback > 1.0 && m_outputLevelDb >= 0.0)
        m_feedback -= 0.001;
}

double TQCoreDDLModule::GetDelayOutputAt(double delaySamples) const
{
    return SampleAt(WrapIndex(static_cast<long long>(m_writeIndex) - WholeSamples(delaySamples)));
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
