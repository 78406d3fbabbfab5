#include "generic/BiQuad.h"

#include <cfloat>
#include <cmath>

void CBiQuad::flushDelays()
{
    m_xz1 = m_xz2 = m_yz1 = m_yz2 = 0.0f;
}

float CBiQuad::doBiQuad(float x)
{
    float y = m_a0 * x + m_a1 * m_xz1 + m_a2 * m_xz2 - m_b1 * m_yz1 - m_b2 * m_yz2;
    // Denormals in the feedback path would slow every later sample down.
    if (std::fabs(y) < FLT_MIN)
        y = 0.0f;
    m_xz2 = m_xz1;
    m_xz1 = x;
    m_yz2 = m_yz1;
    m_yz1 = y;
    return y;
}
