#include "engine/StereoDelayTQSock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <utility>

#include "engine/DelayParameters.h"
#include "engine/SyncTables.h"
#include "frame/UserFolders.h"

namespace ID = DelayControlID;
using DelayMode = StereoDelay::DelayMode;
using ModulationMode = StereoDelay::ModulationMode;
using OscillatorWave = StereoDelay::OscillatorWave;

DelayEditorFactory StereoDelayTQSock::s_editorFactory = nullptr;
DelayEditorMemoryFactory StereoDelayTQSock::s_editorMemoryFactory = nullptr;

namespace {

// Smoothing times: 1000 ms and 50 ms times a millisecond factor held in single precision.
constexpr double kDelaySmoothingSeconds = 1.0000000474974513;
constexpr double kGainSmoothingSeconds = 0.050000002374872565;
// A smoother that comes this close to its target lands on it.
constexpr double kSmoothingSettled = 0.001;
// Reverse trigger and quiet level of both lines: -96 dB.
constexpr double kReverseLevel = 1.584893192461114e-05;
// Host tempos at or beyond these bounds are ignored.
constexpr double kMinTempo = 10.0;
constexpr double kMaxTempo = 400.0;
// Note values longer than this are not offered at the current tempo.
constexpr double kMaxSyncedSeconds = 4.0;

double DecibelsToGain(double db) { return std::pow(10.0, db / 20.0); }

// The engine's Dry / Wet position (0..1) of a percentage.
double WetLevelOf(double percent) { return percent / 100.0; }

double SmoothingCoefficient(double seconds, double sampleRate)
{
    return std::exp(-2.0 * std::numbers::pi / (seconds * sampleRate));
}

SmootherState MakeSmoother(double seconds, double sampleRate, double start)
{
    const double a = SmoothingCoefficient(seconds, sampleRate);
    SmootherState s;
    s.coeff = a;
    s.oneMinusCoeff = 1.0 - a;
    s.current = start;
    return s;
}

// True when stepping would change nothing and write nothing: the smoother sits on its target.
bool SmootherAtRest(const SmootherState& s, double target) { return s.current == target; }

// One step towards target; true when the engine value must be rewritten. The step that comes
// within the settling distance lands on the target itself, so a glide ends on exactly the
// value a set-up would have written: the same settings then give the same audio whichever way
// they were reached.
bool StepSmoother(SmootherState& s, double target)
{
    if (s.current == target)
        return false;
    const double next = s.current * s.coeff + s.oneMinusCoeff * target;
    // A step that no longer moves (a coefficient of 1, or a glide stuck in rounding) lands too.
    const bool settled = !(std::fabs(next - target) > kSmoothingSettled) || next == s.current;
    s.current = settled ? target : next;
    return true;
}

// A non-finite host sample would stay in the delay lines for good: it becomes 0. Written on the
// sample's bits (all exponent bits set: infinite or not a number), which a loop over samples
// computes several at a time; a comparison of floats there would be a branch per sample.
inline double SampleForEngine(float sample)
{
    constexpr uint32_t kExponent = 0x7f800000u;
    const uint32_t bits = std::bit_cast<uint32_t>(sample);
    const uint32_t kept = (bits & kExponent) == kExponent ? 0u : ~0u;
    return std::bit_cast<float>(bits & kept);
}

// The engine values of a gliding setting over count frames, a smoother step each, as the frames
// one by one would write them (an engine value stays where the smoother no longer writes it).
// False, with nothing written, while the smoother rests on its target.
template <typename ToEngine>
bool GlideRun(SmootherState& s, double target, double engineValue, int count, double* values, ToEngine toEngine)
{
    if (SmootherAtRest(s, target))
        return false;
    double value = engineValue;
    for (int i = 0; i < count; ++i) {
        if (StepSmoother(s, target))
            value = toEngine(s.current);
        values[i] = value;
    }
    return true;
}

void CopyText(char* destination, const char* text)
{
    std::strncpy(destination, text ? text : "", CUICtrl::kTextCapacity - 1);
    destination[CUICtrl::kTextCapacity - 1] = '\0';
}

bool WaveFromListIndex(unsigned int index, OscillatorWave& wave)
{
    static constexpr OscillatorWave kWaves[] = {OscillatorWave::TRI, OscillatorWave::SINE, OscillatorWave::SAW,
                                                OscillatorWave::SQUARE};
    if (index >= std::size(kWaves))
        return false;
    wave = kWaves[index];
    return true;
}

template <typename T>
void ClampValue(T* value, double minValue, double maxValue, double fallback)
{
    if (!value)
        return;
    const double v = static_cast<double>(*value);
    if (std::isnan(v))
        *value = static_cast<T>(fallback);
    else if (v < minValue)
        *value = static_cast<T>(minValue);
    else if (v > maxValue)
        *value = static_cast<T>(maxValue);
}

}  // namespace

StereoDelayTQSock::StereoDelayTQSock()
{
    m_sleepGateThreshold = 1e-6;
    initUI();
    m_nameText = "VantrelDelay";
    m_ownEditor = true;
    m_blockProcessing = true;
    m_noAudioInput = false;
    m_forwardRawMidi = false;
    m_ctrlOutputMode = 0;
    m_ctrlPower = 1;
    m_editor = nullptr;
    m_hostTempo = 60.0;
    m_guiScale = 0.0;
    CreatePreferencesFolder();
}

