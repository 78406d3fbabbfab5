#pragma once
// StereoDelay: the whole audio engine. Two reversible delay lines with filtered feedback and
// three routings, then overdrive, diffusion, ducking, gate, dry/wet mix, one modulation effect
// and sleep detection, one stereo frame at a time in double precision.
//
// The plug-in holds one engine by value, writes its settings through the setters (and a few
// module fields directly) and calls ProcessAudioFrame once per frame.

#include <atomic>
#include <cstdint>
#include <limits>

#include "dsp/Diffusion.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/EnvelopeDetector.h"
#include "dsp/LFO.h"
#include "dsp/ModDelay.h"
#include "dsp/ModFilter.h"
#include "dsp/Phaser.h"
#include "dsp/ReversibleDelay.h"
#include "dsp/SVFModule.h"

class StereoDelay {
public:
    enum class DelayMode : uint32_t { NORMAL = 0, MIDSIDE = 1, PINGPONG = 2 };
    enum class ModulationMode : uint32_t { OFF = 0, LPF = 1, NOTCH = 2, HPF = 3, PHASER = 4, CHORUS = 5, VOLUME = 6 };
    enum class EngineMode : uint32_t { PLAIN = 0, INTERPOLATED = 1 };

    using OscillatorWave = ThornCore::TQCoreWTOscillator::OscillatorWave;

    // A sleep threshold at or below this turns the sleep test off.
    static constexpr double kSleepTestOffThreshold = 1e-6;

    // Sample rate assumed until Init: setters called before the first set-up (a host restoring
    // state before it sets up processing) then compute from a defined rate.
    static constexpr double kDefaultSampleRate = 44100.0;

    StereoDelay();
    ~StereoDelay();
    StereoDelay(const StereoDelay&) = delete;
    StereoDelay& operator=(const StereoDelay&) = delete;

    // Sizes both delay lines to bufferSize samples and sets every module up for sampleRate.
    void Init(int bufferSize, double sampleRate);
    // Silences both lines and their feedback filters; the caller sets the delay lengths again.
    void ClearBuffers();

    // Delay lengths in samples. Lengths are held within 0..buffer size: the lines address
    // trunc(length) samples back, which stays inside the buffer up to and including its size.
    void SetLeftDelayLength(double samples);
    void SetRightDelayLength(double samples);
    void SetLeftSyncedDelayLength(int index);
    void SetRightSyncedDelayLength(int index);
    // Delay samples of a synced note value at the engine's tempo.
    double SyncedDelaySamples(int index) const;

    void SetDelayMode(DelayMode mode);
    void SetFeedbackInput2Use();
    void SetEngineMode(EngineMode mode);
    void SetFeedbackLPFCutoff(double cutoffHz);
    void SetFeedbackHPFCutoff(double cutoffHz);
    void SetModulationMode(ModulationMode mode);
    void SetModFilterValues(double cutoffHz, double rateHz, double depth);
    void SetModFilterResonance(double value);
    void SetPhaserValues(double intensity, double rateHz, double depth);
    void SetChorusValues(double rateHz, double depth);
    void SetVolumeLFOValues(double rateHz, double depth);
    void SetLFOModWaveType(OscillatorWave wave);
    void SetGateCount(int count);

    // Gives every LFO the phase it would have reached running from the start of the host's
    // timeline at its present rate from its start phase: an LFO whose rate follows the tempo
    // counts its cycles in beats (quarter notes), a free one in seconds. The modulation's LFOs
    // follow the tempo when modulationSynced; a gate LFO does while its line's delay is a synced
    // note value, so that a synced gate stays on the beat.
    void PlaceLFOs(double seconds, double beats, bool modulationSynced);

    // Position of the active effect's LFO in its cycle, 0 <= index < 1 (0 without modulation).
    double GetLFOIndex() const;
    // count raw samples (-1..1) of the display LFO's wave across one cycle.
    void GetLFOGraphicalShape(double* buffer, int count) const;
    double GetCurrentLFOSample() const;
    // The overdrive curve on its own.
    double ProcessSaturation(double x) const;
    // The overdrive curve on both channels at once, as ProcessSaturation on each.
    void SaturatePair(double& left, double& right) const;
    // The overdrive curve on count samples (at most kMaxChunk) in place, as ProcessSaturation on each.
    void SaturateRun(double* samples, int count) const;

