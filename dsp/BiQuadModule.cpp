/*
 * Computes coefficients for a cascade of up to five biquad sections per channel and runs samples
 * through them. CalculateCoeffs picks a recipe by m_filterType and m_order. Each recipe fills a
 * Coeffs record, and SetSection copies it into the same section of both channels, so left and
 * right share coefficients but keep separate delays. ProcessSections feeds each sample through the
 * active sections in order.
 */
#include "dsp/BiQuadModule.h"

#include "dsp/DenormalFlush.h"

#include <initializer_list>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ThornCore {

namespace {
constexpr double kPi = std::numbers::pi;
// Angles within rounding of pi/2 count as pi/2: f * (pi / fs) at f = fs / 2 can land an ulp short.
constexpr double kHalfPiLessRounding = 0.5 * std::numbers::pi * (1.0 - 1e-12);
// tan(0.49 pi): the tangent used once the angle reaches pi/2.
constexpr double kMaxTangent = 31.820515953773857;

// From the pi/2 threshold upward the tangent is capped at tan(0.49 pi), which keeps the recipes
// that use it finite.
double LimitedTan(double angle)
{
    return angle >= kHalfPiLessRounding ? kMaxTangent : std::tan(angle);
}

// Clamped so loops never index past the section arrays; a count of 0 passes the input through
// unchanged.
int ActiveSections(int stageCount)
{
    return std::clamp(stageCount, 0, TQCoreBiQuadFilterModule::kMaxStages);
}
} // namespace

// Clears the delays of every section in both channels, active or not; coefficients stay as they
// are.
void TQCoreBiQuadFilterModule::FlushDelays()
{
    for (int i = 0; i < kMaxStages; ++i) {
        for (BiQuad* s : {&m_leftSections[i], &m_rightSections[i]})
            s->m_x1 = s->m_x2 = s->m_y1 = s->m_y2 = 0.0;
    }
}

// Writes every field, so fields a recipe leaves at the Coeffs defaults (a2 = b2 = 0, c0 = 1, d0 =
// 0) give a first-order or unmixed section. Delays are kept.
void TQCoreBiQuadFilterModule::SetSection(int index, const Coeffs& c)
{
    for (BiQuad* s : {&m_leftSections[index], &m_rightSections[index]}) {
        s->m_a0 = c.a0;
        s->m_a1 = c.a1;
        s->m_a2 = c.a2;
        s->m_b1 = c.b1;
        s->m_b2 = c.b2;
        s->m_wetGain = c.c0;
        s->m_dryGain = c.d0;
    }
}