// The close message normally deletes the editor. A host that asked for a view and released it
// without attaching it (a probe) never sends that message: the editor made for the query
// would outlive the plug-in.
StereoDelayTQSock::~StereoDelayTQSock()
{
    if (m_editor) {
        m_editor->close();
        delete m_editor;
        m_editor = nullptr;
    }
}

void StereoDelayTQSock::CreatePreferencesFolder()
{
    // Failure is harmless: the editor's preference file operations fail silently.
    UserFolders::createFolder(UserFolders::preferencesFolder());
}

void StereoDelayTQSock::SetEditorFactory(DelayEditorFactory factory, DelayEditorMemoryFactory memory)
{
    s_editorFactory = factory;
    s_editorMemoryFactory = memory;
}

IDelayEditorMemory* StereoDelayTQSock::EditorMemory()
{
    if (!m_editorMemory && s_editorMemoryFactory)
        m_editorMemory.reset(s_editorMemoryFactory());
    return m_editorMemory.get();
}

std::string StereoDelayTQSock::PresetName() const { return m_editorMemory ? m_editorMemory->PresetName() : "Init"; }

// ---- Parameter table ----

bool StereoDelayTQSock::initUI()
{
    if (m_controlList.count() > 0)
        return true;
    AppendParameterRecords();
    ApplyFrameworkSettings();
    buildControlTable();
    return true;
}

void StereoDelayTQSock::AppendParameterRecords()
{
    void* const variables[kDelayParameterCount] = {
        &m_ctrlDelayMS,          &m_ctrlFeedbackLeft,    &m_ctrlWetLevelPercent, &m_ctrlOutputMode,
        &m_ctrlLPFCutoffHz,      &m_ctrlHPFCutoffHz,     &m_ctrlFeedbackRight,   &m_ctrlReverseAmount,
        &m_ctrlDiffusionAmount,  &m_ctrlEffect,          &m_ctrlModRate,         &m_ctrlModDepth,
        &m_ctrlLFOWave,          &m_ctrlModFreqCutoff,   &m_ctrlPhaserIntensity, &m_ctrlMixPosition,
        &m_ctrlResonance,        &m_ctrlDucking,         &m_ctrlSaturation,      &m_ctrlLeftDelaySync,
        &m_ctrlLeftSyncValue,    &m_ctrlMidSideWidth,    &m_ctrlModRateSynced,   &m_ctrlGateCount,
        &m_ctrlRightDelayMS,     &m_ctrlRightDelaySync,  &m_ctrlRightSyncValue,  &m_ctrlLFOSync,
        &m_ctrlNotch,            &m_ctrlInputGain,       &m_ctrlSuspendThreshold, &m_ctrlOutputGain,
        &m_ctrlDelayLink,        &m_ctrlFeedbackLink,    &m_ctrlEffectPower,     &m_ctrlPower,
    };

    for (int position = 0; position < kDelayParameterCount; ++position) {
        const DelayParameterSpec& spec = kDelayParameters[position];
        const bool isSwitch = position >= kFirstSwitchPosition;
        CUICtrl record;
        record.controlType = isSwitch ? CTRLTYPE_PARAM_102 : CTRLTYPE_PARAM_100;
        record.controlID = static_cast<uint32_t>(spec.controlID);
        record.minValue = spec.minValue;
        record.maxValue = spec.maxValue;
        record.dataType = spec.dataType;
        record.smoothingEnabled = false;
        record.smoothingTimeMs = 100.0f;
        record.logTaper = false;
        record.voltOctaveTaper = spec.voltOctaveTaper;
        record.midiControlEnabled = false;
        record.midiStatus = 0xB0;
        record.midiController = 3;
        record.guiIndex = position;
        record.displaySettings[CUICtrl::kDisplayPrecisionSetting] = 2;
        if (isSwitch) {
            record.displaySettings[3] = 8355711;
            record.displaySettings[4] = 139;
        } else {
            record.displaySettings[27] = 1;
        }
        record.presetValues[0] = spec.defaultValue;
        CopyText(record.name, spec.name);
        CopyText(record.units, spec.units);
        CopyText(record.variableName, spec.variableName);
        CopyText(record.listItems, spec.listItems ? spec.listItems : kPlaceholderListItems);

        void* variable = variables[position];
        const float initial = static_cast<float>(spec.defaultValue);
        switch (spec.dataType) {
        case CTRLDATA_INT:
            record.intVariable = static_cast<int*>(variable);
            *record.intVariable = static_cast<int>(spec.defaultValue);
            record.initialIntValue = initial;
            break;
        case CTRLDATA_FLOAT:
            record.floatVariable = static_cast<float*>(variable);
            *record.floatVariable = initial;
            record.initialFloatValue = initial;
            break;
        case CTRLDATA_DOUBLE:
            record.doubleVariable = static_cast<double*>(variable);
            // "Mod Rate" starts at exactly 0.12 while its record holds the nearest float.
            *record.doubleVariable = spec.controlID == ID::kModRate ? 0.12 : spec.defaultValue;
            record.initialDoubleValue = initial;
            break;
        default:
            record.listIndexVariable = static_cast<unsigned int*>(variable);
            *record.listIndexVariable = static_cast<unsigned int>(spec.defaultValue);
            record.initialListIndex = initial;
            break;
        }
        m_controlList.append(record);
    }
}

