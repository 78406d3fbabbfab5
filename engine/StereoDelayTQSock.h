#pragma once
// StereoDelayTQSock: the product's plug-in. It declares the 36 parameters, maps each change
// onto the engine, follows the host tempo, smooths delay times and gains per frame and runs
// the engine over the host's audio blocks.
//
// Threads: the host's audio thread runs processVSTAudioBuffer and the parameter changes it
// delivers; the main thread runs construction, prepareForPlay, state restore and the editor.
// A parameter change that arrives on the main thread while audio runs is not applied to the
// engine there: it is marked and applied by the audio thread at the start of its next block.
// The audio thread never calls the editor: it publishes the tempo and an "LFO wave changed"
// mark, which the editor's timer collects through OnEditorTimer.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/DelayEditorLink.h"
#include "engine/DelayParameters.h"
#include "engine/StereoDelay.h"
#include "frame/PlugIn.h"

namespace VSTGUI {
class CView;
class CFrame;
}  // namespace VSTGUI

// One-pole smoother: current = current * coeff + oneMinusCoeff * target, landing on the
// target once within 0.001 of it.
struct SmootherState {
    double coeff = 0.0;
    double oneMinusCoeff = 1.0;
    double current = 0.0;
};

class StereoDelayTQSock : public CPlugIn {
public:
    static constexpr int kParameterCount = 36;
    static constexpr double kMaxDelaySeconds = 8.0;

    StereoDelayTQSock();
    ~StereoDelayTQSock() override;

    bool prepareForPlay() override;
    bool processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels) override;
    bool userInterfaceChange(int controlID) override;
    bool initialize() override;
    bool joystickControlChange(float mixA, float mixB, float mixC, float mixD, float mixAC, float mixBD) override;
    bool processSockAudioBuffer(float* in, float* out, uint32_t inChannels, uint32_t outChannels,
                                uint32_t frames) override;
    bool processVSTAudioBuffer(float** inputs, float** outputs, uint32_t channels, int frames) override;
    bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity) override;
    bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff) override;
    bool midiModWheel(uint32_t channel, uint32_t value) override;
    bool midiPitchBend(uint32_t channel, int value, float normalized) override;
    bool midiClock() override;
    bool midiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2) override;
    bool initUI() override;
    // The base keeps the transport; this notes that the host sent one for the coming block.
    bool processSockMessage(uint32_t message, PROCESS_INFO& info) override;
    void* showGUI(void* info) override;
    bool processAuxInputBus(audioProcessData* data) override;
    // Mouse notifications of the editor's views; the plug-in itself has nothing to do.
    virtual void onMouseEntered(VSTGUI::CView* view, VSTGUI::CFrame* frame);
    virtual void onMouseExited(VSTGUI::CView* view, VSTGUI::CFrame* frame);

    // Pushes every parameter into the engine.
    void InitDelayVariables();
    void UpdateModValues();
    void UpdateDelayLengths();
    // Lowers the synced indexes to the number of note values of at most four seconds at the
    // host tempo, and returns that number.
    int LimitSyncedDelayValues();
    void UpdateSmoothingParameters();
    // True while a delay time's smoother moves (until it lands).
    bool DelaysGlide() const;
    // Fills the editor's LFO picture from the engine (main thread).
    void InitLFOWaveView();

    // Called by the editor's timer on the main thread: shows a tempo change and refreshes the
    // LFO picture when the audio thread asked for it.
    void OnEditorTimer();
    // The LFO's read position (0..1) at the end of the last block, for the editor's animation.
    double GetLFOIndexForDisplay() const { return m_lfoIndexForDisplay.load(std::memory_order_relaxed); }

    // The editor library installs its factories once; without an editor factory the plug-in
    // offers no editor, without a memory factory its windows forget what the user did there.
    static void SetEditorFactory(DelayEditorFactory factory, DelayEditorMemoryFactory memory = nullptr);

    // The editor's memory of this instance, made on first use (null without a memory factory).
    IDelayEditorMemory* EditorMemory();
    // The name of the settings in use as the editor's memory holds it; "Init" before it holds one.
    std::string PresetName() const;

    // Fields.
    double m_sleepGateThreshold = 1e-6;
    StereoDelay m_stereoDelay;
    IDelayEditor* m_editor = nullptr;
    SmootherState m_delayLeftSmoother;
    SmootherState m_delayRightSmoother;
    SmootherState m_outputGainSmoother;
    SmootherState m_inputGainSmoother;
    SmootherState m_wetLevelSmoother;
    double m_hostTempo = 60.0;
    double m_guiScale = 0.0;

    // Parameter variables, bound to the records of initUI.
    int m_ctrlDelayMS = 1000;
    float m_ctrlFeedbackLeft = 25.0f;
    float m_ctrlWetLevelPercent = 50.0f;
    unsigned int m_ctrlOutputMode = 0;
    int m_ctrlLPFCutoffHz = 20000;
    int m_ctrlHPFCutoffHz = 10;
    float m_ctrlFeedbackRight = 25.0f;
    int m_ctrlReverseAmount = 0;
    int m_ctrlDiffusionAmount = 0;
    unsigned int m_ctrlEffect = 0;
    double m_ctrlModRate = 0.12;
    int m_ctrlModDepth = 50;
    unsigned int m_ctrlLFOWave = 0;
    int m_ctrlModFreqCutoff = 1000;
    float m_ctrlPhaserIntensity = 50.0f;
    unsigned int m_ctrlMixPosition = 0;
    float m_ctrlResonance = 0.0f;
    int m_ctrlDucking = 0;
    int m_ctrlSaturation = 0;
    unsigned int m_ctrlLeftDelaySync = 0;
    int m_ctrlLeftSyncValue = 4;
    int m_ctrlMidSideWidth = 100;
    int m_ctrlModRateSynced = 5;
    int m_ctrlGateCount = 0;
    int m_ctrlRightDelayMS = 1000;
    unsigned int m_ctrlRightDelaySync = 0;
    int m_ctrlRightSyncValue = 4;
    unsigned int m_ctrlLFOSync = 0;
    int m_ctrlNotch = 1000;
    float m_ctrlInputGain = 0.0f;
    int m_ctrlSuspendThreshold = -120;
    float m_ctrlOutputGain = 0.0f;
    unsigned int m_ctrlDelayLink = 1;
    unsigned int m_ctrlFeedbackLink = 1;
    unsigned int m_ctrlEffectPower = 0;
    unsigned int m_ctrlPower = 1;

