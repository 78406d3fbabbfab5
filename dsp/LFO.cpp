#include "dsp/LFO.h"

namespace ThornCore {

TQCoreLFO::TQCoreLFO()
{
    m_rate = 0.1;
    m_wave = OscillatorWave::SINE;
    m_bandLimited = 0;
    m_polarity = 1;
}

// With polarity 1 the depth scales the swing around the centre 0.5.
double TQCoreLFO::ApplyDepth(double value) const
{
    if (m_polarity == 0)
        return value * m_depth;
    return value * m_depth - 0.5 * m_depth + 0.5;
}

void TQCoreLFO::DoOscillate(double* out)
{
    const double position = WrapPosition(m_phaseIndex);
    double x = ReadTable(SinglePositionTable(), position);
    m_phaseIndex = Advance(position);
    if (m_polarity == 1)
        x = 0.5 * x + 0.5;
    m_lastOutput = x;
    *out = ApplyDepth(x);
}

void TQCoreLFO::DoOscillate(double* out, double* quadOut)
{
    TQCoreWTOscillator::DoOscillate(out, quadOut);
    m_lastOutput = *out;
    *out = ApplyDepth(*out);
    *quadOut = ApplyDepth(*quadOut);
}

void TQCoreLFO::SetPhase(double degrees)
{
    // Whole turns are removed; a negative angle is wrapped forward instead of leaving the table.
    m_phaseIndex = WrapPosition(degrees / 360.0 * kTableLength);
}

double TQCoreLFO::GetSampleAt(double position) const
{
    return ReadTable(SinglePositionTable(), position);
}

} // namespace ThornCore
