#include "dsp/DynamicsProcessor.h"

#include "dsp/Lanes.h"
#include "dsp/PairMath.h"

#include <algorithm>
#include <cmath>

namespace ThornCore {

namespace {
// ln(10) / 20: 10^(db / 20) as one exponential, about three times cheaper than the general power.
constexpr double kLn10Over20 = 0.11512925464970229;

double DbToGain(double db)
{
    return std::exp(db * kLn10Over20);
}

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
    double slope = limit ? 1.0 : 1.0 - 1.0 / m_ratio;
    const double lo = m_threshold - m_kneeWidth / 2.0;
    const double hi = std::min(m_threshold + m_kneeWidth / 2.0, 0.0);
    // Inside the knee the slope grows linearly from 0 at its bottom to the full slope at its top.
    if (m_kneeWidth > 0.0 && envDb > lo && envDb < m_threshold + m_kneeWidth / 2.0)
        slope *= (envDb - lo) / (hi - lo);
    return std::min((m_threshold - envDb) * slope, 0.0);
}

double TQCoreDynamicsProcessor::ExpanderGainDb(double envDb, bool gate) const
{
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
    default: return 0.0; // unity
    }
}

bool TQCoreDynamicsProcessor::SquareRootLawApplies() const
{
    // Above the dB floor: a silent key reads as the floor in dB, where the dB form gives unity
    // only for thresholds above it (the linear form always does).
    using Mode = TQCoreEnvelopeDetector::DetectionMode;
    return m_mode == DynamicsMode::COMPRESSOR && m_ratio == 2.0 && !(m_kneeWidth > 0.0) &&
           m_detectorLeft.m_mode == Mode::RMS && m_detectorRight.m_mode == Mode::RMS &&
           m_detectorLeft.m_dbOutput && m_detectorRight.m_dbOutput &&
           m_threshold > m_detectorLeft.m_dbFloor && m_threshold > m_detectorRight.m_dbFloor;
}

void TQCoreDynamicsProcessor::UpdateSquareRootScale()
{
    if (m_threshold != m_squareRootThreshold) {
        m_squareRootThreshold = m_threshold;
        m_squareRootScale = std::pow(10.0, m_threshold / 40.0);
    }
}

void TQCoreDynamicsProcessor::ProcessSquareRootLaw(double inL, double inR, double* outL, double* outR, double* gainL,
                                                   double* gainR)
{
    UpdateSquareRootScale();
    double rmsL = 0.0;
    double rmsR = 0.0;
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

void TQCoreDynamicsProcessor::SquareRootLawOverRun(double* left, double* right, const double* keyLeft,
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
    RunInWidestLanes<SquareRootLawGains>(left, static_cast<const double*>(envelopesL), count, m_squareRootScale,
                                         m_outputGain);
    RunInWidestLanes<SquareRootLawGains>(right, static_cast<const double*>(envelopesR), count, m_squareRootScale,
                                         m_outputGain);
}

void TQCoreDynamicsProcessor::ProcessRun(double* left, double* right, const double* keyLeft, const double* keyRight,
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

void TQCoreDynamicsProcessor::ProcessAudioFrame(double inL, double inR, double* outL, double* outR,
                                                double* gainL, double* gainR)
{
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
