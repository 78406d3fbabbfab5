#pragma once

// CEnvelopeDetector: an audio envelope follower with separate attack and release times, peak,
// mean-square or RMS detection and an optional dB output.

#include <cstdint>

class CEnvelopeDetector
{
public:
    static constexpr double ANALOG_TC = -1.0023934841156006;   // ln(0.367): analog-meter rise
    static constexpr double DIGITAL_TC = -4.605170249938965;   // ln(0.01): 99 % within the time
    static constexpr float kSilenceDb = -96.0f;

    enum DetectMode : uint32_t { DETECT_PEAK = 0, DETECT_MS = 1, DETECT_RMS = 2 };

    void init(float sampleRate, float attackMs, float releaseMs, bool analogTC, unsigned int detectMode,
              bool logScale);
    void setAttackTime(float ms);
    void setReleaseTime(float ms);
    void setTCModeAnalog(bool analogTC);
    void prepareForPlay();
    float detect(float input);

    float m_reserved = 0.0f;
    float m_attackCoeff = 0.0f;
    float m_releaseCoeff = 0.0f;
    float m_attackMs = 0.0f;
    float m_releaseMs = 0.0f;
    float m_sampleRate = 44100.0f;
    float m_envelope = 0.0f;
    uint32_t m_detectMode = DETECT_PEAK;
    bool m_analogTC = false;
    bool m_logScale = false;

private:
    float coefficientFor(float ms) const;
};
