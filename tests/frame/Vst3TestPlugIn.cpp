/*
 * Builds the plug-in the processor tests drive. The constructor copies the global config into the
 * plug-in's own flags, then initUI turns a fixed table into control records bound to member
 * variables. The hooks the processor calls append text lines to calls or guiMessages, so a test
 * can compare what happened. Config must be set before the factory function at the end creates an
 * instance. logCalls, customEditor and the editor fields are read on every hook call, so later
 * changes to them still take effect.
 */
#include "tests/frame/Vst3TestPlugIn.h"

#include <cstdio>
#include <cstring>

#include "frame/SockPluginFactory.h"

namespace vst3test {

TestConfig config;

namespace {

// Formats up to four numbers into a 160-byte buffer, and snprintf truncates anything longer.
// Integer and bool arguments convert to double, so patterns use %g: format("frame %g %g", 2, 2)
// gives "frame 2 2".
std::string format(const char* pattern, double a = 0, double b = 0, double c = 0, double d = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

struct RecordRow {
    const char* name;
    const char* units;
    uint32_t controlType;
    uint32_t dataType;
    float minValue;
    float maxValue;
    const char* listItems;
    uint32_t precision;
    double preset;  // slot 0
};

} // namespace

TestPlugIn::TestPlugIn()
{
    m_noAudioInput = config.noAudioInput;
    m_ownEditor = config.ownEditor;
    m_blockProcessing = config.blockProcessing;
    m_auxInputBus = config.auxInput ? 1 : 0;
    m_sampleAccurateUpdates = config.sampleAccurate ? 1 : 0;
    m_updateGranularity = uint32_t(config.granularity);
    m_tailTimeMs = 500.0f;
    // Copied onto the instance so a test can change it there after construction, without touching
    // config.
    hiddenFromBlocks = config.hiddenFromBlocks;
    // Only the slots listed in config are written.
    for (const auto& [slot, name] : config.presetNames)
        m_factoryPresetNames[slot] = name;
    for (int b = 0; b < 3; ++b)
        m_assignableButtonNames[b] = config.buttonNames[b];
    initUI();
}

bool TestPlugIn::initUI()
{
    // One row per Record enumerator, in enum order, because the loop uses the position i both as
    // row index and as the enum value.
    static const RecordRow rows[kRecordCount] = {
        {"Int", "ms", CTRLTYPE_PARAM_100, CTRLDATA_INT, 0, 2000, "", 0, 500},
        {"Float", "dB", CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, -12, 12, "", 2, 6},
        {"Double", "", CTRLTYPE_PARAM_100, CTRLDATA_DOUBLE, 0, 1, "", 3, 0.25},
        {"List", "", CTRLTYPE_PARAM_100, CTRLDATA_LIST_INDEX, 0, 2, "NORMAL,MIDSIDE,PINGPONG", 0, 1},
        {"Switch", "", CTRLTYPE_PARAM_102, CTRLDATA_LIST_INDEX, 0, 1, "SWITCH_OFF,SWITCH_ON", 0, 1},
        {"Rate", "Hz", CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, 20, 20000, "", 1, 1000},
        {"LogGain", "Hz", CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, 20, 20000, "", 1, 20},
        {"Hidden", "", CTRLTYPE_INTERNAL_101, CTRLDATA_INT, 0, 10, "", 0, 3},
        {"Meter", "", CTRLTYPE_METER, CTRLDATA_NONE, 0, 1, "", 0, 0},
        {"Smooth", "%", CTRLTYPE_PARAM_100, CTRLDATA_FLOAT, 0, 100, "", 1, 75},
    };
    for (uint32_t i = 0; i < kRecordCount; ++i) {
        const RecordRow& row = rows[i];
        CUICtrl ctrl;
        ctrl.controlType = row.controlType;
        // The ID is 100 plus the position: row 3 (List) gets 103, and checkUpdateGUI compares
        // against these IDs.
        ctrl.controlID = controlIdOf(i);
        ctrl.dataType = row.dataType;
        ctrl.minValue = row.minValue;
        ctrl.maxValue = row.maxValue;
        std::strcpy(ctrl.name, row.name);
        std::strcpy(ctrl.units, row.units);
        std::strcpy(ctrl.listItems, row.listItems);
        ctrl.displaySettings[CUICtrl::kDisplayPrecisionSetting] = row.precision;
        ctrl.presetValues[0] = row.preset;
        ctrl.presetValues[2] = row.minValue;  // the second named slot in gap tests
        ctrl.guiIndex = int32_t(i);
        m_controlList.append(ctrl);
    }
    // Variables are bound by list position after every record is appended, matching the append
    // order above.
    auto at = [this](uint32_t i) { return m_controlList.getAt(int(i)); };
    at(kInt)->intVariable = &m_int;
    at(kInt)->midiControlEnabled = true;
    // Int and Float both name controller 20, so one CC message concerns two records.
    at(kInt)->midiController = 20;
    at(kFloat)->floatVariable = &m_float;
    at(kFloat)->midiControlEnabled = true;
    at(kFloat)->midiController = 20;
    at(kDouble)->doubleVariable = &m_double;
    at(kList)->listIndexVariable = &m_list;
    at(kSwitch)->listIndexVariable = &m_switch;
    at(kRate)->floatVariable = &m_rate;
    at(kRate)->voltOctaveTaper = true;
    at(kLogGain)->floatVariable = &m_logGain;
    at(kLogGain)->logTaper = true;
    at(kHidden)->intVariable = &m_hidden;
    at(kMeter)->meterVariable = &m_meter;
    at(kSmooth)->floatVariable = &m_smooth;
    at(kSmooth)->smoothingEnabled = true;
    m_joystickXControl.controlID = kJoystickXControlID;
    m_joystickYControl.controlID = kJoystickYControlID;
    m_joystickXControl.presetValues[0] = 0.5;
    m_joystickYControl.presetValues[0] = -0.5;
    // Runs last, once every record is appended and bound.
    buildControlTable();
    return true;
}

bool TestPlugIn::userInterfaceChange(int controlID)
{
    if (config.logCalls)
        calls.push_back(format("ui %g", controlID));
    return true;
}

bool TestPlugIn::prepareForPlay()
{
    ++prepareCount;
    // The sample rate at preparation time, truncated to int: 48000.0 is stored as 48000.
    sampleRateAtPrepare = m_sampleRate;
    return CPlugIn::prepareForPlay();
}

bool TestPlugIn::processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels)
{
    // Adds 10 to each sample so a test sees the frame path ran. Output channels without an input
    // get 10: with one input and two outputs, input {0.5} gives output {10.5, 10}.
    for (uint32_t c = 0; c < outChannels; ++c)
        out[c] = (c < inChannels ? in[c] : 0.0f) + 10.0f;
    if (config.logCalls)
        calls.push_back(format("frame %g %g", inChannels, outChannels));
    return true;
}

bool TestPlugIn::processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames)
{
    for (uint32_t c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            out[c][i] = in[c][i] + 10.0f;
    // Writes the hidden record's variable from inside processing, as a plug-in would by itself.
    if (hiddenFromBlocks >= 0)
        m_hidden = hiddenFromBlocks;
    if (config.logCalls)
        calls.push_back(format("block %g %g", channels, frames));
    return true;
}

bool TestPlugIn::processAuxInputBus(audioProcessData* data)
{
    // Logs -1 as the first sample when frameSamples is null.
    if (config.logCalls)
        calls.push_back(format("aux %g %g", data->channelCount, data->frameSamples ? data->frameSamples[0] : -1.0));
    return true;
}

bool TestPlugIn::joystickControlChange(float a, float b, float c, float d, float ac, float bd)
{
    // Two format calls are needed because format takes at most four numbers.
    if (config.logCalls)
        calls.push_back(format("joystick %.3f %.3f %.3f %.3f", a, b, c, d) + format(" %.3f %.3f", ac, bd));
    return true;
}

bool TestPlugIn::midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity)
{
    // The MIDI hooks log whatever config.logCalls says.
    calls.push_back(format("noteOn %g %g %g", channel, note, velocity));
    return true;
}

