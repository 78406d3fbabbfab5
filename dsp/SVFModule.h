#pragma once

#include "dsp/FilterModule.h"

namespace ThornCore {

// One stage of the trapezoidal state-variable filter: two integrator states and the coefficients.
struct Trapezoidal
{
    virtual ~Trapezoidal() = default;

    double m_bandState = 0.0;
    double m_lowState = 0.0;
    double m_damping = 0.0; // k = 1/Q
    double m_gain0 = 0.0;
    double m_gain1 = 0.0;
    double m_gain2 = 0.0;
};

// Trapezoidal-integration state-variable filter (the bilinear transform of the analogue prototypes),
// up to five cascaded stages per channel. Retuning keeps the states, so it can be swept every sample.
class TQCoreSVFModule final : public TQCoreFilterModule
{
public:
    static constexpr int kMaxStages = 5;

    TQCoreSVFModule() = default;
    ~TQCoreSVFModule() = default;

    void FlushDelays() override;
    // gainDb is ignored. Cutoffs above m_maxCutoff are held there: the filter is unstable at and
    // above the Nyquist frequency.
    void CalculateCoeffs(double cutoffHz, double q, double gainDb) override;
    double ProcessLeftAudioFrame(double x) override;
    double ProcessRightAudioFrame(double x) override;

    Trapezoidal m_leftStages[kMaxStages];
    Trapezoidal m_rightStages[kMaxStages];

private:
    double ProcessStages(Trapezoidal* stages, double x);
};

} // namespace ThornCore
