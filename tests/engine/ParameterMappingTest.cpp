// The parameter records the host sees, the mapping of each change onto the engine, values
// from damaged states, changes arriving on the main thread while audio runs, and the editor
// reached through its narrow interface.

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/SyncTables.h"

using namespace EngineTest;
namespace ID = DelayControlID;
using ModulationMode = StereoDelay::ModulationMode;

// Pins the order of the 36 parameter records as the host sees them: position in the list, guiIndex
// and the m_controlTable slot must all agree, and each record must read back its first preset
// value before anything is set.
TEST(ParameterTable, RecordsInHostOrder)
{
    StereoDelayTQSock plugIn;
    // The IDs are in host order, not numeric order: 6, 20, 25 to 28 and others are absent, and the
    // last two positions hold 48 before 47.
    const std::vector<int> expectedIDs = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                          19, 21, 22, 23, 24, 29, 30, 31, 32, 34, 36, 37, 38, 39, 45, 46, 48, 47};
    ASSERT_EQ(plugIn.m_controlList.count(), 36);
    ASSERT_EQ(plugIn.m_controlCount, 36u);
    // Tallies records by dataType; the ASSERT_LT at the loop's dataType check stops the test
    // before an out-of-range type could index past the four slots.
    int counts[4] = {};
    for (int position = 0; position < 36; ++position) {
        SCOPED_TRACE(position);
        const CUICtrl* record = plugIn.m_controlList.getAt(position);
        EXPECT_EQ(static_cast<int>(record->controlID), expectedIDs[position]);
        EXPECT_EQ(record->guiIndex, position);
        EXPECT_EQ(plugIn.m_controlTable[position], record);
        // Positions 0 to 31 use CTRLTYPE_PARAM_100; the last four (IDs 45, 46, 48, 47) use
        // CTRLTYPE_PARAM_102.
        EXPECT_EQ(record->controlType, position < 32 ? CTRLTYPE_PARAM_100 : CTRLTYPE_PARAM_102);
        ASSERT_LT(record->dataType, 4u);
        ++counts[record->dataType];
        // Each record reads its variable at the declared default.
        EXPECT_NEAR(plugIn.getParameterValue(position), record->presetValues[0], 1e-6);
    }
    // The state stream holds 17 int, 7 float, 1 double and 11 list values: 148 bytes.
    EXPECT_EQ(counts[CTRLDATA_INT], 17);
    EXPECT_EQ(counts[CTRLDATA_FLOAT], 7);
    EXPECT_EQ(counts[CTRLDATA_DOUBLE], 1);
    EXPECT_EQ(counts[CTRLDATA_LIST_INDEX], 11);

    // initUI must succeed without adding records, so the count is still 36 afterwards.
    EXPECT_TRUE(plugIn.initUI());
    EXPECT_EQ(plugIn.m_controlList.count(), 36);

    const CUICtrl* modRate = plugIn.getUICtrlByControlID(ID::kModRate);
    // The modulation rate and cutoff use the volt/octave taper; the rate's minimum is 0.01 and its
    // variable starts at 0.12.
    EXPECT_TRUE(modRate->voltOctaveTaper);
    EXPECT_EQ(modRate->minValue, 0.01f);
    EXPECT_EQ(plugIn.m_ctrlModRate, 0.12);
    EXPECT_TRUE(plugIn.getUICtrlByControlID(ID::kModCutoff)->voltOctaveTaper);
    EXPECT_STREQ(plugIn.getUICtrlByControlID(ID::kOutputMode)->listItems, "NORMAL,MIDSIDE,PINGPONG");
    EXPECT_STREQ(plugIn.getUICtrlByControlID(ID::kDelayLeft)->units, "Msec");
    EXPECT_STREQ(plugIn.getUICtrlByControlID(ID::kDelayRight)->units, "mSec");
    // The left synced-delay variable starts at the index whose label is "1/32.".
    EXPECT_STREQ(SyncedDelayLabels[plugIn.m_ctrlLeftSyncValue], "1/32.");
    // The joystick controls are kept outside the 36-record list, so their IDs and indices are
    // checked on their own members.
    EXPECT_EQ(plugIn.m_joystickXControl.controlID, 32773u);
    EXPECT_EQ(plugIn.m_joystickYControl.guiIndex, 37);
    EXPECT_TRUE(plugIn.m_ownEditor);
    EXPECT_TRUE(plugIn.m_blockProcessing);
    EXPECT_EQ(plugIn.m_tailTimeMs, 500.0f);
}

