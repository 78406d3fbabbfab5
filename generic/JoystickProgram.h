#pragma once

// CJoystickProgram: moves the vector-joystick mix along a program of up to 16 steps, gliding
// linearly from one step's mix to the next, one call of incTimer per sample.
//
// The program table holds 7 rows of 16 floats, one column per step: rows 0-3 the mixes of
// corners A, B, C and D, row 4 the glide time in ms from this step to the next, rows 5 and 6
// the AC and BD axis mixes.

#include <cstdint>

enum JSMode : uint32_t {
    JS_PROGRAM_ONCE = 0,            // stop and reset at the end
    JS_PROGRAM_LOOP = 1,            // glide from the last step back to step 0 and go on
    JS_PROGRAM_ONCE_HOLD = 2,       // stop and keep the mix
    JS_PROGRAM_BACK_AND_FORTH = 3,  // turn around at either end
};

class CJoystickProgram
{
public:
    static constexpr int kSteps = 16;
    static constexpr int kRowA = 0;
    static constexpr int kRowTime = 4;
    static constexpr int kRowAC = 5;
    static constexpr int kRowBD = 6;
    static constexpr int kTableFloats = 7 * kSteps;

    CJoystickProgram(float* programTable, unsigned int mode);

    void setJSMode(unsigned int mode);
    void setSampleRate(int rate);
    void startProgram();
    void incTimer();
    void calculateCurrentVectorMix();

    uint32_t m_sampleCounter = 0;
    uint32_t m_mode;
    bool m_running = false;
    bool m_forward = true;
    float m_stepTimeMs = 0.0f;
    float m_sampleRate = 0.0f;
    int32_t m_stepSamples = 0;
    int32_t m_currentStep = 0;
    int32_t m_lastStep = 0;
    float m_startMix[4] = {};
    float m_startAC = 0.0f;
    float m_startBD = 0.0f;
    float m_endMix[4] = {};
    float m_endAC = 0.0f;
    float m_endBD = 0.0f;
    float m_currentMix[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    float m_currentAC = 0.0f;
    float m_currentBD = 0.0f;
    float* m_programTable;

private:
    float entry(int row, int step) const { return m_programTable[row * kSteps + step]; }
    void loadEndMix(int step);
    void setStepTime(float ms);
    void loadGlideTo(int step);
    bool endOfProgram(int& step);
};
