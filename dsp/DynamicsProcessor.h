#pragma once

#include "dsp/EnvelopeDetector.h"
#include "dsp/Lanes.h"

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

namespace DynamicsDetail {

// samples times their square-root law gains min(scale / sqrt(rms), 1) times the output gain, Lanes at
// a time, from their RMS detectors' squared envelopes (rms = sqrt(envelope)).
template <typename Lanes>
struct SquareRootLawGains
{
    [[gnu::always_inline]] static void Run(double* samples, const double* envelopes, int count, double scale,
                                            double outputGain)
    {
        constexpr int kStep = kLaneCount<Lanes>;
        const Lanes one = Broadcast<Lanes>(1.0);
        int i = 0;
        for (; i + kStep <= count; i += kStep) {
            const Lanes quotient = scale / SqrtLanes(SqrtLanes(LoadLanes<Lanes>(&envelopes[i])));
            // As std::min(quotient, 1.0): a NaN quotient passes.
            const Lanes gain = one < quotient ? one : quotient;
            StoreLanes(&samples[i], LoadLanes<Lanes>(&samples[i]) * gain * outputGain);
        }
        for (; i < count; ++i)
            samples[i] = samples[i] * TQCoreDynamicsProcessor::SquareRootLawGain(scale, std::sqrt(envelopes[i])) *
                         outputGain;
    }
};

} // namespace DynamicsDetail

inline bool TQCoreDynamicsProcessor::SquareRootLawApplies() const
{
    // Above the dB floor: a silent key reads as the floor in dB, where the dB form gives unity
    // only for thresholds above it (the linear form always does).
    using Mode = TQCoreEnvelopeDetector::DetectionMode;
    return m_mode == DynamicsMode::COMPRESSOR && m_ratio == 2.0 && !(m_kneeWidth > 0.0) &&
           m_detectorLeft.m_mode == Mode::RMS && m_detectorRight.m_mode == Mode::RMS &&
           m_detectorLeft.m_dbOutput && m_detectorRight.m_dbOutput &&
           m_threshold > m_detectorLeft.m_dbFloor && m_threshold > m_detectorRight.m_dbFloor;
}

inline void TQCoreDynamicsProcessor::UpdateSquareRootScale()
{
    if (m_threshold != m_squareRootThreshold) {
        m_squareRootThreshold = m_threshold;
        m_squareRootScale = std::pow(10.0, m_threshold / 40.0);
    }
}

inline void TQCoreDynamicsProcessor::SquareRootLawOverRun(double* left, double* right, const double* keyLeft,
                                                   const double* keyRight, int count)
{
    UpdateSquareRootScale();
    // The envelopes follow frame by frame; the gains of the run then do not wait on each other.
    double envelopesL[kMaxRun];
    double envelopesR[kMaxRun];
    TQCoreEnvelopeDetector::EnvelopeRun(m_detectorLeft, m_detectorRight, m_externalKey ? keyLeft : left,
                                        m_externalKey ? keyRight : right, count, envelopesL, envelopesR);
    // The detectors show their RMS levels, as LevelRun leaves them.
    m_detectorLeft.m_lastValue = std::sqrt(envelopesL[count - 1]);
    m_detectorRight.m_lastValue = std::sqrt(envelopesR[count - 1]);
    RunInWidestLanes<DynamicsDetail::SquareRootLawGains>(left, static_cast<const double*>(envelopesL), count, m_squareRootScale,
                                         m_outputGain);
    RunInWidestLanes<DynamicsDetail::SquareRootLawGains>(right, static_cast<const double*>(envelopesR), count, m_squareRootScale,
                                         m_outputGain);
}

inline void TQCoreDynamicsProcessor::ProcessRun(double* left, double* right, const double* keyLeft, const double* keyRight,
                                         int count)
{
    if (count <= 0)
        return;
    m_keyLeft = keyLeft[count - 1];
    m_keyRight = keyRight[count - 1];
    if (SquareRootLawApplies()) {
        SquareRootLawOverRun(left, right, keyLeft, keyRight, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        m_keyLeft = keyLeft[i];
        m_keyRight = keyRight[i];
        ProcessAudioFrame(left[i], right[i], &left[i], &right[i], nullptr, nullptr);
    }
}

} // namespace ThornCore
