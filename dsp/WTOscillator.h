#pragma once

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
    // Table of the single-position step (also the one GetSampleAt shows).
    int SinglePositionTable() const;
    int TwoPositionTable() const;
    static double WrapPosition(double position);
    // Position one increment on, wrapped into the table. Computed into a local and stored by the
    // caller once, so a reader on another thread never sees a position outside the table.
    double Advance(double position) const;

private:
    void BuildTables();
};

} // namespace ThornCore
