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
    // count single-position steps, the position kept in a register between them.
    void OscillateRun(double* out, int count);
    // The oscillator's two-position step with depth applied to both outputs.
    void DoOscillate(double* out, double* quadOut);
    // Moves the main position to an angle in degrees; the quadrature position stays.
    void SetPhase(double degrees);
    // Raw table value of the current wave at a position, for drawing the wave.
    double GetSampleAt(double position) const;
    // The same for another wave, leaving m_wave alone (another thread may be writing it).
    double GetSampleAt(double position, OscillatorWave wave) const;

    double m_depth = 1.0;
    double m_lastOutput = 0.0;

private:
    double ApplyDepth(double value) const;
};

// With polarity 1 the depth scales the swing around the centre 0.5.
inline double TQCoreLFO::ApplyDepth(double value) const
{
    if (m_polarity == 0)
        return value * m_depth;
    return value * m_depth - 0.5 * m_depth + 0.5;
}

inline void TQCoreLFO::DoOscillate(double* out)
{
    OscillateRun(out, 1);
}

inline void TQCoreLFO::OscillateRun(double* out, int count)
{
    // The position is stored once, so a reader on another thread sees it in range.
    const double* table = m_tables[SinglePositionTable()];
    const bool unipolar = m_polarity == 1;
    double position = m_phaseIndex;
    double x = m_lastOutput;
    for (int i = 0; i < count; ++i) {
        const double wrapped = WrapPosition(position);
        x = Interpolate(table, wrapped);
        position = Advance(wrapped);
        if (unipolar)
            x = 0.5 * x + 0.5;
        out[i] = ApplyDepth(x);
    }
    m_phaseIndex = position;
    m_lastOutput = x;
}

} // namespace ThornCore
