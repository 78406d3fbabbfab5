#include "engine/StereoDelay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "dsp/Lanes.h"
#include "dsp/PairMath.h"
#include "engine/SyncTables.h"

using ThornCore::TQCoreDDLReversible;
using ThornCore::TQCoreLFO;
using FilterType = ThornCore::TQCoreFilterModule::FilterType;
using DetectionMode = ThornCore::TQCoreEnvelopeDetector::DetectionMode;
using DynamicsMode = ThornCore::TQCoreDynamicsProcessor::DynamicsMode;

namespace {

constexpr double kLFOTableLength = 1024.0;
constexpr double kFeedbackFilterQ = 0.707;
constexpr double kGateOpenLevel = 0.99;
constexpr double kGateStartPhaseDegrees = 10.0;
constexpr double kVolumeStartPhaseDegrees = 90.0;
constexpr double kPingPongSumGain = 0.707;
// dB level reported for a silent echo.
constexpr double kEchoLevelFloorDb = -120.0;

void SetUpFeedbackFilter(ThornCore::TQCoreSVFModule& filter, FilterType type, double sampleRate)
{
    filter.SetSampleRate(sampleRate);
    filter.FlushDelays();
    filter.m_filterType = type;
    filter.m_order = 2;
    filter.m_stageCount = 1;
}

}  // namespace

StereoDelay::StereoDelay()
    : m_feedbackLPF(new ThornCore::TQCoreSVFModule), m_feedbackHPF(new ThornCore::TQCoreSVFModule)
{
    SetUpFeedbackFilter(*m_feedbackLPF, FilterType::LPF, kDefaultSampleRate);
    SetUpFeedbackFilter(*m_feedbackHPF, FilterType::HPF, kDefaultSampleRate);

    for (TQCoreLFO* gate : {&m_gateLFOLeft, &m_gateLFORight}) {
        gate->m_wave = OscillatorWave::SMOOTH_SQUARE;
        gate->m_bandLimited = 1;
        gate->m_polarity = 1;
    }
    m_volumeLFO.m_bandLimited = 1;
    m_volumeLFO.m_polarity = 1;
    m_displayLFO.m_polarity = 1;
}

StereoDelay::~StereoDelay()
{
    delete m_feedbackLPF;
    delete m_feedbackHPF;
}

void StereoDelay::Init(int bufferSize, double sampleRate)
{
    m_delayLeft.SetBufferSize(bufferSize);
    m_delayRight.SetBufferSize(bufferSize);
    m_sampleRate = sampleRate;

    // A state left in a feedback filter (for example by a non-finite sample) must not survive
    // a new set-up, so the filters are flushed along with their rate change.
    m_feedbackLPF->SetSampleRate(sampleRate);
    m_feedbackHPF->SetSampleRate(sampleRate);
    m_feedbackLPF->FlushDelays();
    m_feedbackHPF->FlushDelays();

    for (auto* env : {&m_inputEnvLeft, &m_inputEnvRight})
        env->Init(sampleRate, 0.1, 15.0, true, DetectionMode::RMS, false);
    // The echo levels in dB feed only the feedback limiter, which acts above 100 % feedback:
    // these detectors run linear and the engine converts to dB when a limiter needs it,
    // which saves two logarithms per frame in every other setting.
    for (auto* env : {&m_outputDbEnvLeft, &m_outputDbEnvRight})
        env->Init(sampleRate, 20.0, 15.0, true, DetectionMode::RMS, false);
    for (auto* env : {&m_outputEnvLeft, &m_outputEnvRight})
        env->Init(sampleRate, 0.0, 15.0, true, DetectionMode::RMS, false);

    const int wholeRate = static_cast<int>(sampleRate);
    m_modFilter.Init(FilterType::LPF, 2, wholeRate);
    m_modFilter.m_resonance = 2.0;

    m_phaser.Init(6, wholeRate);
    m_phaser.m_wetGain = 0.7;
    m_phaser.m_dryGain = 0.7;
    m_phaser.m_offsetMode = true;

    m_chorus.Init(sampleRate, 8.0 * sampleRate / 1000.0, 30.0 * sampleRate / 1000.0);
    m_chorus.m_wetGain = 0.7;
    m_chorus.m_dryGain = 0.7;

    m_ducker.Init(sampleRate, 10.0, 300.0, false, DetectionMode::RMS);
    m_ducker.m_mode = DynamicsMode::COMPRESSOR;
    for (auto* detector : {&m_ducker.m_detectorLeft, &m_ducker.m_detectorRight}) {
        detector->SetTCModeAnalog(true);
        detector->SetAttackTime(10.0);
        detector->SetReleaseTime(100.0);
    }
    m_ducker.m_ratio = 2.0;
    m_ducker.m_threshold = 0.0;
    m_ducker.m_externalKey = true;

    m_diffusion.Init(sampleRate);

    // Increments follow the new rate so that every LFO keeps its rate in Hz.
    for (TQCoreLFO* lfo : {&m_volumeLFO, &m_gateLFOLeft, &m_gateLFORight, &m_displayLFO}) {
        lfo->m_sampleRate = sampleRate;
        SetLFORate(*lfo, lfo->m_rate);
    }

    m_asleep = true;
    m_sleepCounter = 0;
    // The limiters' detectors start from silence here, as if they had been running: a limiter
    // in use from the start keeps the levels the lines hold.
    m_limiterTracking = true;
}

void StereoDelay::ClearBuffers()
{
    for (TQCoreDDLReversible* line : {&m_delayLeft, &m_delayRight}) {
        line->ClearBuffer();
        // The owner-supplied feedback samples belong to the cleared audio as well.
        line->m_altFeedback = 0.0;
        line->m_externalFeedback = 0.0;
    }
    m_feedbackLPF->FlushDelays();
    m_feedbackHPF->FlushDelays();
    m_asleep = true;
}

void StereoDelay::SetLineDelay(TQCoreDDLReversible& line, double samples)
{
    // NaN fails both comparisons and ends at 0.
    const double limit = static_cast<double>(std::max(line.m_bufferSize, 0));
    if (!(samples >= 0.0))
        samples = 0.0;
    line.SetDelayLength(std::min(samples, limit));
}

void StereoDelay::SetLeftDelayLength(double samples)
{
    SetLineDelay(m_delayLeft, samples);
    m_leftDelaySynced = false;
}

void StereoDelay::SetRightDelayLength(double samples)
{
    SetLineDelay(m_delayRight, samples);
    m_rightDelaySynced = false;
}

