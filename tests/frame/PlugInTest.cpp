/*
 * Tests CPlugIn through RecordingPlugIn, a subclass that registers one record per data type plus a
 * meter and logs every change notification and joystick mix it receives. Each test builds a fresh
 * instance, drives it through the public setters, smoothing steps, joystick setters or socket
 * messages, and then reads the bound member variables and the logs. The cases cover how normalized
 * and plain values are rounded, truncated and clamped, when a notification fires, how the one-pole
 * smoother starts, moves and stops, and how the GUI parameter array and the transport record are
 * copied. The module path is static, so its test puts it back to the empty path at the end.
 */
#include "frame/PlugIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A plug-in with one record of each data type, recording every notification.
class RecordingPlugIn : public CPlugIn {
public:
    // Control IDs 10 to 14 differ from the table positions 0 to 4 in Index, so a lookup by ID
    // cannot pass by reading the table by position.
    enum : uint32_t { kInt = 10, kFloat = 11, kDouble = 12, kList = 13, kMeter = 14 };

    // initUI runs in the constructor, so every instance already has its control table built when a
    // test first touches it.
    RecordingPlugIn() { initUI(); }

    bool initUI() override {
        // The ranges set the worked numbers below: int 0..2000, float -10..10, double 0..1, list
        // 0..5.
        addRecord(kInt, CTRLDATA_INT, 0.0f, 2000.0f, [this](CUICtrl& c) { c.intVariable = &intValue; });
        addRecord(kFloat, CTRLDATA_FLOAT, -10.0f, 10.0f, [this](CUICtrl& c) { c.floatVariable = &floatValue; });
        addRecord(kDouble, CTRLDATA_DOUBLE, 0.0f, 1.0f, [this](CUICtrl& c) { c.doubleVariable = &doubleValue; });
        addRecord(kList, CTRLDATA_LIST_INDEX, 0.0f, 5.0f, [this](CUICtrl& c) { c.listIndexVariable = &listValue; });
        // The meter has data type NONE, so the setters leave it alone, yet the PLUGIN_TO_GUI
        // message still reports it.
        addRecord(kMeter, CTRLDATA_NONE, 0.0f, 1.0f, [this](CUICtrl& c) {
            c.controlType = CTRLTYPE_METER;
            c.meterVariable = &meterValue;
        });
        // Must follow every append: the control count, the control table and m_guiParameters are
        // all derived from the finished list.
        buildControlTable();
        return true;
    }

    // Logs each ID in call order, so the tests can count notifications as well as check which
    // record sent them.
    bool userInterfaceChange(int controlID) override {
        notified.push_back(controlID);
        return true;
    }

    // Keeps the six mix weights of each call; the joystick tests read the last entry.
    bool joystickControlChange(float a, float b, float c, float d, float ac, float bd) override {
        mixes.push_back({a, b, c, d, ac, bd});
        return true;
    }

    int intValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    unsigned int listValue = 0;
    float meterValue = 0.0f;
    std::vector<int> notified;
    std::vector<std::vector<float>> mixes;

private:
    template <typename Bind>
    void addRecord(uint32_t id, uint32_t dataType, float min, float max, Bind bind) {
        CUICtrl ctrl;
        ctrl.controlType = CTRLTYPE_PARAM_100;
        ctrl.controlID = id;
        ctrl.dataType = dataType;
        ctrl.minValue = min;
        ctrl.maxValue = max;
        // guiIndex is the record's position in the list, which is the order of the Index enum.
        ctrl.guiIndex = int32_t(m_controlList.count());
        // bind sets the variable pointer before the record is appended.
        bind(ctrl);
        m_controlList.append(ctrl);
    }
};

// Table positions in initUI order, used wherever a call takes an index instead of a control ID.
enum Index : uint32_t { kIntIndex, kFloatIndex, kDoubleIndex, kListIndex, kMeterIndex };

}  // namespace

TEST(PlugIn, ControlTableFollowsTheList) {
    RecordingPlugIn plugIn;
    // Five records, and an unknown ID such as 999 gives a null control pointer.
    ASSERT_EQ(plugIn.m_controlCount, 5u);
    EXPECT_EQ(plugIn.getUICtrlByControlID(RecordingPlugIn::kList), plugIn.m_controlTable[kListIndex]);
    EXPECT_EQ(plugIn.getUICtrlByControlID(999), nullptr);
    EXPECT_EQ(plugIn.m_guiParameters[kDoubleIndex].controlID, uint32_t(RecordingPlugIn::kDouble));
}

