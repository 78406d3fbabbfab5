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
    const double k = 1.0 / q;
    const Sines sines = SinesAt(cutoffHz);
    Trapezoidal coeffs;
    coeffs.m_damping = k;
    GainsOf(sines.single, sines.twice, k, coeffs.m_gain0, coeffs.m_gain1, coeffs.m_gain2);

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