double StereoDelay::SyncedDelaySamples(int index) const
{
    return m_sampleRate / (m_bpm / 60.0) * SyncedDelayQuarterMult[ClampSyncedDelayIndex(index)];
}

void StereoDelay::SetLeftSyncedDelayLength(int index)
{
    SetLineDelay(m_delayLeft, SyncedDelaySamples(index));
    m_leftDelaySynced = true;
    SetGateCount(m_gateCount);
}

void StereoDelay::SetRightSyncedDelayLength(int index)
{
    SetLineDelay(m_delayRight, SyncedDelaySamples(index));
    m_rightDelaySynced = true;
    SetGateCount(m_gateCount);
}

void StereoDelay::SetDelayMode(DelayMode mode)
{
    m_delayMode = mode;
    if (mode == DelayMode::PINGPONG || mode == DelayMode::NORMAL || mode == DelayMode::MIDSIDE) {
        const bool external = mode == DelayMode::PINGPONG;
        m_delayLeft.m_useExternalFeedback = external;
        m_delayRight.m_useExternalFeedback = external;
    }
    UpdateAltFeedbackFlags();
}

void StereoDelay::SetFeedbackInput2Use() { UpdateAltFeedbackFlags(); }

void StereoDelay::UpdateAltFeedbackFlags()
{
    const bool filtered = m_feedbackHPFOn || m_feedbackLPFOn;
    m_delayLeft.m_useAltFeedback = filtered;
    m_delayRight.m_useAltFeedback = filtered;
}

void StereoDelay::SetEngineMode(EngineMode mode)
{
    if (mode != EngineMode::PLAIN && mode != EngineMode::INTERPOLATED)
        return;
    const bool interpolate = mode == EngineMode::INTERPOLATED;
    m_delayLeft.m_interpolate = interpolate;
    m_delayRight.m_interpolate = interpolate;
}

void StereoDelay::SetFeedbackLPFCutoff(double cutoffHz)
{
    m_feedbackLPF->CalculateCoeffs(cutoffHz, kFeedbackFilterQ, 0.0);
    m_feedbackLPFOn = cutoffHz < m_lpfBypassCutoff;
    UpdateAltFeedbackFlags();
}

void StereoDelay::SetFeedbackHPFCutoff(double cutoffHz)
{
    m_feedbackHPF->CalculateCoeffs(cutoffHz, kFeedbackFilterQ, 0.0);
    m_feedbackHPFOn = cutoffHz > m_hpfBypassCutoff;
    UpdateAltFeedbackFlags();
}

void StereoDelay::SetModulationMode(ModulationMode mode)
{
    auto setSweptFilter = [this](FilterType type) {
        m_modFilter.m_filter->m_filterType = type;
        m_modFilter.m_filter->m_order = 2;
        m_modFilter.m_filter->m_stageCount = 1;
    };
    switch (mode) {
    case ModulationMode::LPF: setSweptFilter(FilterType::LPF); break;
    case ModulationMode::NOTCH: setSweptFilter(FilterType::NOTCH); break;
    case ModulationMode::HPF: setSweptFilter(FilterType::HPF); break;
    case ModulationMode::VOLUME:
        if (m_modulationMode != ModulationMode::VOLUME)
            m_volumeLFO.SetPhase(kVolumeStartPhaseDegrees);
        break;
    default: break;
    }
    m_modulationMode = mode;
}

void StereoDelay::SetLFORate(TQCoreLFO& lfo, double rateHz)
{
    lfo.m_rate = rateHz;
    lfo.m_increment = rateHz * kLFOTableLength / lfo.m_sampleRate;
}

void StereoDelay::SetLFORateAndDepth(TQCoreLFO& lfo, double rateHz, double depth)
{
    SetLFORate(lfo, rateHz);
    lfo.m_depth = depth;
}

void StereoDelay::SetModFilterValues(double cutoffHz, double rateHz, double depth)
{
    SetLFORateAndDepth(m_modFilter.m_lfo, rateHz, depth);
    m_modFilter.m_minCutoff = std::max(20.0, 0.1 * cutoffHz);
    m_modFilter.m_maxCutoff = std::min(20000.0, 10.0 * cutoffHz);
    m_modFilter.m_sweepDecades = -std::log10(m_modFilter.m_minCutoff / m_modFilter.m_maxCutoff);
}

void StereoDelay::SetModFilterResonance(double value)
{
    m_modFilter.m_resonance =
        m_modulationMode == ModulationMode::NOTCH ? std::max(value, 0.05) : 0.707 + 3.293 * value;
}

void StereoDelay::SetPhaserValues(double intensity, double rateHz, double depth)
{
    m_phaser.m_feedback = 0.9 * intensity;
    SetLFORateAndDepth(m_phaser.m_lfo, rateHz, depth);
}

void StereoDelay::SetChorusValues(double rateHz, double depth) { SetLFORateAndDepth(m_chorus.m_lfo, rateHz, depth); }

void StereoDelay::SetVolumeLFOValues(double rateHz, double depth) { SetLFORateAndDepth(m_volumeLFO, rateHz, depth); }

void StereoDelay::SetLFOModWaveType(OscillatorWave wave)
{
    m_modFilter.m_lfo.m_wave = wave;
    m_phaser.m_lfo.m_wave = wave;
    m_chorus.m_lfo.m_wave = wave;
    m_displayWave.store(wave, std::memory_order_relaxed);
    // A hard square would click on the level; the tremolo uses the softened one.
    m_volumeLFO.m_wave = wave == OscillatorWave::SQUARE ? OscillatorWave::SMOOTH_SQUARE : wave;
}

void StereoDelay::SetGateCount(int count)
{
    SetGateCountAt(count, m_delayLeft.m_delaySamples, m_delayRight.m_delaySamples);
}

void StereoDelay::SetGateCountAt(int count, double leftDelay, double rightDelay)
{
    if (m_gateCount == 0) {
        m_gateLFOLeft.SetPhase(kGateStartPhaseDegrees);
        m_gateLFORight.SetPhase(kGateStartPhaseDegrees);
    }
    m_gateCount = count;
    if (count == 0) {
        // Stop only once the gate is open again, so the echo is not left cut off.
        m_gateStopPending = true;
        return;
    }
    m_gateActive = true;
    m_gateStopPending = false;
    if (count >= 1)
        UpdateGateRates(leftDelay, rightDelay);
}

