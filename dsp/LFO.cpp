#include "dsp/LFO.h"

namespace ThornCore {

TQCoreLFO::TQCoreLFO()
{
    m_rate = 0.1;
    m_wave = OscillatorWave::SINE;
    m_bandLimited = 0;
    m_polarity = 1;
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

double TQCoreLFO::GetSampleAt(double position, OscillatorWave wave) const
{
    return ReadTable(SinglePositionTableFor(wave), position);
}

} // namespace ThornCore
