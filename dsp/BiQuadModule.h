#pragma once

#include "dsp/FilterModule.h"

namespace ThornCore {

// One direct-form biquad section; c0 and d0 mix the filtered and the dry signal for the shelving
// and peaking recipes, which filter only the part of the signal they boost or cut.
struct BiQuad
{
    virtual ~BiQuad() = default;

    double m_x1 = 0.0;
    double m_x2 = 0.0;
    double m_y1 = 0.0;
    double m_y2 = 0.0;
    double m_a0 = 0.0;
    double m_a1 = 0.0;
    double m_a2 = 0.0;
    double m_b1 = 0.0;
    double m_b2 = 0.0;
    double m_wetGain = 0.0; // c0
    double m_dryGain = 0.0; // d0
};

// Cascaded biquad sections per channel with the classic coefficient recipes.
class TQCoreBiQuadFilterModule final : public TQCoreFilterModule
{
public:
    static constexpr int kMaxStages = 5;

    TQCoreBiQuadFilterModule() = default;
    ~TQCoreBiQuadFilterModule() = default;

    void FlushDelays() override;
    // Cutoffs above m_maxCutoff are held there (the shelves keep their own limit below Nyquist):
    // beyond the Nyquist frequency the recipes alias into unstable or undefined coefficients.
    void CalculateCoeffs(double fc, double q, double gainDb) override;
    double ProcessLeftAudioFrame(double x) override;
    double ProcessRightAudioFrame(double x) override;

    void CalculateCoeffsFirstOrderLowPass(double fc);
    void CalculateCoeffsSecondOrderLowPass(double fc, double q);
    void CalculateCoeffsFirstOrderHighPass(double fc);
    void CalculateCoeffsSecondOrderHighPass(double fc, double q);
    void CalculateCoeffsBandPass(double fc, double q);
    void CalculateCoeffsBandStop(double fc, double q);
    void CalculateCoeffsFirstOrderAllPass(double fc);
    void CalculateCoeffsSecondOrderAllPass(double fc, double q);
    void CalculateCoeffsLowShelf(double fc, double gainDb);
    void CalculateCoeffsHighShelf(double fc, double gainDb);
    void CalculateCoeffsSecondOrderPeakNonConstantQ(double fc, double q, double gainDb);
    void CalculateCoeffsSecondOrderPeakConstantQ(double fc, double q, double gainDb);

    BiQuad m_leftSections[kMaxStages];
    BiQuad m_rightSections[kMaxStages];

private:
    struct Coeffs
    {
        double a0 = 0.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0, c0 = 1.0, d0 = 0.0;
    };
    void SetSection(int index, const Coeffs& c);
    void SetSecondOrderFromOrderParity(const Coeffs& c);
    Coeffs SecondOrderPassCoeffs(double fc, double q, bool highPass) const;
    double ProcessSections(BiQuad* sections, double x);
};

} // namespace ThornCore