    void ProcessAudioFrame(double inLeft, double inRight, double* outLeft, double* outRight);

    // The longest run of frames ProcessChunk takes at once.
    static constexpr int kMaxChunk = ThornCore::TQCoreDDLModule::kMaxRun;
    // What a frame's delay glide writes before the frame: the lengths of the lines it moves.
    struct DelayWrite {
        bool left = false;
        bool right = false;
        double leftSamples = 0.0;
        double rightSamples = 0.0;
    };
    // Per-frame values of the settings that glide over a chunk, one for each of its frames; a
    // null run leaves the engine's own field in force for the whole chunk.
    struct GlideRuns {
        const double* inputGain = nullptr;
        const double* outputGain = nullptr;
        const double* wetLevel = nullptr;
        // The delay lengths written before each frame (the gate retuned after them, as
        // SetGateCount does), or null while no delay glides.
        const DelayWrite* delays = nullptr;
    };
    // count frames (1 to kMaxChunk) in place, the inputs in, the outputs out, to the bit as
    // ProcessAudioFrame frame by frame with the glides' values written before each frame. Each
    // stage runs over the whole run before the next, so a stage that is off costs one test per
    // run and the lines read all their echoes of the run at once when their delays reach beyond
    // it. Afterwards the glides' last values are the engine's.
    void ProcessChunk(double* left, double* right, int count, const GlideRuns& glides);
    // Whether the sleep test runs (a threshold above the lowest setting).
    bool SleepTestOn() const { return m_sleepThreshold > kSleepTestOffThreshold; }
    // The frames that certainly run before the sleep test can put the engine to sleep, the frame
    // that may do it included; the largest int while it cannot (asleep, or the test off).
    // delaysMayShorten: the delay lengths may glide shorter meanwhile, and the limit with them.
    int FramesBeforeSleepCanStart(bool delaysMayShorten) const;

    // Constants.
    double m_driveScale = 0.7;
    double m_lpfBypassCutoff = 18000.0;
    double m_hpfBypassCutoff = 10.0;
    double m_duckingRangeDb = -60.0;
    int m_gateMinDelaySamples = 10;

    // Modules.
    ThornCore::TQCoreDDLReversible m_delayLeft;
    ThornCore::TQCoreDDLReversible m_delayRight;
    ThornCore::TQCoreSVFModule* m_feedbackLPF = nullptr;
    ThornCore::TQCoreSVFModule* m_feedbackHPF = nullptr;
    ThornCore::TQCorePhaser m_phaser;
    ThornCore::TQCoreModDelayModule m_chorus;
    ThornCore::TQCoreModFilter m_modFilter;
    ThornCore::TQCoreDynamicsProcessor m_ducker;
    ThornCore::TQCoreLFO m_volumeLFO;
    ThornCore::TQCoreLFO m_gateLFOLeft;
    ThornCore::TQCoreLFO m_gateLFORight;
    ThornCore::TQCoreDiffusion m_diffusion;
    ThornCore::TQCoreLFO m_displayLFO;
    // The wave the picture shows, written by the wave setter, read by the editor's thread.
    std::atomic<OscillatorWave> m_displayWave{OscillatorWave::SINE};
    ThornCore::TQCoreEnvelopeDetector m_inputEnvLeft;
    ThornCore::TQCoreEnvelopeDetector m_inputEnvRight;
    ThornCore::TQCoreEnvelopeDetector m_outputDbEnvLeft;
    ThornCore::TQCoreEnvelopeDetector m_outputDbEnvRight;
    ThornCore::TQCoreEnvelopeDetector m_outputEnvLeft;
    ThornCore::TQCoreEnvelopeDetector m_outputEnvRight;