TEST(PlugIn, NormalizedValuesRoundAndPlainValuesTruncate) {
    struct Case {
        Index index;
        bool normalized;
        float value;
        double expected;
    };
    // Normalized values map linearly to min + n * (max - min) before rounding; for example, float
    // 0.75 gives -10 + 0.75 * 20 = 5.
    const Case cases[] = {
        {kIntIndex, true, 0.49995f, 1000},  // floor(999.9 + 0.5)
        {kIntIndex, false, 999.9f, 999},    // plain ints truncate toward zero
        {kIntIndex, true, 1.0f, 2000},
        {kFloatIndex, true, 0.75f, 5.0},
        {kFloatIndex, false, -3.5f, -3.5},
        {kDoubleIndex, true, 0.25f, 0.25},
        {kListIndex, true, 0.5f, 3},   // 2.5 rounds up
        {kListIndex, false, 3.4f, 3},  // plain list values still round
        {kListIndex, false, 3.6f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << c.value);
        RecordingPlugIn plugIn;
        if (c.normalized)
            plugIn.setNormalizedParameter(uint32_t(c.index), c.value, false);
        else
            plugIn.setParameterValue(uint32_t(c.index), c.value);
        EXPECT_NEAR(plugIn.getParameterValue(c.index), c.expected, 1e-6);
        // Every set in the table notifies exactly once, whatever the data type.
        EXPECT_EQ(plugIn.notified.size(), 1u);
    }
}

TEST(PlugIn, NormalizedReadBackIsLinearInTheRange) {
    RecordingPlugIn plugIn;
    plugIn.floatValue = 5.0f;
    // The read-back reverses the mapping: (5 - -10) / 20 = 0.75. A meter or an index past the end
    // reads 0.
    EXPECT_FLOAT_EQ(plugIn.getNormalizedParameter(kFloatIndex), 0.75f);
    EXPECT_EQ(plugIn.getNormalizedParameter(kMeterIndex), 0.0f);
    EXPECT_EQ(plugIn.getNormalizedParameter(99), 0.0f);
}

TEST(PlugIn, ListIndexNotifiesOnlyWhenTheIndexChanges) {
    RecordingPlugIn plugIn;
    plugIn.listValue = 2;
    // 0.4 * 5 = 2 and plain 2.2 rounds to 2, so the index does not change and nothing is reported.
    plugIn.setNormalizedParameter(kListIndex, 0.4f, false);  // 2 again
    plugIn.setParameterValue(kListIndex, 2.2f);
    EXPECT_TRUE(plugIn.notified.empty());
    plugIn.setNormalizedParameter(kListIndex, 0.6f, false);  // 3
    EXPECT_EQ(plugIn.notified, std::vector<int>{RecordingPlugIn::kList});
    EXPECT_EQ(plugIn.listValue, 3u);
}

// -7 clamps to list index 0, NaN gives int 0, and 1e20 saturates at INT_MAX instead of going
// through an undefined float-to-int conversion.
TEST(PlugIn, HostileValuesNeverProduceANegativeOrUndefinedIndex) {
    RecordingPlugIn plugIn;
    plugIn.setParameterValue(kListIndex, -7.0f);
    EXPECT_EQ(plugIn.listValue, 0u);
    plugIn.setParameterValue(kIntIndex, std::nanf(""));
    EXPECT_EQ(plugIn.intValue, 0);
    plugIn.setParameterValue(kIntIndex, 1e20f);
    EXPECT_EQ(plugIn.intValue, std::numeric_limits<int>::max());
}

TEST(PlugIn, OutOfRangeIndexesAndNoneRecordsDoNothing) {
    RecordingPlugIn plugIn;
    // Index 5 is one past the last of the five records; a null control pointer is also ignored.
    plugIn.setNormalizedParameter(5u, 1.0f, false);
    plugIn.setParameterValue(99u, 1.0f);
    plugIn.setNormalizedParameter(kMeterIndex, 1.0f, false);
    plugIn.setNormalizedParameter(static_cast<CUICtrl*>(nullptr), 1.0f, false);
    EXPECT_TRUE(plugIn.notified.empty());
    EXPECT_EQ(plugIn.getParameterValue(kMeterIndex), 0.0f);
}

// Smooths float and double over 10 ms at 48 kHz; floatValue is 1 before prepareForPlay, so 1 is
// both the smoother's start and its target.
class SmoothedPlugIn : public RecordingPlugIn {
public:
    SmoothedPlugIn() {
        m_sampleRate = 48000;
        m_controlTable[kFloatIndex]->smoothingEnabled = true;
        m_controlTable[kFloatIndex]->smoothingTimeMs = 10.0f;
        m_controlTable[kDoubleIndex]->smoothingEnabled = true;
        m_controlTable[kDoubleIndex]->smoothingTimeMs = 10.0f;
        floatValue = 1.0f;
        prepareForPlay();
    }
};