void StereoDelay::UpdateGateRates(double leftDelay, double rightDelay)
{
    bool anySideGated = false;
    const std::pair<double, TQCoreLFO*> sides[] = {{leftDelay, &m_gateLFOLeft}, {rightDelay, &m_gateLFORight}};
    for (const auto& [delay, gate] : sides) {
        if (delay > m_gateMinDelaySamples) {
            SetLFORate(*gate, m_gateCount * m_sampleRate / delay);
            anySideGated = true;
        }
    }
    if (!anySideGated)
        m_gateStopPending = true;
}

void StereoDelay::PlaceLFOs(double seconds, double beats, bool modulationSynced)
{
    // Each LFO starts where its owner restarts it: the tremolo a quarter into its cycle (the top
    // of a sine), the gates just inside their open part, the effects' LFOs at 0 (where they are
    // built). An effect not selected is placed at the rate it last had, and stands there until it
    // is selected again.
    const double beatsPerSecond = m_bpm / 60.0;
    auto place = [&](TQCoreLFO& lfo, double startDegrees, bool synced) {
        // A synced rate is its cycles per beat at the engine's tempo.
        const double cycles = synced ? lfo.m_rate / beatsPerSecond * beats : lfo.m_rate * seconds;
        lfo.SetPhaseInCycles(startDegrees / 360.0 + cycles);
    };
    place(m_volumeLFO, kVolumeStartPhaseDegrees, modulationSynced);
    place(m_modFilter.m_lfo, 0.0, modulationSynced);
    place(m_phaser.m_lfo, 0.0, modulationSynced);
    // The chorus's second line reads the quarter-cycle-ahead position, which moves along.
    place(m_chorus.m_lfo, 0.0, modulationSynced);
    // A gate runs a whole number of cycles per echo period: with a synced delay that is a fixed
    // number of cycles per beat.
    place(m_gateLFOLeft, kGateStartPhaseDegrees, m_leftDelaySynced);
    place(m_gateLFORight, kGateStartPhaseDegrees, m_rightDelaySynced);
}

const TQCoreLFO* StereoDelay::ActiveLFO() const
{
    switch (m_modulationMode) {
    case ModulationMode::LPF:
    case ModulationMode::NOTCH:
    case ModulationMode::HPF: return &m_modFilter.m_lfo;
    case ModulationMode::PHASER: return &m_phaser.m_lfo;
    case ModulationMode::CHORUS: return &m_chorus.m_lfo;
    case ModulationMode::VOLUME: return &m_volumeLFO;
    default: return nullptr;
    }
}

double StereoDelay::GetLFOIndex() const
{
    const TQCoreLFO* lfo = ActiveLFO();
    if (!lfo)
        return 0.0;
    // Read once: the audio thread moves the position while the editor asks. The editor indexes
    // its picture with this fraction, so it must stay below 1.
    const double fraction = lfo->m_phaseIndex / kLFOTableLength;
    if (!(fraction >= 0.0))
        return 0.0;
    return std::min(fraction, std::nextafter(1.0, 0.0));
}

void StereoDelay::GetLFOGraphicalShape(double* buffer, int count) const
{
    if (!buffer || count <= 0)
        return;
    // The editor asks on the main thread while blocks may change the wave: read it once.
    const OscillatorWave wave = m_displayWave.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        buffer[i] = m_displayLFO.GetSampleAt(i * kLFOTableLength / count, wave);
    // The plain square table starts at 0; the picture shows the edge from -1.
    if (wave == OscillatorWave::SQUARE)
        buffer[0] = -1.0;
}

double StereoDelay::GetCurrentLFOSample() const
{
    if (m_modulationMode == ModulationMode::CHORUS)
        return 0.0;
    const TQCoreLFO* lfo = ActiveLFO();
    return lfo ? lfo->m_lastOutput : 0.0;
}

double StereoDelay::ProcessSaturation(double x) const
{
    // The frame path runs the same pair code, so the curve alone and the engine agree to the bit.
    double first = x;
    double second = x;
    SaturatePair(first, second);
    return first;
}


namespace {

// The overdrive's curve (see SaturateRun) over count samples, Lanes of them at a time. One
// sample's curve is a chain of a root and three exponentials that wait on each other; the samples
// of a run are independent, so the curve goes in passes over the run and the processor overlaps
// a pass's steps.
template <typename Lanes>
struct SaturationCurve
{
    [[gnu::always_inline]] static void Run(double* samples, int count, double d)
    {
        const double c = 0.12 - 0.0004 * d;
        using namespace ThornCore;
        constexpr int kStep = kLaneCount<Lanes>;
        constexpr int kRoom = PaddedLength(StereoDelay::kMaxChunk);
        double u[kRoom];
        for (int i = 0; i < count; ++i)
            u[i] = samples[i] * 0.686306 * d;
        const int padded = PadLanes(u, count);

        const Lanes one = Broadcast<Lanes>(1.0);
        const Lanes zero{};
        double k[kRoom];
        double e2[kRoom];
        double out[kRoom];
        for (int i = 0; i < padded; i += kStep) {
            const Lanes root = SqrtLanes(AbsLanes(LoadLanes<Lanes>(&u[i])));
            StoreLanes(&k[i], ExpLanes(Broadcast<Lanes>(-0.75) * root) + one);
        }
        for (int i = 0; i < padded; i += kStep)
            StoreLanes(&e2[i], ExpLanes(Broadcast<Lanes>(-2.0) * AbsLanes(LoadLanes<Lanes>(&u[i]))));
        for (int i = 0; i < padded; i += kStep) {
            const Lanes ui = LoadLanes<Lanes>(&u[i]);
            const Lanes ki = LoadLanes<Lanes>(&k[i]);
            const Lanes e2i = LoadLanes<Lanes>(&e2[i]);
            const Lanes e1 = ExpLanes(SelectIfNotLess(ui, zero, -(one + ki), one - ki) * ui);
            StoreLanes(&out[i], Broadcast<Lanes>(c) * (SelectIfNotLess(ui, zero, one, e2i) - e1) / (one + e2i));
        }
        std::copy(out, out + count, samples);
    }
};

}  // namespace

void StereoDelay::SaturateRun(double* samples, int count) const
{
    // c (E - F) E / (E^2 + 1) with E = e^u, F = e^(-k u), rewritten so that no exponential
    // grows with |u|: the direct form overflows to NaN or -inf for loud echoes.
    //   u >= 0: c (1 - e^(-(1+k)u)) / (1 + e^(-2u))
    //   u <  0: c (e^(2u) - e^((1-k)u)) / (e^(2u) + 1)
    // Both signs evaluate e^(-2|u|) and one further exponential, so the sign picks operands
    // instead of a branch (on audio it flips at random).
    if (count <= 0)
        return;
    ThornCore::RunInWidestLanes<SaturationCurve>(samples, count, 0.85 * m_drive + 10.0);
}

