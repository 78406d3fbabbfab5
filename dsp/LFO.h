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
    // count single-position steps (at most kMaxRun).
    void OscillateRun(double* out, int count);
    static constexpr int kMaxRun = 128;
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
    // The positions first, each from the one before; the table reads then do not wait on each other.
    double positions[kMaxRun];
    double position = m_phaseIndex;
    for (int i = 0; i < count; ++i) {
        positions[i] = WrapPosition(position);
        position = Advance(positions[i]);
    }
    const double* table = m_tables[SinglePositionTable()];
    const bool unipolar = m_polarity == 1;
    double x = m_lastOutput;
    for (int i = 0; i < count; ++i) {
        x = Interpolate(table, positions[i]);
        if (unipolar)
            x = 0.5 * x + 0.5;
        out[i] = ApplyDepth(x);
    }
    // The position is stored once, so a reader on another thread sees it in range.
    m_phaseIndex = position;
    m_lastOutput = x;
}

} // namespace ThornCore
