// The GUI controller base: life cycle and idle timer, gestures to the parameter connector,
// tag/control-ID conversion, tapers and typed text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "widgets/VSTGUIController.h"

using namespace VSTGUI;

namespace {
// Records the connector calls, as "begin 6", "end 6".
class ConnectorLog : public CVSTParameterConnector {
public:
    // Each call is appended in arrival order as a kind and parameter index, so tests compare the
    // whole sequence. A stray value change would show up as an extra "value N" entry.
    void beginValueChange(int index) override { calls.push_back("begin " + std::to_string(index)); }
    void endValueChange(int index) override { calls.push_back("end " + std::to_string(index)); }
    void guiControlValueChanged(int index, float) override { calls.push_back("value " + std::to_string(index)); }
    std::vector<std::string> calls;
};

// The smallest editor: it builds a frame when opened and counts idle calls.
class TestEditor : public CVSTGUIController {
public:
    // The base open runs first. When it refuses, as it does with no parent window, no frame is
    // built. That lets tests check that a failed open leaves the editor empty.
    bool open(CPlugIn* plugIn, VSTGUI_VIEW_INFO* info) override {
        if (!CVSTGUIController::open(plugIn, info))
            return false;
        frame = new CFrame(CRect(0, 0, 100, 100), this);
        return true;
    }
    // Counts each tick before handing it on, so the count shows how many timer firings actually
    // reached the editor.
    void idle() override {
        ++idles;
        CVSTGUIController::idle();
    }
    void valueChanged(CControl*) override {}
    // Keeps the last tag and position so tests can see what setGUIControlsWithActualParameter
    // forwards here.
    void setGUIControlsWithNormalizedParameter(int tag, double normalized, CControl*) override {
        lastTag = tag;
        lastNormalized = normalized;
    }
    // These accessors expose the base class's protected state for assertions only; nothing here
    // changes it.
    CVSTGUITimer* timer() const { return m_idleTimer; }
    CPlugIn* plugIn() const { return m_plugIn; }
    CVSTParameterConnector* connector() const { return m_parameterConnector; }
    CVSTParameterConnector* alternate() const { return m_alternateConnector; }
    bool alternateHost() const { return m_alternateHost; }
    void* moduleHandle() const { return m_moduleHandle; }
    int idles = 0;
    int lastTag = -1;
    double lastNormalized = -1;
};

// One parameter description. The list is a comma-separated item string that is copied into
// CUICtrl::listItems, so it must fit that buffer. The taper flags default to off.
struct Record {
    uint32_t controlID;
    uint32_t dataType;
    float min, max;
    bool logTaper = false;
    bool voltOctave = false;
    const char* list = "";
};

// Records by list position (= parameter index).
const Record kRecords[] = {
    {0, CTRLDATA_FLOAT, 0, 100},                                  // 0 linear
    {3, CTRLDATA_FLOAT, 0, 10, true},                             // 1 log taper
    {5, CTRLDATA_FLOAT, 0.01f, 15, false, true},                  // 2 volt/octave
    {9, CTRLDATA_INT, 0, 10},                                     // 3 integer
    {12, CTRLDATA_LIST_INDEX, 0, 1, false, false, "SWITCH_OFF,SWITCH_ON"},  // 4
    {20, CTRLDATA_LIST_INDEX, 0, 2, true, true, "A,B,C"},         // 5 list with taper flags
    {7, CTRLDATA_FLOAT, 0, 1},                                    // 6
    {30, CTRLDATA_FLOAT, 0, 10, false, true},                     // 7 volt/octave from 0
    {31, CTRLDATA_FLOAT, 5, 5},                                   // 8 no range
    {40, CTRLDATA_NONE, 0, 1},                                    // 9 no value
    {41, CTRLDATA_INT, 10, 20, true},                             // 10 integer, log taper
};

// Builds a plug-in whose control list follows kRecords in order, so list position, guiIndex and
// parameter index are the same number. Control IDs deliberately differ from positions (ID 7 sits
// at position 6) so ID/index conversion is really exercised.
class Controller : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& r : kRecords) {
            CUICtrl record;
            record.controlType = CTRLTYPE_PARAM_100;
            record.controlID = r.controlID;
            record.dataType = r.dataType;
            record.minValue = r.min;
            record.maxValue = r.max;
            record.logTaper = r.logTaper;
            record.voltOctaveTaper = r.voltOctave;
            std::strcpy(record.listItems, r.list);
            // Taken before the append, so it equals the position the record is about to occupy.
            record.guiIndex = plugIn.m_controlList.count();
            plugIn.m_controlList.append(record);
        }
        // Runs only after every record is appended, so the table it builds covers all eleven
        // records.
        plugIn.buildControlTable();
        // These are just distinct non-null addresses. Tests compare the stored pointers against
        // them and never read through them.
        info.parentWindow = &parent;
        info.parameterConnector = &connector;
        info.pluginModuleHandle = &module;
        editor = new TestEditor;
    }
    // Close runs whether the test opened the editor, closed it already or never opened it, so
    // close must tolerate all three. Forget then drops the fixture's reference.
    void TearDown() override {
        editor->close();
        editor->forget();
    }
    CUICtrl* record(int index) { return plugIn.m_controlList.getAt(index); }

    CPlugIn plugIn;
    ConnectorLog connector;
    VSTGUI_VIEW_INFO info;
    int parent = 0;
    int module = 0;
    TestEditor* editor = nullptr;
};
}  // namespace