void StereoDelay::SaturatePair(double& left, double& right) const
{
    // Two samples fill two lanes: the plain build, without dispatch.
    double both[2] = {left, right};
    ThornCore::RunInTwoLanes<SaturationCurve>(static_cast<double*>(both), 2, 0.85 * m_drive + 10.0);
    left = both[0];
    right = both[1];
}

double StereoDelay::InputEnvelope(double xL, double xR)
{
    double envL = 0.0;
    double envR = 0.0;
    ThornCore::TQCoreEnvelopeDetector::DetectPair(m_inputEnvLeft, m_inputEnvRight, xL, xR, envL, envR);
    return (envL + envR) * 0.5;
}

void StereoDelay::UpdateInputEnvelope(double xL, double xR)
{
    const double envelope = InputEnvelope(xL, xR);
    m_delayLeft.m_inputEnvelope = envelope;
    m_delayRight.m_inputEnvelope = envelope;
}

template <typename EachFrame>
void StereoDelay::FilterFeedbackRun(double* left, double* right, int count, EachFrame eachFrame)
{
    // Both filters step in one loop, so that their recursions overlap, and with them whatever
    // else follows the run frame by frame.
    ThornCore::TQCoreSVFModule::PairRun lowPass(*m_feedbackLPF);
    ThornCore::TQCoreSVFModule::PairRun highPass(*m_feedbackHPF);
    for (int i = 0; i < count; ++i) {
        ThornCore::TwoLanes echo = ThornCore::PairOf(left[i], right[i]);
        if (m_feedbackLPFOn)
            echo = lowPass.StepAs<FilterType::LPF>(echo);
        if (m_feedbackHPFOn)
            echo = highPass.StepAs<FilterType::HPF>(echo);
        ThornCore::StorePair(echo, left[i], right[i]);
        eachFrame(i);
    }
    lowPass.Save();
    highPass.Save();
}

void StereoDelay::FilterFeedback(double xL, double xR)
{
    double fbL = m_delayLeft.m_delaySamples < 1.0 ? xL : m_delayLeft.m_output;
    double fbR = m_delayRight.m_delaySamples < 1.0 ? xR : m_delayRight.m_output;
    FilterFeedbackRun(&fbL, &fbR, 1, [](int) {});
    m_delayLeft.m_altFeedback = fbL;
    m_delayRight.m_altFeedback = fbR;
}

namespace {

// One step of a line, with its reverse logic or, while no reversed audio is mixed in, as the
// plain line: the reverse logic then has no effect on the output.
template <bool kReverse>
double StepLine(TQCoreDDLReversible& line, double input, double altInput, bool useAltInput)
{
    if constexpr (kReverse)
        return line.ProcessAudioFrame(input, altInput, useAltInput);
    else
        return line.TQCoreDDLModule::ProcessAudioFrame(input, altInput, useAltInput);
}

}  // namespace

void StereoDelay::MidSideInputs(double xL, double xR, double& left, double& right) const
{
    const double mid = (xL + xR) * 0.5;
    const double side = (xL - xR) * m_msWidth * 0.5;
    left = mid + side;
    right = mid - side;
}

template <bool kReverse>
void StereoDelay::RouteThroughLines(double xL, double xR, double& yL, double& yR)
{
    switch (m_delayMode) {
    case DelayMode::NORMAL:
        yL = StepLine<kReverse>(m_delayLeft, xL, 0.0, false);
        yR = StepLine<kReverse>(m_delayRight, xR, 0.0, false);
        break;
    case DelayMode::MIDSIDE: {
        double left = 0.0;
        double right = 0.0;
        MidSideInputs(xL, xR, left, right);
        yL = StepLine<kReverse>(m_delayLeft, left, 0.0, false);
        yR = StepLine<kReverse>(m_delayRight, right, 0.0, false);
        break;
    }
    case DelayMode::PINGPONG: {
        const double rightEcho = m_delayRight.m_useAltFeedback ? m_delayRight.m_altFeedback : m_delayRight.m_output;
        m_delayLeft.m_externalFeedback = m_delayRight.m_feedback * rightEcho;
        m_delayRight.m_externalFeedback = m_delayLeft.m_output;
        yL = StepLine<kReverse>(m_delayLeft, xL, (xL + xR) * kPingPongSumGain, true);
        yR = StepLine<kReverse>(m_delayRight, xR, 0.0, true);
        break;
    }
    default: break;  // an unknown routing leaves the outputs silent
    }
}

void StereoDelay::FollowReverseUse()
{
    const bool reverse = ReverseInUse();
    if (reverse == m_reverseTracking)
        return;
    if (reverse) {
        // As after a set-up: no pass running, silent detectors.
        for (auto* env : {&m_inputEnvLeft, &m_inputEnvRight, &m_outputEnvLeft, &m_outputEnvRight})
            env->PrepareForPlay();
        for (TQCoreDDLReversible* line : {&m_delayLeft, &m_delayRight}) {
            line->m_inputEnvelope = 0.0;
            line->m_outputLevel = 0.0;
            line->m_reverseActive = false;
            line->m_rearmed = false;
            line->m_reverseGain = 0.0;
            line->m_quietCounter = 0;
        }
    }
    m_reverseTracking = reverse;
}

double StereoDelay::LevelDb(double rms)
{
    return rms <= 0.0 ? kEchoLevelFloorDb : 20.0 * std::log10(rms);
}

void StereoDelay::FollowLimiterUse()
{
    const bool limiter = LimiterInUse();
    if (limiter == m_limiterTracking)
        return;
    // A limiter switched on takes up the detectors from silence, and the levels with them.
    if (limiter) {
        m_outputDbEnvLeft.PrepareForPlay();
        m_outputDbEnvRight.PrepareForPlay();
        m_delayLeft.m_outputLevelDb = kEchoLevelFloorDb;
        m_delayRight.m_outputLevelDb = kEchoLevelFloorDb;
    }
    m_limiterTracking = limiter;
}

void StereoDelay::TrackLimiterLevels(double outL, double outR)
{
    double rmsL = 0.0;
    double rmsR = 0.0;
    ThornCore::TQCoreEnvelopeDetector::DetectPair(m_outputDbEnvLeft, m_outputDbEnvRight, outL, outR, rmsL, rmsR);
    m_delayLeft.m_outputLevelDb = LevelDb(rmsL);
    m_delayRight.m_outputLevelDb = LevelDb(rmsR);
}

