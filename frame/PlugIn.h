#pragma once
// CPlugIn: the base class of every plug-in built on the framework. It owns the parameter
// records, turns normalized and plain values into writes of the bound variables, smooths
// parameter changes, mixes the vector joystick, keeps a copy of the host transport and
// declares the hooks through which the VST 3 adapter drives the plug-in.

#include <cstdint>

#include "frame/SockInterfaces.h"
#include "frame/UICtrl.h"

class CVSTParameterConnector;
namespace VSTGUI { struct CColor; }

// Host transport, copied into the plug-in before each block: the block's first frame on the
// host's timeline (in samples, all 64 bits, and in seconds), tempo and time signature, whether
// the transport plays, and the position in quarter notes when the host gives one. Frame-by-frame
// processing moves the sample position and seconds on with each frame, not the quarter notes.
struct TRANSPORT_INFO {
    int64_t samplePosition = 0;
    double seconds = 0.0;
    double tempo = 0.0;
    float timeSigNumerator = 0.0f;
    uint32_t timeSigDenominator = 0;
    bool playing = false;
    bool quarterNotesValid = false;
    double quarterNotes = 0.0;
    uint32_t reserved[8] = {};
};

// One entry of the GUI parameter array: list position (count and count + 1 for joystick
// X and Y), control ID, values and flags.
struct GUI_PARAMETER {
    uint32_t index = 0;
    uint32_t controlID = 0;
    float normalizedValue = 0.0f;
    float actualValue = 0.0f;
    bool changed = false;
    bool joystickRotate = false;
    uint32_t reserved = 0;
    uint32_t reservedWords[4] = {};
};

// A singly linked list of values; carries dependent parameter changes (checkUpdateGUI).
template <typename T>
struct CLinkedListNode {
    T data{};
    CLinkedListNode* next = nullptr;
};

template <typename T>
class CLinkedList {
public:
    CLinkedList() = default;
    CLinkedList(const CLinkedList&) = delete;
    CLinkedList& operator=(const CLinkedList&) = delete;
    ~CLinkedList() { clear(); }

    void append(const T& value) {
        auto* node = new CLinkedListNode<T>{value, nullptr};
        CLinkedListNode<T>** link = &head;
        while (*link)
            link = &(*link)->next;
        *link = node;
    }
    void clear() {
        while (head) {
            CLinkedListNode<T>* next = head->next;
            delete head;
            head = next;
        }
    }
    bool empty() const { return head == nullptr; }

    CLinkedListNode<T>* head = nullptr;
};

// Argument of processSockMessage.
struct PROCESS_INFO {
    GUI_PARAMETER* guiParamsIn = nullptr;
    GUI_PARAMETER* guiParamsOut = nullptr;
    TRANSPORT_INFO* transport = nullptr;
    void* reserved0 = nullptr;
    IMidiEventList* midiEventList = nullptr;
    void* reserved1 = nullptr;
    uint32_t guiParamCount = 0;
    bool skipSmoothing = false;
};

enum : uint32_t {
    SOCK_MSG_GUI_TO_PLUGIN = 0,
    SOCK_MSG_PLUGIN_TO_GUI = 1,
    SOCK_MSG_TRANSPORT = 2,
    SOCK_MSG_MIDI_EVENT_LIST = 5,
};

// Argument of processAuxInputBus.
struct audioProcessData {
    uint32_t kind = 1;
    float* frameSamples = nullptr;
    void* reserved = nullptr;
    float** channelBuffers = nullptr;
    uint32_t channelCount = 0;
    bool auxActive = false;
};

// GUI message codes carried by VSTGUI_VIEW_INFO::messageCode.
enum : uint32_t {
    GUI_MSG_EDITOR_OPENED = 0,
    GUI_MSG_EDITOR_CLOSING = 1,
    GUI_MSG_TIMER_PING = 2,
    GUI_MSG_CREATE_CUSTOM_VIEW = 3,
    // Sent by the controller when a restored state changed parameter values, before it shows
    // the editor each changed value.
    GUI_MSG_PARAMETERS_RESTORED = 4,
    GUI_MSG_QUERY_CUSTOM_GUI = 5,
    GUI_MSG_OPEN_CUSTOM_GUI = 6,
    GUI_MSG_CLOSE_CUSTOM_GUI = 7,
    GUI_MSG_CREATE_GUI = 9,
    GUI_MSG_DESTROY_GUI = 10,
    GUI_MSG_INIT_CONTROLS = 11,
    GUI_MSG_SYNC_GUI = 12,
    GUI_MSG_PARAMETER_CHANGED = 13,
};