TEST(PlugInSmoothing, SetValuesGoToTheTargetUnlessSmoothingIsSkipped) {
    SmoothedPlugIn plugIn;
    // Without the skip flag, normalized 1.0 only moves the target to 10 and floatValue stays at 1.
    plugIn.setNormalizedParameter(kFloatIndex, 1.0f, false);
    EXPECT_EQ(plugIn.floatValue, 1.0f);
    EXPECT_EQ(plugIn.m_controlTable[kFloatIndex]->smoothingTarget, 10.0f);
    EXPECT_EQ(plugIn.notified.size(), 1u);  // reported although only the target moved

    // With the skip flag true, the value is written at once.
    plugIn.setNormalizedParameter(kFloatIndex, 1.0f, true);
    EXPECT_EQ(plugIn.floatValue, 10.0f);
}

// A value written directly (smoothing skipped, or before the smoothers are prepared) is where
// the smoother starts: later steps must not pull it back to an older target.
TEST(PlugInSmoothing, DirectWritesAreNotPulledBack) {
    SmoothedPlugIn prepared;
    prepared.setNormalizedParameter(kFloatIndex, 1.0f, true);
    // A hundred steps after the direct write still read 10, so the smoother starts from the
    // written value and does not glide back.
    for (int step = 0; step < 100; ++step)
        prepared.smoothParameterValues();
    EXPECT_EQ(prepared.floatValue, 10.0f);

    RecordingPlugIn fresh;
    fresh.m_controlTable[kFloatIndex]->smoothingEnabled = true;
    // Before prepareForPlay a set value is written directly, and preparing afterwards keeps 7 as
    // both value and target.
    fresh.setParameterValue(kFloatIndex, 7.0f);
    EXPECT_EQ(fresh.floatValue, 7.0f);
    fresh.m_sampleRate = 48000;
    fresh.prepareForPlay();
    EXPECT_EQ(fresh.floatValue, 7.0f);
    EXPECT_EQ(fresh.getParameterValue(kFloatIndex), 7.0f);

    // Once prepared, a set value glides; jumping lands it and prepareForPlay keeps it.
    prepared.setParameterValue(kFloatIndex, 3.0f);
    // Once prepared, a set value moves only the target, so 10 stays until the smoother steps.
    EXPECT_EQ(prepared.floatValue, 10.0f);
    prepared.notified.clear();
    // Jumping writes the target straight into the variable and reports it as one change.
    prepared.jumpToSmoothingTarget(kFloatIndex);
    EXPECT_EQ(prepared.floatValue, 3.0f);
    EXPECT_EQ(prepared.notified.size(), 1u);
    prepared.prepareForPlay();
    prepared.smoothParameterValues();
    EXPECT_EQ(prepared.floatValue, 3.0f);
}

TEST(PlugInSmoothing, CoefficientMatchesTheTimeConstant) {
    SmoothedPlugIn plugIn;
    const CUICtrl& ctrl = *plugIn.m_controlTable[kFloatIndex];
    // b = exp(-2 pi / (T fs)) with T fs = 0.01 s * 48000 = 480 samples, so b is about 0.987 and 1
    // - b is about 0.013.
    EXPECT_NEAR(ctrl.floatSmoother[0], std::exp(-2.0 * M_PI / 480.0), 1e-6);
    EXPECT_FLOAT_EQ(ctrl.floatSmoother[1], 1.0f - ctrl.floatSmoother[0]);
    EXPECT_EQ(ctrl.floatSmoother[2], 1.0f);
    // The target starts at the value the variable held when prepareForPlay ran.
    EXPECT_EQ(ctrl.smoothingTarget, 1.0f);
}

TEST(PlugInSmoothing, ConvergesExactlyOnTheTargetAndThenStopsReporting) {
    SmoothedPlugIn plugIn;
    plugIn.setParameterValue(kFloatIndex, 9.0f);
    plugIn.setParameterValue(kDoubleIndex, 0.5f);
    plugIn.notified.clear();

    // One step moves by (1 - b) of the distance.
    plugIn.smoothParameterValues();
    const float b = plugIn.m_controlTable[kFloatIndex]->floatSmoother[0];
    // Each step adds (1 - b) of the remaining distance: from 1 toward 9 the first step lands at
    // about 1 + 0.013 * 8, roughly 1.104.
    EXPECT_NEAR(plugIn.floatValue, 1.0f + (1.0f - b) * 8.0f, 1e-5);

    for (int step = 0; step < 48000; ++step)
        plugIn.smoothParameterValues();
    // After one second of steps the values equal their targets exactly, so the smoother snaps onto
    // the target and then reports nothing more.
    EXPECT_EQ(plugIn.floatValue, 9.0f);
    EXPECT_EQ(plugIn.doubleValue, 0.5);
    plugIn.notified.clear();
    plugIn.smoothParameterValues();
    EXPECT_TRUE(plugIn.notified.empty());
}