void StereoDelayTQSock::ApplyFrameworkSettings()
{
    static char emptyText[1] = "";
    m_reservedWords[2] = 0xFFFFFFFFu;
    m_reservedWords[3] = 0xFFFFFFFFu;
    m_assignableButtonNames[0] = "B1";
    m_assignableButtonNames[1] = "B2";
    m_assignableButtonNames[2] = "B3";
    std::fill(std::begin(m_reservedButtonFlags), std::end(m_reservedButtonFlags), false);
    m_reservedIndexes[0] = -1;
    m_reservedIndexes[1] = -1;
    m_ownEditor = true;
    std::fill(std::begin(m_reservedInts), std::end(m_reservedInts), 0u);
    std::fill(std::begin(m_intSettings), std::end(m_intSettings), 0u);
    m_intSettings[0] = 6815;
    m_intSettings[1] = 430;
    m_editorKnobMode = 2;
    std::fill(std::begin(m_floatSettings), std::end(m_floatSettings), 0.0f);
    m_tailTimeMs = 500.0f;
    std::fill(std::begin(m_textSettings), std::end(m_textSettings), static_cast<char*>(emptyText));
    std::fill(std::begin(m_reservedPointers), std::end(m_reservedPointers), nullptr);

    if (m_joystickProgramTable)
        std::fill(m_joystickProgramTable, m_joystickProgramTable + kJoystickProgramFloats, 0.0f);
    auto setUpJoystick = [](CUICtrl& ctrl, const char* name, uint32_t id, uint32_t controller, int guiIndex) {
        CopyText(ctrl.name, name);
        ctrl.controlID = id;
        ctrl.midiControlEnabled = false;
        ctrl.midiStatus = 0xB0;
        ctrl.midiController = controller;
        ctrl.joystickValue = 0.0f;
        ctrl.joystickRotate = true;
        ctrl.guiIndex = guiIndex;
        ctrl.dataType = CTRLDATA_FLOAT;
        ctrl.smoothingEnabled = false;
        ctrl.smoothingTimeMs = 100.0f;
    };
    setUpJoystick(m_joystickXControl, "MIDI JS X", kJoystickXControlID, 16, kDelayParameterCount);
    setUpJoystick(m_joystickYControl, "MIDI JS Y", kJoystickYControlID, 17, kDelayParameterCount + 1);

    for (int slot = 0; slot < kPresetSlots; ++slot) {
        m_factoryPresetNames[slot] = slot == 0 ? "Factory Preset" : "";
        delete[] m_presetJoystickPrograms[slot];
        m_presetJoystickPrograms[slot] = new float[kJoystickProgramFloats]();
    }
}

// ---- Set-up ----

bool StereoDelayTQSock::prepareForPlay()
{
    const double fs = static_cast<double>(m_sampleRate);
    // The smoothers start at their targets, so nothing glides after a restart.
    ClampAllParameters();
    m_delayLeftSmoother = MakeSmoother(kDelaySmoothingSeconds, fs, m_ctrlDelayMS);
    m_delayRightSmoother = MakeSmoother(kDelaySmoothingSeconds, fs, m_ctrlRightDelayMS);
    m_outputGainSmoother = MakeSmoother(kGainSmoothingSeconds, fs, m_ctrlOutputGain);
    m_inputGainSmoother = MakeSmoother(kGainSmoothingSeconds, fs, m_ctrlInputGain);
    m_wetLevelSmoother = MakeSmoother(kGainSmoothingSeconds, fs, m_ctrlWetLevelPercent);

    m_stereoDelay.Init(static_cast<int>(kMaxDelaySeconds * fs), fs);
    m_stereoDelay.ClearBuffers();

    // Audio is stopped while the host sets up; whichever thread processes next is the audio
    // thread, and everything marked so far is pushed below anyway.
    m_audioThread.store(std::thread::id{});
    m_deferredChanges.store(0);
    // The first block that plays after a set-up starts playback.
    m_hostWasPlaying = false;
    InitDelayVariables();
    return CPlugIn::prepareForPlay();
}

void StereoDelayTQSock::InitDelayVariables()
{
    ClampAllParameters();
    StereoDelay& engine = m_stereoDelay;
    engine.m_bpm = m_hostTempo;
    LimitSyncedDelayValues();
    UpdateDelayLengths();
    ApplyDelayMode();
    ApplyModulationPower();
    OscillatorWave wave;
    if (WaveFromListIndex(m_ctrlLFOWave, wave))
        engine.SetLFOModWaveType(wave);
    ApplyResonanceRule();
    engine.SetFeedbackLPFCutoff(m_ctrlLPFCutoffHz);
    engine.SetFeedbackHPFCutoff(m_ctrlHPFCutoffHz);
    engine.m_delayLeft.m_reverseMix = m_ctrlReverseAmount / 100.0;
    engine.m_delayRight.m_reverseMix = m_ctrlReverseAmount / 100.0;
    ApplyFeedback();
    engine.m_wetLevel = WetLevelOf(m_ctrlWetLevelPercent);
    engine.m_diffusion.m_amount = m_ctrlDiffusionAmount / 100.0;
    if (engine.m_diffusion.m_amount <= 0.0)
        engine.m_diffusion.ClearBuffers();
    engine.m_ducking = m_ctrlDucking / 100.0;
    engine.SetGateCount(m_ctrlGateCount);
    engine.m_drive = m_ctrlSaturation * engine.m_driveScale;
    SetBothGains();
    engine.m_modBeforeMix = m_ctrlMixPosition == 0;
    const double threshold = DecibelsToGain(m_ctrlSuspendThreshold);
    m_sleepGateThreshold = threshold;
    engine.m_sleepThreshold = threshold;
    for (auto* line : {&engine.m_delayLeft, &engine.m_delayRight}) {
        line->m_reverseTrigger = kReverseLevel;
        line->m_quietLevel = kReverseLevel;
    }
    engine.m_msWidth = m_ctrlMidSideWidth / 100.0;
}

