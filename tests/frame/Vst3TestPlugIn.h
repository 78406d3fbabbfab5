#pragma once
// A small plug-in for the processor tests: one record of every data type and taper, a hidden
// and a meter record, and a log of the hooks the processor calls. CSockPluginFactory hands
// out one built from vst3test::config, which a test sets before it creates a processor.

#include <atomic>
#include <string>
#include <vector>

#include "frame/PlugIn.h"

namespace vst3test {

// List positions of the records.
enum Record : uint32_t {
    kInt,        // 0..2000, value 1000, follows CC 20
    kFloat,      // -12..12 dB, 2 decimals, follows CC 20 too (the later record wins)
    kDouble,     // 0..1, value 0.12
    kList,       // NORMAL,MIDSIDE,PINGPONG
    kSwitch,     // SWITCH_OFF,SWITCH_ON (type 102)
    kRate,       // volt/octave 20..20000, value 1000
    kLogGain,    // log taper 20..20000
    kHidden,     // type 101: no host parameter, but in the state stream
    kMeter,      // type 103, no variable type
    kSmooth,     // smoothed float 0..100
    kRecordCount
};

// The control ID of each record differs from its position, so mix-ups show.
inline constexpr uint32_t controlIdOf(uint32_t position) { return 100 + position; }

struct TestConfig {
    bool noAudioInput = false;
    bool blockProcessing = true;
    bool auxInput = false;
    bool sampleAccurate = false;
    int granularity = 16;
    // Non-empty preset names by slot; default: one name in slot 0.
    std::vector<std::pair<int, const char*>> presetNames{{0, "Init"}};
    const char* buttonNames[3] = {"B1", "B2", "B3"};
    bool logCalls = true;
    // A value the plug-in gives record Hidden by itself in every block it processes (-1: none).
    int hiddenFromBlocks = -1;
    // Editor answers: ownEditor sets m_ownEditor; customEditor answers the query with an editor
    // of editorWidth x editorHeight; editorOpens decides the answer to the open message.
    bool ownEditor = false;
    bool customEditor = false;
    bool editorOpens = true;
    int32_t editorWidth = 300;
    int32_t editorHeight = 200;
};

extern TestConfig config;

class TestPlugIn : public CPlugIn {
public:
    TestPlugIn();

    bool initUI() override;
    bool userInterfaceChange(int controlID) override;
    bool prepareForPlay() override;
    bool processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels) override;
    bool processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames) override;
    bool processAuxInputBus(audioProcessData* data) override;
    bool joystickControlChange(float a, float b, float c, float d, float ac, float bd) override;
    bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity) override;
    bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff) override;
    bool midiModWheel(uint32_t channel, uint32_t value) override;
    bool midiPitchBend(uint32_t channel, int value, float normalized) override;
    bool midiClock() override;
    bool midiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2) override;
    bool processSockMessage(uint32_t message, PROCESS_INFO& info) override;
    void* showGUI(void* info) override;
    // Switching "List" to PINGPONG asks for "Int" = 1500 and for a control ID without record.
    bool checkUpdateGUI(int controlID, float actualValue, CLinkedList<GUI_PARAMETER>& changes,
                        bool fromLoad) override;

    // Bound variables.
    int m_int = 1000;
    float m_float = 0.0f;
    double m_double = 0.12;
    unsigned int m_list = 0;
    unsigned int m_switch = 0;
    float m_rate = 1000.0f;
    float m_logGain = 20.0f;
    int m_hidden = 7;
    float m_meter = 0.25f;
    float m_smooth = 50.0f;
    int hiddenFromBlocks = -1;

    // What the processor did (audio-thread hooks and main-thread GUI messages apart).
    std::vector<std::string> calls;
    std::vector<std::string> guiMessages;
    int prepareCount = 0;
    int sampleRateAtPrepare = 0;
    IMidiEventList* eventList = nullptr;
    int transportMessages = 0;
    // The last open message as the editor saw it.
    VSTGUI_VIEW_INFO lastOpen{};
};

} // namespace vst3test