TEST(PlugInJoystick, CentreAndCornersMixAsDrawn) {
    struct Case {
        float x, y;
        bool rotate;
        float a, b, c, d, ac, bd;
    };
    // Worked by hand: px, py = clamp(127 x) + 127; a = px py / 645, b = px (255 - py) / 645,
    // c = (255 - px)(255 - py) / 645, weights clamped to 0..1.
    const Case cases[] = {
        {0, 0, false, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f},
        {1, 1, false, 0.0f, 1.0f, 254.0f / 64500, 1.0f / 64500, 0.5f, 1.0f},
        {-1, -1, false, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f},
        {1, -1, false, 0.0f, 0.0f, 1.0f, 255.0f / 64500, 1.0f, 0.5f},
        {0, 0, true, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.5f},
        {1, 0, true, 0.0f, 0.0f, 1.0f, 255.0f / 64500, 1.0f, 0.5f},  // rotated onto the (1, -1) corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.rotate ? " rotated" : ""));
        RecordingPlugIn plugIn;
        // The X call and the Y call each produce one mix, so there are two, and the last one
        // reflects both axes.
        plugIn.setVectorJSXValue(c.x, c.rotate);
        plugIn.setVectorJSYValue(c.y, c.rotate);
        ASSERT_EQ(plugIn.mixes.size(), 2u);
        const std::vector<float> expected{c.a, c.b, c.c, c.d, c.ac, c.bd};
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(plugIn.mixes.back()[i], expected[i], 1e-5) << "mix " << i;
    }
}

// With smoothing on, X only sets its target: the joystick value stays 0 and no mix is computed.
TEST(PlugInJoystick, SmoothedXOnlyMovesItsTarget) {
    RecordingPlugIn plugIn;
    plugIn.m_joystickXControl.smoothingEnabled = true;
    plugIn.setVectorJSXValue(0.5f, true);
    EXPECT_EQ(plugIn.m_joystickXControl.smoothingTarget, 0.5f);
    EXPECT_EQ(plugIn.m_joystickXControl.joystickValue, 0.0f);
    EXPECT_TRUE(plugIn.mixes.empty());
}

TEST(PlugInMessages, GuiToPlugInCopiesTransportAndChangedValues) {
    RecordingPlugIn plugIn;
    // One entry per control plus two joystick entries after them; the entry at count + 1 drives Y.
    std::vector<GUI_PARAMETER> params(plugIn.m_controlCount + 2);
    params[kFloatIndex].changed = true;
    params[kFloatIndex].normalizedValue = 1.0f;
    TRANSPORT_INFO transport;
    transport.tempo = 133.0;
    transport.samplePosition = 4800;
    PROCESS_INFO info;
    info.guiParamsIn = params.data();
    info.transport = &transport;

    info.guiParamCount = plugIn.m_controlCount;  // wrong length: nothing at all happens
    plugIn.processSockMessage(SOCK_MSG_GUI_TO_PLUGIN, info);
    EXPECT_EQ(plugIn.m_transport.tempo, 0.0);
    EXPECT_EQ(plugIn.floatValue, 0.0f);

    info.guiParamCount = plugIn.m_controlCount + 2;
    plugIn.processSockMessage(SOCK_MSG_GUI_TO_PLUGIN, info);
    EXPECT_EQ(plugIn.m_transport.tempo, 133.0);
    EXPECT_EQ(plugIn.m_transport.samplePosition, 4800u);
    // The float's normalized 1.0 maps to the top of its range, 10.
    EXPECT_EQ(plugIn.floatValue, 10.0f);
    EXPECT_TRUE(plugIn.mixes.empty());  // joystick entries unchanged

    params[plugIn.m_controlCount + 1].changed = true;
    // Joystick entries carry actualValue, not normalizedValue.
    params[plugIn.m_controlCount + 1].actualValue = -1.0f;
    plugIn.processSockMessage(SOCK_MSG_GUI_TO_PLUGIN, info);
    EXPECT_EQ(plugIn.m_joystickYControl.joystickValue, -1.0f);
    // Only the Y entry changed, which gives one mix.
    EXPECT_EQ(plugIn.mixes.size(), 1u);
}