void StereoDelayTQSock::SetBothGains()
{
    m_stereoDelay.m_outputGain = DecibelsToGain(m_ctrlOutputGain);
    m_stereoDelay.m_inputGain = DecibelsToGain(m_ctrlInputGain);
}

// ---- Parameter mapping ----

void StereoDelayTQSock::ClampParameter(int controlID)
{
    CUICtrl* record = getUICtrlByControlID(static_cast<uint32_t>(controlID));
    if (!record)
        return;
    const double lo = record->minValue;
    const double hi = record->maxValue;
    const double fallback = record->presetValues[0];
    // List values are not clamped: each has its own specified fallback (an unknown output
    // mode is NORMAL, an unknown effect is off, an unknown wave changes nothing).
    switch (record->dataType) {
    case CTRLDATA_INT: ClampValue(record->intVariable, lo, hi, fallback); break;
    case CTRLDATA_FLOAT: ClampValue(record->floatVariable, lo, hi, fallback); break;
    case CTRLDATA_DOUBLE: ClampValue(record->doubleVariable, lo, hi, fallback); break;
    default: break;
    }
}

void StereoDelayTQSock::ClampAllParameters()
{
    for (const DelayParameterSpec& spec : kDelayParameters)
        ClampParameter(spec.controlID);
}

bool StereoDelayTQSock::IsOffAudioThread() const
{
    const std::thread::id audio = m_audioThread.load(std::memory_order_relaxed);
    return audio != std::thread::id{} && audio != std::this_thread::get_id();
}

bool StereoDelayTQSock::userInterfaceChange(int controlID)
{
    if (controlID >= 0 && controlID < 64 && IsOffAudioThread()) {
        m_deferredChanges.fetch_or(uint64_t{1} << controlID, std::memory_order_acq_rel);
        return true;
    }
    ApplyParameterChange(controlID);
    return true;
}

void StereoDelayTQSock::ApplyDeferredChanges()
{
    // Mostly nothing is waiting: a plain load then, and no locked exchange.
    if (m_deferredChanges.load(std::memory_order_relaxed) == 0)
        return;
    uint64_t pending = m_deferredChanges.exchange(0, std::memory_order_acq_rel);
    while (pending) {
        const int controlID = __builtin_ctzll(pending);
        pending &= pending - 1;
        ApplyParameterChange(controlID);
    }
}

void StereoDelayTQSock::ApplyParameterChange(int controlID)
{
    ClampParameter(controlID);
    StereoDelay& engine = m_stereoDelay;
    switch (controlID) {
    case ID::kFeedbackLeft:
        engine.m_delayLeft.m_feedback = m_ctrlFeedbackLeft / 100.0;
        if (m_ctrlFeedbackLink == 1)
            engine.m_delayRight.m_feedback = m_ctrlFeedbackLeft / 100.0;
        break;
    case ID::kOutputMode:
        ApplyDelayMode();
        ApplyFeedback();
        break;
    case ID::kHighCut: engine.SetFeedbackLPFCutoff(m_ctrlLPFCutoffHz); break;
    case ID::kLowCut: engine.SetFeedbackHPFCutoff(m_ctrlHPFCutoffHz); break;
    case ID::kFeedbackRight:
        if (m_ctrlFeedbackLink == 0)
            engine.m_delayRight.m_feedback = m_ctrlFeedbackRight / 100.0;
        break;
    case ID::kReverse:
        engine.m_delayLeft.m_reverseMix = m_ctrlReverseAmount / 100.0;
        engine.m_delayRight.m_reverseMix = m_ctrlReverseAmount / 100.0;
        break;
    case ID::kDiffusion:
        engine.m_diffusion.m_amount = m_ctrlDiffusionAmount / 100.0;
        if (m_ctrlDiffusionAmount == 0)
            engine.m_diffusion.ClearBuffers();
        break;
    case ID::kModEffect:
    case ID::kModPower: ApplyModulationPower(); break;
    case ID::kModRate:
    case ID::kModDepth:
    case ID::kModCutoff:
    case ID::kModIntensity:
    case ID::kModSyncedRate:
    case ID::kLFOSync: UpdateModValues(); break;
    case ID::kLFOWave: ApplyLFOWave(); break;
    case ID::kModMix: engine.m_modBeforeMix = m_ctrlMixPosition == 0; break;
    case ID::kModResonance:
    case ID::kModNotch: ApplyResonanceRule(); break;
    case ID::kDucking: engine.m_ducking = m_ctrlDucking / 100.0; break;
    case ID::kOverdrive: engine.m_drive = m_ctrlSaturation * engine.m_driveScale; break;
    case ID::kSyncLeft:
    case ID::kDelayLeftSynced:
    case ID::kSyncRight:
    case ID::kDelayRightSynced:
        LimitSyncedDelayValues();
        UpdateDelayLengths();
        break;
    case ID::kMidSideWidth: engine.m_msWidth = m_ctrlMidSideWidth / 100.0; break;
    case ID::kGate: engine.SetGateCount(m_ctrlGateCount); break;
    case ID::kSleep: ApplySleepThreshold(); break;
    case ID::kLinkDelay: UpdateDelayLengths(); break;
    case ID::kLinkFeedback: ApplyFeedback(); break;
    default: break;  // the smoothed values and "Power" are read per frame
    }
}

