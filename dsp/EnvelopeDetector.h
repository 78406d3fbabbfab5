#pragma once

#include <cstdint>

namespace ThornCore {

// Follows the level of a signal (peak, mean square or RMS) with separate attack and release,
// in analog (63 percent) or digital (99 percent) time constants, linear or in dB.
class TQCoreEnvelopeDetector
{
public:
    enum class DetectionMode : std::uint32_t {
        PEAK = 0,
        MS = 1,
        RMS = 2,
    };

    void Init(double sampleRate, double attackMs, double releaseMs, bool analog, DetectionMode mode,
              bool dbOutput);
    void SetAttackTime(double ms);
    void SetReleaseTime(double ms);
    void SetTCModeAnalog(bool analog);
    double Detect(double x);
    void PrepareForPlay();
    double GetCurrEnvelopeValue() const;

    double m_dbFloor = -120.0;
    double m_attackCoeff = 0.0;
    double m_releaseCoeff = 0.0;
    double m_attackMs = 0.0;
    double m_releaseMs = 0.0;
    double m_sampleRate = 44100.0;
    double m_envelope = 0.0; // in the squared domain for MS and RMS
    double m_lastValue = 0.0;
    DetectionMode m_mode = DetectionMode::PEAK;
    bool m_analog = true;
    bool m_dbOutput = false;

private:
    double TimeCoefficient(double ms) const;
    double ToDb(double linear) const;
};

} // namespace ThornCore