private:
    void AppendParameterRecords();
    void ApplyFrameworkSettings();
    static void CreatePreferencesFolder();

    // Holds a record's variable inside its range (NaN and other garbage go to the default),
    // so that a damaged or foreign state never reaches a table index, a buffer or a division.
    void ClampParameter(int controlID);
    void ClampAllParameters();
    void ApplyParameterChange(int controlID);
    bool IsOffAudioThread() const;
    void ApplyDeferredChanges();

    void ApplyDelayMode();
    void ApplyFeedback();
    void ApplyModulationPower();
    void ApplyLFOWave();
    void ApplyResonanceRule();
    void ApplySleepThreshold();
    void FollowHostTempo();
    // Once per block, before its frames: when the host plays from a position that is not where
    // the last block ended (playback starts, or jumps), the LFOs take the phases of that
    // position, so that every playback and export from one place sounds alike. While playback
    // runs on, while the transport stands and without a position from the host, they run on.
    void FollowTransport(int frames);
    void SetBothGains();

    // A host block: the right input is the left one in mono, where the right output is null.
    struct Block {
        const float* inLeft = nullptr;
        const float* inRight = nullptr;
        float* outLeft = nullptr;
        float* outRight = nullptr;
        bool sleepSkip = false;
        double thresholdSquared = 0.0;
    };
    void ProcessBlock(const Block& block, int frames);
    // Frames start to end through the engine's chunk with the glides' runs.
    void ProcessChunk(const Block& block, int start, int end);
    // The delay lengths the delay smoothers write over count frames (steps them).
    void DelayGlideRun(int count, StereoDelay::DelayWrite* writes);
    // The engine's outputs of frames start to start + count, or the inputs while bypassed.
    void WriteOutputs(const Block& block, int start, int count, const double* left, const double* right) const;
    static bool IsQuiet(const Block& block, int i);
    // The first quiet frame from start on, or end.
    static int EndOfLoudFrames(const Block& block, int start, int end);
    // Silences the quiet frames from start on and returns the first frame that is not quiet.
    static int SkipQuietFrames(const Block& block, int start, int frames);
    void EnsureEditor();

    std::atomic<std::thread::id> m_audioThread{};
    std::atomic<uint64_t> m_deferredChanges{0};
    std::atomic<bool> m_tempoChanged{false};
    std::atomic<double> m_tempoForDisplay{0.0};
    std::atomic<bool> m_lfoWaveChanged{false};
    std::atomic<double> m_lfoIndexForDisplay{0.0};
    // The transport step's state (audio thread): whether the host sent its transport for this
    // block, whether it played in the last block that had one, and the timeline position where
    // the last block ended.
    bool m_transportArrived = false;
    bool m_hostWasPlaying = false;
    int64_t m_timelineAfterBlock = 0;

    // What the user did in the editor's windows, kept while they come and go (main thread).
    std::unique_ptr<IDelayEditorMemory> m_editorMemory;

    static DelayEditorFactory s_editorFactory;
    static DelayEditorMemoryFactory s_editorMemoryFactory;
};
