/*
 * Builds seven single-cycle tables once, in the constructor, and plays one of them back with two
 * read heads, the second a quarter table ahead. prepareForPlay has to run after m_sampleRate and
 * m_frequencyHz are set, since it fixes the per-sample increment and resets both heads. Each
 * doOscillate call picks a table from m_oscType and m_bandLimited, wraps both phases,
 * interpolates, advances, and then applies inversion and unipolar scaling in that order. The
 * helpers in the anonymous namespace do the harmonic sums, the phase wrapping and the
 * interpolation.
 */
#include "generic/WaveTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The float form of the table size, used by wrapIndex for both its range tests and fmod.
constexpr float kTableSizeF = static_cast<float>(CWaveTable::kTableSize);

// A sum of harmonics sin(k x) * weight(k), accumulated in single precision, then scaled so
// that its largest sample is 1.
template <typename Weight>
void buildBandLimited(float* table, int highestHarmonic, Weight weight)
{
    for (int n = 0; n < CWaveTable::kTableSize; ++n) {
        // x covers one cycle over the table: n = 256 gives pi/2 and n = 512 gives pi.
        const double x = 2.0 * std::numbers::pi * n / CWaveTable::kTableSize;
        float sum = 0.0f;
        for (int k = 1; k <= highestHarmonic; ++k)
            sum += static_cast<float>(weight(k) * std::sin(k * x));
        table[n] = sum;
    }
    const float peak = *std::max_element(table, table + CWaveTable::kTableSize);
    for (int n = 0; n < CWaveTable::kTableSize; ++n)
        table[n] /= peak;
}

// Brings a phase back into [0, table size). Phases stay in range for increments below one
// table length; this also keeps negative, oversized and non-finite increments inside the table.
float wrapIndex(float index)
{
    // In-range phases are returned untouched, so an ordinary step does not pay for fmod.
    if (index >= 0.0f && index < kTableSizeF)
        return index;
    // fmod keeps the dividend's sign: 1030 becomes 6, while -10 stays -10 and is lifted to 1014
    // below.
    index = std::fmod(index, kTableSizeF);
    if (index < 0.0f)
        index += kTableSizeF;
    // NaN fails both tests and is reset to 0. A tiny negative such as -1e-8 plus 1024 also rounds
    // to exactly 1024.0f, and this test catches that.
    if (!(index >= 0.0f && index < kTableSizeF))
        index = 0.0f;
    return index;
}

float interpolate(const float* table, float index)
{
    // Truncation acts as floor here because wrapIndex has made the index non-negative.
    const int i = static_cast<int>(index);
    // The last entry blends toward entry 0, so the cycle closes: 1023.5 averages table[1023] and
    // table[0].
    const int j = i == CWaveTable::kTableSize - 1 ? 0 : i + 1;
    const float frac = index - static_cast<float>(i);
    return table[i] * (1.0f - frac) + table[j] * frac;
}

}  // namespace

CWaveTable::CWaveTable()
{
    buildTables();
}

void CWaveTable::buildTables()
{
    for (int n = 0; n < kTableSize; ++n) {
        const double x = 2.0 * std::numbers::pi * n / kTableSize;
        m_sineTable[n] = static_cast<float>(std::sin(x));
        // The saw rises from 0 to 511/512 over the first half, jumps to -511/512 at n = 512 and
        // climbs back to 0 at n = 1023.
        m_sawTable[n] = n < 512 ? n / 512.0f : (n - 511) / 512.0f - 1.0f;
        // The triangle is 0 at n = 0, 1 at n = 256 and -1 at n = 768, then rises back toward 0.
        m_triangleTable[n] = n < 256 ? n / 256.0f : n < 768 ? 1.0f - (n - 256) / 256.0f : (n - 768) / 256.0f - 1.0f;
        m_squareTable[n] = n < 512 ? 1.0f : -1.0f;
    }
    // Six harmonics with alternating signs: +1, -1/2, +1/3, -1/4, +1/5, -1/6.
    buildBandLimited(m_sawTableBL, 6, [](int k) { return (k % 2 ? 1.0 : -1.0) / k; });
    // Only odd harmonics, with alternating signs over 1/k²: k = 1, 3, 5, 7 give +1, -1/9, +1/25
    // and -1/49.
    buildBandLimited(m_triangleTableBL, 7, [](int k) {
        if (k % 2 == 0)
            return 0.0;
        return ((k / 2) % 2 ? -1.0 : 1.0) / (k * k);
    });
    // Odd harmonics 1, 3, 5 and 7 weighted 1/k; even ones contribute nothing.
    buildBandLimited(m_squareTableBL, 7, [](int k) { return k % 2 ? 1.0 / k : 0.0; });
}

bool CWaveTable::prepareForPlay()
{
    // Both heads restart at fixed phases. The increment is frequency × table size / sample rate,
    // so 440 Hz at 48000 Hz gives about 9.39 entries per sample.
    m_readIndex = 0.0f;
    // 256 entries is a quarter cycle, so with the sine table this head yields the cosine.
    m_quadReadIndex = kTableSize / 4;
    // Without a sample rate the oscillator stands still.
    m_increment = m_sampleRate > 0 ? static_cast<float>(static_cast<double>(m_frequencyHz) * kTableSize / m_sampleRate)
                                   : 0.0f;
    return true;
}

const float* CWaveTable::selectedTable() const
{
    // Any m_oscType value outside the three listed cases plays the sine table.
    switch (m_oscType) {
    case OSC_SAW:
        return m_bandLimited ? m_sawTableBL : m_sawTable;
    case OSC_TRIANGLE:
        return m_bandLimited ? m_triangleTableBL : m_triangleTable;
    case OSC_SQUARE:
        return m_bandLimited ? m_squareTableBL : m_squareTable;
    default:
        return m_sineTable;
    }
}

void CWaveTable::doOscillate(float* out, float* quadOut)
{
    const float* table = selectedTable();
    // The phase fields are public and may be set out of range between calls, so they are wrapped
    // before they are read.
    m_readIndex = wrapIndex(m_readIndex);
    m_quadReadIndex = wrapIndex(m_quadReadIndex);
    float value = interpolate(table, m_readIndex);
    float quadValue = interpolate(table, m_quadReadIndex);

    // The heads advance after the read, so the first call after prepareForPlay outputs the values
    // at phases 0 and 256.
    m_readIndex = wrapIndex(m_readIndex + m_increment);
    m_quadReadIndex = wrapIndex(m_quadReadIndex + m_increment);

    // Inversion comes before the unipolar mapping, so an inverted unipolar wave maps a table value
    // of 1 to 0 and -1 to 1.
    if (m_invert) {
        value = -value;
        quadValue = -quadValue;
    }
    if (m_polarity == POLARITY_UNIPOLAR) {
        // Maps [-1, 1] onto [0, 1].
        value = value * 0.5f + 0.5f;
        quadValue = quadValue * 0.5f + 0.5f;
    }
    *out = value;
    *quadOut = quadValue;
}
