#pragma once

// CWaveTable: a wave-table oscillator with a quadrature output a quarter cycle ahead. Sine, saw,
// triangle and square, the last three also band-limited, read with linear interpolation.

#include <cstdint>

class CWaveTable
{
public:
    static constexpr int kTableSize = 1024;

    enum OscType : uint32_t { OSC_SINE = 0, OSC_SAW = 1, OSC_TRIANGLE = 2, OSC_SQUARE = 3 };
    enum Polarity : uint32_t { POLARITY_BIPOLAR = 0, POLARITY_UNIPOLAR = 1 };

    CWaveTable();

    // Resets both phases and derives the increment from m_frequencyHz and m_sampleRate.
    bool prepareForPlay();
    void doOscillate(float* out, float* quadOut);

    float m_sineTable[kTableSize];
    float m_sawTable[kTableSize];
    float m_triangleTable[kTableSize];
    float m_squareTable[kTableSize];
    float m_sawTableBL[kTableSize];
    float m_triangleTableBL[kTableSize];
    float m_squareTableBL[kTableSize];
    float m_readIndex = 0.0f;
    float m_quadReadIndex = kTableSize / 4;
    float m_increment = 0.0f;
    int32_t m_sampleRate = 0;  // the owner sets it before prepareForPlay
    float m_frequencyHz = 440.0f;
    bool m_invert = false;
    uint32_t m_oscType = OSC_SINE;
    bool m_bandLimited = false;
    uint32_t m_polarity = POLARITY_BIPOLAR;

private:
    void buildTables();
    const float* selectedTable() const;
};