// Feedback is set in percent and stored as a fraction. While linked, which it is by default, 50 on
// the left gives 0.5 on both lines. A right-hand change is stored but not applied, so the right
// stays at 0.5. Unlinking applies the stored 20, giving 0.2.
TEST(ParameterMapping, LinkedFeedback)
{
    PlugInHarness harness;
    harness.Prepare();
    StereoDelay& engine = harness.engine();
    harness.Set(ID::kFeedbackLeft, 50);
    EXPECT_EQ(engine.m_delayLeft.m_feedback, 0.5);
    EXPECT_EQ(engine.m_delayRight.m_feedback, 0.5);
    harness.Set(ID::kFeedbackRight, 20);
    EXPECT_EQ(engine.m_delayRight.m_feedback, 0.5);
    harness.Set(ID::kLinkFeedback, 0);
    EXPECT_EQ(engine.m_delayRight.m_feedback, 0.2);
}

// Delay samples are sampleRate times milliseconds over 1000. For example, 48000 × 250 / 1000 =
// 12000 and 44100 × 333 / 1000 = 14685.3.
TEST(ParameterMapping, LinkedDelaysFollowTheLeftTime)
{
    const struct {
        int sampleRate;
        int leftMs;
        double samples;
    } cases[] = {{48000, 250, 12000}, {44100, 1000, 44100}, {44100, 333, 14685.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sampleRate);
        PlugInHarness harness(c.sampleRate);
        // The right time of 1700 ms is set before Prepare. Unlinking and relinking must then copy
        // the left time over it, so both lines end at the left's sample count.
        harness.Set(ID::kDelayRight, 1700);
        harness.Prepare();
        harness.Set(ID::kDelayLeft, c.leftMs);
        harness.Set(ID::kLinkDelay, 0);
        harness.Set(ID::kLinkDelay, 1);
        EXPECT_NEAR(harness.engine().m_delayLeft.m_delaySamples, c.samples, 1e-9);
        EXPECT_NEAR(harness.engine().m_delayRight.m_delaySamples, c.samples, 1e-9);
    }
}

// The chosen effect reaches the engine only while "Mod Power" is on. In NOTCH mode the Q is cutoff
// over notch width, so 1000 / 500 gives 2.0 and 1000 / 3000 gives 1/3. The resonance control is
// ignored there.
TEST(ParameterMapping, ModulationSelectionAndResonanceRule)
{
    PlugInHarness harness;
    harness.Prepare();
    StereoDelay& engine = harness.engine();
    harness.Set(ID::kModEffect, 1);  // NOTCH
    harness.Set(ID::kModCutoff, 1000);
    harness.Set(ID::kModNotch, 500);
    EXPECT_EQ(engine.m_modulationMode, ModulationMode::OFF);  // "Mod Power" is off

    harness.Set(ID::kModPower, 1);
    EXPECT_EQ(engine.m_modulationMode, ModulationMode::NOTCH);
    EXPECT_DOUBLE_EQ(engine.m_modFilter.m_resonance, 2.0);
    harness.Set(ID::kModResonance, 3);  // belongs to the low- and high-pass
    EXPECT_DOUBLE_EQ(engine.m_modFilter.m_resonance, 2.0);
    harness.Set(ID::kModNotch, 3000);
    EXPECT_NEAR(engine.m_modFilter.m_resonance, 1.0 / 3.0, 1e-12);

    harness.Set(ID::kModEffect, 0);  // LPF: Q from "Mod Resonance" / 5
    EXPECT_EQ(engine.m_modulationMode, ModulationMode::LPF);
    // LPF Q is 0.707 + 3.293 × (resonance / 5). With resonance 3 this is 0.707 + 3.293 × 0.6 =
    // 2.6828.
    EXPECT_NEAR(engine.m_modFilter.m_resonance, 0.707 + 3.293 * 0.6, 1e-12);

    harness.Set(ID::kModPower, 0);
    EXPECT_EQ(engine.m_modulationMode, ModulationMode::OFF);
    // The effect and intensity are changed while power is off; turning power on then selects
    // PHASER with them. The LFO rate 0.12 is the untouched mod-rate default.
    harness.Set(ID::kModEffect, 3);
    harness.Set(ID::kModIntensity, 80);
    harness.Set(ID::kModPower, 1);
    EXPECT_EQ(engine.m_modulationMode, ModulationMode::PHASER);
    EXPECT_NEAR(engine.m_phaser.m_feedback, 0.72, 1e-7);
    EXPECT_NEAR(engine.m_phaser.m_lfo.m_rate, 0.12, 1e-12);
    EXPECT_NEAR(engine.m_phaser.m_lfo.m_depth, 0.5, 1e-12);
}

