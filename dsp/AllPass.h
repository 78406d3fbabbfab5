#pragma once

namespace ThornCore {

// Stereo first-order all-pass whose -90 degree frequency sweeps logarithmically over a range.
struct TQCoreAPF
{
    void SetFreqRange(double fmin, double fmax);
    // Places the -90 degree point at f; at or above Nyquist the tangent is held at tan(0.49 pi).
    void CalculateGain(double f);
    // Offset 0 gives the range's minimum, 1 its maximum, logarithmically between.
    void CalculateGainFromOffset(double offset);
    double ProcessLeftAudioFrame(double x);
    double ProcessRightAudioFrame(double x);

    double m_sampleRate = 44100.0;
    double m_xLeft = 0.0;
    double m_yLeft = 0.0;
    double m_xRight = 0.0;
    double m_yRight = 0.0;
    double m_coeff = 0.0;
    double m_minFreq = 0.0;
    double m_maxFreq = 0.0;
    double m_decades = 0.0;
    double m_piOverFs = 3.14159265358979323846 / 44100.0;
};

} // namespace ThornCore
