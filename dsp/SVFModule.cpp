#include "dsp/SVFModule.h"

#include "dsp/DenormalFlush.h"

#include <initializer_list>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ThornCore {

namespace {
int ActiveStages(int stageCount)
{
    return std::clamp(stageCount, 0, TQCoreSVFModule::kMaxStages);
}
} // namespace

void TQCoreSVFModule::FlushDelays()
{
    for (int i = 0; i < kMaxStages; ++i) {
        m_leftStages[i].m_bandState = m_leftStages[i].m_lowState = 0.0;
        m_rightStages[i].m_bandState = m_rightStages[i].m_lowState = 0.0;
    }
}

void TQCoreSVFModule::CalculateCoeffs(double cutoffHz, double q, double /*gainDb*/)
{
    // Below the Nyquist frequency the formulas hold as they stand, with the response bounded by Q
    // however close the cutoff comes. At and above it (sin 2w <= 0) the poles reach or leave the
    // unit circle, so such a cutoff, and one that is not a number, is held at m_maxCutoff.
    const double cutoff = cutoffHz < m_nyquist ? cutoffHz : m_maxCutoff;
    const double k = 1.0 / q;
    const double w = cutoff * std::numbers::pi / m_sampleRate;
    const double s1 = std::sin(w);
    const double s2 = std::sin(2.0 * w);
    const double n = 1.0 / (2.0 + k * s2);

    Trapezoidal coeffs;
    coeffs.m_damping = k;
    coeffs.m_gain0 = s2 * n;
    coeffs.m_gain1 = (-2.0 * s1 * s1 - k * s2) * n;
    coeffs.m_gain2 = 2.0 * s1 * s1 * n;

    // Every stage in use gets the same tuning, so a cascade of n stages is the n-th power of one stage.
    const int stages = std::max(1, ActiveStages(m_stageCount));
    for (int i = 0; i < stages; ++i) {
        for (Trapezoidal* stage : {&m_leftStages[i], &m_rightStages[i]}) {
            stage->m_damping = coeffs.m_damping;
            stage->m_gain0 = coeffs.m_gain0;
            stage->m_gain1 = coeffs.m_gain1;
            stage->m_gain2 = coeffs.m_gain2;
        }
    }
}

} // namespace ThornCore