// With full diffusion and a 1 ms left delay, an impulse leaves energy in the outer left diffuser.
// Setting diffusion to 0 must zero that buffer in the same call, not just the amount, so no stale
// tail is heard later.
TEST(ParameterMapping, DiffusionAtZeroIsClearedAtOnce)
{
    PlugInHarness harness;
    harness.Set(ID::kDiffusion, 100);
    harness.Set(ID::kDelayLeft, 1);
    harness.Prepare();
    harness.ProcessLeftImpulse(3000);
    const auto& outer = harness.engine().m_diffusion.m_outerLeft;
    // Sums the squares over the whole buffer, so any nonzero sample makes the energy positive.
    auto energy = [&outer] {
        double sum = 0.0;
        for (int i = 0; i < outer.m_bufferSize; ++i)
            sum += outer.m_buffer[i] * outer.m_buffer[i];
        return sum;
    };
    ASSERT_GT(energy(), 0.0);
    harness.Set(ID::kDiffusion, 0);
    EXPECT_EQ(energy(), 0.0);
    EXPECT_EQ(harness.engine().m_diffusion.m_amount, 0.0);
}

// The threshold is 10^(dB/20): -120 dB gives 1e-6, -60 dB gives 0.001 and -30 dB gives about
// 0.0316. The plug-in's gate threshold and the engine's sleep threshold must both get the
// converted value.
TEST(ParameterMapping, SleepThresholdsFromDecibels)
{
    const struct {
        int db;
        double threshold;
    } cases[] = {{-120, 1e-6}, {-96, 1.584893192461114e-05}, {-60, 0.001}, {-30, 0.0316227766}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        PlugInHarness harness;
        harness.Prepare();
        harness.Set(ID::kSleep, c.db);
        EXPECT_NEAR(harness.plugIn().m_sleepGateThreshold, c.threshold, 1e-10);
        EXPECT_NEAR(harness.engine().m_sleepThreshold, c.threshold, 1e-10);
    }
}