// A first-order section sits in the first record for odd orders; the second-order sections follow it.
void TQCoreBiQuadFilterModule::SetSecondOrderFromOrderParity(const Coeffs& c)
{
    // abs maps a negative odd order's -1 remainder to 1. Example: order 3 with three stages fills
    // sections 1 and 2.
    const int first = std::abs(m_order % 2);
    const int last = ActiveSections(m_stageCount);
    for (int i = first; i < last; ++i)
        SetSection(i, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffs(double fc, double q, double gainDb)
{
    const double cutoff = std::min(fc, m_maxCutoff);
    const bool odd = m_order % 2 != 0;
    switch (m_filterType) {
    case FilterType::LPF:
    case FilterType::HPF: {
        const bool high = m_filterType == FilterType::HPF;
        // Order 1 yields one first-order section and order 4 only second-order ones. Order 5 gives
        // a first-order section 0, then second-order sections from 1.
        if (odd) {
            if (high)
                CalculateCoeffsFirstOrderHighPass(cutoff);
            else
                CalculateCoeffsFirstOrderLowPass(cutoff);
        }
        if (m_order != 1) {
            if (high)
                CalculateCoeffsSecondOrderHighPass(cutoff, q);
            else
                CalculateCoeffsSecondOrderLowPass(cutoff, q);
        }
        break;
    }
    case FilterType::BPF:
    case FilterType::BPF_NORMALIZED: CalculateCoeffsBandPass(cutoff, q); break;
    case FilterType::NOTCH: CalculateCoeffsBandStop(cutoff, q); break;
    case FilterType::APF:
        if (m_order == 1)
            CalculateCoeffsFirstOrderAllPass(cutoff);
        else
            CalculateCoeffsSecondOrderAllPass(cutoff, q);
        break;
    case FilterType::LOW_SHELF: CalculateCoeffsLowShelf(fc, gainDb); break;
    case FilterType::HIGH_SHELF: CalculateCoeffsHighShelf(fc, gainDb); break;
    case FilterType::PEAK: CalculateCoeffsSecondOrderPeakNonConstantQ(cutoff, q, gainDb); break;
    default:
        // Types 2 and 9 keep the coefficients in place; anything above 10 is a second-order low-pass.
        if (static_cast<std::uint32_t>(m_filterType) > 10)
            CalculateCoeffsSecondOrderLowPass(cutoff, q);
        break;
    }
}

void TQCoreBiQuadFilterModule::CalculateCoeffsFirstOrderLowPass(double fc)
{
    // At fc = fs / 4, w = pi / 2 gives g = 0 and a0 = a1 = 0.5, a two-sample average. The DC gain
    // (1 - g) / (1 - g) is 1.
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double g = std::cos(w) / (1.0 + std::sin(w));
    Coeffs c;
    c.a0 = c.a1 = (1.0 - g) / 2.0;
    c.b1 = -g;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsFirstOrderHighPass(double fc)
{
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double g = std::cos(w) / (1.0 + std::sin(w));
    Coeffs c;
    // a1 = -a0 cancels DC; at Nyquist the gain (1 + g) / (1 + g) is 1.
    c.a0 = (1.0 + g) / 2.0;
    c.a1 = -c.a0;
    c.b1 = -g;
    SetSection(0, c);
}

TQCoreBiQuadFilterModule::Coeffs TQCoreBiQuadFilterModule::SecondOrderPassCoeffs(double fc, double q,
                                                                                 bool highPass) const
{
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double halfDampingSin = 0.5 * (1.0 / q) * std::sin(w);
    // Example: fc = fs / 4 with q = 0.5 gives beta = gamma = 0, so the low-pass taps are 0.25,
    // 0.5, 0.25 with no feedback. The numerator sum equals 1 + b1 + b2, so the DC gain is 1.
    const double beta = 0.5 * (1.0 - halfDampingSin) / (1.0 + halfDampingSin);
    const double gamma = (0.5 + beta) * std::cos(w);
    Coeffs c;
    if (highPass) {
        c.a0 = (0.5 + beta + gamma) / 2.0;
        c.a1 = -2.0 * c.a0;
    } else {
        c.a0 = (0.5 + beta - gamma) / 2.0;
        c.a1 = 2.0 * c.a0;
    }
    c.a2 = c.a0;
    c.b1 = -2.0 * gamma;
    c.b2 = 2.0 * beta;
    return c;
}

void TQCoreBiQuadFilterModule::CalculateCoeffsSecondOrderLowPass(double fc, double q)
{
    SetSecondOrderFromOrderParity(SecondOrderPassCoeffs(fc, q, false));
}

void TQCoreBiQuadFilterModule::CalculateCoeffsSecondOrderHighPass(double fc, double q)
{
    SetSecondOrderFromOrderParity(SecondOrderPassCoeffs(fc, q, true));
}

void TQCoreBiQuadFilterModule::CalculateCoeffsBandPass(double fc, double q)
{
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    // The normalized band-pass peaks at 0 dB; the plain one at a gain of q.
    const double k = m_filterType == FilterType::BPF_NORMALIZED ? alpha : q * alpha;
    Coeffs c;
    // a1 stays 0, so the numerator k(1 - z^-2) has zeros at DC and Nyquist.
    c.a0 = k / (1.0 + alpha);
    c.a2 = -c.a0;
    c.b1 = -2.0 * std::cos(w) / (1.0 + alpha);
    c.b2 = (1.0 - alpha) / (1.0 + alpha);
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsBandStop(double fc, double q)
{
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    Coeffs c;
    // The numerator puts zeros on the unit circle at w, so fc itself is fully rejected.
    c.a0 = c.a2 = 1.0 / (1.0 + alpha);
    c.a1 = c.b1 = -2.0 * std::cos(w) / (1.0 + alpha);
    c.b2 = (1.0 - alpha) / (1.0 + alpha);
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsFirstOrderAllPass(double fc)
{
    const double t = LimitedTan(kPi * fc / m_sampleRate);
    Coeffs c;
    // The numerator mirrors the denominator, so the magnitude is 1 everywhere. At fc = fs / 4, t =
    // 1 gives a0 = 0, a pure one-sample delay; the capped tangent holds a0 near 0.939.
    c.a0 = c.b1 = (t - 1.0) / (t + 1.0);
    c.a1 = 1.0;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsSecondOrderAllPass(double fc, double q)
{
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    Coeffs c;
    // The numerator reverses the denominator, which makes the section all-pass; only section 0 is
    // written, whatever the order.
    c.a0 = c.b2 = (1.0 - alpha) / (1.0 + alpha);
    c.a1 = c.b1 = -2.0 * std::cos(w) / (1.0 + alpha);
    c.a2 = 1.0;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsLowShelf(double fc, double gainDb)
{
    // Only cutoffs above m_nyquist move, to 10 below it.
    const double cutoff = fc > m_nyquist ? m_nyquist - 10.0 : fc;
    const double w = 2.0 * kPi * cutoff / m_sampleRate;
    const double mu = std::pow(10.0, gainDb / 20.0);
    const double delta = (4.0 / (1.0 + mu)) * std::tan(w / 2.0);
    const double g = (1.0 - delta) / (1.0 + delta);
    Coeffs c;
    c.a0 = c.a1 = (1.0 - g) / 2.0;
    c.b1 = -g;
    // The output is the input plus (mu - 1) times the low-passed input, so the DC gain is mu. At
    // +20 dB, c0 = 9; at 0 dB, c0 = 0 and the input passes through.
    c.c0 = mu - 1.0;
    c.d0 = 1.0;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsHighShelf(double fc, double gainDb)
{
    const double cutoff = fc > m_nyquist ? m_nyquist - 10.0 : fc;
    const double w = 2.0 * kPi * cutoff / m_sampleRate;
    const double mu = std::pow(10.0, gainDb / 20.0);
    // The tangent scale is the inverse of the low shelf's; the high-pass part gives gain mu at
    // Nyquist.
    const double delta = ((1.0 + mu) / 4.0) * std::tan(w / 2.0);
    const double g = (1.0 - delta) / (1.0 + delta);
    Coeffs c;
    c.a0 = (1.0 + g) / 2.0;
    c.a1 = -c.a0;
    c.b1 = -g;
    c.c0 = mu - 1.0;
    c.d0 = 1.0;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsSecondOrderPeakNonConstantQ(double fc, double q, double gainDb)
{
    // Wide bands near the top of the range would reach past Nyquist; narrow them instead.
    const double qUsed = fc / q > m_maxCutoff ? fc / m_maxCutoff : q;
    const double w = 2.0 * kPi * fc / m_sampleRate;
    const double mu = std::pow(10.0, gainDb / 20.0);
    const double zeta = 4.0 / (1.0 + mu);
    const double t = LimitedTan(w / (2.0 * qUsed));
    // zeta ties the bandwidth to the gain. The band-pass a0, a2 = -a0 adds to the dry path through
    // c0, giving mu at fc.
    const double beta = 0.5 * (1.0 - zeta * t) / (1.0 + zeta * t);
    const double gamma = (0.5 + beta) * std::cos(w);
    Coeffs c;
    c.a0 = 0.5 - beta;
    c.a2 = -c.a0;
    c.b1 = -2.0 * gamma;
    c.b2 = 2.0 * beta;
    c.c0 = mu - 1.0;
    c.d0 = 1.0;
    SetSection(0, c);
}

void TQCoreBiQuadFilterModule::CalculateCoeffsSecondOrderPeakConstantQ(double, double, double)
{
}

double TQCoreBiQuadFilterModule::ProcessSections(BiQuad* sections, double x)
{
    const int count = ActiveSections(m_stageCount);
    double u = x;
    for (int i = 0; i < count; ++i) {
        BiQuad& s = sections[i];
        // Outputs are flushed before they enter the feedback delays, so a decaying cascade leaves
        // the subnormal range.
        const double y = FlushDenormal(s.m_a0 * u + s.m_a1 * s.m_x1 + s.m_a2 * s.m_x2 - s.m_b1 * s.m_y1 -
                                       s.m_b2 * s.m_y2);
        s.m_y2 = s.m_y1;
        s.m_y1 = y;
        s.m_x2 = s.m_x1;
        s.m_x1 = u;
        // d0 > 0 only for the shelf and peak recipes; for the others the filtered y goes on alone.
        u = s.m_dryGain > 0.0 ? s.m_wetGain * y + s.m_dryGain * u : y;
    }
    return u;
}

double TQCoreBiQuadFilterModule::ProcessLeftAudioFrame(double x)
{
    return ProcessSections(m_leftSections, x);
}

double TQCoreBiQuadFilterModule::ProcessRightAudioFrame(double x)
{
    return ProcessSections(m_rightSections, x);
}

} // namespace ThornCore
