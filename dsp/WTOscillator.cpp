/*
 * Fills the oscillator's eight 1024-point wave tables once, at construction, and moves its two
 * read positions to a given phase. The sine, plain saw, triangle and square tables are drawn point
 * by point. The band-limited tables add up a few sine harmonics and are scaled so that their
 * largest value is 1. The smooth square is scaled past full level and then clipped.
 * SetPhaseInCycles keeps the two positions a quarter table apart, the spacing DoOscillate relies
 * on.
 */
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

// Divides every point by divisorScale times the table's largest value, so the peak lands at 1 /
// divisorScale; the table must already be filled.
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

void TQCoreWTOscillator::SetPhaseInCycles(double cycles)
{
    if (!std::isfinite(cycles))
        return;
    // Only the fraction of a cycle counts: 2.25 gives position 256, and -0.25 gives 768, whose
    // quarter-ahead partner 1024 wraps to 0.
    const double main = WrapPosition((cycles - std::floor(cycles)) * kTableLength);
    // Each position is stored once, so a reader on another thread sees it in range.
    m_phaseIndex = main;
    m_quadPhaseIndex = WrapPosition(main + kTableLength / 4);
}

void TQCoreWTOscillator::BuildTables()
{
    for (int i = 0; i < N; ++i) {
        const double th = Theta(i);
        m_tables[kSineTable][i] = std::sin(th);
        // With 1024 points the saw rises from 0 to 511/512, jumps to -511/512 at point 512 and
        // climbs back to 0 at point 1023.
        m_tables[kSawTable][i] = i <= 511 ? i / 512.0 : (i - 511) / 512.0 - 1.0;
        if (i < 256)
            m_tables[kTriangleTable][i] = i / 256.0;
        else if (i < 768)
            m_tables[kTriangleTable][i] = 1.0 - (i - 256) / 256.0;
        else
            m_tables[kTriangleTable][i] = (i - 768) / 256.0 - 1.0;
        // Point 0 is 0, so the square starts on a zero crossing; points 1 to 511 are +1 and the
        // rest are -1.
        m_tables[kSquareTable][i] = i == 0 ? 0.0 : (i <= 511 ? 1.0 : -1.0);

        double saw = 0.0;
        // The first six harmonics with alternating signs, each at 1/k amplitude.
        for (int k = 1; k <= 6; ++k)
            saw += (k % 2 == 1 ? 1.0 : -1.0) * std::sin(k * th) / k;
        m_tables[kBandLimitedSawTable][i] = saw;
        m_tables[kBandLimitedTriangleTable][i] =
            std::sin(th) - std::sin(3 * th) / 9.0 + std::sin(5 * th) / 25.0 - std::sin(7 * th) / 49.0;
        m_tables[kBandLimitedSquareTable][i] = std::sin(th) + std::sin(3 * th) / 3.0 + std::sin(5 * th) / 5.0;
        double smooth = 0.0;
        // Odd harmonics 1 to 15 at 1/k; the peak becomes 1.25 after the 0.8 divisor below.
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

} // namespace ThornCore
