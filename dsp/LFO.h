#pragma once

#include "dsp/Lanes.h"
#include "dsp/WTOscillator.h"

#include <algorithm>
#include <cstdint>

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
    double ApplyDepth(double value) const { return WithDepth(value, m_polarity, m_depth); }
    // The forms of a table read: moved to 0..1 for polarity 1, then scaled by the depth (around
    // 0.5 for polarity 1); for one value or lanes of them.
    template <typename Value>
    static Value Unipolar(Value read, std::uint32_t polarity)
    {
        return polarity == 1 ? 0.5 * read + 0.5 : read;
    }
    template <typename Value>
    static Value WithDepth(Value value, std::uint32_t polarity, double depth)
    {
        if (polarity == 0)
            return value * depth;
        return value * depth - 0.5 * depth + 0.5;
    }
    template <typename Lanes>
    friend struct LFOTableReads;
};

// The LFO's outputs at positions (in 0..kTableLength) of a table, Lanes at a time, over a count of
// whole lanes.
template <typename Lanes>
struct LFOTableReads
{
    [[gnu::always_inline]] static void Run(const double* table, const double* positions, int count,
                                            std::uint32_t polarity, double depth, double* out)
    {
        constexpr int kStep = kLaneCount<Lanes>;
        for (int i = 0; i < count; i += kStep) {
            const Lanes position = LoadLanes<Lanes>(&positions[i]);
            Lanes whole;
            Lanes below;
            Lanes above;
            for (int lane = 0; lane < kStep; ++lane) {
                const int index = static_cast<int>(position[lane]);
                whole[lane] = index;
                below[lane] = table[index];
                above[lane] = table[index >= TQCoreLFO::kTableLength - 1 ? 0 : index + 1];
            }
            // TQCoreWTOscillator::Interpolate, lane by lane.
            const Lanes read = TQCoreLFO::Between(below, above, position - whole);
            StoreLanes(&out[i], TQCoreLFO::WithDepth(TQCoreLFO::Unipolar(read, polarity), polarity, depth));
        }
    }
};

inline void TQCoreLFO::DoOscillate(double* out)
{
    // OscillateRun's step for one sample; the position is stored once.
    const double position = WrapPosition(m_phaseIndex);
    const double x = Unipolar(Interpolate(m_tables[SinglePositionTable()], position), m_polarity);
    m_phaseIndex = Advance(position);
    m_lastOutput = x;
    *out = ApplyDepth(x);
}

inline void TQCoreLFO::OscillateRun(double* out, int count)
{
    if (count <= 0)
        return;
    // The positions first, each from the one before; the table reads then do not wait on each other.
    double positions[PaddedLength(kMaxRun)];
    double position = m_phaseIndex;
    for (int i = 0; i < count; ++i) {
        positions[i] = WrapPosition(position);
        position = Advance(positions[i]);
    }
    const int padded = PadLanes(positions, count);
    const double* table = m_tables[SinglePositionTable()];
    double outputs[PaddedLength(kMaxRun)];
    RunInWidestLanes<LFOTableReads>(table, static_cast<const double*>(positions), padded, m_polarity, m_depth,
                                    static_cast<double*>(outputs));
    std::copy(outputs, outputs + count, out);
    // The position is stored once, so a reader on another thread sees it in range.
    m_phaseIndex = position;
    m_lastOutput = Unipolar(Interpolate(table, positions[count - 1]), m_polarity);
}

} // namespace ThornCore