double StereoDelay::EchoLevel(double outL, double outR)
{
    double envL = 0.0;
    double envR = 0.0;
    ThornCore::TQCoreEnvelopeDetector::DetectPair(m_outputEnvLeft, m_outputEnvRight, outL, outR, envL, envR);
    return (envL + envR) * 0.5;
}

StereoDelay::ReverseLevels::ReverseLevels(StereoDelay& engine, const double* xL, const double* xR,
                                          const double* echoL, const double* echoR)
    : m_engine(engine), m_xL(xL), m_xR(xR), m_echoL(echoL), m_echoR(echoR),
      m_levelBefore(engine.m_delayLeft.m_outputLevel)
{
    using ThornCore::PairOf;
    m_inputAttack = PairOf(engine.m_inputEnvLeft.m_attackCoeff, engine.m_inputEnvRight.m_attackCoeff);
    m_inputRelease = PairOf(engine.m_inputEnvLeft.m_releaseCoeff, engine.m_inputEnvRight.m_releaseCoeff);
    m_echoAttack = PairOf(engine.m_outputEnvLeft.m_attackCoeff, engine.m_outputEnvRight.m_attackCoeff);
    m_echoRelease = PairOf(engine.m_outputEnvLeft.m_releaseCoeff, engine.m_outputEnvRight.m_releaseCoeff);
    m_input = PairOf(engine.m_inputEnvLeft.m_envelope, engine.m_inputEnvRight.m_envelope);
    m_echo = PairOf(engine.m_outputEnvLeft.m_envelope, engine.m_outputEnvRight.m_envelope);
}

void StereoDelay::ReverseLevels::Follow(int i)
{
    using ThornCore::PairOf;
    m_input = m_engine.m_inputEnvLeft.FollowStep(PairOf(m_xL[i], m_xR[i]), m_input, m_inputAttack, m_inputRelease);
    m_echo = m_engine.m_outputEnvLeft.FollowStep(PairOf(m_echoL[i], m_echoR[i]), m_echo, m_echoAttack, m_echoRelease);
    m_inputEnvelopes[i] = m_input;
    m_echoEnvelopes[i] = m_echo;
}

void StereoDelay::ReverseLevels::Finish(int count)
{
    using ThornCore::SqrtLanes;
    using ThornCore::StorePair;
    m_count = count;
    m_rootsFrom = count;
    // Where the detectors stand after the run, showing their RMS levels as frame by frame.
    StereoDelay& e = m_engine;
    StorePair(m_input, e.m_inputEnvLeft.m_envelope, e.m_inputEnvRight.m_envelope);
    StorePair(m_echo, e.m_outputEnvLeft.m_envelope, e.m_outputEnvRight.m_envelope);
    StorePair(SqrtLanes(m_input), e.m_inputEnvLeft.m_lastValue, e.m_inputEnvRight.m_lastValue);
    StorePair(SqrtLanes(m_echo), e.m_outputEnvLeft.m_lastValue, e.m_outputEnvRight.m_lastValue);
}

double StereoDelay::ReverseLevels::MeanOfRoots(ThornCore::TwoLanes squares)
{
    const ThornCore::TwoLanes roots = ThornCore::SqrtLanes(squares);
    return (roots[0] + roots[1]) * 0.5;
}

void StereoDelay::ReverseLevels::TakeRootsFrom(int frame)
{
    // Each frame's roots are taken once for both lines: those from the first frame asked for to
    // the run's end.
    for (int i = frame; i < m_rootsFrom; ++i) {
        m_inputLevels[i] = MeanOfRoots(m_inputEnvelopes[i]);
        m_echoLevels[i] = MeanOfRoots(m_echoEnvelopes[i]);
    }
    m_rootsFrom = frame;
}

double StereoDelay::ReverseLevels::InputEnvelope(int i)
{
    if (i < m_rootsFrom)
        TakeRootsFrom(i);
    return m_inputLevels[i];
}

double StereoDelay::ReverseLevels::OutputLevel(int i)
{
    if (i == 0)
        return m_levelBefore;
    if (i - 1 < m_rootsFrom)
        TakeRootsFrom(i - 1);
    return m_echoLevels[i - 1];
}

double StereoDelay::ReverseLevels::SquaredFloor(double floor)
{
    // The mean of two roots (rounded as MeanOfRoots rounds) is at least half the larger root: a
    // square a little above 4 floor^2 bounds it. A floor too small to square has no such bound.
    const double bound = 4.0 * floor * floor * (1.0 + 0x1p-40);
    return 0.5 * std::sqrt(bound) >= floor ? bound : HUGE_VAL;
}

int StereoDelay::ReverseLevels::FirstStepMaybeBelow(int from, double inputFloor, double outputFloor)
{
    using ThornCore::TwoLanes;
    // Both lines ask with the same floors.
    if (!(inputFloor == m_inputFloor && outputFloor == m_outputFloor)) {
        m_inputFloor = inputFloor;
        m_outputFloor = outputFloor;
        m_inputBound = ThornCore::Broadcast<TwoLanes>(SquaredFloor(inputFloor));
        m_outputBound = ThornCore::Broadcast<TwoLanes>(SquaredFloor(outputFloor));
        m_answer = -1;
    } else if (from >= m_askedFrom && from <= m_answer) {
        return m_answer;
    }
    // Away from the floors (where the levels stay while sound plays) the squared envelopes tell,
    // without the roots.
    const auto eitherAtLeast = [](TwoLanes squares, TwoLanes bound) {
        const auto atLeast = squares >= bound;
        return (atLeast[0] | atLeast[1]) != 0;
    };
    int i = from;
    if (i == 0 && i < m_count && !(m_levelBefore < outputFloor) && eitherAtLeast(m_inputEnvelopes[0], m_inputBound))
        ++i;
    if (i > 0) {
        while (i < m_count && eitherAtLeast(m_inputEnvelopes[i], m_inputBound) &&
               eitherAtLeast(m_echoEnvelopes[i - 1], m_outputBound))
            ++i;
    }
    m_askedFrom = from;
    m_answer = i;
    return i;
}

void StereoDelay::UpdateEchoLevels()
{
    const double outL = m_delayLeft.m_output;
    const double outR = m_delayRight.m_output;
    if (m_limiterTracking)
        TrackLimiterLevels(outL, outR);
    if (!m_reverseTracking)
        return;
    const double level = EchoLevel(outL, outR);
    m_delayLeft.m_outputLevel = level;
    m_delayRight.m_outputLevel = level;
}

