#pragma once

#include <cmath>
#include <cstdint>

namespace ThornCore {

// Table-lookup oscillator: eight waves of 1024 points and two read positions a quarter cycle apart.
class TQCoreWTOscillator
{
public:
    static constexpr int kTableLength = 1024;
    static constexpr int kTableCount = 8;

    enum class OscillatorWave : std::uint32_t {
        SINE = 0,
        TRI = 1,
        SAW = 2,
        SQUARE = 3,
        SMOOTH_SQUARE = 4,
    };

    // Indexes into m_tables.
    enum Table : int {
        kSineTable = 0,
        kSawTable = 1,
        kTriangleTable = 2,
        kSquareTable = 3,
        kBandLimitedSawTable = 4,
        kBandLimitedTriangleTable = 5,
        kBandLimitedSquareTable = 6,
        kSmoothSquareTable = 7,
    };

    TQCoreWTOscillator();

    // One step of both read positions; with polarity 1 the values are moved to 0..1.
    void DoOscillate(double* out, double* quadOut);
    // Moves the main read position to a phase counted in cycles (whole cycles are dropped, so a
    // count from far along a timeline still lands in the table) and the second position a quarter
    // cycle ahead of it. A count that is not finite leaves both where they are.
    void SetPhaseInCycles(double cycles);

    double m_tables[kTableCount][kTableLength];
    double m_phaseIndex = 0.0;
    double m_quadPhaseIndex = 256.0;
    double m_increment = 0.0; // positions per sample = m_rate * 1024 / m_sampleRate, kept by the owner
    double m_sampleRate = 44100.0;
    double m_rate = 0.0;
    OscillatorWave m_wave = OscillatorWave::SINE;
    std::uint32_t m_bandLimited = 0;
    std::uint32_t m_polarity = 0;

protected:
    // Linear interpolation at position p; positions outside the table are wrapped into it.
    double ReadTable(int table, double position) const;
    // The same for a position already in 0..kTableLength.
    static double Interpolate(const double* table, double position);
    // The point a fraction of the way from below to above, for one value or lanes of them.
    template <typename Value>
    static Value Between(Value below, Value above, Value fraction)
    {
        return (1.0 - fraction) * below + fraction * above;
    }
    // Table of the single-position step (also the one GetSampleAt shows).
    int SinglePositionTable() const { return SinglePositionTableFor(m_wave); }
    int SinglePositionTableFor(OscillatorWave wave) const;
    int TwoPositionTable() const;
    static double WrapPosition(double position);
    // Position one increment on, wrapped into the table. Computed into a local and stored by the
    // caller once, so a reader on another thread never sees a position outside the table.
    double Advance(double position) const;

private:
    void BuildTables();
};

// Every LFO steps once per frame, so the table reads and position steps are defined here to be inlined.

inline double TQCoreWTOscillator::WrapPosition(double position)
{
    if (position >= 0.0 && position < kTableLength)
        return position;
    if (!std::isfinite(position))
        return 0.0;
    const double wrapped = position - kTableLength * std::floor(position / kTableLength);
    return wrapped >= 0.0 && wrapped < kTableLength ? wrapped : 0.0;
}

inline double TQCoreWTOscillator::Advance(double position) const
{
    double next = position + m_increment;
    if (next >= kTableLength) {
        next -= kTableLength;
        // Only an increment of a whole table or more gets here; wrapping arithmetically keeps an absurd
        // increment (even an infinite one) from spinning in a subtract loop.
        if (next >= kTableLength)
            next = WrapPosition(next);
    }
    return next;
}

inline double TQCoreWTOscillator::Interpolate(const double* table, double position)
{
    const int i = static_cast<int>(position);
    const double f = position - i;
    const int next = i >= kTableLength - 1 ? 0 : i + 1;
    return Between(table[i], table[next], f);
}

inline double TQCoreWTOscillator::ReadTable(int table, double position) const
{
    return Interpolate(m_tables[table], WrapPosition(position));
}

inline int TQCoreWTOscillator::SinglePositionTableFor(OscillatorWave wave) const
{
    switch (wave) {
    case OscillatorWave::TRI: return kTriangleTable;
    case OscillatorWave::SAW: return m_bandLimited ? kBandLimitedSawTable : kSawTable;
    case OscillatorWave::SQUARE: return m_bandLimited ? kBandLimitedSquareTable : kSquareTable;
    case OscillatorWave::SMOOTH_SQUARE: return kSmoothSquareTable;
    default: return kSineTable;
    }
}

inline int TQCoreWTOscillator::TwoPositionTable() const
{
    if (m_wave == OscillatorWave::TRI)
        return m_bandLimited ? kBandLimitedTriangleTable : kTriangleTable;
    return SinglePositionTable();
}

inline void TQCoreWTOscillator::DoOscillate(double* out, double* quadOut)
{
    const int table = TwoPositionTable();
    const double main = WrapPosition(m_phaseIndex);
    const double quad = WrapPosition(m_quadPhaseIndex);

    // Both positions use the main position's fraction; they stay a whole quarter table apart.
    const int i = static_cast<int>(main);
    const double f = main - i;
    const int iNext = i >= kTableLength - 1 ? 0 : i + 1;
    const int q = static_cast<int>(quad);
    const int qNext = q >= kTableLength - 1 ? 0 : q + 1;

    double value = (1.0 - f) * m_tables[table][i] + f * m_tables[table][iNext];
    double quadValue = (1.0 - f) * m_tables[table][q] + f * m_tables[table][qNext];
    if (m_wave == OscillatorWave::SMOOTH_SQUARE)
        quadValue = value;

    // Positions are computed in locals and stored once, so a reader on another thread sees them in range.
    m_phaseIndex = Advance(main);
    m_quadPhaseIndex = Advance(quad);

    if (m_polarity == 1) {
        value = 0.5 * value + 0.5;
        quadValue = 0.5 * quadValue + 0.5;
    }
    *out = value;
    *quadOut = quadValue;
}

} // namespace ThornCore
