#include "dsp/WTOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ThornCore {

namespace {
constexpr int N = TQCoreWTOscillator::kTableLength;

double Theta(int i)
{
    return 2.0 * std::numbers::pi * i / N;
}

void NormalizeToPeak(double* table, double divisorScale)
{
    const double peak = *std::max_element(table, table + N);
    for (int i = 0; i < N; ++i)
        table[i] /= divisorScale * peak;
}
} // namespace

TQCoreWTOscillator::TQCoreWTOscillator()
{
    BuildTables();
}

void TQCoreWTOscillator::BuildTables()
{
    for (int i = 0; i < N; ++i) {
        const double th = Theta(i);
        m_tables[kSineTable][i] = std::sin(th);
        m_tables[kSawTable][i] = i <= 511 ? i / 512.0 : (i - 511) / 512.0 - 1.0;
        if (i < 256)
            m_tables[kTriangleTable][i] = i / 256.0;
        else if (i < 768)
            m_tables[kTriangleTable][i] = 1.0 - (i - 256) / 256.0;
        else
            m_tables[kTriangleTable][i] = (i - 768) / 256.0 - 1.0;
        m_tables[kSquareTable][i] = i == 0 ? 0.0 : (i <= 511 ? 1.0 : -1.0);

        double saw = 0.0;
        for (int k = 1; k <= 6; ++k)
            saw += (k % 2 == 1 ? 1.0 : -1.0) * std::sin(k * th) / k;
        m_tables[kBandLimitedSawTable][i] = saw;
        m_tables[kBandLimitedTriangleTable][i] =
            std::sin(th) - std::sin(3 * th) / 9.0 + std::sin(5 * th) / 25.0 - std::sin(7 * th) / 49.0;
        m_tables[kBandLimitedSquareTable][i] = std::sin(th) + std::sin(3 * th) / 3.0 + std::sin(5 * th) / 5.0;
        double smooth = 0.0;
        for (int k = 1; k <= 15; k += 2)
            smooth += std::sin(k * th) / k;
        m_tables[kSmoothSquareTable][i] = smooth;
    }
    NormalizeToPeak(m_tables[kBandLimitedSawTable], 1.0);
    NormalizeToPeak(m_tables[kBandLimitedTriangleTable], 1.0);
    NormalizeToPeak(m_tables[kBandLimitedSquareTable], 1.0);
    // Scaled past full level and clipped: a square whose edges stay soft but which holds its extremes.
    NormalizeToPeak(m_tables[kSmoothSquareTable], 0.8);
    for (double& v : m_tables[kSmoothSquareTable])
        v = std::clamp(v, -1.0, 1.0);
}

double TQCoreWTOscillator::WrapPosition(double position)
{
    if (position >= 0.0 && position < N)
        return position;
    if (!std::isfinite(position))
        return 0.0;
    const double wrapped = position - N * std::floor(position / N);
    return wrapped >= 0.0 && wrapped < N ? wrapped : 0.0;
}

double TQCoreWTOscillator::Advance(double position) const
{
    double next = position + m_increment;
    if (next >= N) {
        next -= N;
        // Only an increment of a whole table or more gets here; wrapping arithmetically keeps an absurd
        // increment (even an infinite one) from spinning in a subtract loop.
        if (next >= N)
            next = WrapPosition(next);
    }
    return next;
}

double TQCoreWTOscillator::ReadTable(int table, double position) const
{
    const double p = WrapPosition(position);
    const int i = static_cast<int>(p);
    const double f = p - i;
    const int next = i >= N - 1 ? 0 : i + 1;
    return (1.0 - f) * m_tables[table][i] + f * m_tables[table][next];
}

int TQCoreWTOscillator::SinglePositionTable() const
{
    switch (m_wave) {
    case OscillatorWave::TRI: return kTriangleTable;
    case OscillatorWave::SAW: return m_bandLimited ? kBandLimitedSawTable : kSawTable;
    case OscillatorWave::SQUARE: return m_bandLimited ? kBandLimitedSquareTable : kSquareTable;
    case OscillatorWave::SMOOTH_SQUARE: return kSmoothSquareTable;
    default: return kSineTable;
    }
}

int TQCoreWTOscillator::TwoPositionTable() const
{
    if (m_wave == OscillatorWave::TRI)
        return m_bandLimited ? kBandLimitedTriangleTable : kTriangleTable;
    return SinglePositionTable();
}

void TQCoreWTOscillator::DoOscillate(double* out, double* quadOut)
{
    const int table = TwoPositionTable();
    const double main = WrapPosition(m_phaseIndex);
    const double quad = WrapPosition(m_quadPhaseIndex);

    // Both positions use the main position's fraction; they stay a whole quarter table apart.
    const int i = static_cast<int>(main);
    const double f = main - i;
    const int iNext = i >= N - 1 ? 0 : i + 1;
    const int q = static_cast<int>(quad);
    const int qNext = q >= N - 1 ? 0 : q + 1;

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