void StereoDelay::StepLines(double xL, double xR, double& yL, double& yR)
{
    // Before the lines step: their limiters read the levels.
    FollowLimiterUse();
    if (m_reverseTracking)
        UpdateInputEnvelope(xL, xR);
    if (m_feedbackHPFOn || m_feedbackLPFOn)
        FilterFeedback(xL, xR);
    if (m_reverseTracking)
        RouteThroughLines<true>(xL, xR, yL, yR);
    else
        RouteThroughLines<false>(xL, xR, yL, yR);
    UpdateEchoLevels();
}

void StereoDelay::ApplyGate(double& yL, double& yR)
{
    ApplyGateAt(yL, yR, m_delayLeft.m_delaySamples, m_delayRight.m_delaySamples);
}

void StereoDelay::ApplyGateAt(double& yL, double& yR, double leftDelay, double rightDelay)
{
    double g = 0.0;
    if (leftDelay > m_gateMinDelaySamples) {
        m_gateLFOLeft.DoOscillate(&g);
        yL *= g;
    }
    if (rightDelay > m_gateMinDelaySamples) {
        m_gateLFORight.DoOscillate(&g);
        yR *= g;
    }
    if (m_gateStopPending && g >= kGateOpenLevel) {
        m_gateActive = false;
        SetLFORate(m_gateLFOLeft, 0.0);
        SetLFORate(m_gateLFORight, 0.0);
    }
}

void StereoDelay::GateRun(double* yL, double* yR, int count)
{
    // A stop waits for the gate to open, which can come within the run: frame by frame.
    if (m_gateStopPending) {
        for (int i = 0; i < count && m_gateActive; ++i)
            ApplyGate(yL[i], yR[i]);
        return;
    }
    double gains[kMaxChunk];
    if (m_delayLeft.m_delaySamples > m_gateMinDelaySamples) {
        m_gateLFOLeft.OscillateRun(gains, count);
        for (int i = 0; i < count; ++i)
            yL[i] *= gains[i];
    }
    if (m_delayRight.m_delaySamples > m_gateMinDelaySamples) {
        m_gateLFORight.OscillateRun(gains, count);
        for (int i = 0; i < count; ++i)
            yR[i] *= gains[i];
    }
}

void StereoDelay::MixGains(double wetLevel, double& dry, double& wet)
{
    const double w = wetLevel;
    dry = w <= 0.5 ? 1.0 - 0.6 * w : 1.4 - 1.4 * w;
    wet = w <= 0.5 ? 1.4 * w : 0.6 * w + 0.4;
}

void StereoDelay::Mix(double xL, double xR, double& yL, double& yR) const
{
    double dry = 0.0;
    double wet = 0.0;
    MixGains(m_wetLevel, dry, wet);
    yL = yL * wet + xL * dry;
    yR = yR * wet + xR * dry;
}

void StereoDelay::MixRun(const double* xL, const double* xR, double* __restrict yL, double* __restrict yR, int count,
                         const double* wetLevels) const
{
    if (!wetLevels) {
        double dry = 0.0;
        double wet = 0.0;
        MixGains(m_wetLevel, dry, wet);
        for (int i = 0; i < count; ++i) {
            yL[i] = yL[i] * wet + xL[i] * dry;
            yR[i] = yR[i] * wet + xR[i] * dry;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        double dry = 0.0;
        double wet = 0.0;
        MixGains(wetLevels[i], dry, wet);
        yL[i] = yL[i] * wet + xL[i] * dry;
        yR[i] = yR[i] * wet + xR[i] * dry;
    }
}

void StereoDelay::Modulate(double& yL, double& yR)
{
    switch (m_modulationMode) {
    case ModulationMode::LPF:
    case ModulationMode::NOTCH:
    case ModulationMode::HPF: m_modFilter.ProcessAudioFrame(yL, yR, &yL, &yR); break;
    case ModulationMode::PHASER: m_phaser.ProcessAudioFrame(yL, yR, &yL, &yR); break;
    case ModulationMode::CHORUS: m_chorus.ProcessAudioFrame(yL, yR, &yL, &yR); break;
    case ModulationMode::VOLUME: {
        double v = 0.0;
        m_volumeLFO.DoOscillate(&v);
        const double g = v + 0.5 - 0.5 * m_volumeLFO.m_depth;
        yL *= g;
        yR *= g;
        break;
    }
    default: break;
    }
}

double StereoDelay::SleepLimit() const
{
    return SleepLimitFor(m_delayLeft.m_delaySamples, m_delayRight.m_delaySamples);
}

double StereoDelay::SleepLimitFor(double leftDelay, double rightDelay) const
{
    return std::max({static_cast<double>(m_diffusion.m_outerLength), leftDelay, rightDelay});
}

void StereoDelay::UpdateSleepState(double yL, double yR, double limit)
{
    if (std::fabs(yL) > m_sleepThreshold || std::fabs(yR) > m_sleepThreshold) {
        m_asleep = false;
        m_sleepCounter = 0;
        return;
    }
    if (m_asleep)
        return;
    if (m_sleepCounter > limit)
        m_asleep = true;
    else
        ++m_sleepCounter;
}

int StereoDelay::FramesBeforeSleepCanStart(bool delaysMayShorten) const
{
    if (!SleepTestOn() || m_asleep)
        return std::numeric_limits<int>::max();
    // A quiet frame puts the engine to sleep once the counter it finds exceeds the limit, and
    // the counter grows by one a frame: the first frame that can is the j-th from now, with j
    // the least whole number for which counter + j > limit. Frames 0 to j may run. While the
    // delays may shorten, the limit is taken at its least, the diffusion's length.
    const double limit = delaysMayShorten ? static_cast<double>(m_diffusion.m_outerLength) : SleepLimit();
    const double untilSleep = std::floor(limit) + 1.0 - m_sleepCounter;
    if (!(untilSleep < std::numeric_limits<int>::max() - 1))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::max(untilSleep, 0.0)) + 1;
}