void StereoDelayTQSock::ApplyDelayMode()
{
    DelayMode mode = DelayMode::NORMAL;
    if (m_ctrlOutputMode == 2)
        mode = DelayMode::PINGPONG;
    else if (m_ctrlOutputMode == 1)
        mode = DelayMode::MIDSIDE;
    m_stereoDelay.SetDelayMode(mode);
}

void StereoDelayTQSock::ApplyFeedback()
{
    const double left = m_ctrlFeedbackLeft / 100.0;
    m_stereoDelay.m_delayLeft.m_feedback = left;
    m_stereoDelay.m_delayRight.m_feedback = m_ctrlFeedbackLink == 1 ? left : m_ctrlFeedbackRight / 100.0;
}

void StereoDelayTQSock::ApplyModulationPower()
{
    if (m_ctrlEffectPower != 0)
        UpdateModValues();
    else
        m_stereoDelay.SetModulationMode(ModulationMode::OFF);
}

void StereoDelayTQSock::ApplyLFOWave()
{
    OscillatorWave wave;
    if (WaveFromListIndex(m_ctrlLFOWave, wave))
        m_stereoDelay.SetLFOModWaveType(wave);
    // The picture is redrawn by the editor's timer on the main thread.
    m_lfoWaveChanged.store(true, std::memory_order_release);
}

void StereoDelayTQSock::ApplyResonanceRule()
{
    switch (m_ctrlEffect) {
    case 0:
    case 2: m_stereoDelay.SetModFilterResonance(m_ctrlResonance / 5.0); break;
    case 1:
        m_stereoDelay.SetModFilterResonance(static_cast<double>(m_ctrlModFreqCutoff) / static_cast<double>(m_ctrlNotch));
        break;
    default: break;
    }
}

void StereoDelayTQSock::ApplySleepThreshold()
{
    const double threshold = DecibelsToGain(m_ctrlSuspendThreshold);
    m_sleepGateThreshold = threshold;
    m_stereoDelay.m_sleepThreshold = threshold;
    // While the test was off the sleep flag kept whatever it had (asleep since set-up); with
    // a new threshold the engine decides afresh, so a ringing tail is not cut off.
    m_stereoDelay.m_asleep = false;
    m_stereoDelay.m_sleepCounter = 0;
}

void StereoDelayTQSock::UpdateModValues()
{
    StereoDelay& engine = m_stereoDelay;
    const double rate = m_ctrlLFOSync == 1
                            ? m_hostTempo / 60.0 * SyncedRateHzMult[ClampSyncedRateIndex(m_ctrlModRateSynced)]
                            : m_ctrlModRate;
    const double depth = m_ctrlModDepth / 100.0;
    if (m_ctrlEffectPower == 0 || m_ctrlEffect > 5) {
        engine.SetModulationMode(ModulationMode::OFF);
        return;
    }
    switch (m_ctrlEffect) {
    case 0:
        engine.SetModulationMode(ModulationMode::LPF);
        engine.SetModFilterValues(m_ctrlModFreqCutoff, rate, depth);
        break;
    case 1:
        engine.SetModulationMode(ModulationMode::NOTCH);
        engine.SetModFilterValues(m_ctrlModFreqCutoff, rate, depth);
        break;
    case 2:
        engine.SetModulationMode(ModulationMode::HPF);
        engine.SetModFilterValues(m_ctrlModFreqCutoff, rate, depth);
        break;
    case 3:
        engine.SetModulationMode(ModulationMode::PHASER);
        engine.SetPhaserValues(m_ctrlPhaserIntensity / 100.0, rate, depth);
        break;
    case 4:
        engine.SetModulationMode(ModulationMode::CHORUS);
        engine.SetChorusValues(rate, depth);
        break;
    default:
        engine.SetModulationMode(ModulationMode::VOLUME);
        engine.SetVolumeLFOValues(rate, depth);
        break;
    }
    ApplyResonanceRule();
}

void StereoDelayTQSock::UpdateDelayLengths()
{
    StereoDelay& engine = m_stereoDelay;
    const double samplesPerMs = static_cast<double>(m_sampleRate) / 1000.0;
    if (m_ctrlLeftDelaySync != 0) {
        engine.SetLeftSyncedDelayLength(m_ctrlLeftSyncValue);
        engine.SetRightSyncedDelayLength(m_ctrlLeftSyncValue);
    } else {
        engine.SetLeftDelayLength(samplesPerMs * m_ctrlDelayMS);
        engine.SetGateCount(engine.m_gateCount);
        engine.SetRightDelayLength(samplesPerMs * m_ctrlDelayMS);
        engine.SetGateCount(engine.m_gateCount);
        // A length written directly ends any glide: a smoother left behind would pull the
        // delay back to where the glide was, a second jump.
        m_delayLeftSmoother.current = m_ctrlDelayMS;
    }
    if (m_ctrlDelayLink == 1)
        return;
    if (m_ctrlRightDelaySync != 0) {
        engine.SetRightSyncedDelayLength(m_ctrlRightSyncValue);
    } else {
        engine.SetRightDelayLength(samplesPerMs * m_ctrlRightDelayMS);
        engine.SetGateCount(engine.m_gateCount);
        m_delayRightSmoother.current = m_ctrlRightDelayMS;
    }
}