TEST(ParameterMapping, ValuesFromADamagedStateStayInRange)
{
    // A state restore writes plain values without range checks; none may reach a table
    // index, a buffer position or a division.
    const struct {
        int controlID;
        double value;
        // heldAt is what the parameter reads back after the out-of-range value. For example, NaN
        // feedback keeps its 25 default, 99999 ms is held at 2000, and 300 input gain at 12.
        double heldAt;
    } cases[] = {
        {ID::kModNotch, 0, 500},
        {ID::kDelayLeftSynced, -5, 0},
        {ID::kDelayRightSynced, 99, 20},  // then lowered to the limit at 60 BPM
        {ID::kModSyncedRate, 50, 21},
        {ID::kModSyncedRate, -3, 0},
        {ID::kDelayLeft, 99999, 2000},
        {ID::kDelayRight, -40, 0},
        {ID::kFeedbackLeft, std::numeric_limits<double>::quiet_NaN(), 25},
        {ID::kFeedbackRight, 1e9, 120},
        {ID::kModRate, std::numeric_limits<double>::quiet_NaN(), 0.12f},
        {ID::kInputGain, 300, 12},
        {ID::kSleep, 40, -30},
        {ID::kGate, -7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlID);
        PlugInHarness harness;
        // Power, notch effect, both syncs and unlinking are set first, so each control goes
        // through its synced, notch or independent-right path instead of being ignored.
        harness.Set(ID::kModPower, 1);
        harness.Set(ID::kModEffect, 1);
        harness.Set(ID::kLFOSync, 1);
        harness.Set(ID::kSyncLeft, 1);
        harness.Set(ID::kSyncRight, 1);
        harness.Set(ID::kLinkDelay, 0);
        harness.Set(ID::kLinkFeedback, 0);
        harness.Prepare();
        harness.Set(c.controlID, c.value);
        // Finds the host position of the case's control by scanning m_controlTable. Every ID in
        // the cases is in the table, so -1 is not expected.
        const int position = [&] {
            for (int i = 0; i < 36; ++i)
                if (static_cast<int>(harness.plugIn().m_controlTable[i]->controlID) == c.controlID)
                    return i;
            return -1;
        }();
        EXPECT_NEAR(harness.plugIn().getParameterValue(position), c.heldAt, 1e-6);

        // Also through a fresh set-up, and a second of audio stays finite.
        harness.Set(ID::kSyncLeft, 0);
        harness.Set(ID::kSyncRight, 0);
        harness.Set(c.controlID, c.value);
        harness.Prepare();
        const StereoBuffer out = harness.ProcessLeftImpulse(48000, 1024);
        for (float v : out.left)
            ASSERT_TRUE(std::isfinite(v));
        // The resonance is checked as well because the notch Q divides by the notch width, which
        // the first case sets to 0.
        EXPECT_TRUE(std::isfinite(harness.engine().m_modFilter.m_resonance));
    }
}

// A first block runs on a separate thread before any change. The Sets that follow come from the
// test's own thread and must stay pending: feedback keeps its 0.25 default and the high-cut filter
// stays off. They are applied only when the next block runs, and the linked feedback then reaches
// both lines.
TEST(ParameterMapping, MainThreadChangesWaitForTheNextBlock)
{
    PlugInHarness harness;
    harness.Prepare();
    auto processOnAudioThread = [&harness] {
        std::thread audio([&harness] { harness.Process(Silence(64)); });
        audio.join();
    };
    processOnAudioThread();

    harness.Set(ID::kFeedbackLeft, 80);
    harness.Set(ID::kHighCut, 4000);
    EXPECT_EQ(harness.engine().m_delayLeft.m_feedback, 0.25);
    EXPECT_FALSE(harness.engine().m_feedbackLPFOn);

    processOnAudioThread();
    EXPECT_NEAR(harness.engine().m_delayLeft.m_feedback, 0.8, 1e-7);
    EXPECT_NEAR(harness.engine().m_delayRight.m_feedback, 0.8, 1e-7);
    EXPECT_TRUE(harness.engine().m_feedbackLPFOn);
}

