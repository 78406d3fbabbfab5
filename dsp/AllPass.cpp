#include "dsp/AllPass.h"

#include <cmath>
#include <numbers>

namespace ThornCore {

namespace {
// Angles within rounding of pi/2 count as pi/2: f * (pi / fs) at f = fs / 2 can land an ulp short.
constexpr double kHalfPiLessRounding = 0.5 * std::numbers::pi * (1.0 - 1e-12);
// tan(0.49 pi): the tangent used once the angle reaches pi/2, where it would be infinite or negative.
constexpr double kMaxTangent = 31.820515953773857;
} // namespace

void TQCoreAPF::SetFreqRange(double fmin, double fmax)
{
    m_minFreq = fmin;
    m_maxFreq = fmax;
    m_decades = -std::log10(fmin / fmax);
}

void TQCoreAPF::CalculateGain(double f)
{
    const double angle = f * m_piOverFs;
    const double t = angle >= kHalfPiLessRounding ? kMaxTangent : std::tan(angle);
    m_coeff = (1.0 - t) / (1.0 + t);
}

void TQCoreAPF::CalculateGainFromOffset(double offset)
{
    CalculateGain(std::pow(10.0, offset * m_decades) * m_minFreq);
}

double TQCoreAPF::ProcessLeftAudioFrame(double x)
{
    const double y = m_coeff * m_yLeft + m_xLeft - m_coeff * x;
    m_xLeft = x;
    m_yLeft = y;
    return y;
}

double TQCoreAPF::ProcessRightAudioFrame(double x)
{
    const double y = m_coeff * m_yRight + m_xRight - m_coeff * x;
    m_xRight = x;
    m_yRight = y;
    return y;
}

} // namespace ThornCore
