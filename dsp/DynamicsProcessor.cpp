/*
 * Turns the two detectors' levels into stereo gains. Normally each envelope in dB goes through the
 * current mode's gain curve, and one paired exponential makes both linear factors. When
 * SquareRootLawApplies holds, the linear path runs instead and needs no logarithm or exponential.
 * Init sets both detectors to dB output, which the dB curves rely on.
 */
#include "dsp/DynamicsProcessor.h"

#include "dsp/Lanes.h"
#include "dsp/PairMath.h"

#include <algorithm>
#include <cmath>

namespace ThornCore {

namespace {
// ln(10) / 20: 10^(db / 20) as one exponential, about three times cheaper than the general power.
constexpr double kLn10Over20 = 0.11512925464970229;

// With -6 dB this gives exp(-0.6908), about 0.501.
double DbToGain(double db)
{
    return std::exp(db * kLn10Over20);
}
} // namespace

void TQCoreDynamicsProcessor::Init(double sampleRate, double attackMs, double releaseMs, bool analog,
                                   TQCoreEnvelopeDetector::DetectionMode mode)
{
    m_detectorLeft.Init(sampleRate, attackMs, releaseMs, analog, mode, true);
    m_detectorRight.Init(sampleRate, attackMs, releaseMs, analog, mode, true);
}

double TQCoreDynamicsProcessor::CalculateCompressorGain(double envDb, bool limit) const
{
    return DbToGain(CompressorGainDb(envDb, limit));
}

double TQCoreDynamicsProcessor::CalculateDownwardExpanderGain(double envDb, bool gate) const
{
    return DbToGain(ExpanderGainDb(envDb, gate));
}

double TQCoreDynamicsProcessor::CompressorGainDb(double envDb, bool limit) const
{
    // The slope is the dB of gain lost per dB above the threshold; for example, ratio 4 gives 0.75
    // and a limiter gives 1.
    double slope = limit ? 1.0 : 1.0 - 1.0 / m_ratio;
    const double lo = m_threshold - m_kneeWidth / 2.0;
    const double hi = std::min(m_threshold + m_kneeWidth / 2.0, 0.0);
    // Inside the knee the slope grows linearly from 0 at its bottom to the full slope at its top.
    if (m_kneeWidth > 0.0 && envDb > lo && envDb < m_threshold + m_kneeWidth / 2.0)
        slope *= (envDb - lo) / (hi - lo);
    // Below the threshold the product is positive and min makes it unity. For example, threshold
    // -20, ratio 4, envelope -10 gives -10 * 0.75 = -7.5 dB. A knee of 10 with envelope -17 scales
    // the slope by 0.8, giving -1.8 dB.
    return std::min((m_threshold - envDb) * slope, 0.0);
}

double TQCoreDynamicsProcessor::ExpanderGainDb(double envDb, bool gate) const
{
    // The slope is negative, so levels below the threshold give a cut. For example, ratio 2 gives
    // -0.5, so an envelope 10 dB under the threshold is cut by 5 dB.
    double slope = gate ? -1.0 : 1.0 / m_ratio - 1.0;
    const double lo = m_threshold - m_kneeWidth / 2.0;
    const double hi = std::min(m_threshold + m_kneeWidth / 2.0, 0.0);
    // Inside the knee the slope shrinks from the full slope at its bottom to 0 at its top.
    if (m_kneeWidth > 0.0 && envDb > lo && envDb < m_threshold + m_kneeWidth / 2.0)
        slope *= (envDb - hi) / (lo - hi);
    return std::min((m_threshold - envDb) * slope, 0.0);
}

double TQCoreDynamicsProcessor::GainDbFor(double envDb) const
{
    switch (m_mode) {
    case DynamicsMode::COMPRESSOR: return CompressorGainDb(envDb, false);
    case DynamicsMode::LIMITER: return CompressorGainDb(envDb, true);
    case DynamicsMode::EXPANDER: return ExpanderGainDb(envDb, false);
    case DynamicsMode::GATE: return ExpanderGainDb(envDb, true);
    // Catches values outside the four enumerators.
    default: return 0.0; // unity
    }
}

void TQCoreDynamicsProcessor::ProcessSquareRootLaw(double inL, double inR, double* outL, double* outR, double* gainL,
                                                   double* gainR)
{
    // Recomputes the pow only when the threshold has changed since the last call.
    UpdateSquareRootScale();
    double rmsL = 0.0;
    double rmsR = 0.0;
    // LevelPair gives linear RMS levels, which is the input SquareRootLawGain expects.
    TQCoreEnvelopeDetector::LevelPair(m_detectorLeft, m_detectorRight, m_externalKey ? m_keyLeft : inL,
                                      m_externalKey ? m_keyRight : inR, rmsL, rmsR);
    const double gL = SquareRootLawGain(m_squareRootScale, rmsL);
    const double gR = SquareRootLawGain(m_squareRootScale, rmsR);
    *outL = inL * gL * m_outputGain;
    *outR = inR * gR * m_outputGain;
    if (gainL)
        *gainL = gL;
    if (gainR)
        *gainR = gR;
}

void TQCoreDynamicsProcessor::ProcessAudioFrame(double inL, double inR, double* outL, double* outR,
                                                double* gainL, double* gainR)
{
    // This is tested every frame, so a change of mode, ratio, knee or threshold switches paths at
    // once.
    if (SquareRootLawApplies()) {
        ProcessSquareRootLaw(inL, inR, outL, outR, gainL, gainR);
        return;
    }
    double envL = 0.0;
    double envR = 0.0;
    TQCoreEnvelopeDetector::DetectPair(m_detectorLeft, m_detectorRight, m_externalKey ? m_keyLeft : inL,
                                       m_externalKey ? m_keyRight : inR, envL, envR);
    // Both channels' gains from one paired exponential; 0 dB gives exactly 1.
    double gL = 1.0;
    double gR = 1.0;
    ExpPair(GainDbFor(envL) * kLn10Over20, GainDbFor(envR) * kLn10Over20, gL, gR);
    *outL = inL * gL * m_outputGain;
    *outR = inR * gR * m_outputGain;
    if (gainL)
        *gainL = gL;
    if (gainR)
        *gainR = gR;
}

} // namespace ThornCore
