#pragma once

// CBiQuad: the state and coefficients of one second-order section in direct form I, run in
// single precision:  y = a0 x + a1 x1 + a2 x2 - b1 y1 - b2 y2.

class CBiQuad
{
public:
    virtual ~CBiQuad() = default;

    // Clears the two input and two output delays.
    void flushDelays();
    // One sample through the section; outputs in the denormal range are stored as 0.
    float doBiQuad(float x);

    float m_xz1 = 0.0f;
    float m_xz2 = 0.0f;
    float m_yz1 = 0.0f;
    float m_yz2 = 0.0f;
    float m_a0 = 0.0f;
    float m_a1 = 0.0f;
    float m_a2 = 0.0f;
    float m_b1 = 0.0f;
    float m_b2 = 0.0f;
};