void StereoDelay::ProcessAudioFrame(double inLeft, double inRight, double* outLeft, double* outRight)
{
    const double xL = inLeft * m_inputGain;
    const double xR = inRight * m_inputGain;
    FollowReverseUse();
    double yL = 0.0;
    double yR = 0.0;
    StepLines(xL, xR, yL, yR);

    if (m_drive > 0.1) {
        SaturatePair(yL, yR);
    }
    if (m_diffusion.m_amount > 0.0)
        m_diffusion.ProcessAudioFrame(yL, yR, &yL, &yR);
    if (m_ducking > 0.0) {
        m_ducker.m_threshold = m_ducking * m_duckingRangeDb;
        m_ducker.m_keyLeft = xL;
        m_ducker.m_keyRight = xR;
        m_ducker.ProcessAudioFrame(yL, yR, &yL, &yR, nullptr, nullptr);
    }
    if (m_gateActive)
        ApplyGate(yL, yR);

    if (m_modBeforeMix) {
        Modulate(yL, yR);
        Mix(xL, xR, yL, yR);
    } else {
        Mix(xL, xR, yL, yR);
        Modulate(yL, yR);
    }

    if (SleepTestOn())
        UpdateSleepState(yL, yR, SleepLimit());

    *outLeft = yL * m_outputGain;
    *outRight = yR * m_outputGain;
}

void StereoDelay::ProcessChunk(double* left, double* right, int count, const GlideRuns& glides)
{
    // The one place where the chunk's width is chosen: the whole flow of a chunk, with every
    // stage this file and the modules' headers define, is compiled for four lanes and for two,
    // the same arithmetic either way.
#if THORN_FOUR_LANES
    if (ThornCore::FourLanesAvailable()) {
        ProcessChunkBuiltForFourLanes(left, right, count, glides);
        return;
    }
#endif
    ProcessChunkBuiltForTwoLanes(left, right, count, glides);
}

#if THORN_FOUR_LANES
THORN_FOUR_LANES_TARGET THORN_WHOLE_FLOW void StereoDelay::ProcessChunkBuiltForFourLanes(
    double* left, double* right, int count, const GlideRuns& glides)
{
    RunChunk(left, right, count, glides);
}
#endif

THORN_WHOLE_FLOW void StereoDelay::ProcessChunkBuiltForTwoLanes(double* left, double* right, int count,
                                                                        const GlideRuns& glides)
{
    RunChunk(left, right, count, glides);
}

void StereoDelay::RunChunk(double* left, double* right, int count, const GlideRuns& glides)
{
    double xL[kMaxChunk];
    double xR[kMaxChunk];
    // One more than a chunk: the lines read the echo after the run into it.
    double yL[kMaxChunk + 1];
    double yR[kMaxChunk + 1];
    ApplyGains(left, right, glides.inputGain, m_inputGain, xL, xR, count);
    FollowReverseUse();
    if (glides.delays) {
        // Its sleep test follows the delays frame by frame.
        RunGlidingDelays(xL, xR, yL, yR, count, glides);
    } else {
        RunLines(xL, xR, yL, yR, count);
        RunEffects(xL, xR, yL, yR, count, glides.wetLevel);
        if (SleepTestOn()) {
            const double limit = SleepLimit();
            for (int i = 0; i < count; ++i)
                UpdateSleepState(yL[i], yR[i], limit);
        }
    }
    ApplyGains(yL, yR, glides.outputGain, m_outputGain, left, right, count);
    // The glides' last values stay in force, as frame by frame.
    if (glides.inputGain)
        m_inputGain = glides.inputGain[count - 1];
    if (glides.outputGain)
        m_outputGain = glides.outputGain[count - 1];
    if (glides.wetLevel)
        m_wetLevel = glides.wetLevel[count - 1];
}

// Kept out of the chunk's inlined flow: inlined, its second copy of the stages makes the
// compiler inline less of the common flow.
__attribute__((noinline)) void StereoDelay::RunGlidingDelays(const double* xL, const double* xR, double* yL,
                                                             double* yR, int count, const GlideRuns& glides)
{
    // The lines step frame by frame, each after its frame's delay lengths; the gate and the sleep
    // test, which read those lengths, follow them frame by frame; the other stages run over the
    // chunk as usual.
    double leftDelays[kMaxChunk];
    double rightDelays[kMaxChunk];
    for (int i = 0; i < count; ++i) {
        const DelayWrite& write = glides.delays[i];
        if (write.left)
            SetLeftDelayLength(write.leftSamples);
        if (write.right)
            SetRightDelayLength(write.rightSamples);
        leftDelays[i] = m_delayLeft.m_delaySamples;
        rightDelays[i] = m_delayRight.m_delaySamples;
        StepLines(xL[i], xR[i], yL[i], yR[i]);
    }
    RunEffectsBeforeTheGate(xL, xR, yL, yR, count);
    for (int i = 0; i < count; ++i) {
        // The delays' writes retune the gate, as SetGateCount does after each of them.
        if (glides.delays[i].left || glides.delays[i].right)
            SetGateCountAt(m_gateCount, leftDelays[i], rightDelays[i]);
        if (m_gateActive)
            ApplyGateAt(yL[i], yR[i], leftDelays[i], rightDelays[i]);
    }
    RunEffectsAfterTheGate(xL, xR, yL, yR, count, glides.wetLevel);
    if (SleepTestOn()) {
        for (int i = 0; i < count; ++i)
            UpdateSleepState(yL[i], yR[i], SleepLimitFor(leftDelays[i], rightDelays[i]));
    }
}