    // Settings read per frame.
    double m_sampleRate = kDefaultSampleRate;
    DelayMode m_delayMode = DelayMode::NORMAL;
    ModulationMode m_modulationMode = ModulationMode::OFF;
    bool m_feedbackHPFOn = false;
    bool m_feedbackLPFOn = false;
    double m_wetLevel = 0.0;
    double m_drive = 0.0;
    double m_ducking = 0.0;
    bool m_modBeforeMix = false;
    int m_gateCount = 0;
    bool m_gateActive = false;
    bool m_gateStopPending = false;
    double m_bpm = 120.0;
    int m_sleepCounter = 0;
    double m_sleepThreshold = 1e-6;
    bool m_asleep = true;
    double m_msWidth = 1.0;
    double m_outputGain = 1.0;
    double m_inputGain = 1.0;
    // Whether each line's delay was last set as a synced note value (its gate then follows the tempo).
    bool m_leftDelaySynced = false;
    bool m_rightDelaySynced = false;
    // Whether the lines' reverse logic and the level detectors only it reads are running. They
    // run only while a line mixes reversed audio in; switched on, they start from silence.
    bool m_reverseTracking = false;
    // The same for the feedback limiters' level detectors, which run only while a feedback is
    // above 100 %.
    bool m_limiterTracking = false;

private:
    static void SetLFORate(ThornCore::TQCoreLFO& lfo, double rateHz);
    static void SetLFORateAndDepth(ThornCore::TQCoreLFO& lfo, double rateHz, double depth);
    static void SetLineDelay(ThornCore::TQCoreDDLReversible& line, double samples);
    static double LevelDb(double rms);
    void UpdateAltFeedbackFlags();
    // SetGateCount and the gate's step for lines whose delays are these.
    void SetGateCountAt(int count, double leftDelay, double rightDelay);
    void UpdateGateRates(double leftDelay, double rightDelay);
    bool ReverseInUse() const { return m_delayLeft.m_reverseMix > 0.0 || m_delayRight.m_reverseMix > 0.0; }
    bool LimiterInUse() const { return m_delayLeft.FeedbackAboveUnity() || m_delayRight.FeedbackAboveUnity(); }
    // Switches the reverse logic and the level detectors only it reads on or off with its use;
    // switched on, they start from silence.
    void FollowReverseUse();
    void FollowLimiterUse();
    double InputEnvelope(double xL, double xR);
    void UpdateInputEnvelope(double xL, double xR);
    // The feedback filters that are on (low-pass, then high-pass) over count echoes in place.
    // eachFrame(i) runs after frame i, in the same loop.
    template <typename EachFrame>
    void FilterFeedbackRun(double* left, double* right, int count, EachFrame eachFrame);
    void FilterFeedback(double xL, double xR);
    // The lines' inputs in mid/side routing: mid plus and minus the side scaled by the width.
    void MidSideInputs(double xL, double xR, double& left, double& right) const;
    template <bool kReverse>
    void RouteThroughLines(double xL, double xR, double& yL, double& yR);
    // The echo levels the limiters read, in dB, from the lines' new outputs.
    void TrackLimiterLevels(double outL, double outR);
    // The echo level the reverse logic reads, from the lines' new outputs.
    double EchoLevel(double outL, double outR);
    void UpdateEchoLevels();
    // The input envelope and the echo level the reverse logic reads, followed over a run of the
    // inputs after gain and of the lines' new outputs, as InputEnvelope and EchoLevel frame by
    // frame: both detector pairs (RMS, one mode per pair) side by side, the roots only where the
    // lines ask for them.
    class ReverseLevels {
    public:
        ReverseLevels(StereoDelay& engine, const double* xL, const double* xR, const double* echoL,
                      const double* echoR);
        void Follow(int i);
        // count frames followed: the detectors then stand where the frames leave them.
        void Finish(int count);
        // The levels of the frames followed as the lines' reverse logic reads them
        // (TQCoreDDLReversible::CommitRunWithReverse): frame i's input envelope; the echo level
        // in force at frame i, frame i - 1's or, at frame 0, the one before the run; the first
        // frame from `from` on where either may be below its floor.
        double InputEnvelope(int i);
        double OutputLevel(int i);
        int FirstStepMaybeBelow(int from, double inputFloor, double outputFloor);

    private:
        static double MeanOfRoots(ThornCore::TwoLanes squares);
        // Takes the levels of the frames from frame (before m_rootsFrom) to m_rootsFrom.
        void TakeRootsFrom(int frame);
        // A squared envelope at or above the result makes the mean of its root and any other at
        // least floor.
        static double SquaredFloor(double floor);

