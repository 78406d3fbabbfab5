#include "generic/JoystickProgram.h"

#include <algorithm>
#include <limits>

CJoystickProgram::CJoystickProgram(float* programTable, unsigned int mode) : m_mode(mode), m_programTable(programTable)
{
}

void CJoystickProgram::setJSMode(unsigned int mode)
{
    m_mode = mode;
    m_forward = true;
}

void CJoystickProgram::setSampleRate(int rate)
{
    m_sampleRate = static_cast<float>(rate);
}

void CJoystickProgram::loadEndMix(int step)
{
    for (int corner = 0; corner < 4; ++corner)
        m_endMix[corner] = entry(kRowA + corner, step);
    m_endAC = entry(kRowAC, step);
    m_endBD = entry(kRowBD, step);
}

void CJoystickProgram::setStepTime(float ms)
{
    m_stepTimeMs = ms;
    const double samples = static_cast<double>(m_sampleRate) * (static_cast<double>(ms) / 1000.0);
    // A time that is not a number (or not positive) glides in no time; a longer one than the
    // counter can hold is held at the longest.
    if (!(samples >= 1.0))
        m_stepSamples = 0;
    else
        m_stepSamples = static_cast<int32_t>(std::min(samples, double(std::numeric_limits<int32_t>::max())));
}

void CJoystickProgram::startProgram()
{
    m_lastStep = 0;
    for (int step = 1; step < kSteps; ++step)
        if (entry(kRowTime, step) > 0.0f)
            ++m_lastStep;
    // A program needs at least two steps.
    if (m_lastStep == 0)
        return;

    m_forward = true;
    m_currentStep = 1;
    loadEndMix(0);
    for (int corner = 0; corner < 4; ++corner)
        m_startMix[corner] = m_endMix[corner];
    m_startAC = m_endAC;
    m_startBD = m_endBD;
    loadEndMix(1);
    setStepTime(entry(kRowTime, 0));
    m_running = true;
}

void CJoystickProgram::calculateCurrentVectorMix()
{
    // A glide of no length has arrived at once; the slope formula would divide by zero.
    if (m_stepSamples <= 0) {
        for (int corner = 0; corner < 4; ++corner)
            m_currentMix[corner] = m_endMix[corner];
        m_currentAC = m_endAC;
        m_currentBD = m_endBD;
        return;
    }
    const float length = static_cast<float>(m_stepSamples);
    const float counter = static_cast<float>(m_sampleCounter);
    for (int corner = 0; corner < 4; ++corner)
        m_currentMix[corner] = m_startMix[corner] + (m_endMix[corner] - m_startMix[corner]) / length * counter;
    m_currentAC = m_startAC + (m_endAC - m_startAC) / length * counter;
    m_currentBD = m_startBD + (m_endBD - m_startBD) / length * counter;
}

// Handles a step past either end of the program. Returns false when the program stops; else
// `step` is where the next glide goes.
bool CJoystickProgram::endOfProgram(int& step)
{
    switch (m_mode) {
    case JS_PROGRAM_LOOP:
        step = 0;
        break;
    case JS_PROGRAM_ONCE_HOLD:
        m_running = false;
        return false;
    case JS_PROGRAM_BACK_AND_FORTH:
        step = m_forward ? step - 2 : step + 2;
        m_forward = !m_forward;
        break;
    default:  // JS_PROGRAM_ONCE, and modes the sequencer does not know
        m_sampleCounter = 0;
        m_running = false;
        m_forward = true;
        m_stepTimeMs = 0.0f;
        m_currentStep = 0;
        return false;
    }
    m_currentStep = step;
    return true;
}

void CJoystickProgram::loadGlideTo(int step)
{
    m_sampleCounter = 0;
    for (int corner = 0; corner < 4; ++corner)
        m_startMix[corner] = m_endMix[corner];
    m_startAC = m_endAC;
    m_startBD = m_endBD;
    loadEndMix(step);
    // The glide between steps k and k + 1 takes step k's time in either direction.
    if (!m_forward)
        setStepTime(entry(kRowTime, step));
    else if (step > 0)
        setStepTime(entry(kRowTime, step - 1));
    else
        setStepTime(entry(kRowTime, m_lastStep));
}

void CJoystickProgram::incTimer()
{
    if (!m_running)
        return;
    ++m_sampleCounter;
    calculateCurrentVectorMix();
    // The glide ends on the call after the counter reached its length.
    const uint32_t length = m_stepSamples > 0 ? static_cast<uint32_t>(m_stepSamples) : 0u;
    if (m_sampleCounter <= length)
        return;

    int step = m_forward ? m_currentStep + 1 : m_currentStep - 1;
    m_currentStep = step;
    if (step > m_lastStep || step < 0) {
        if (!endOfProgram(step))
            return;
    } else if (m_mode == JS_PROGRAM_ONCE_HOLD && step == m_lastStep) {
        m_running = false;
    }
    loadGlideTo(step);
}