void StereoDelay::ApplyGains(const double* inL, const double* inR, const double* gains, double gain,
                             double* __restrict outL, double* __restrict outR, int count)
{
    if (!gains) {
        for (int i = 0; i < count; ++i) {
            outL[i] = inL[i] * gain;
            outR[i] = inR[i] * gain;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        outL[i] = inL[i] * gains[i];
        outR[i] = inR[i] * gains[i];
    }
}

void StereoDelay::RunLines(const double* xL, const double* xR, double* yL, double* yR, int count)
{
    // Ping-pong crosses the lines within a frame; the other routings keep them apart.
    const bool apart = m_delayMode == DelayMode::NORMAL || m_delayMode == DelayMode::MIDSIDE;
    if (apart && m_delayLeft.CanRunAhead(count) && m_delayRight.CanRunAhead(count)) {
        RunLinesAhead(xL, xR, yL, yR, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        StepLines(xL[i], xR[i], yL[i], yR[i]);
}

void StereoDelay::RunLinesAhead(const double* xL, const double* xR, double* yL, double* yR, int count)
{
    // Every echo of the run was written before it: read them all (and the one after the run),
    // filter the feedback, then store what each step stores. The arithmetic is the single step's,
    // in its order.
    FollowLimiterUse();
    m_delayLeft.ReadAhead(yL, count);
    m_delayRight.ReadAhead(yR, count);
    const double* inL = xL;
    const double* inR = xR;
    double midSideL[kMaxChunk];
    double midSideR[kMaxChunk];
    if (m_delayMode == DelayMode::MIDSIDE) {
        for (int i = 0; i < count; ++i)
            MidSideInputs(xL[i], xR[i], midSideL[i], midSideR[i]);
        inL = midSideL;
        inR = midSideR;
    }
    double sourceL[kMaxChunk];
    double sourceR[kMaxChunk];
    const bool filtered = m_feedbackHPFOn || m_feedbackLPFOn;
    // The reverse logic's levels follow the inputs and the echoes frame by frame, beside the
    // feedback filters' recursion when they run.
    ReverseLevels levels(*this, xL, xR, yL + 1, yR + 1);
    if (filtered) {
        std::copy(yL, yL + count, sourceL);
        std::copy(yR, yR + count, sourceR);
        if (m_reverseTracking)
            FilterFeedbackRun(sourceL, sourceR, count, [&levels](int i) { levels.Follow(i); });
        else
            FilterFeedbackRun(sourceL, sourceR, count, [](int) {});
    } else if (m_reverseTracking) {
        for (int i = 0; i < count; ++i)
            levels.Follow(i);
    }
    const double* feedbackL = FeedbackSources(m_delayLeft, yL, filtered, sourceL, count);
    const double* feedbackR = FeedbackSources(m_delayRight, yR, filtered, sourceR, count);

    double storedL[kMaxChunk];
    double storedR[kMaxChunk];
    if (m_limiterTracking) {
        LimitedStores(inL, inR, feedbackL, feedbackR, yL, yR, storedL, storedR, count);
    } else {
        for (int i = 0; i < count; ++i)
            storedL[i] = inL[i] + m_delayLeft.m_feedback * feedbackL[i];
        for (int i = 0; i < count; ++i)
            storedR[i] = inR[i] + m_delayRight.m_feedback * feedbackR[i];
    }

    if (!m_reverseTracking) {
        m_delayLeft.CommitRun(storedL, count, yL[count]);
        m_delayRight.CommitRun(storedR, count, yR[count]);
        return;
    }
    ReverseAhead(levels, storedL, storedR, yL, yR, count);
}

const double* StereoDelay::FeedbackSources(TQCoreDDLReversible& line, const double* pending, bool filtered,
                                           double* filteredSource, int count) const
{
    // What a single step feeds back: the filtered echo while a feedback filter is on (the
    // alternative feedback), the owner's sample while the line takes it unfiltered, else the echo.
    if (!line.m_useAltFeedback)
        return pending;
    if (!filtered)
        std::fill(filteredSource, filteredSource + count, line.m_altFeedback);
    return filteredSource;
}

void StereoDelay::LimitedStores(const double* inL, const double* inR, const double* feedbackL,
                                const double* feedbackR, const double* pendingL, const double* pendingR,
                                double* storedL, double* storedR, int count)
{
    // The limiter changes the feedback from step to step, by the echo levels of the steps before:
    // frame by frame, as the single steps do it.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            FollowLimiterUse();
        storedL[i] = inL[i] + m_delayLeft.m_feedback * feedbackL[i];
        m_delayLeft.LimitFeedback();
        storedR[i] = inR[i] + m_delayRight.m_feedback * feedbackR[i];
        m_delayRight.LimitFeedback();
        if (m_limiterTracking)
            TrackLimiterLevels(pendingL[i + 1], pendingR[i + 1]);
    }
}

void StereoDelay::ReverseAhead(ReverseLevels& levels, const double* storedL, const double* storedR, double* yL,
                               double* yR, int count)
{
    // The reverse logic reads the input envelope of each frame and the echo level of the frame
    // before, neither of which waits on the lines; with them it runs as the lines' stores go in,
    // each step reading the buffer as it found it.
    levels.Finish(count);
    const double pendingL = yL[count];
    const double pendingR = yR[count];
    for (auto [line, stored, pending, y] : {std::tuple{&m_delayLeft, storedL, pendingL, yL},
                                            std::tuple{&m_delayRight, storedR, pendingR, yR}}) {
        line->CommitRunWithReverse(stored, count, pending, y, levels);
        line->m_outputLevel = levels.OutputLevel(count);
    }
}

static_assert(ThornCore::TQCoreDynamicsProcessor::kMaxRun >= StereoDelay::kMaxChunk,
              "the ducker takes a chunk at once");
static_assert(ThornCore::TQCoreLFO::kMaxRun >= StereoDelay::kMaxChunk, "the gate's LFOs take a chunk at once");

void StereoDelay::RunEffects(const double* xL, const double* xR, double* yL, double* yR, int count,
                             const double* wetLevels)
{
    RunEffectsBeforeTheGate(xL, xR, yL, yR, count);
    if (m_gateActive)
        GateRun(yL, yR, count);
    RunEffectsAfterTheGate(xL, xR, yL, yR, count, wetLevels);
}

void StereoDelay::RunEffectsBeforeTheGate(const double* xL, const double* xR, double* yL, double* yR, int count)
{
    if (m_drive > 0.1) {
        SaturateRun(yL, count);
        SaturateRun(yR, count);
    }
    if (m_diffusion.m_amount > 0.0)
        m_diffusion.ProcessRun(yL, yR, count);
    if (m_ducking > 0.0) {
        m_ducker.m_threshold = m_ducking * m_duckingRangeDb;
        m_ducker.ProcessRun(yL, yR, xL, xR, count);
    }
}

void StereoDelay::RunEffectsAfterTheGate(const double* xL, const double* xR, double* yL, double* yR, int count,
                                         const double* wetLevels)
{
    if (m_modBeforeMix) {
        ModulateRun(yL, yR, count);
        MixRun(xL, xR, yL, yR, count, wetLevels);
    } else {
        MixRun(xL, xR, yL, yR, count, wetLevels);
        ModulateRun(yL, yR, count);
    }
}

void StereoDelay::ModulateRun(double* yL, double* yR, int count)
{
    switch (m_modulationMode) {
    case ModulationMode::OFF: return;
    case ModulationMode::PHASER: m_phaser.ProcessRun(yL, yR, count); return;
    case ModulationMode::LPF:
    case ModulationMode::NOTCH:
    case ModulationMode::HPF: m_modFilter.ProcessRun(yL, yR, count); return;
    default:
        for (int i = 0; i < count; ++i)
            Modulate(yL[i], yR[i]);
        return;
    }
}