namespace {

// Counters shared by the recording editor and memory; SetUp resets them before each editor test.
struct EditorLog {
    int created = 0;
    int deleted = 0;
    int opened = 0;
    int closed = 0;
    // Lets a test make open refuse, returning false.
    bool opens = true;  // what the editor's open answers
    std::vector<double> tempos;
    int waveRefreshes = 0;
    int restoresShown = 0;
    int memoriesMade = 0;
    int restoresRemembered = 0;
    std::vector<std::pair<int, float>> parameters;
};

// At file scope so the objects the argument-less factories create can report to it.
EditorLog editorLog;

// Records each call the plug-in makes on an editor. Its design size of 1710 × 840 and opening
// scale of 0.6 decide the view the query reports.
class RecordingEditor : public IDelayEditor {
public:
    RecordingEditor() { ++editorLog.created; }
    ~RecordingEditor() override { ++editorLog.deleted; }
    double GetDesignWidth() const override { return 1710.0; }
    double GetDesignHeight() const override { return 840.0; }
    double GetOpeningScale(const StereoDelayTQSock*) override { return 0.6; }
    bool open(StereoDelayTQSock*, void*) override
    {
        ++editorLog.opened;
        return editorLog.opens;
    }
    void close() override { ++editorLog.closed; }
    void initControls() override {}
    void setGUIControlsWithNormalizedParameter(int index, float value) override
    {
        editorLog.parameters.emplace_back(index, value);
    }
    void ShowRestoredParameters() override { ++editorLog.restoresShown; }
    void DisplayTempoChange(double bpm) override { editorLog.tempos.push_back(bpm); }
    void RefreshLFOWave(const StereoDelay&) override { ++editorLog.waveRefreshes; }
};

class RecordingMemory : public IDelayEditorMemory {
public:
    RecordingMemory() { ++editorLog.memoriesMade; }
    // Reports "Kept" until a restore reaches the memory and "Kept*" after, so a test can see
    // through PresetName whether a restore arrived.
    std::string PresetName() const override { return editorLog.restoresRemembered ? "Kept*" : "Kept"; }
    void ParametersRestored() override { ++editorLog.restoresRemembered; }
};

class EditorHosting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs factories for the editor and memory. TearDown passes nullptr so later tests
        // start with no factory.
        editorLog = {};
        StereoDelayTQSock::SetEditorFactory([]() -> IDelayEditor* { return new RecordingEditor; },
                                            []() -> IDelayEditorMemory* { return new RecordingMemory; });
    }
    void TearDown() override { StereoDelayTQSock::SetEditorFactory(nullptr); }

    // Builds a fresh view-info with only the given code, index and value, and passes it to
    // showGUI. info is a member so the test can read the fields showGUI fills in.
    void* Send(uint32_t code, uint32_t index = 0, double value = 0.0)
    {
        info = VSTGUI_VIEW_INFO{};
        info.messageCode = code;
        info.parameterIndex = index;
        info.parameterValue = value;
        return harness.plugIn().showGUI(&info);
    }

    PlugInHarness harness;
    VSTGUI_VIEW_INFO info;
};

}  // namespace

TEST_F(EditorHosting, QueryOpenCloseAndParameterChanges)
{
    // Close and parameter messages before any editor exists return null and create nothing; a null
    // info is also answered with null.
    EXPECT_EQ(Send(GUI_MSG_CLOSE_CUSTOM_GUI), nullptr);
    EXPECT_EQ(Send(GUI_MSG_PARAMETER_CHANGED, 3, 0.5), nullptr);
    EXPECT_EQ(editorLog.created, 0);
    EXPECT_EQ(harness.plugIn().showGUI(nullptr), nullptr);

    // The query returns null but fills the view. Its size is the design size times the opening
    // scale: 1710 × 0.6 = 1026 wide and 840 × 0.6 = 504 high, at origin 0, 0.
    EXPECT_EQ(Send(GUI_MSG_QUERY_CUSTOM_GUI), nullptr);
    EXPECT_TRUE(info.hasCustomGUI);
    EXPECT_EQ(info.viewRight, 1026);
    EXPECT_EQ(info.viewBottom, 504);
    EXPECT_EQ(info.viewLeft, 0);
    EXPECT_EQ(info.viewTop, 0);

    void* opened = Send(GUI_MSG_OPEN_CUSTOM_GUI);
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(opened, harness.plugIn().m_editor);
    EXPECT_EQ(editorLog.created, 1);  // the query's editor is reused

    // Once open, a parameter change is forwarded with its index and value converted to float.
    Send(GUI_MSG_PARAMETER_CHANGED, 3, 0.5);
    ASSERT_EQ(editorLog.parameters.size(), 1u);
    EXPECT_EQ(editorLog.parameters[0], std::make_pair(3, 0.5f));

    // Close calls the editor's close, deletes the editor and clears m_editor.
    Send(GUI_MSG_CLOSE_CUSTOM_GUI);
    EXPECT_EQ(editorLog.closed, 1);
    EXPECT_EQ(editorLog.deleted, 1);
    EXPECT_EQ(harness.plugIn().m_editor, nullptr);
}

TEST_F(EditorHosting, RefusedOpenIsReportedAndTheCloseMessageStillDeletesTheEditor)
{
    editorLog.opens = false;
    // A refused open returns null after exactly one open call. The editor is kept, so the close
    // message still closes and deletes it.
    EXPECT_EQ(Send(GUI_MSG_OPEN_CUSTOM_GUI), nullptr);
    EXPECT_EQ(editorLog.opened, 1);
    Send(GUI_MSG_CLOSE_CUSTOM_GUI);
    EXPECT_EQ(editorLog.closed, 1);
    EXPECT_EQ(editorLog.deleted, 1);
}