TEST(PlugInMessages, PlugInToGuiReportsMetersOnly) {
    RecordingPlugIn plugIn;
    plugIn.meterValue = 0.3f;
    // Every entry is marked changed first, so the test shows that the message clears all of them
    // except the meter.
    for (uint32_t i = 0; i < plugIn.m_controlCount; ++i)
        plugIn.m_guiParameters[i].changed = true;
    PROCESS_INFO info;
    info.guiParamCount = plugIn.m_controlCount + 2;
    plugIn.processSockMessage(SOCK_MSG_PLUGIN_TO_GUI, info);
    // The outgoing pointer is the plug-in's own m_guiParameters array.
    ASSERT_EQ(info.guiParamsOut, plugIn.m_guiParameters);
    for (uint32_t i = 0; i < kMeterIndex; ++i)
        EXPECT_FALSE(info.guiParamsOut[i].changed) << i;
    EXPECT_TRUE(info.guiParamsOut[kMeterIndex].changed);
    // The meter's range is 0..1, so its normalized value equals the raw 0.3.
    EXPECT_EQ(info.guiParamsOut[kMeterIndex].normalizedValue, 0.3f);
}

TEST(PlugInMessages, TransportMessageCopiesTheWholeRecord) {
    RecordingPlugIn plugIn;
    TRANSPORT_INFO transport;
    transport.timeSigNumerator = 7.0f;
    transport.timeSigDenominator = 8;
    PROCESS_INFO info;
    plugIn.processSockMessage(SOCK_MSG_TRANSPORT, info);  // no transport: ignored
    info.transport = &transport;
    plugIn.processSockMessage(SOCK_MSG_TRANSPORT, info);
    EXPECT_EQ(plugIn.m_transport.timeSigNumerator, 7.0f);
    EXPECT_EQ(plugIn.m_transport.timeSigDenominator, 8u);
}

TEST(PlugIn, NoteTableIsEqualTemperedFromA440) {
    RecordingPlugIn plugIn;
    // Each entry is 440 * 2^((n - 69) / 12): note 60 is nine semitones below A and gives 261.6256,
    // and 126 is 57 semitones above it.
    EXPECT_NEAR(plugIn.m_noteFrequencies[69], 440.0f, 0.001f);
    EXPECT_NEAR(plugIn.m_noteFrequencies[60], 261.6256f, 0.001f);
    EXPECT_NEAR(plugIn.m_noteFrequencies[126], 440.0 * std::pow(2.0, 57.0 / 12.0), 0.05);
}

TEST(PlugIn, DefaultsTheAdapterReads) {
    RecordingPlugIn plugIn;
    EXPECT_EQ(plugIn.m_sampleRate, 44100);
    EXPECT_STREQ(plugIn.m_joystickXControl.name, "MIDI JS X");
    EXPECT_EQ(plugIn.m_joystickYControl.midiController, 17u);
    EXPECT_STREQ(plugIn.m_assignableButtonNames[2], "B3");
    EXPECT_EQ(plugIn.m_reservedInts[0], 0xFFFFFFFFu);
    plugIn.m_sampleAccurateUpdates = 1;
    // A write to m_sampleAccurateUpdates reads back through m_intSettings[5], so the two names
    // refer to the same storage.
    EXPECT_EQ(plugIn.m_intSettings[5], 1u);
    VSTGUI_VIEW_INFO info;
    info.messageCode = GUI_MSG_CREATE_GUI;
    // showGUI returns null both for the create message and for a null info.
    EXPECT_EQ(plugIn.showGUI(&info), nullptr);
    EXPECT_EQ(plugIn.showGUI(nullptr), nullptr);
}

TEST(PlugIn, ModuleDirectoryIsThePathCutAtItsLastSlash) {
    RecordingPlugIn plugIn;
    // The module path is static; an empty path gives a null directory, and the test resets it to
    // empty when done so later tests start from the same state.
    CPlugIn::setModulePath("");
    EXPECT_EQ(plugIn.getMyDLLDirectory(), nullptr);
    for (auto [path, folder] : {std::pair{"/a/b/VantrelDelay.so", "/a/b"}, std::pair{"plain", "plain"}}) {
        CPlugIn::setModulePath(path);
        // The returned directory is a new[] array that the caller frees; a path without a slash
        // comes back whole.
        char* directory = plugIn.getMyDLLDirectory();
        EXPECT_STREQ(directory, folder);
        delete[] directory;
    }
    CPlugIn::setModulePath("");
}