bool TestPlugIn::midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff)
{
    calls.push_back(format("noteOff %g %g %g %g", channel, note, velocity, allNotesOff));
    return true;
}

bool TestPlugIn::midiModWheel(uint32_t channel, uint32_t value)
{
    calls.push_back(format("modWheel %g %g", channel, value));
    return true;
}

bool TestPlugIn::midiPitchBend(uint32_t channel, int value, float normalized)
{
    calls.push_back(format("pitchBend %g %g %.4f", channel, value, normalized));
    return true;
}

bool TestPlugIn::midiClock()
{
    calls.push_back("clock");
    return true;
}

bool TestPlugIn::midiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2)
{
    calls.push_back(format("midi %g %g %g %g", channel, status, data1, data2));
    return true;
}

bool TestPlugIn::processSockMessage(uint32_t message, PROCESS_INFO& info)
{
    // Keeps the last event-list pointer and counts transport messages, then passes the message to
    // the base class as usual.
    if (message == SOCK_MSG_MIDI_EVENT_LIST)
        eventList = info.midiEventList;
    if (message == SOCK_MSG_TRANSPORT)
        ++transportMessages;
    return CPlugIn::processSockMessage(message, info);
}

void* TestPlugIn::showGUI(void* info)
{
    const auto* view = static_cast<VSTGUI_VIEW_INFO*>(info);
    // view may be null, and each branch checks it before reading.
    if (view && config.logCalls)
        guiMessages.push_back(format("%.0f %.0f %.4f", view->messageCode, view->parameterIndex, view->parameterValue));
    if (view && config.customEditor) {
        auto* editable = static_cast<VSTGUI_VIEW_INFO*>(info);
        // The query is answered here and never reaches the base class. With the default config the
        // rectangle is 300 x 200 at (0, 0).
        if (view->messageCode == GUI_MSG_QUERY_CUSTOM_GUI) {
            editable->hasCustomGUI = true;
            editable->viewLeft = 0;
            editable->viewTop = 0;
            editable->viewBottom = config.editorHeight;
            editable->viewRight = config.editorWidth;
            return nullptr;
        }
        if (view->messageCode == GUI_MSG_OPEN_CUSTOM_GUI) {
            // lastOpen copies the message as received, before the size fields below are filled in.
            lastOpen = *view;
            editable->customGUIWidth = config.editorWidth;
            editable->customGUIHeight = config.editorHeight;
            // Gives back a non-null pointer only when editorOpens is set.
            return config.editorOpens ? this : nullptr;
        }
    }
    return CPlugIn::showGUI(info);
}

bool TestPlugIn::checkUpdateGUI(int controlID, float actualValue, CLinkedList<GUI_PARAMETER>& changes, bool)
{
    // Only List set to 2 produces changes. Every other control or value returns false and leaves
    // changes untouched.
    if (controlID != int(controlIdOf(kList)) || actualValue != 2.0f)
        return false;
    GUI_PARAMETER dependent{};
    dependent.controlID = controlIdOf(kInt);
    dependent.actualValue = 1500.0f;
    changes.append(dependent);
    // 999 lies outside the record IDs 100 to 109, so a test can see what becomes of a change for a
    // control that does not exist.
    dependent.controlID = 999;
    changes.append(dependent);
    return true;
}

} // namespace vst3test

// Returns a fresh heap instance on each call, built from config as it is at that moment.
CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    return new vst3test::TestPlugIn();
}
