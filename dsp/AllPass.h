#pragma once

#include "dsp/DenormalFlush.h"

#include <cmath>
#include <numbers>

namespace ThornCore {

// Stereo first-order all-pass whose -90 degree frequency sweeps logarithmically over a range.
struct TQCoreAPF
{
    void SetFreqRange(double fmin, double fmax);
    // Places the -90 degree point at f; at or above Nyquist the tangent is held at tan(0.49 pi).
    void CalculateGain(double f);
    // Offset 0 gives the range's minimum, 1 its maximum, logarithmically between.
    void CalculateGainFromOffset(double offset);
    double ProcessLeftAudioFrame(double x);
    double ProcessRightAudioFrame(double x);
    // Both channels' steps at once, to the bit as the two single steps, on states held in pairs
    // (inputs and outputs, left in the first lane): a chain of stages keeps them over a run.
    static TwoLanes StepPair(double coeff, TwoLanes x, TwoLanes& input, TwoLanes& output);
    void LoadStates(TwoLanes& input, TwoLanes& output) const;
    void SaveStates(TwoLanes input, TwoLanes output);

    double m_sampleRate = 44100.0;
    double m_xLeft = 0.0;
    double m_yLeft = 0.0;
    double m_xRight = 0.0;
    double m_yRight = 0.0;
    double m_coeff = 0.0;
    double m_minFreq = 0.0;
    double m_maxFreq = 0.0;
    double m_decades = 0.0;
    double m_piOverFs = 3.14159265358979323846 / 44100.0;

    // Angles within rounding of pi/2 count as pi/2: f * (pi / fs) at f = fs / 2 can land an ulp short.
    static constexpr double kHalfPiLessRounding = 0.5 * std::numbers::pi * (1.0 - 1e-12);
    // tan(0.49 pi): the tangent used once the angle reaches pi/2, where it would be infinite or negative.
    static constexpr double kMaxTangent = 31.820515953773857;

    // tan(x) for |x| <= pi/4 within a few units in the last place: the eighth convergent of
    // Lambert's continued fraction, x N(x^2) / D(x^2), one division instead of a library call.
    // For doubles and for pairs of them (each lane rounding as the scalar form).
    template <typename Value>
    [[gnu::always_inline]] static Value TanQuarterTurn(Value x)
    {
        auto c = [](double constant) { return Constant<Value>(constant); };
        const Value z = x * x;
        const Value n = (((z - c(990.0)) * z + c(135135.0)) * z - c(4729725.0)) * z + c(34459425.0);
        const Value d = (((c(45.0) * z - c(13860.0)) * z + c(945945.0)) * z - c(16216200.0)) * z + c(34459425.0);
        return x * n / d;
    }
    // The coefficient at an angle of pi/2 or more (at or above Nyquist), or a negative one.
    static double CoefficientOutsideQuarterTurn(double angle)
    {
        const double t = angle >= kHalfPiLessRounding ? kMaxTangent : std::tan(angle);
        return (1.0 - t) / (1.0 + t);
    }
};

// Swept every frame by the phaser, so the tuning and the steps are defined here to be inlined.

inline void TQCoreAPF::CalculateGain(double f)
{
    const double angle = f * m_piOverFs;
    // (1 - tan a) / (1 + tan a) is tan(pi/4 - a); for 0 <= a < pi/2 that argument lies within
    // the quarter turn where the short rational form is accurate.
    if (angle >= 0.0 && angle < kHalfPiLessRounding) {
        m_coeff = TanQuarterTurn(0.25 * std::numbers::pi - angle);
        return;
    }
    m_coeff = CoefficientOutsideQuarterTurn(angle);
}

inline void TQCoreAPF::CalculateGainFromOffset(double offset)
{
    CalculateGain(std::pow(10.0, offset * m_decades) * m_minFreq);
}

// The states are flushed so that a decaying chain never settles in the slow subnormal range.
// The output goes on unflushed: in a chain of stages it is the next stage's input, which that
// stage flushes as it keeps it, and a flush on the way would lengthen the chain's critical path.
inline double TQCoreAPF::ProcessLeftAudioFrame(double x)
{
    const double y = m_coeff * m_yLeft + m_xLeft - m_coeff * x;
    m_xLeft = FlushDenormal(x);
    m_yLeft = FlushDenormal(y);
    return y;
}

inline double TQCoreAPF::ProcessRightAudioFrame(double x)
{
    const double y = m_coeff * m_yRight + m_xRight - m_coeff * x;
    m_xRight = FlushDenormal(x);
    m_yRight = FlushDenormal(y);
    return y;
}

inline TwoLanes TQCoreAPF::StepPair(double coeff, TwoLanes x, TwoLanes& input, TwoLanes& output)
{
    const TwoLanes c = Broadcast<TwoLanes>(coeff);
    const TwoLanes y = c * output + input - c * x;
    input = FlushDenormal(x);
    output = FlushDenormal(y);
    return y;
}

inline void TQCoreAPF::LoadStates(TwoLanes& input, TwoLanes& output) const
{
    input = PairOf(m_xLeft, m_xRight);
    output = PairOf(m_yLeft, m_yRight);
}

inline void TQCoreAPF::SaveStates(TwoLanes input, TwoLanes output)
{
    ThornCore::StorePair(input, m_xLeft, m_xRight);
    ThornCore::StorePair(output, m_yLeft, m_yRight);
}

} // namespace ThornCore