int StereoDelayTQSock::LimitSyncedDelayValues()
{
    const double beatsPerSecond = m_hostTempo / 60.0;
    int allowed = 0;
    for (double quarters : SyncedDelayQuarterMult)
        if (quarters / beatsPerSecond <= kMaxSyncedSeconds)
            ++allowed;
    // The table is not sorted by length: this is a count of short entries, and the index it
    // names may be longer (never beyond the eight-second buffer between 10 and 400 BPM).
    const int highest = std::min(allowed, kSyncedDelayCount - 1);
    m_ctrlLeftSyncValue = std::clamp(m_ctrlLeftSyncValue, 0, highest);
    m_ctrlRightSyncValue = std::clamp(m_ctrlRightSyncValue, 0, highest);
    return allowed;
}

// ---- Block processing ----

bool StereoDelayTQSock::processAudioFrame(float*, float*, uint32_t, uint32_t)
{
    smoothParameterValues();
    return true;
}

bool StereoDelayTQSock::processSockAudioBuffer(float* in, float* out, uint32_t, uint32_t, uint32_t frames)
{
    if (in && out && frames > 0)
        std::memmove(out, in, frames * sizeof(float));
    return true;
}

void StereoDelayTQSock::FollowHostTempo()
{
    const double tempo = m_transport.tempo;
    if (!(tempo > kMinTempo && tempo < kMaxTempo) || tempo == m_hostTempo)
        return;
    m_hostTempo = tempo;
    m_stereoDelay.m_bpm = tempo;
    LimitSyncedDelayValues();
    UpdateDelayLengths();
    UpdateModValues();
    m_tempoForDisplay.store(tempo, std::memory_order_relaxed);
    m_tempoChanged.store(true, std::memory_order_release);
}

bool StereoDelayTQSock::processSockMessage(uint32_t message, PROCESS_INFO& info)
{
    if (message == SOCK_MSG_TRANSPORT && info.transport)
        m_transportArrived = true;
    return CPlugIn::processSockMessage(message, info);
}

void StereoDelayTQSock::FollowTransport(int frames)
{
    // Without a transport for this block the base still holds the last one: its position is
    // stale, and the timeline is taken to run on with the LFOs.
    if (!std::exchange(m_transportArrived, false)) {
        m_timelineAfterBlock = static_cast<int64_t>(static_cast<uint64_t>(m_timelineAfterBlock) + frames);
        return;
    }
    const TRANSPORT_INFO& transport = m_transport;
    const bool playsOn = m_hostWasPlaying && transport.samplePosition == m_timelineAfterBlock;
    if (transport.playing && !playsOn) {
        // A host without a position in quarter notes is taken at the tempo the rates follow.
        const double beats =
            transport.quarterNotesValid ? transport.quarterNotes : transport.seconds * m_hostTempo / 60.0;
        m_stereoDelay.PlaceLFOs(transport.seconds, beats, m_ctrlLFOSync == 1);
    }
    m_hostWasPlaying = transport.playing;
    m_timelineAfterBlock = static_cast<int64_t>(static_cast<uint64_t>(transport.samplePosition) + frames);
}

void StereoDelayTQSock::UpdateSmoothingParameters()
{
    // One frame of the runs ProcessChunk takes for many, written to the engine at once; the
    // gate is retuned once after the lengths, as the chunk does.
    StereoDelay& engine = m_stereoDelay;
    StereoDelay::DelayWrite delays;
    DelayGlideRun(1, &delays);
    if (delays.left)
        engine.SetLeftDelayLength(delays.leftSamples);
    if (delays.right)
        engine.SetRightDelayLength(delays.rightSamples);
    if (delays.left || delays.right)
        engine.SetGateCount(engine.m_gateCount);
    GlideRun(m_outputGainSmoother, m_ctrlOutputGain, engine.m_outputGain, 1, &engine.m_outputGain, DecibelsToGain);
    GlideRun(m_inputGainSmoother, m_ctrlInputGain, engine.m_inputGain, 1, &engine.m_inputGain, DecibelsToGain);
    GlideRun(m_wetLevelSmoother, m_ctrlWetLevelPercent, engine.m_wetLevel, 1, &engine.m_wetLevel, WetLevelOf);
}

bool StereoDelayTQSock::DelaysGlide() const
{
    // A smoother that UpdateSmoothingParameters does not step does not glide.
    return (m_ctrlLeftDelaySync == 0 && !SmootherAtRest(m_delayLeftSmoother, m_ctrlDelayMS)) ||
           (m_ctrlDelayLink == 0 && m_ctrlRightDelaySync == 0 &&
            !SmootherAtRest(m_delayRightSmoother, m_ctrlRightDelayMS));
}

bool StereoDelayTQSock::processVSTAudioBuffer(float** inputs, float** outputs, uint32_t channels, int frames)
{
    m_audioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ApplyDeferredChanges();
    FollowHostTempo();
    const bool hasAudio = channels != 0 && inputs && outputs && inputs[0] && outputs[0] && frames > 0;
    // A block left unprocessed moves no LFO.
    FollowTransport(hasAudio ? frames : 0);
    if (!hasAudio)
        return true;

    const bool stereo = channels == 2 && inputs[1] && outputs[1];
    Block block;
    block.inLeft = inputs[0];
    block.inRight = stereo ? inputs[1] : inputs[0];
    block.outLeft = outputs[0];
    block.outRight = stereo ? outputs[1] : nullptr;
    // Asleep on quiet input with the effect on, frames are silenced without any work.
    block.sleepSkip = m_stereoDelay.SleepTestOn() && m_ctrlPower == 1;
    block.thresholdSquared = m_sleepGateThreshold * m_sleepGateThreshold;
    ProcessBlock(block, frames);
    // The editor's tick animates the LFO picture from this; it never reads the engine itself.
    m_lfoIndexForDisplay.store(m_stereoDelay.GetLFOIndex(), std::memory_order_relaxed);
    return true;
}