// The record through which the adapter and a plug-in's showGUI talk about the editor.
// Every producer starts from a zeroed record.
struct VSTGUI_VIEW_INFO {
    uint32_t messageCode = 0;
    const char* textA = nullptr;
    int32_t controlTag = 0;
    int32_t viewLeft = 0, viewTop = 0, viewBottom = 0, viewRight = 0;
    int32_t backgroundOffsetX = 0, backgroundOffsetY = 0;
    const char* bitmapName = nullptr;
    const char* handleBitmapName = nullptr;
    const char* offBitmapName = nullptr;
    const char* orientation = nullptr;
    VSTGUI::CColor* backColor = nullptr;
    VSTGUI::CColor* frameColor = nullptr;
    VSTGUI::CColor* fontColor = nullptr;
    int32_t frameWidth = 0, roundRectRadius = 0;
    bool styleNoFrame = false, styleRoundRect = false;
    int32_t heightOfOneImage = 0, subPixmaps = 0;
    bool ninePartBitmap = false;
    double ninePartOffsets[4] = {};
    const char* textB = nullptr;
    void* vst3View = nullptr;
    void* parentWindow = nullptr;
    void* reservedPointer = nullptr;
    int32_t platformType = 0;
    double parameterValue = 0.0;
    uint32_t parameterIndex = 0;
    uint64_t alternateHostFlag = 0;
    void* pluginModuleHandle = nullptr;
    CVSTParameterConnector* parameterConnector = nullptr;
    bool hasCustomGUI = false;
    int32_t customGUIWidth = 0, customGUIHeight = 0;
};

// The editor's way to the host parameters; implemented by the editor-hosting view.
class CVSTParameterConnector {
public:
    virtual ~CVSTParameterConnector() = default;
    virtual void beginValueChange(int /*index*/) {}
    virtual void endValueChange(int /*index*/) {}
    virtual void guiControlValueChanged(int /*index*/, float /*normalized*/) {}
};

// Entry points of the framework's UI-description editor for plug-ins without an editor of
// their own; each does nothing and returns null.
class CSockViewFactory {
public:
    static void* createGUI(VSTGUI_VIEW_INFO* info, class CPlugIn* plugIn);
    static void* destroyGUI();
    static void* timerPing();
    static void* initControls();
    static void* syncGUI();
};

class CPlugIn {
public:
    static constexpr int kPresetSlots = 16;
    static constexpr int kJoystickProgramFloats = 112;
    static constexpr int kNoteCount = 127;
    static constexpr uint32_t kJoystickXControlID = 32773;
    static constexpr uint32_t kJoystickYControlID = 32774;

    CPlugIn();
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;