// The first checks run before open: linear knob mode and a stopped 100 ms timer. After a
// successful open the period is 50 ms. Worked example: 49 ms gives no tick; 101 ms more brings the
// total to 150 ms, firing at 50, 100 and 150, which makes 3 idles.
TEST_F(Controller, OpenKeepsThePlugInAndConnectorAndRunsTheIdleTimerEvery50Ms) {
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    EXPECT_EQ(editor->timer()->getFireTime(), 100u);
    EXPECT_FALSE(editor->timer()->isRunning());

    // A copy of the good info with only the window removed, so the failure can come from that
    // field alone.
    VSTGUI_VIEW_INFO noWindow = info;
    noWindow.parentWindow = nullptr;
    EXPECT_FALSE(editor->open(&plugIn, &noWindow));
    EXPECT_EQ(editor->plugIn(), nullptr);
    EXPECT_FALSE(editor->timer()->isRunning());

    ASSERT_TRUE(editor->open(&plugIn, &info));
    EXPECT_EQ(editor->plugIn(), &plugIn);
    EXPECT_EQ(editor->connector(), &connector);
    EXPECT_EQ(editor->moduleHandle(), &module);
    EXPECT_EQ(editor->timer()->getFireTime(), 50u);
    CVSTGUITimer::advanceTime(49);
    EXPECT_EQ(editor->idles, 0);
    CVSTGUITimer::advanceTime(101);
    EXPECT_EQ(editor->idles, 3);

    // Closing stops the ticks; a tick already on its way finds no frame and is still handled.
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    CVSTGUITimer::advanceTime(500);
    EXPECT_EQ(editor->idles, 3);
    EXPECT_EQ(editor->notify(editor->timer(), CVSTGUITimer::kMsgTimer), kMessageNotified);
    EXPECT_EQ(editor->idles, 3);
    // The timer message is recognised by its pointer, not its text.
    std::string sameText = CVSTGUITimer::kMsgTimer;
    EXPECT_EQ(editor->notify(editor->timer(), sameText.c_str()), kMessageUnknown);
}