void StereoDelayTQSock::ProcessBlock(const Block& block, int frames)
{
    // The block goes in runs of frames that all run through the engine, whatever the sleep skip
    // decides: frame by frame it would process each of them too. Asleep, a run ends before the
    // first quiet frame; awake, before the first frame after the one that may put the engine to
    // sleep.
    int start = 0;
    while (start < frames) {
        const bool asleep = block.sleepSkip && m_stereoDelay.m_asleep;
        if (asleep) {
            start = SkipQuietFrames(block, start, frames);
            if (start == frames)
                break;
        }
        int end = std::min(frames, start + StereoDelay::kMaxChunk);
        if (asleep)
            end = EndOfLoudFrames(block, start, end);
        else if (block.sleepSkip)
            end = start + std::min(end - start, m_stereoDelay.FramesBeforeSleepCanStart(DelaysGlide()));
        ProcessChunk(block, start, end);
        start = end;
    }
}

void StereoDelayTQSock::ProcessChunk(const Block& block, int start, int end)
{
    const int count = end - start;
    double left[StereoDelay::kMaxChunk];
    double right[StereoDelay::kMaxChunk];
    for (int i = 0; i < count; ++i)
        left[i] = SampleForEngine(block.inLeft[start + i]);
    for (int i = 0; i < count; ++i)
        right[i] = SampleForEngine(block.inRight[start + i]);
    // The smoothers step frame by frame as UpdateSmoothingParameters steps them; the engine takes
    // their values per frame.
    StereoDelay::GlideRuns glides;
    StereoDelay::DelayWrite delays[StereoDelay::kMaxChunk];
    if (DelaysGlide()) {
        DelayGlideRun(count, delays);
        glides.delays = delays;
    }
    double inputGains[StereoDelay::kMaxChunk];
    double outputGains[StereoDelay::kMaxChunk];
    double wetLevels[StereoDelay::kMaxChunk];
    if (GlideRun(m_inputGainSmoother, m_ctrlInputGain, m_stereoDelay.m_inputGain, count, inputGains, DecibelsToGain))
        glides.inputGain = inputGains;
    if (GlideRun(m_outputGainSmoother, m_ctrlOutputGain, m_stereoDelay.m_outputGain, count, outputGains,
                 DecibelsToGain))
        glides.outputGain = outputGains;
    if (GlideRun(m_wetLevelSmoother, m_ctrlWetLevelPercent, m_stereoDelay.m_wetLevel, count, wetLevels, WetLevelOf))
        glides.wetLevel = wetLevels;
    m_stereoDelay.ProcessChunk(left, right, count, glides);
    WriteOutputs(block, start, count, left, right);
}

void StereoDelayTQSock::DelayGlideRun(int count, StereoDelay::DelayWrite* writes)
{
    // The delay smoothers frame by frame, into what each frame writes.
    const double samplesPerMs = static_cast<double>(m_sampleRate) / 1000.0;
    for (int i = 0; i < count; ++i) {
        StereoDelay::DelayWrite& write = writes[i];
        write = {};
        if (m_ctrlLeftDelaySync == 0 && StepSmoother(m_delayLeftSmoother, m_ctrlDelayMS)) {
            write.left = true;
            write.leftSamples = m_delayLeftSmoother.current * samplesPerMs;
            if (m_ctrlDelayLink == 1) {
                write.right = true;
                write.rightSamples = write.leftSamples;
            }
        }
        if (m_ctrlDelayLink == 0 && m_ctrlRightDelaySync == 0 && StepSmoother(m_delayRightSmoother, m_ctrlRightDelayMS)) {
            write.right = true;
            write.rightSamples = m_delayRightSmoother.current * samplesPerMs;
        }
    }
}

void StereoDelayTQSock::WriteOutputs(const Block& block, int start, int count, const double* left,
                                     const double* right) const
{
    if (m_ctrlPower == 0) {
        // Bypassed: the engine still runs, so echoes go on building.
        std::copy(block.inLeft + start, block.inLeft + start + count, block.outLeft + start);
        if (block.outRight)
            std::copy(block.inRight + start, block.inRight + start + count, block.outRight + start);
        return;
    }
    for (int i = 0; i < count; ++i)
        block.outLeft[start + i] = static_cast<float>(left[i]);
    if (block.outRight)
        for (int i = 0; i < count; ++i)
            block.outRight[start + i] = static_cast<float>(right[i]);
}

bool StereoDelayTQSock::IsQuiet(const Block& block, int i)
{
    const bool quietLeft = block.inLeft[i] * block.inLeft[i] <= block.thresholdSquared;
    return quietLeft && (!block.outRight || block.inRight[i] * block.inRight[i] <= block.thresholdSquared);
}

int StereoDelayTQSock::EndOfLoudFrames(const Block& block, int start, int end)
{
    int i = start;
    while (i < end && !IsQuiet(block, i))
        ++i;
    return i;
}