    // Hooks, in the order of the virtual table.
    virtual ~CPlugIn();
    virtual bool prepareForPlay();
    virtual bool processAudioFrame(float* in, float* out, uint32_t inChannels, uint32_t outChannels);
    virtual bool userInterfaceChange(int controlID);
    virtual bool initialize();
    virtual bool joystickControlChange(float mixA, float mixB, float mixC, float mixD, float mixAC, float mixBD);
    virtual bool processSockAudioBuffer(float* in, float* out, uint32_t inChannels, uint32_t outChannels,
                                        uint32_t frames);
    virtual bool processVSTAudioBuffer(float** in, float** out, uint32_t channels, int frames);
    virtual bool midiNoteOn(uint32_t channel, uint32_t note, uint32_t velocity);
    virtual bool midiNoteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff);
    virtual bool midiModWheel(uint32_t channel, uint32_t value);
    virtual bool midiPitchBend(uint32_t channel, int value, float normalized);
    virtual bool midiClock();
    virtual bool midiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2);
    virtual bool initUI();
    virtual bool processSockMessage(uint32_t message, PROCESS_INFO& info);
    virtual bool checkUpdateGUI(int controlID, float actualValue, CLinkedList<GUI_PARAMETER>& changes,
                                bool fromLoad);
    virtual void clearUpdateGUIParameters(CLinkedList<GUI_PARAMETER>& changes);
    virtual void* showGUI(void* info);
    virtual bool processAuxInputBus(audioProcessData* data);
    virtual bool activate(bool active);

    // Records, by control ID or list position.
    CUICtrl* getUICtrlByControlID(uint32_t id) const;
    void setNormalizedParameter(uint32_t index, float value, bool skipSmoothing);
    void setNormalizedParameter(CUICtrl* ctrl, float value, bool skipSmoothing);
    float getNormalizedParameter(uint32_t index) const;
    void setParameterValue(uint32_t index, float plain);
    void setParameterValue(CUICtrl* ctrl, float plain);
    float getParameterValue(uint32_t index) const;
    // While no audio runs there is nothing to glide with: a smoothed record (or every record
    // whose smoother was prepared) takes its smoothing target at once, so the value survives the
    // next prepareForPlay and state save.
    void jumpToSmoothingTarget(uint32_t index);
    void jumpToSmoothingTargets();

    // Vector joystick, each axis -1..1.
    void setVectorJSXValue(float x, bool rotate);
    void setVectorJSYValue(float y, bool rotate);
    void getVectorJSValues(float& x, float& y) const;

    void smoothParameterValue(CUICtrl* ctrl);
    void smoothParameterValues();
    void doVSTSampleAccurateParamUpdates();
    void copyControlList(CUIControlList* destination) const;

    // A new copy (the caller frees it with delete[]) of the module's folder: the module path
    // cut at its last '/'; null when no path is known.
    char* getMyDLLDirectory() const;
    // The file-system path of the loaded module, recorded by the module entry.
    static void setModulePath(const char* path);

    // Builds m_controlTable, m_controlCount and m_guiParameters from m_controlList, once the
    // list is filled; a plug-in's initUI calls it last.
    void buildControlTable();

    // Fields, in declaration order.
    bool m_reservedByte0 = false;
    bool m_noAudioInput = false;
    bool m_forwardRawMidi = false;
    bool m_reservedBytes[6] = {};
    bool m_blockProcessing = false;
    bool m_reservedByte1 = true;
    bool m_reservedByte2 = false;
    uint32_t m_reservedWord0 = 2;
    int32_t m_sampleRate = 44100;
    uint32_t m_reservedWord1 = 16;
    float* m_presetJoystickPrograms[kPresetSlots] = {};  // new float[112] each; freed here
    const char* m_factoryPresetNames[kPresetSlots] = {};
    float* m_reservedPresetArrays[kPresetSlots] = {};  // freed here when set
    const char* m_nameText = "Vantrel Delay";
    uint32_t m_reservedWord2 = 64;
    bool m_ownEditor = false;
    int32_t m_reservedIndexes[2] = {-1, -1};
    uint32_t m_reservedInts[64] = {0xFFFFFFFFu};
    uint32_t m_intSettings[64] = {};
    float m_floatSettings[64] = {};
    char* m_textSettings[64] = {};
    void* m_reservedPointers[64] = {};
    uint32_t m_reservedWords[4] = {2, 2, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const char* m_assignableButtonNames[3] = {"B1", "B2", "B3"};
    bool m_reservedButtonFlags[3] = {};
    float m_noteFrequencies[kNoteCount] = {};
    float* m_joystickProgramTable = nullptr;
    CUICtrl m_joystickXControl;
    CUICtrl m_joystickYControl;
    uint8_t m_reservedBlock[8192] = {};
    TRANSPORT_INFO m_transport;
    CUICtrl** m_controlTable = nullptr;
    uint32_t m_controlCount = 0;
    GUI_PARAMETER* m_guiParameters = nullptr;
    CUIControlList m_controlList;

    // Named entries of the integer and float settings.
    uint32_t& m_editorKnobMode = m_intSettings[2];
    uint32_t& m_auxInputBus = m_intSettings[4];
    uint32_t& m_sampleAccurateUpdates = m_intSettings[5];
    uint32_t& m_updateGranularity = m_intSettings[6];
    uint32_t& m_infiniteTail = m_intSettings[7];
    float& m_latencySamples = m_floatSettings[0];
    float& m_tailTimeMs = m_floatSettings[1];

private:
    void initSmoother(CUICtrl& ctrl, double value) const;
    void mixJoystick(bool rotate);
    void advanceJoystickSmoothing();
    void applyGuiToPlugIn(PROCESS_INFO& info);
    void reportPlugInToGui(PROCESS_INFO& info);
    bool isTableIndex(uint32_t index) const { return m_controlTable && index < m_controlCount; }
};