// Tag 7 resolves to parameter index 6, so the knob's gesture reaches the connector as "begin 6"
// and "end 6". Tag 1101 matches no record, so the button adds nothing.
TEST_F(Controller, GesturesReachTheConnectorForTheControlsParameterIndex) {
    ASSERT_TRUE(editor->open(&plugIn, &info));
    CControl knob(CRect(0, 0, 10, 10), editor, 7);      // control ID 7 sits at list position 6
    CControl button(CRect(0, 0, 10, 10), editor, 1101);  // an editor button: no parameter
    knob.beginEdit();
    knob.endEdit();
    button.beginEdit();
    button.endEdit();
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"begin 6", "end 6"}));

    // A connector handed over for an alternate host is kept aside and never used.
    TestEditor other;
    // Set on the shared info, so only the second editor is opened in alternate-host mode.
    info.alternateHostFlag = 1;
    ASSERT_TRUE(other.open(&plugIn, &info));
    EXPECT_TRUE(other.alternateHost());
    EXPECT_EQ(other.alternate(), &connector);
    EXPECT_EQ(other.connector(), nullptr);
    CControl knob2(CRect(0, 0, 10, 10), &other, 7);
    knob2.beginEdit();
    knob2.endEdit();
    // Still only the first editor's two calls: the alternate editor has no active connector to
    // send to.
    EXPECT_EQ(connector.calls.size(), 2u);
    other.close();
}

// Before open there is no plug-in, so every lookup yields -1. The reverse lookup is checked only
// for IDs that were found.
TEST_F(Controller, ConvertsBetweenControlIdsAndParameterIndexes) {
    EXPECT_EQ(editor->getTagForSOCKControlId(7), -1);  // no plug-in yet
    ASSERT_TRUE(editor->open(&plugIn, &info));
    struct Case {
        int controlID, index;
    } cases[] = {{0, 0}, {7, 6}, {12, 4}, {41, 10}, {99, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlID);
        EXPECT_EQ(editor->getTagForSOCKControlId(c.controlID), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(editor->getSOCKControlIdForTag(c.index), c.controlID);
        }
    }
    // Eleven records give indexes 0 to 10, so 11 is one past the end.
    EXPECT_EQ(editor->getSOCKControlIdForTag(11), -1);
    EXPECT_EQ(editor->getSOCKControlIdForTag(-1), -1);
}

// fastlog2 is checked with an absolute error of 2e-4 over 0.001 to 1e6. fastpow2 is checked with a
// relative error, because its results span about 1e-6 to 1e6 here.
TEST(FastMath, ApproximatesLog2AndPow2Closely) {
    for (float x : {0.001f, 0.37f, 1.f, 1.5f, 2.f, 10.f, 1500.f, 1e6f}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(CVSTGUIController::fastlog2(x), std::log2(x), 2e-4);
    }
    for (float p : {-20.f, -3.3f, -0.5f, 0.f, 0.25f, 1.f, 7.9f, 20.f}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(CVSTGUIController::fastpow2(p) / std::exp2(p), 1.0, 2e-4);
    }
    // Out of range and NaN are held, the same as the host side's mapping.
    EXPECT_EQ(CVSTGUIController::fastpow2(std::nanf("")), CVSTGUIController::fastpow2(-126.f));
    EXPECT_EQ(CVSTGUIController::fastpow2(-1e30f), CVSTGUIController::fastpow2(-126.f));
    // Large inputs saturate near the top of the float range instead of overflowing.
    EXPECT_GT(CVSTGUIController::fastpow2(500.f), 1e38f);
    EXPECT_GT(CVSTGUIController::fastpow2(1e30f), 1e38f);
}

