#include "generic/EnvelopeDetector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

float CEnvelopeDetector::coefficientFor(float ms) const
{
    // The time in samples is formed in single precision, as the meters of the framework do.
    const float msTimesRate = ms * m_sampleRate;
    const double samples = msTimesRate * 0.001;
    // A time of zero follows the input at once.
    if (samples == 0.0)
        return 0.0f;
    return static_cast<float>(std::exp((m_analogTC ? ANALOG_TC : DIGITAL_TC) / samples));
}

void CEnvelopeDetector::init(float sampleRate, float attackMs, float releaseMs, bool analogTC,
                             unsigned int detectMode, bool logScale)
{
    m_envelope = 0.0f;
    m_sampleRate = sampleRate;
    m_attackMs = attackMs;
    m_releaseMs = releaseMs;
    m_analogTC = analogTC;
    m_detectMode = detectMode;
    m_logScale = logScale;
    m_attackCoeff = coefficientFor(m_attackMs);
    m_releaseCoeff = coefficientFor(m_releaseMs);
}

void CEnvelopeDetector::setAttackTime(float ms)
{
    m_attackMs = ms;
    m_attackCoeff = coefficientFor(ms);
}

void CEnvelopeDetector::setReleaseTime(float ms)
{
    m_releaseMs = ms;
    m_releaseCoeff = coefficientFor(ms);
}

void CEnvelopeDetector::setTCModeAnalog(bool analogTC)
{
    m_analogTC = analogTC;
    m_attackCoeff = coefficientFor(m_attackMs);
    m_releaseCoeff = coefficientFor(m_releaseMs);
}

void CEnvelopeDetector::prepareForPlay()
{
    m_envelope = 0.0f;
    m_reserved = 0.0f;
}

float CEnvelopeDetector::detect(float input)
{
    // Unknown modes detect peaks.
    const bool squared = m_detectMode == DETECT_MS || m_detectMode == DETECT_RMS;
    float x = squared ? input * input : std::fabs(input);
    // A sample that is not a number says nothing about the level: the envelope holds. An
    // infinite one (or a square beyond float) is the loudest there is, and stays finite here.
    if (std::isnan(x))
        x = m_envelope;
    else if (std::isinf(x))
        x = FLT_MAX;
    const float coeff = x > m_envelope ? m_attackCoeff : m_releaseCoeff;
    float e = x + coeff * (m_envelope - x);
    if (std::fabs(e) < FLT_MIN)
        e = 0.0f;
    m_envelope = std::clamp(e, 0.0f, 1.0f);

    const float out = m_detectMode == DETECT_RMS ? std::sqrt(m_envelope) : m_envelope;
    if (!m_logScale)
        return out;
    return out > 0.0f ? 20.0f * std::log10(out) : kSilenceDb;
}
