#pragma once

#include "dsp/DenormalFlush.h"
#include "dsp/PairMath.h"

#include <cmath>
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
    // Two detectors stepped at once, as two Detect calls would: a stereo pair takes both square
    // roots in one instruction where the target has one.
    static void DetectPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second, double xFirst,
                           double xSecond, double& yFirst, double& ySecond);
    // DetectPair without the conversion to dB: the linear levels, whatever m_dbOutput says.
    static void LevelPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second, double xFirst,
                          double xSecond, double& levelFirst, double& levelSecond);
    // Follow on two detectors over count frames: the envelopes (squared for MS and RMS) in pairs
    // where the modes agree.
    static void EnvelopeRun(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second, const double* xFirst,
                            const double* xSecond, int count, double* envelopeFirst, double* envelopeSecond);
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

    // One step of the envelope's follow in each lane of a pair, for detectors of this one's mode:
    // each lane's envelope is the one a single step computes.
    TwoLanes FollowStep(TwoLanes x, TwoLanes e, TwoLanes attackCoeffs, TwoLanes releaseCoeffs) const;

private:
    double TimeCoefficient(double ms) const;
    // Moves the envelope one sample on and returns it (squared for MS and RMS).
    double Follow(double x);
    static void FollowPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second, double xFirst,
                           double xSecond, double& eFirst, double& eSecond);
    // Records the level shown for the envelope and returns it, in dB where asked.
    double Output(double level);
    double ToDb(double linear) const { return linear <= 0.0 ? m_dbFloor : 20.0 * std::log10(linear); }
};

// Runs once per channel and frame for several detectors, so it is defined here to be inlined.
inline double TQCoreEnvelopeDetector::Detect(double x)
{
    const double e = Follow(x);
    return Output(m_mode == DetectionMode::RMS ? std::sqrt(e) : e);
}

// The attack/release choice is a select rather than a branch: on noise it flips at random.
inline double TQCoreEnvelopeDetector::Follow(double x)
{
    const bool squared = m_mode == DetectionMode::MS || m_mode == DetectionMode::RMS;
    const double v = squared ? x * x : std::fabs(x);

    double e = m_envelope;
    const double coeff = SelectIfGreater(v, e, m_attackCoeff, m_releaseCoeff);
    e = v + (e - v) * coeff;
    e = FlushDenormal(e);
    // Written so that a NaN passes unchanged, as a comparison-and-assign would leave it.
    e = e < 0.0 ? 0.0 : e;
    m_envelope = e;
    m_lastValue = e;
    return e;
}

// Follow on two detectors of the same mode, one lane each: the same operations in the same order,
// so each lane's envelope is the one Follow computes.
inline TwoLanes TQCoreEnvelopeDetector::FollowStep(TwoLanes x, TwoLanes e, TwoLanes attackCoeffs,
                                                   TwoLanes releaseCoeffs) const
{
    const bool squared = m_mode == DetectionMode::MS || m_mode == DetectionMode::RMS;
    const TwoLanes v = squared ? x * x : AbsLanes(x);
    const TwoLanes coeff = v > e ? attackCoeffs : releaseCoeffs;
    e = v + (e - v) * coeff;
    // Follow's flush of |e| below the limit and its clamp of a negative e to 0 in one test: both
    // give +0 exactly where e is below the limit, and a NaN passes.
    return e < kDenormalLimit ? TwoLanes{} : e;
}

inline void TQCoreEnvelopeDetector::FollowPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second,
                                               double xFirst, double xSecond, double& eFirst, double& eSecond)
{
    const TwoLanes e = first.FollowStep(PairOf(xFirst, xSecond), PairOf(first.m_envelope, second.m_envelope),
                                        PairOf(first.m_attackCoeff, second.m_attackCoeff),
                                        PairOf(first.m_releaseCoeff, second.m_releaseCoeff));
    StorePair(e, eFirst, eSecond);
    first.m_envelope = first.m_lastValue = eFirst;
    second.m_envelope = second.m_lastValue = eSecond;
}

inline double TQCoreEnvelopeDetector::Output(double level)
{
    if (m_mode == DetectionMode::RMS)
        m_lastValue = level;
    return m_dbOutput ? ToDb(level) : level;
}

inline void TQCoreEnvelopeDetector::LevelPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second,
                                              double xFirst, double xSecond, double& levelFirst, double& levelSecond)
{
    double eFirst = 0.0;
    double eSecond = 0.0;
    if (first.m_mode == second.m_mode) {
        FollowPair(first, second, xFirst, xSecond, eFirst, eSecond);
    } else {
        eFirst = first.Follow(xFirst);
        eSecond = second.Follow(xSecond);
    }
    double rootFirst = 0.0;
    double rootSecond = 0.0;
    SqrtPair(eFirst, eSecond, rootFirst, rootSecond);
    levelFirst = first.m_mode == DetectionMode::RMS ? rootFirst : eFirst;
    levelSecond = second.m_mode == DetectionMode::RMS ? rootSecond : eSecond;
    if (first.m_mode == DetectionMode::RMS)
        first.m_lastValue = levelFirst;
    if (second.m_mode == DetectionMode::RMS)
        second.m_lastValue = levelSecond;
}

inline void TQCoreEnvelopeDetector::EnvelopeRun(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second,
                                                const double* xFirst, const double* xSecond, int count,
                                                double* envelopeFirst, double* envelopeSecond)
{
    if (count <= 0)
        return;
    if (first.m_mode == second.m_mode) {
        // The envelopes stay in a pair for the run; their recursion is all that waits.
        const TwoLanes attackCoeffs = PairOf(first.m_attackCoeff, second.m_attackCoeff);
        const TwoLanes releaseCoeffs = PairOf(first.m_releaseCoeff, second.m_releaseCoeff);
        TwoLanes e = PairOf(first.m_envelope, second.m_envelope);
        for (int i = 0; i < count; ++i) {
            e = first.FollowStep(PairOf(xFirst[i], xSecond[i]), e, attackCoeffs, releaseCoeffs);
            StorePair(e, envelopeFirst[i], envelopeSecond[i]);
        }
        first.m_envelope = first.m_lastValue = envelopeFirst[count - 1];
        second.m_envelope = second.m_lastValue = envelopeSecond[count - 1];
        return;
    }
    for (int i = 0; i < count; ++i) {
        envelopeFirst[i] = first.Follow(xFirst[i]);
        envelopeSecond[i] = second.Follow(xSecond[i]);
    }
}

inline void TQCoreEnvelopeDetector::DetectPair(TQCoreEnvelopeDetector& first, TQCoreEnvelopeDetector& second,
                                               double xFirst, double xSecond, double& yFirst, double& ySecond)
{
    double levelFirst = 0.0;
    double levelSecond = 0.0;
    LevelPair(first, second, xFirst, xSecond, levelFirst, levelSecond);
    yFirst = first.m_dbOutput ? first.ToDb(levelFirst) : levelFirst;
    ySecond = second.m_dbOutput ? second.ToDb(levelSecond) : levelSecond;
}

} // namespace ThornCore