TEST_F(Controller, MapsActualValuesToPositionsAndBackWithTheRecordsTaper) {
    ASSERT_TRUE(editor->open(&plugIn, &info));
    // Tag 1 spans 0 to 10, so 5 sits at linear position 0.5. The expected tapered position is
    // (10^0.5 − 1) / 9, which is about 0.2402.
    const double logHalf = (std::sqrt(10.0) - 1) / 9;  // about 0.2402
    // sqrt(0.01 × 15) ≈ 0.387 is the geometric middle of record 2's range. It is expected at
    // position 0.5, matching the reverse check below.
    const double geometricMiddle = std::sqrt(0.01 * 15);
    struct Case {
        int tag;
        double actual;
        bool taper;
        double normalized;
        double tolerance;
    } cases[] = {
        {0, 25, true, 0.25, 1e-6},
        {1, 5, true, logHalf, 1e-6},
        {1, 5, false, 0.5, 1e-6},
        {1, 0, true, 0, 1e-6},
        {1, 10, true, 1, 1e-6},
        {2, 0.01, true, 0, 1e-3},
        {2, 15, true, 1, 1e-3},
        {2, geometricMiddle, true, 0.5, 1e-3},
        {5, 1, true, 0.5, 1e-6},     // lists are never tapered
        {7, 5, true, 0.5, 1e-6},     // exponential from 0 has no taper: linear
        {8, 5, true, 0, 0},          // no range
        {50, 5, true, 0, 0},         // no record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " actual " << c.actual << " taper " << c.taper);
        float normalized = editor->getNormalizedValue(c.tag, c.actual, c.taper);
        EXPECT_TRUE(std::isfinite(normalized));
        EXPECT_NEAR(normalized, c.normalized, c.tolerance);
        // The round trip is checked only for real ranges. The tolerance grows with the value: for
        // tag 2 at 15 it is 1e-3 × 15 × 10 = 0.15.
        if (c.tag < 8 && c.tolerance > 0) {
            EXPECT_NEAR(editor->getActualValue(float(c.normalized), record(c.tag), c.taper), c.actual,
                        c.tolerance * std::max(1.0, c.actual) * 10);
        }
    }
    EXPECT_NEAR(editor->getActualValue(0.5f, record(2), true), 0.387, 0.002);
    // With no record there is nothing to map, so the result is 0.
    EXPECT_EQ(editor->getActualValue(0.5f, nullptr, true), 0.f);

    // The actual value is converted with the record's taper and forwarded under the same tag. So 5
    // on tag 1 arrives as about 0.2402.
    editor->setGUIControlsWithActualParameter(1, 5, nullptr);
    EXPECT_EQ(editor->lastTag, 1);
    EXPECT_NEAR(editor->lastNormalized, logHalf, 1e-6);
}

// The typed text is parsed, clamped to the record's range and normalized, and the label text is
// rewritten. For example, "12.3456" on 0 to 100 with precision 2 gives 0.123456 and shows "12.35".
// "150" clamps to 1 and shows "100.00". Unparsable text or NaN counts as the minimum, and inf
// counts as the maximum. Integer records show no decimals. List records match item names with the
// SWITCH_ prefix dropped; an unknown or partial name falls to item 0.
TEST_F(Controller, TypedTextBecomesAClampedValueAndIsWrittenBack) {
    ASSERT_TRUE(editor->open(&plugIn, &info));
    struct Case {
        int tag;
        const char* typed;
        int precision;
        float result;
        const char* shown;
    } cases[] = {
        {0, "12.3456", 2, 0.123456f, "12.35"},
        {0, "150", 2, 1, "100.00"},
        {0, "-5", 1, 0, "0.0"},
        {0, "abc", 0, 0, "0"},
        {0, "nan", 2, 0, "0.00"},
        {0, "-nan", 2, 0, "0.00"},
        {0, "inf", 2, 1, "100.00"},
        {0, "-inf", 2, 0, "0.00"},
        {3, "7", 2, 0.7f, "7"},
        {3, "12", 2, 1, "10"},
        {3, "99999999999999999999", 2, 1, "10"},
        {3, "-99999999999999999999", 2, 0, "0"},
        {1, "5", 2, float((std::sqrt(10.0) - 1) / 9), "5.00"},
        {10, "15", 2, float((std::sqrt(10.0) - 1) / 9), "15"},
        {4, "ON", 2, 1, "ON"},
        {4, "OFF", 2, 0, "OFF"},
        {4, "SWITCH_ON", 2, 0, "OFF"},
        {4, "OF", 2, 0, "OFF"},  // only part of an item
        {5, "C", 2, 1, "C"},
        {5, "B", 2, 0.5f, "B"},
        {5, "D", 2, 0, "A"},
        {5, "", 2, 0, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " typed \"" << c.typed << "\"");
        CTextLabel label(CRect(0, 0, 10, 10), c.typed);
        label.setPrecision(uint8(c.precision));
        float result = editor->parseAndUpdateTextControl(&label, record(c.tag));
        EXPECT_NEAR(result, c.result, 1e-5);
        EXPECT_STREQ(label.getText(), c.shown);
        EXPECT_NEAR(label.getValue(), c.result, 1e-5);
    }

    CTextLabel untouched(CRect(0, 0, 10, 10), "keep");
    // Record 9 carries no value, so the result is 0 and the label keeps its text. A null label or
    // null record returns -1.
    EXPECT_EQ(editor->parseAndUpdateTextControl(&untouched, record(9)), 0.f);
    EXPECT_STREQ(untouched.getText(), "keep");
    EXPECT_EQ(editor->parseAndUpdateTextControl(nullptr, record(0)), -1.f);
    EXPECT_EQ(editor->parseAndUpdateTextControl(&untouched, nullptr), -1.f);

    // Precision is limited to 32 digits, however large the label's setting.
    CTextLabel precise(CRect(0, 0, 10, 10), "1.5");
    precise.setPrecision(200);
    editor->parseAndUpdateTextControl(&precise, record(0));
    // "1." plus exactly 32 digits, so the string is 34 characters long.
    EXPECT_EQ(std::strlen(precise.getText()), std::strlen("1.") + 32);
}

