#pragma once
// The one VST 3 class of the bundle: a single-component effect (audio processor and edit
// controller in one object) that wraps one CPlugIn, publishes its parameter records as host
// parameters, runs it on the host's blocks and saves and restores its state.
//
// Threads: process() runs on the host's audio thread; everything else on its main thread.
// Values the main thread sets on the plug-in while blocks are being processed (state restore,
// factory-preset recall) travel through m_handOver and are applied at the start of the next
// block; while the processor is inactive they are applied at once.

#include <atomic>
#include <mutex>
#include <vector>

#include "frame/ParameterHandOver.h"
#include "frame/PlugIn.h"
#include "sdk/vst3/IMidiMapping.h"
#include "sdk/vst3/IUnitInfo.h"
#include "sdk/vst3/SingleComponentEffect.h"
#include "sdk/vst3/Units.h"

#include <map>
#include <memory>

class CVSTParamUpdateQueue;
class CVSTMidiEventList;

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

// IDs of the fixed host parameters; a record's host parameter ID is its list position.
enum HostParameterID : ParamID {
    HOST_PARAM_PITCH_BEND = 2048,
    HOST_PARAM_MOD_WHEEL = 2049,
    HOST_PARAM_VOLUME = 2050,
    HOST_PARAM_PAN = 2051,
    HOST_PARAM_EXPRESSION = 2052,
    HOST_PARAM_SUSTAIN_PEDAL = 2053,
    HOST_PARAM_CHANNEL_PRESSURE = 2054,
    HOST_PARAM_ALL_NOTES_OFF = 2055,
    HOST_PARAM_BYPASS = 2056,
    HOST_PARAM_BUTTON_1 = 32768,
    HOST_PARAM_BUTTON_2 = 32769,
    HOST_PARAM_BUTTON_3 = 32770,
    HOST_PARAM_RESERVED_1 = 32771,
    HOST_PARAM_RESERVED_2 = 32772,
    HOST_PARAM_JOYSTICK_X = 32773,
    HOST_PARAM_JOYSTICK_Y = 32774,
    HOST_PARAM_FACTORY_PRESETS = 0x70727374,  // 'prst'
};

class Processor : public SingleComponentEffect, public IMidiMapping, public IUnitInfo {
public:
    Processor();
    ~Processor() override;

    static const FUID cid;
    // The factory's create function: a new processor handed out as its audio processor.
    static FUnknown* createInstance(void* context);
    // Item `index` of a comma-separated list, as a new text the caller frees with delete[];
    // null for a negative index or one past the last item. "SWITCH_OFF" / "SWITCH_ON" read
    // "OFF" / "ON".
    static char* getEnumString(const char* list, int index);

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(SingleComponentEffect)