int StereoDelayTQSock::SkipQuietFrames(const Block& block, int start, int frames)
{
    // A frame is quiet when the square of each float input does not exceed the threshold
    // squared. Whole chunks are tested with a loop without early exit, which the compiler
    // vectorises; it compares in single precision against the largest float not above the
    // threshold, which for float squares decides exactly as the comparison in double.
    constexpr int kChunk = 32;
    float floatThreshold = static_cast<float>(block.thresholdSquared);
    if (static_cast<double>(floatThreshold) > block.thresholdSquared)
        floatThreshold = std::nextafter(floatThreshold, 0.0f);
    auto anyLoud = [floatThreshold](const float* samples) {
        int loud = 0;
        for (int k = 0; k < kChunk; ++k)
            loud |= samples[k] * samples[k] > floatThreshold;
        return loud != 0;
    };
    const bool stereo = block.outRight != nullptr;
    int i = start;
    while (i + kChunk <= frames && !anyLoud(block.inLeft + i) && !(stereo && anyLoud(block.inRight + i)))
        i += kChunk;
    while (i < frames && IsQuiet(block, i))
        ++i;
    std::fill(block.outLeft + start, block.outLeft + i, 0.0f);
    if (block.outRight)
        std::fill(block.outRight + start, block.outRight + i, 0.0f);
    return i;
}

// ---- Editor ----

void StereoDelayTQSock::EnsureEditor()
{
    if (!m_editor && s_editorFactory)
        m_editor = s_editorFactory();
}

void* StereoDelayTQSock::showGUI(void* info)
{
    if (void* result = CPlugIn::showGUI(info))
        return result;
    if (!info)
        return nullptr;
    auto* view = static_cast<VSTGUI_VIEW_INFO*>(info);
    switch (view->messageCode) {
    case GUI_MSG_QUERY_CUSTOM_GUI:
        EnsureEditor();
        // Without an editor library there is nothing to show; the host then gets the
        // framework's generic editor.
        view->hasCustomGUI = m_editor != nullptr;
        if (m_editor) {
            // The size the window will open at, so that a host sizing its window from this
            // answer need not resize it when the editor opens.
            const double scale = m_editor->GetOpeningScale(this);
            view->viewLeft = 0;
            view->viewTop = 0;
            view->viewBottom = static_cast<int32_t>(m_editor->GetDesignHeight() * scale);
            view->viewRight = static_cast<int32_t>(m_editor->GetDesignWidth() * scale);
        }
        return nullptr;
    case GUI_MSG_OPEN_CUSTOM_GUI:
        EnsureEditor();
        if (!m_editor)
            return nullptr;
        // Requests made before this editor existed are stale.
        m_tempoChanged.store(false);
        m_lfoWaveChanged.store(false);
        // A refused open is reported as such; the close message still deletes the editor.
        if (!m_editor->open(this, info))
            return nullptr;
        return m_editor;
    case GUI_MSG_CLOSE_CUSTOM_GUI:
        if (m_editor) {
            m_editor->close();
            delete m_editor;
            m_editor = nullptr;
        }
        return nullptr;
    case GUI_MSG_PARAMETERS_RESTORED:
        // The settings in use are no longer those of the preset the editor named.
        if (IDelayEditorMemory* memory = EditorMemory())
            memory->ParametersRestored();
        if (m_editor)
            m_editor->ShowRestoredParameters();
        return nullptr;
    case GUI_MSG_SYNC_GUI:
        if (m_editor)
            m_editor->initControls();
        return nullptr;
    case GUI_MSG_PARAMETER_CHANGED:
        if (m_editor)
            m_editor->setGUIControlsWithNormalizedParameter(static_cast<int>(view->parameterIndex),
                                                            static_cast<float>(view->parameterValue));
        return nullptr;
    default: return nullptr;
    }
}

void StereoDelayTQSock::InitLFOWaveView()
{
    if (m_editor)
        m_editor->RefreshLFOWave(m_stereoDelay);
}

void StereoDelayTQSock::OnEditorTimer()
{
    if (!m_editor)
        return;
    if (m_tempoChanged.exchange(false, std::memory_order_acq_rel))
        m_editor->DisplayTempoChange(m_tempoForDisplay.load(std::memory_order_relaxed));
    if (m_lfoWaveChanged.exchange(false, std::memory_order_acq_rel))
        InitLFOWaveView();
}

// ---- Hooks without work in this product ----

bool StereoDelayTQSock::initialize() { return CPlugIn::initialize(); }
bool StereoDelayTQSock::joystickControlChange(float, float, float, float, float, float) { return true; }
bool StereoDelayTQSock::midiNoteOn(uint32_t, uint32_t, uint32_t) { return true; }
bool StereoDelayTQSock::midiNoteOff(uint32_t, uint32_t, uint32_t, bool) { return true; }
bool StereoDelayTQSock::midiModWheel(uint32_t, uint32_t) { return true; }
bool StereoDelayTQSock::midiPitchBend(uint32_t, int, float) { return true; }
bool StereoDelayTQSock::midiClock() { return true; }
bool StereoDelayTQSock::midiMessage(uint8_t, uint8_t, uint8_t, uint8_t) { return true; }
bool StereoDelayTQSock::processAuxInputBus(audioProcessData*) { return true; }
void StereoDelayTQSock::onMouseEntered(VSTGUI::CView*, VSTGUI::CFrame*) {}
void StereoDelayTQSock::onMouseExited(VSTGUI::CView*, VSTGUI::CFrame*) {}