// The query creates an editor that is never opened. Destroying the plug-in at the end of the block
// must delete it.
TEST_F(EditorHosting, EditorOfAViewThatWasNeverAttachedGoesWithThePlugIn)
{
    // A host probing for an editor asks for a view and releases it unattached: only the
    // query message arrives.
    {
        PlugInHarness probed;
        VSTGUI_VIEW_INFO query{};
        query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
        probed.plugIn().showGUI(&query);
        EXPECT_EQ(editorLog.created, 1);
    }
    EXPECT_EQ(editorLog.deleted, 1);
}

// The plug-in keeps one memory for its editors, made when first needed; a restore of other
// parameters reaches it whether a window is open or not, and an open window is told to show it.
// The plug-in's preset name is the memory's.
TEST_F(EditorHosting, ARestoreReachesTheEditorsMemoryAndAnOpenWindow)
{
    // Before any restore no memory exists and the preset name is "Init".
    EXPECT_EQ(harness.plugIn().PresetName(), "Init");
    EXPECT_EQ(editorLog.memoriesMade, 0);
    Send(GUI_MSG_PARAMETERS_RESTORED);
    EXPECT_EQ(editorLog.memoriesMade, 1);
    EXPECT_EQ(editorLog.restoresRemembered, 1);
    EXPECT_EQ(editorLog.restoresShown, 0);
    EXPECT_EQ(harness.plugIn().PresetName(), "Kept*");

    Send(GUI_MSG_OPEN_CUSTOM_GUI);
    Send(GUI_MSG_PARAMETERS_RESTORED);
    EXPECT_EQ(editorLog.memoriesMade, 1);
    EXPECT_EQ(editorLog.restoresRemembered, 2);
    EXPECT_EQ(editorLog.restoresShown, 1);
    Send(GUI_MSG_CLOSE_CUSTOM_GUI);
    // Repeated calls return the same memory and make no new one.
    EXPECT_EQ(harness.plugIn().EditorMemory(), harness.plugIn().EditorMemory());
    EXPECT_EQ(editorLog.memoriesMade, 1);
}

// Tempo changes seen while processing and LFO-wave changes must not call the editor directly. They
// are delivered only when OnEditorTimer runs, one tempo and one wave refresh here.
TEST_F(EditorHosting, AudioThreadRequestsReachTheEditorOnlyThroughItsTimer)
{
    harness.Prepare();
    Send(GUI_MSG_OPEN_CUSTOM_GUI);
    harness.SetTempo(120.0);
    harness.Process(Silence(32));
    harness.Set(ID::kLFOWave, 3);
    EXPECT_TRUE(editorLog.tempos.empty());
    EXPECT_EQ(editorLog.waveRefreshes, 0);

    harness.plugIn().OnEditorTimer();
    EXPECT_EQ(editorLog.tempos, std::vector<double>{120.0});
    EXPECT_EQ(editorLog.waveRefreshes, 1);

    // The same tempo again asks for nothing.
    harness.Process(Silence(32));
    harness.plugIn().OnEditorTimer();
    EXPECT_EQ(editorLog.tempos.size(), 1u);
    EXPECT_EQ(editorLog.waveRefreshes, 1);
    Send(GUI_MSG_CLOSE_CUSTOM_GUI);
}

// Without a factory, query, open and restore all return null, the query reports no custom GUI, no
// memory exists and the preset name stays "Init".
TEST(EditorHostingWithoutEditor, NoFactoryOffersNoCustomEditor)
{
    PlugInHarness harness;
    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
    EXPECT_EQ(harness.plugIn().showGUI(&info), nullptr);
    EXPECT_FALSE(info.hasCustomGUI);
    info.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    EXPECT_EQ(harness.plugIn().showGUI(&info), nullptr);
    info.messageCode = GUI_MSG_PARAMETERS_RESTORED;
    EXPECT_EQ(harness.plugIn().showGUI(&info), nullptr);
    EXPECT_EQ(harness.plugIn().EditorMemory(), nullptr);
    EXPECT_EQ(harness.plugIn().PresetName(), "Init");
}