    // Set-up (main thread).
    tresult initialize(FUnknown* context) override;
    tresult terminate() override;
    tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                               int32 numOuts) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    tresult setupProcessing(ProcessSetup& setup) override;
    tresult setActive(TBool state) override;
    uint32 getTailSamples() override;
    uint32 getLatencySamples() override;

    // Audio thread.
    tresult process(ProcessData& data) override;
    bool doControlUpdate(ProcessData& data);
    bool doProcessEvent(Event& event);
    void updateMeters(ProcessData& data, bool silent);

    // MIDI mapping and dependent parameter changes (main thread).
    tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                        ParamID& id) override;
    void checkSendUpdateGUI(int controlID, float actualValue, bool fromLoad);
    void doBulkCheckUpdateGUI();

    // State and parameters (main thread).
    tresult setState(IBStream* state) override;
    tresult getState(IBStream* state) override;
    tresult setComponentState(IBStream* state) override;
    tresult setParamNormalized(ParamID id, ParamValue value) override;
    tresult setParamNormalizedFromFile(ParamID id, ParamValue plainValue);
    void setPureCustomGUIParamNormalized(unsigned int index, double value);
    // "editor" only: the plug-in's own editor in a CSockCustomView when it has one, otherwise the
    // framework's UI-description editor (null while none is registered).
    IPlugView* createView(FIDString name) override;

    // The UI-description editor registers its maker here; without one a plug-in that has no
    // editor of its own offers no view.
    using UIDescriptionEditorMaker = IPlugView* (*)(Processor* controller, CPlugIn* plugIn);
    static void setUIDescriptionEditorMaker(UIDescriptionEditorMaker maker);

    // IUnitInfo
    int32 getUnitCount() override;
    tresult getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 getProgramListCount() override;
    tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                           String128 attributeValue) override;
    tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                String128 name) override;
    UnitID getSelectedUnit() override;
    tresult selectUnit(UnitID unitId) override;
    tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel, UnitID& unitId) override;
    tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

    bool addUnit(Unit* unit);
    bool addProgramList(ProgramList* list);
    ProgramList* getProgramList(ProgramListID listId) const;
    tresult notifyUnitSelection();
    tresult notifyPogramListChange(ProgramListID listId, int32 programIndex = -1);
    void update(FUnknown* changedUnknown, int32 message) override;

    using FObject::isA;
    FClassID isA() const override { return "Processor"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

    CPlugIn* getPlugIn() const { return m_plugIn; }

    // Fields of the processor.
    int32 m_latency = 0;
    CPlugIn* m_plugIn = nullptr;
    bool m_bypass = false;
    std::vector<int> m_meterParameterIDs;
    bool m_auxInputEnabled = false;
    bool m_showUnitsViews = true;
    CVSTParamUpdateQueue** m_updateQueues = nullptr;
    int m_queueGranularity = 1;
    bool m_sampleAccurate = false;
    CVSTMidiEventList* m_midiEventList = nullptr;
    std::vector<Unit*> m_units;
    std::map<ProgramListID, ProgramList*> m_programLists;
    UnitID m_selectedUnit = kRootUnitId;
    VSTGUI_VIEW_INFO m_viewInfo{};

private:
    static UIDescriptionEditorMaker& uiDescriptionEditorMaker();

    // Set-up helpers.
    bool ensurePlugIn();
    void copyPlugInSettings();
    void addBuses();
    void createUpdateQueues();
    void freeUpdateQueues();
    void addRecordParameters();
    void addRecordParameter(uint32_t position, const CUICtrl& ctrl);
    void addFixedParameters();
    void addUnitsAndPresets();
    void releaseUnitsAndLists();
    void prepareSilentInput(int32 maxSamples);

    // Processing helpers.
    int32 usableChannels(const ProcessData& data) const;
    void sendTransport(const ProcessData& data, TRANSPORT_INFO& transport);
    void deliverFixedParameter(ParamID id, float value);
    float deliveredValue(const CUICtrl& ctrl, float value) const;
    void processBypassed(ProcessData& data, int32 channels);
    void processBlocks(ProcessData& data, int32 channels);
    void processFrames(ProcessData& data, int32 channels, TRANSPORT_INFO& transport);
    void passAuxBlock(ProcessData& data);
    bool auxBusUsable(const ProcessData& data) const;
    void detachUpdateQueues();

    // State helpers (main thread).
    bool blocksRunning() const { return m_active.load(std::memory_order_acquire); }
    void setPlugInPlain(uint32_t index, float plain);
    void setPlugInNormalized(uint32_t index, float normalized);
    void setPlugInBypass(bool bypass);
    void setPlugInJoystick(float x, float y);
    float plugInValueForSave(uint32_t index) const;
    void plugInJoystick(float& x, float& y) const;
    void recallFactoryPreset(int32 listPosition);
    int presetSlotOfListPosition(int32 listPosition) const;
    void setHostValueAndTellEditor(ParamID id, ParamValue value);
    void sendParameterToEditor(uint32_t index, double value);

    CParameterHandOver m_handOver;
    // Blocks may be running. Written by setActive, which some hosts call on their audio thread.
    std::atomic<bool> m_active{false};
    // Held by set-up and activation and by the state calls: a host may switch activation on its
    // audio thread (Ardour does after an export) while its main thread saves or restores, and
    // both sides read and write the plug-in's variables directly while no block runs. Neither
    // side is a processing call, so the audio path never takes it.
    std::mutex m_setUpMutex;
    std::vector<float> m_silentInput;
    float* m_silentChannels[2] = {nullptr, nullptr};
};

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