// getEnumString returns false and writes nothing for an index outside the list, including -1. An
// empty item between two commas is still found. A leading SWITCH_ is stripped from items.
// getEnumStringIndex matches whole items only: "A" in "AB,A" is item 1, and "B,C" is not an item.
TEST(EnumStrings, FindItemsAndPositionsInCommaSeparatedLists) {
    struct ItemCase {
        const char* list;
        int index;
        bool found;
        const char* item;
    } items[] = {
        {"A,B,C", 0, true, "A"},   {"A,B,C", 2, true, "C"},   {"A,B,C", 3, false, ""},
        {"A,B,C", -1, false, ""},  {"A,,C", 1, true, ""},     {"SWITCH_OFF,SWITCH_ON", 0, true, "OFF"},
        {"SWITCH_OFF,SWITCH_ON", 1, true, "ON"},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(testing::Message() << c.list << " [" << c.index << "]");
        std::stringstream out;
        EXPECT_EQ(CVSTGUIController::getEnumString(c.list, c.index, out), c.found);
        EXPECT_EQ(out.str(), c.item);
    }
    struct IndexCase {
        const char* list;
        const char* item;
        int index;
    } indexes[] = {{"A,B,C", "A", 0}, {"A,B,C", "C", 2}, {"A,B,C", "D", -1}, {"A,B,C", "B,C", -1},
                   {"OFF,ON", "ON", 1}, {"AB,A", "A", 1}};
    for (const auto& c : indexes) {
        SCOPED_TRACE(testing::Message() << c.list << " / " << c.item);
        EXPECT_EQ(CVSTGUIController::getEnumStringIndex(c.list, c.item), c.index);
    }
}

TEST_F(Controller, WritesTheActualValueOfAPositionIntoALabel) {
    ASSERT_TRUE(editor->open(&plugIn, &info));
    struct Case {
        int tag;
        double normalized;
        const char* shown;
    } cases[] = {{0, 0.25, "25.0"}, {3, 0.55, "5"}, {5, 0.5, "B"}, {1, 1.0, "10.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        CTextLabel label(CRect(0, 0, 10, 10), "x");
        label.setPrecision(1);
        editor->updateTextControl(&label, c.tag, c.normalized);
        EXPECT_STREQ(label.getText(), c.shown);
    }
}

// Only a left inset of zero or more gives a nine-part bitmap, and that holds even for a file name
// that is not present. -1 and NaN do not. The result is adopted, so its reference is released at
// the end of each case.
TEST_F(Controller, GivesANinePartBitmapOnlyForInsetsOfZeroOrMore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double left;
        bool ninePart;
    } cases[] = {{0, true}, {3, true}, {-1, false}, {nan, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        auto bitmap = SharedPointer<CBitmap>::adopt(editor->getBitmap("missing.png", c.left, 0, 0, 0));
        EXPECT_EQ(dynamic_cast<CNinePartTiledBitmap*>(bitmap.get()) != nullptr, c.ninePart);
    }
}