        StereoDelay& m_engine;
        const double* m_xL;
        const double* m_xR;
        const double* m_echoL;
        const double* m_echoR;
        double m_levelBefore;
        int m_count = 0;
        ThornCore::TwoLanes m_inputAttack, m_inputRelease, m_echoAttack, m_echoRelease;
        ThornCore::TwoLanes m_input, m_echo;
        ThornCore::TwoLanes m_inputEnvelopes[kMaxChunk];
        ThornCore::TwoLanes m_echoEnvelopes[kMaxChunk];
        // The levels of the frames from m_rootsFrom on.
        int m_rootsFrom = 0;
        double m_inputLevels[kMaxChunk];
        double m_echoLevels[kMaxChunk];
        // The floors FirstStepMaybeBelow was last asked for, their squared bounds, and its last
        // answer, which holds for every frame from m_askedFrom to it.
        double m_inputFloor = std::numeric_limits<double>::quiet_NaN();
        double m_outputFloor = std::numeric_limits<double>::quiet_NaN();
        ThornCore::TwoLanes m_inputBound{};
        ThornCore::TwoLanes m_outputBound{};
        int m_askedFrom = 0;
        int m_answer = -1;
    };
    // One frame of the lines' stage: from the inputs after gain to the echoes.
    void StepLines(double xL, double xR, double& yL, double& yR);
    void ApplyGate(double& yL, double& yR);
    void ApplyGateAt(double& yL, double& yR, double leftDelay, double rightDelay);
    // ApplyGate over count frames (at most kMaxChunk).
    void GateRun(double* yL, double* yR, int count);
    void Mix(double xL, double xR, double& yL, double& yR) const;
    // The mix over a run, at the Dry / Wet setting or at one of wetLevels per frame.
    void MixRun(const double* xL, const double* xR, double* __restrict yL, double* __restrict yR, int count,
                const double* wetLevels) const;
    // The gains of the dry and the wet signal at a Dry / Wet setting.
    static void MixGains(double wetLevel, double& dry, double& wet);
    void Modulate(double& yL, double& yR);
    void ModulateRun(double* yL, double* yR, int count);
    // Quiet frames the engine must count before it sleeps, with the lines' delays or these.
    double SleepLimit() const;
    double SleepLimitFor(double leftDelay, double rightDelay) const;
    void UpdateSleepState(double yL, double yR, double limit);
    // out = in times the gain, or times gains[i] per frame where given.
    static void ApplyGains(const double* inL, const double* inR, const double* gains, double gain,
                           double* __restrict outL, double* __restrict outR, int count);
    // ProcessChunk compiled for each width, and the flow they compile.
    void ProcessChunkBuiltForFourLanes(double* left, double* right, int count, const GlideRuns& glides);
    void ProcessChunkBuiltForTwoLanes(double* left, double* right, int count, const GlideRuns& glides);
    void RunChunk(double* left, double* right, int count, const GlideRuns& glides);
    // The lines' stage of ProcessChunk. yL and yR have room for count + 1 samples.
    void RunLines(const double* xL, const double* xR, double* yL, double* yR, int count);
    void RunLinesAhead(const double* xL, const double* xR, double* yL, double* yR, int count);
    // The feedback source of each step of a line's run ahead (filteredSource has room for count).
    const double* FeedbackSources(ThornCore::TQCoreDDLReversible& line, const double* pending, bool filtered,
                                  double* filteredSource, int count) const;
    // What the lines store over a run while a limiter is at work, its feedback step by step.
    void LimitedStores(const double* inL, const double* inR, const double* feedbackL, const double* feedbackR,
                       const double* pendingL, const double* pendingR, double* storedL, double* storedR, int count);
    // Commits the lines' run with their reverse logic mixed into the echoes.
    void ReverseAhead(ReverseLevels& levels, const double* storedL, const double* storedR, double* yL, double* yR,
                      int count);
    void RunEffects(const double* xL, const double* xR, double* yL, double* yR, int count, const double* wetLevels);
    void RunEffectsBeforeTheGate(const double* xL, const double* xR, double* yL, double* yR, int count);
    void RunEffectsAfterTheGate(const double* xL, const double* xR, double* yL, double* yR, int count,
                                const double* wetLevels);
    // The chunk's flow while delay lengths glide (glides.delays), its sleep test included.
    void RunGlidingDelays(const double* xL, const double* xR, double* yL, double* yR, int count,
                          const GlideRuns& glides);
    const ThornCore::TQCoreLFO* ActiveLFO() const;
};
