// Presents one VST 3 audio effect class to a VST 2.4 host. The wrapper creates the component
// through the factory and drives it only through its VST 3 interfaces: parameters are the
// controller's parameters (normalized 0..1) minus bypass, program-change and read-only ones;
// the program chunk is the component state followed by the controller state; audio, tempo
// and MIDI are translated block by block.
#pragma once

#include "sdk/vst2/BlockChanges.h"
#include "sdk/vst2/EditorFrame.h"
#include "sdk/vst2/ChunkStream.h"
#include "sdk/vst2/Vst2Abi.h"
#include "sdk/vst3/ChangedSlots.h"
#include "sdk/vst3/IAudioProcessor.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IHostApplication.h"
#include "sdk/vst3/IMidiMapping.h"
#include "sdk/vst3/IPluginBase.h"
#include "sdk/vst3/IUnitInfo.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

class Vst2Wrapper final : public IComponentHandler, public IHostApplication {
public:
    // Creates the class `cid` of `factory` and returns its VST 2.4 effect, or null when the
    // class cannot be created or initialised. The effect frees itself on effClose.
    static AEffect* create(IPluginFactory* factory, const TUID cid, VstInt32 uniqueID,
                           audioMasterCallback audioMaster);

    ~Vst2Wrapper();

    // FUnknown: the wrapper lives as long as its effect, so counting is not needed.
    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    // IComponentHandler: edits made in the plug-in's editor.
    tresult beginEdit(ParamID id) override;
    tresult performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult endEdit(ParamID id) override;
    tresult restartComponent(int32 flags) override;

    // IHostApplication
    tresult getName(String128 name) override;
    tresult createInstance(TUID cid, TUID iid, void** obj) override;

    AEffect* effect() { return &effect_; }

private:
    Vst2Wrapper(audioMasterCallback audioMaster, VstInt32 uniqueID);
    bool connect(IPluginFactory* factory, const TUID cid);
    void readClassInfo(IPluginFactory* factory, const TUID cid);
    void collectParameters();
    void collectPrograms();
    void probeEditor();
    void fillEffect(VstInt32 uniqueID);
    void shutDown();

    // Dispatcher and its groups of opcodes.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr dispatchParameterText(VstInt32 opcode, VstInt32 index, void* ptr);
    VstIntPtr dispatchProgram(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr);
    VstIntPtr dispatchEditor(VstInt32 opcode, VstIntPtr value, void* ptr);
    VstIntPtr dispatchInfo(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    void setMains(bool on);
    void setSampleRate(float rate);
    void setBlockSize(VstIntPtr size);
    VstIntPtr getChunk(void** data);
    VstIntPtr setChunk(const void* data, VstIntPtr size);
    VstIntPtr canDo(const char* text) const;
    VstIntPtr parameterProperties(VstInt32 index, VstParameterProperties* props);
    VstIntPtr processEvents(const VstEvents* events);
    void processMidi(const VstMidiEvent& midi);
    VstIntPtr editGetRect(ERect** rect);
    VstIntPtr editOpen(void* window);
    void editClose();
    bool resizeWindow(int32 width, int32 height);

    // Parameters.
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    void queueValue(int32 slot, ParamValue value);
    void flushControllerValues();
    int32 slotOfId(ParamID id) const;
    bool validIndex(VstInt32 index) const { return index >= 0 && index < effect_.numParams; }

    // Audio.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames);
    void collectBlockChanges();
    void fillContext();

    static VstIntPtr dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                     float opt);
    static void processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames);
    static void setParameterEntry(AEffect* e, VstInt32 index, float value);
    static float getParameterEntry(AEffect* e, VstInt32 index);
    static Vst2Wrapper* from(AEffect* e);

    AEffect effect_{};
    audioMasterCallback audioMaster_;

    IPtr<IComponent> component_;
    IPtr<IAudioProcessor> processor_;
    IPtr<IEditController> controller_;
    IPtr<IUnitInfo> unitInfo_;
    IPtr<IMidiMapping> midiMapping_;
    bool controllerIsComponent_ = false;

    std::string effectName_;
    std::string vendor_;
    std::string subCategories_;
    VstInt32 vendorVersion_ = 0;

    // Host-visible parameters first (index = VST 2.4 parameter index), then the hidden
    // bypass and program-change parameters.
    std::vector<ParameterInfo> params_;
    int32 bypassSlot_ = -1;
    int32 programSlot_ = -1;
    // The latest value set for each slot, handed from any host thread to the audio thread (and
    // to the controller) without a lock: the value is stored first, then the slot is marked
    // for the processor and, unless the controller holds the value already, for the
    // controller. A block without changes finds no mark and touches no slot.
    std::unique_ptr<std::atomic<double>[]> pendingValues_;
    ChangedSlots forProcessor_;
    ChangedSlots forController_;

    ProgramListID programList_ = kNoProgramListId;
    int32 currentProgram_ = 0;

    double sampleRate_ = 44100.0;
    int32 blockSize_ = 1024;
    bool active_ = false;
    bool processing_ = false;

    BlockParameterChanges inputChanges_;
    BlockParameterChanges outputChanges_;
    BlockEventList events_;
    BlockEventList outputEvents_;
    ProcessContext context_{};

    std::vector<char> chunk_;

    EditorFrame editorFrame_;
    IPtr<IPlugView> view_;
    bool viewAttached_ = false;
    ERect editorRect_{};
};

} // namespace Vst
} // namespace Steinberg
