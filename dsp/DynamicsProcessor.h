#pragma once

#include "dsp/EnvelopeDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ThornCore {

// Stereo compressor, limiter, downward expander or gate with a soft knee, optionally keyed by
// external samples (the engine's ducker is a compressor keyed by the dry input).
class TQCoreDynamicsProcessor
{
public:
    enum class DynamicsMode : std::uint32_t {
        COMPRESSOR = 0,
        LIMITER = 1,
        EXPANDER = 2,
        GATE = 3,
    };

    // Both detectors, with dB output.
    void Init(double sampleRate, double attackMs, double releaseMs, bool analog,
              TQCoreEnvelopeDetector::DetectionMode mode);
    double CalculateCompressorGain(double envDb, bool limit) const;
    double CalculateDownwardExpanderGain(double envDb, bool gate) const;
    // gainL and gainR may be null.
    void ProcessAudioFrame(double inL, double inR, double* outL, double* outR, double* gainL, double* gainR);
    // count frames in place (at most kMaxRun), keyed by keyLeft and keyRight where the key is
    // external: as ProcessAudioFrame frame by frame with m_keyLeft and m_keyRight set to them.
    void ProcessRun(double* left, double* right, const double* keyLeft, const double* keyRight, int count);
    static constexpr int kMaxRun = 128;

    TQCoreEnvelopeDetector m_detectorLeft;
    TQCoreEnvelopeDetector m_detectorRight;
    double m_threshold = 0.0; // dB
    double m_ratio = 1.0;
    double m_kneeWidth = 0.0; // dB; 0 is a hard knee
    double m_outputGain = 1.0;
    double m_keyLeft = 0.0;
    double m_keyRight = 0.0;
    bool m_externalKey = false;
    DynamicsMode m_mode = DynamicsMode::COMPRESSOR;

    // Whether ProcessAudioFrame takes the square-root law below (the engine's ducker does).
    bool SquareRootLawApplies() const;
    // The hard-knee 2:1 compressor on RMS detectors, in the linear domain: the dB gain
    // min((T - 20 log10 r) / 2, 0) is the linear gain min(10^(T/40) / sqrt(r), 1), which needs no
    // logarithm or exponential per sample. Public so that it can be checked against the dB form.
    static double SquareRootLawGain(double scale, double rms)
    {
        // Written as the dB form's min, so that a NaN level passes on as NaN.
        return std::min(scale / std::sqrt(rms), 1.0);
    }

private:
    void ProcessSquareRootLaw(double inL, double inR, double* outL, double* outR, double* gainL, double* gainR);
    void SquareRootLawOverRun(double* left, double* right, const double* keyLeft, const double* keyRight, int count);
    void UpdateSquareRootScale();
    // 10^(T/40) for the threshold it was computed for.
    double m_squareRootScale = 1.0;
    double m_squareRootThreshold = 0.0;

    // Gain in dB (0 or less) of the current mode for an envelope in dB.
    double GainDbFor(double envDb) const;
    double CompressorGainDb(double envDb, bool limit) const;
    double ExpanderGainDb(double envDb, bool gate) const;
};

} // namespace ThornCore
