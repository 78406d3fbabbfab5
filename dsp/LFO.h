#pragma once

#include "dsp/WTOscillator.h"

namespace ThornCore {

// The modulation source of every effect: a wave-table oscillator with depth, a 0..1 output form
// (polarity 1, the default) and a single-position step.
class TQCoreLFO : public TQCoreWTOscillator
{
public:
    TQCoreLFO();

    // One single-position step.
    void DoOscillate(double* out);
    // The oscillator's two-position step with depth applied to both outputs.
    void DoOscillate(double* out, double* quadOut);
    // Moves the main position to an angle in degrees; the quadrature position stays.
    void SetPhase(double degrees);
    // Raw table value of the current wave at a position, for drawing the wave.
    double GetSampleAt(double position) const;

    double m_depth = 1.0;
    double m_lastOutput = 0.0;

private:
    double ApplyDepth(double value) const;
};

} // namespace ThornCore
