#include "dsp/EnvelopeDetector.h"

#include "dsp/DenormalFlush.h"

#include <cmath>

namespace ThornCore {

namespace {
// ln(0.367): the envelope covers about 63 percent of a step in the given time.
constexpr double kAnalogTimeConstant = -1.0023934841156006;
// ln(0.01): 99 percent of a step in the given time.
constexpr double kDigitalTimeConstant = -4.605170249938965;
} // namespace

double TQCoreEnvelopeDetector::TimeCoefficient(double ms) const
{
    const double samples = ms * m_sampleRate * 0.001;
    // A zero time gives exp(-inf) = 0: the envelope follows the input at once.
    if (samples == 0.0)
        return 0.0;
    return std::exp((m_analog ? kAnalogTimeConstant : kDigitalTimeConstant) / samples);
}

void TQCoreEnvelopeDetector::Init(double sampleRate, double attackMs, double releaseMs, bool analog,
                                  DetectionMode mode, bool dbOutput)
{
    m_envelope = 0.0;
    m_sampleRate = sampleRate;
    m_attackMs = attackMs;
    m_releaseMs = releaseMs;
    m_analog = analog;
    m_mode = mode;
    m_dbOutput = dbOutput;
    m_attackCoeff = TimeCoefficient(attackMs);
    m_releaseCoeff = TimeCoefficient(releaseMs);
}

void TQCoreEnvelopeDetector::SetAttackTime(double ms)
{
    m_attackMs = ms;
    m_attackCoeff = TimeCoefficient(ms);
}

void TQCoreEnvelopeDetector::SetReleaseTime(double ms)
{
    m_releaseMs = ms;
    m_releaseCoeff = TimeCoefficient(ms);
}

void TQCoreEnvelopeDetector::SetTCModeAnalog(bool analog)
{
    m_analog = analog;
    m_attackCoeff = TimeCoefficient(m_attackMs);
    m_releaseCoeff = TimeCoefficient(m_releaseMs);
}

void TQCoreEnvelopeDetector::PrepareForPlay()
{
    m_envelope = 0.0;
    m_lastValue = 0.0;
}

double TQCoreEnvelopeDetector::GetCurrEnvelopeValue() const
{
    return m_dbOutput ? ToDb(m_lastValue) : m_lastValue;
}

} // namespace ThornCore
