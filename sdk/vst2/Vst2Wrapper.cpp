/*
 * Wraps one VST3 plug-in class (component, processor and edit controller) behind a VST 2.4
 * AEffect, so a VST2 host can drive it through the C entry points stored in the effect. create
 * builds the instance, reads its class info, maps the parameters and programs, probes the editor
 * and fills the AEffect; every later host call enters through dispatcherEntry or the other static
 * entries, which find the wrapper through AEffect::object. Parameter values meet in one shared
 * slot array: host, MIDI and controller writes store into pendingValues_ and mark a slot for the
 * processor, the controller or both. processReplacing hands the processor's marks to the plug-in
 * as block changes, and effIdle and effEditIdle push the controller's marks to the controller.
 * Chunks pack component and controller state behind two 64-bit little-endian sizes.
 */
#include "sdk/vst2/Vst2Wrapper.h"

#include "sdk/vst3/HostContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

// Reported for effGetVstVersion.
constexpr VstInt32 kVst2Version = 2400;
// Names may use the longer limit most hosts accept; labels and displays keep the format's 8.
constexpr size_t kParamNameLen = 32;

// Precondition: dst has room for maxLen + 1 bytes, because the terminator is written after up to
// maxLen copied bytes; longer text is cut at maxLen bytes.
void copyText(char* dst, const std::string& text, size_t maxLen)
{
    const size_t n = std::min(text.size(), maxLen);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

// Encodes each UTF-16 unit on its own as one, two or three UTF-8 bytes, stopping at the first zero
// or after maxChars units. For example, 0xE9 gives 0xC3 0xA9 and 0x20AC gives 0xE2 0x82 0xAC.
std::string toUtf8(const char16* text, size_t maxChars = 128)
{
    std::string out;
    for (size_t i = 0; i < maxChars && text[i]; ++i) {
        const uint32 c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Widens each byte to one UTF-16 unit, up to 127 bytes, so the terminator always fits in the
// 128-unit String128.
void toUtf16(const char* text, String128 out)
{
    size_t i = 0;
    for (; i < 127 && text[i]; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

// The factory's fixed-size char fields need not end in a zero; strnlen stops at the field size
// either way.
std::string boundedText(const char8* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

// "1.1.0.0" -> 0x01010000: one byte per component, most significant first.
VstInt32 packVersion(const std::string& version)
{
    uint32 packed = 0;
    int parts = 0;
    const char* p = version.c_str();
    while (parts < 4) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(p, &end, 10);
        if (end == p)
            break;
        packed |= static_cast<uint32>(std::min<unsigned long>(n, 255)) << (24 - 8 * parts);
        ++parts;
        if (*end != '.')
            break;
        p = end + 1;
    }
    return static_cast<VstInt32>(packed);
}

// Least significant byte first, so the chunk layout does not depend on the machine's byte order;
// readInt64 reverses it.
void writeInt64(char* dst, int64 value)
{
    for (int i = 0; i < 8; ++i)
        dst[i] = static_cast<char>((static_cast<uint64>(value) >> (8 * i)) & 0xFF);
}

int64 readInt64(const char* src)
{
    uint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<uint64>(static_cast<unsigned char>(src[i])) << (8 * i);
    return static_cast<int64>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and shut-down

AEffect* Vst2Wrapper::create(IPluginFactory* factory, const TUID cid, VstInt32 uniqueID,
                             audioMasterCallback audioMaster)
{
    // Both checks run before the factory is adopted, so on these early returns the caller's
    // reference is not released.
    if (!factory || !cid)
        return nullptr;
    // The caller hands over its reference to the factory (the natural call passes the result
    // of GetPluginFactory), and the instance no longer needs the factory once it exists.
    IPtr<IPluginFactory> ownedFactory(factory, false);
    // The wrapper deletes itself on effClose, which is how the host frees what create returns.
    auto* wrapper = new Vst2Wrapper(audioMaster, uniqueID);
    if (!wrapper->connect(factory, cid)) {
        delete wrapper;
        return nullptr;
    }
    // The remaining steps need the interfaces connect set up, and fillEffect comes last because it
    // reads the bus info, the latency, the editor and the version that the earlier steps gathered.
    wrapper->readClassInfo(factory, cid);
    wrapper->collectParameters();
    wrapper->collectPrograms();
    wrapper->probeEditor();
    wrapper->fillEffect(uniqueID);
    return wrapper->effect();
}

// The frame's resize callback forwards an editor's size request to the host through resizeWindow.
Vst2Wrapper::Vst2Wrapper(audioMasterCallback audioMaster, VstInt32 /*uniqueID*/)
    : audioMaster_(audioMaster),
      editorFrame_([this](int32 w, int32 h) { return resizeWindow(w, h); })
{
}

// shutDown returns at once when component_ is null, so destroying a wrapper that never connected,
// or one already shut down, is harmless.
Vst2Wrapper::~Vst2Wrapper() { shutDown(); }

// The instances from createInstance are adopted without an extra reference (the false argument),
// so resetting the IPtr releases them.
bool Vst2Wrapper::connect(IPluginFactory* factory, const TUID cid)
{
    void* obj = nullptr;
    if (factory->createInstance(cid, IComponent::iid.toTUID(), &obj) != kResultOk || !obj)
        return false;
    component_ = IPtr<IComponent>(static_cast<IComponent*>(obj), false);
    if (component_->initialize(static_cast<IHostApplication*>(this)) != kResultOk) {
        component_ = nullptr;
        return false;
    }
    processor_ = FUnknownPtr<IAudioProcessor>(component_);
    controller_ = FUnknownPtr<IEditController>(component_);
    // A component that also implements IEditController serves as its own controller; shutDown then
    // terminates only the component.
    controllerIsComponent_ = bool(controller_);
    if (!controller_) {
        TUID controllerCid = {};
        if (component_->getControllerClassId(controllerCid) == kResultOk &&
            factory->createInstance(controllerCid, IEditController::iid.toTUID(), &obj) == kResultOk && obj) {
            controller_ = IPtr<IEditController>(static_cast<IEditController*>(obj), false);
            if (controller_->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
                controller_ = nullptr;
        }
    }
    // shutDown terminates the component that was initialized above before the caller deletes the
    // wrapper.
    if (!processor_ || !controller_) {
        shutDown();
        return false;
    }
    unitInfo_ = FUnknownPtr<IUnitInfo>(controller_);
    midiMapping_ = FUnknownPtr<IMidiMapping>(controller_);
    controller_->setComponentHandler(this);
    // A separate controller starts from a copy of the component's state so that both halves agree
    // before the host touches anything; the stream is rewound because getState leaves its position
    // at the end.
    if (!controllerIsComponent_) {
        ChunkStream state;
        if (component_->getState(&state) == kResultOk) {
            state.seek(0, IBStream::kIBSeekSet, nullptr);
            controller_->setComponentState(&state);
        }
    }

    // Requests one stereo output bus and, when the plug-in has audio inputs, one stereo input bus;
    // the result is not checked, and fillEffect later reports whatever channel counts the buses
    // actually have.
    SpeakerArrangement stereoIn = SpeakerArr::kStereo;
    SpeakerArrangement stereoOut = SpeakerArr::kStereo;
    const int32 audioIns = component_->getBusCount(kAudio, kInput);
    processor_->setBusArrangements(audioIns > 0 ? &stereoIn : nullptr, audioIns > 0 ? 1 : 0, &stereoOut, 1);
    // Only the first event input bus is activated; processEvents feeds it.
    if (component_->getBusCount(kEvent, kInput) > 0)
        component_->activateBus(kEvent, kInput, 0, true);
    return true;
}

// The factory vendor is the default, and a class that names its own vendor overrides it. If the
// factory has no IPluginFactory2, only the class name is taken.
void Vst2Wrapper::readClassInfo(IPluginFactory* factory, const TUID cid)
{
    PFactoryInfo factoryInfo;
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
        vendor_ = boundedText(factoryInfo.vendor, sizeof(factoryInfo.vendor));
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        if (factory2) {
            PClassInfo2 info;
            if (factory2->getClassInfo2(i, &info) != kResultOk || std::memcmp(info.cid, cid, sizeof(TUID)) != 0)
                continue;
            effectName_ = boundedText(info.name, sizeof(info.name));
            subCategories_ = boundedText(info.subCategories, sizeof(info.subCategories));
            if (info.vendor[0])
                vendor_ = boundedText(info.vendor, sizeof(info.vendor));
            vendorVersion_ = packVersion(boundedText(info.version, sizeof(info.version)));
            return;
        }
        PClassInfo info;
        if (factory->getClassInfo(i, &info) == kResultOk && std::memcmp(info.cid, cid, sizeof(TUID)) == 0) {
            effectName_ = boundedText(info.name, sizeof(info.name));
            return;
        }
    }
}

// Slots are ordered as host-visible parameters first, then the bypass parameter, then the
// program-change parameter. numParams counts only the visible ones, so the bypass and program
// slots sit past the range the host sees. Read-only parameters get no slot at all, so slotOfId
// never finds them. If several parameters carry the bypass or program flag, the last one found is
// kept.
void Vst2Wrapper::collectParameters()
{
    std::vector<ParameterInfo> visible;
    ParameterInfo bypass{};
    ParameterInfo program{};
    bool hasBypass = false;
    bool hasProgram = false;
    const int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller_->getParameterInfo(i, info) != kResultOk)
            continue;
        if (info.flags & ParameterInfo::kIsBypass) {
            bypass = info;
            hasBypass = true;
        } else if (info.flags & ParameterInfo::kIsProgramChange) {
            program = info;
            hasProgram = true;
        } else if (!(info.flags & ParameterInfo::kIsReadOnly)) {
            visible.push_back(info);
        }
    }
    params_ = visible;
    if (hasBypass) {
        bypassSlot_ = static_cast<int32>(params_.size());
        params_.push_back(bypass);
    }
    if (hasProgram) {
        programSlot_ = static_cast<int32>(params_.size());
        params_.push_back(program);
    }
    effect_.numParams = static_cast<VstInt32>(visible.size());
    // Every per-slot store is sized to the full slot count, including the hidden bypass and
    // program slots.
    pendingValues_ = std::make_unique<std::atomic<double>[]>(params_.size());
    forProcessor_.resize(static_cast<uint32>(params_.size()));
    forController_.resize(static_cast<uint32>(params_.size()));
    inputChanges_.setCapacity(static_cast<int32>(params_.size()));
    outputChanges_.setCapacity(static_cast<int32>(params_.size()));
}

// If several units report the root ID, the last one wins; numPrograms stays as it was when no list
// matches or when the plug-in has no IUnitInfo.
void Vst2Wrapper::collectPrograms()
{
    if (!unitInfo_)
        return;
    // The programs of the root unit (ID 0) are the effect's programs.
    for (int32 u = 0; u < unitInfo_->getUnitCount(); ++u) {
        UnitInfo unit{};
        if (unitInfo_->getUnitInfo(u, unit) == kResultOk && unit.id == kRootUnitId)
            programList_ = unit.programListId;
    }
    if (programList_ == kNoProgramListId)
        return;
    for (int32 l = 0; l < unitInfo_->getProgramListCount(); ++l) {
        ProgramListInfo list{};
        if (unitInfo_->getProgramListInfo(l, list) == kResultOk && list.id == programList_)
            effect_.numPrograms = std::max<int32>(list.programCount, 0);
    }
}

void Vst2Wrapper::probeEditor()
{
    // The view is adopted without an extra reference; a null result leaves view_ empty, and the
    // editor flag is set from it in fillEffect.
    IPlugView* view = controller_->createView(ViewType::kEditor);
    view_ = IPtr<IPlugView>(view, false);
}

// The same function serves both process and processReplacing, and processDoubleReplacing stays
// null since effSetProcessPrecision accepts only 32-bit. The channel counts come from the first
// audio bus in each direction.
void Vst2Wrapper::fillEffect(VstInt32 uniqueID)
{
    effect_.magic = kEffectMagic;
    effect_.dispatcher = &Vst2Wrapper::dispatcherEntry;
    effect_.process = &Vst2Wrapper::processEntry;
    effect_.setParameter = &Vst2Wrapper::setParameterEntry;
    effect_.getParameter = &Vst2Wrapper::getParameterEntry;
    effect_.processReplacing = &Vst2Wrapper::processEntry;
    effect_.processDoubleReplacing = nullptr;
    BusInfo bus{};
    if (component_->getBusCount(kAudio, kInput) > 0 && component_->getBusInfo(kAudio, kInput, 0, bus) == kResultOk)
        effect_.numInputs = bus.channelCount;
    if (component_->getBusCount(kAudio, kOutput) > 0 &&
        component_->getBusInfo(kAudio, kOutput, 0, bus) == kResultOk)
        effect_.numOutputs = bus.channelCount;
    effect_.flags = effFlagsCanReplacing | effFlagsProgramChunks | (view_ ? effFlagsHasEditor : 0);
    effect_.initialDelay = static_cast<VstInt32>(processor_->getLatencySamples());
    effect_.ioRatio = 1.0f;
    effect_.object = this;
    effect_.uniqueID = uniqueID;
    effect_.version = vendorVersion_;
}

// The order matters: the editor is detached and the processor deactivated before the controller
// loses its handler and is terminated, and the component is terminated last. All pointers are
// cleared afterwards, so a second call returns at the guard.
void Vst2Wrapper::shutDown()
{
    if (!component_)
        return;
    editClose();
    view_ = nullptr;
    setMains(false);
    if (controller_) {
        controller_->setComponentHandler(nullptr);
        if (!controllerIsComponent_)
            controller_->terminate();
    }
    component_->terminate();
    midiMapping_ = nullptr;
    unitInfo_ = nullptr;
    controller_ = nullptr;
    processor_ = nullptr;
    component_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Dispatcher

VstIntPtr Vst2Wrapper::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effOpen:
        return 0;
    // The wrapper is gone after this line, so neither the dispatcher nor the host may touch it or
    // the AEffect inside it again.
    case effClose:
        delete this;
        return 1;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return dispatchParameterText(opcode, index, ptr);
    case effSetProgram:
    case effGetProgram:
    case effSetProgramName:
    case effGetProgramName:
    case effGetProgramNameIndexed:
        return dispatchProgram(opcode, index, value, ptr);
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
        return dispatchEditor(opcode, value, ptr);
    default:
        return dispatchInfo(opcode, index, value, ptr, opt);
    }
}

// The display text comes from getParameter, so a value queued but not yet handed to the controller
// is shown as the host set it.
VstIntPtr Vst2Wrapper::dispatchParameterText(VstInt32 opcode, VstInt32 index, void* ptr)
{
    if (!validIndex(index) || !ptr)
        return 0;
    char* text = static_cast<char*>(ptr);
    const ParameterInfo& info = params_[static_cast<size_t>(index)];
    if (opcode == effGetParamName) {
        copyText(text, toUtf8(info.title), kParamNameLen);
    } else if (opcode == effGetParamLabel) {
        copyText(text, toUtf8(info.units), kVstMaxParamStrLen);
    } else {
        String128 display = {};
        if (controller_->getParamStringByValue(info.id, getParameter(index), display) != kResultOk)
            display[0] = 0;
        copyText(text, toUtf8(display), kVstMaxParamStrLen);
    }
    return 1;
}

VstIntPtr Vst2Wrapper::dispatchProgram(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr)
{
    auto programName = [this](int32 program, void* out) -> VstIntPtr {
        if (!out || program < 0 || program >= effect_.numPrograms || !unitInfo_)
            return 0;
        String128 name = {};
        if (unitInfo_->getProgramName(programList_, program, name) != kResultOk)
            return 0;
        copyText(static_cast<char*>(out), toUtf8(name), kVstMaxProgNameLen);
        return 1;
    };
    switch (opcode) {
    // The program index becomes a normalized value of the program parameter: with a stepCount of
    // 3, program 2 gives 2 / 3, about 0.667. It is set on the controller at once and also queued
    // so that the processor receives it in the next block.
    case effSetProgram: {
        if (value < 0 || value >= effect_.numPrograms)
            return 0;
        currentProgram_ = static_cast<int32>(value);
        // With a single program there is nothing to switch to; selecting it must not
        // overwrite the parameters a host restored just before.
        if (programSlot_ >= 0 && params_[static_cast<size_t>(programSlot_)].stepCount > 0) {
            const ParamValue normalized =
                static_cast<ParamValue>(value) / params_[static_cast<size_t>(programSlot_)].stepCount;
            controller_->setParamNormalized(params_[static_cast<size_t>(programSlot_)].id, normalized);
            queueValue(programSlot_, normalized);
        }
        return 1;
    }
    case effGetProgram:
        return currentProgram_;
    case effGetProgramName:
        return programName(currentProgram_, ptr);
    case effGetProgramNameIndexed:
        return programName(index, ptr);
    default:
        return 0; // program names cannot be changed
    }
}

// effEditIdle also delivers queued values to the controller, so an open editor shows host and MIDI
// changes.
VstIntPtr Vst2Wrapper::dispatchEditor(VstInt32 opcode, VstIntPtr /*value*/, void* ptr)
{
    switch (opcode) {
    case effEditGetRect:
        return editGetRect(static_cast<ERect**>(ptr));
    case effEditOpen:
        return editOpen(ptr);
    case effEditClose:
        editClose();
        return 1;
    default: // effEditIdle
        flushControllerValues();
        editorFrame_.idle();
        return 1;
    }
}

VstIntPtr Vst2Wrapper::dispatchInfo(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effSetSampleRate:
        setSampleRate(opt);
        return 1;
    case effSetBlockSize:
        setBlockSize(value);
        return 1;
    case effMainsChanged:
        setMains(value != 0);
        return 1;
    case effGetChunk:
        return getChunk(static_cast<void**>(ptr));
    case effSetChunk:
        return setChunk(ptr, value);
    case effProcessEvents:
        return processEvents(static_cast<const VstEvents*>(ptr));
    case effCanBeAutomated:
        return validIndex(index) && (params_[static_cast<size_t>(index)].flags & ParameterInfo::kCanAutomate) ? 1
                                                                                                               : 0;
    // Parses through the controller's own string conversion and then takes the same path as a host
    // setParameter call, clamp included.
    case effString2Parameter: {
        if (!validIndex(index) || !ptr)
            return 0;
        String128 text = {};
        toUtf16(static_cast<const char*>(ptr), text);
        ParamValue normalized = 0.0;
        if (controller_->getParamValueByString(params_[static_cast<size_t>(index)].id, text, normalized) !=
            kResultOk)
            return 0;
        setParameter(index, static_cast<float>(normalized));
        return 1;
    }
    // Describes each channel of the first bus, for example "In 1" or "Out 2", and reports it as
    // stereo only when that bus has exactly two channels.
    case effGetInputProperties:
    case effGetOutputProperties: {
        const bool input = opcode == effGetInputProperties;
        const VstInt32 channels = input ? effect_.numInputs : effect_.numOutputs;
        if (!ptr || index < 0 || index >= channels)
            return 0;
        auto* pin = static_cast<VstPinProperties*>(ptr);
        std::memset(pin, 0, sizeof(*pin));
        std::snprintf(pin->label, sizeof(pin->label), "%s %d", input ? "In" : "Out", index + 1);
        pin->flags = kVstPinIsActive | (channels == 2 ? kVstPinIsStereo : 0);
        pin->arrangementType = channels == 2 ? kSpeakerArrStereo : kSpeakerArrMono;
        return 1;
    }
    // Matches substrings of the class's sub-category string, and Delay or Reverb is checked before
    // Fx; with no match the category is unknown.
    case effGetPlugCategory:
        if (subCategories_.find("Delay") != std::string::npos || subCategories_.find("Reverb") != std::string::npos)
            return kPlugCategRoomFx;
        return subCategories_.find("Fx") != std::string::npos ? kPlugCategEffect : kPlugCategUnknown;
    // The bypass value goes only through the queue, so it reaches the processor in the next block
    // and the controller at the next idle call.
    case effSetBypass:
        if (bypassSlot_ < 0)
            return 0;
        queueValue(bypassSlot_, value ? 1.0 : 0.0);
        return 1;
    case effGetEffectName:
    case effGetProductString:
        if (!ptr)
            return 0;
        copyText(static_cast<char*>(ptr), effectName_,
                 opcode == effGetEffectName ? kVstMaxEffectNameLen : kVstMaxProductStrLen);
        return 1;
    case effGetVendorString:
        if (!ptr)
            return 0;
        copyText(static_cast<char*>(ptr), vendor_, kVstMaxVendorStrLen);
        return 1;
    case effGetVendorVersion:
        return vendorVersion_;
    case effCanDo:
        return canDo(static_cast<const char*>(ptr));
    case effGetTailSize:
        return processor_->getTailSamples();
    case effIdle:
        flushControllerValues();
        return 1;
    case effGetParameterProperties:
        return parameterProperties(index, static_cast<VstParameterProperties*>(ptr));
    case effGetVstVersion:
        return kVst2Version;
    // Starting requires an active component; processReplacing also starts processing on its own if
    // the host never sends this opcode.
    case effStartProcess:
        if (active_ && !processing_) {
            processor_->setProcessing(true);
            processing_ = true;
        }
        return 1;
    case effStopProcess:
        if (processing_)
            processor_->setProcessing(false);
        processing_ = false;
        return 1;
    case effSetProcessPrecision:
        return value == kVstProcessPrecision32 ? 1 : 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up, state and host queries

void Vst2Wrapper::setMains(bool on)
{
    // setupProcessing has to come before setActive(true) so that the component activates with the
    // current sample rate and block size; the latency is read again because it may depend on that
    // setup.
    if (on && !active_) {
        ProcessSetup setup{kRealtime, kSample32, blockSize_, sampleRate_};
        processor_->setupProcessing(setup);
        component_->setActive(true);
        effect_.initialDelay = static_cast<VstInt32>(processor_->getLatencySamples());
        active_ = true;
    } else if (!on && active_) {
        if (processing_)
            processor_->setProcessing(false);
        processing_ = false;
        component_->setActive(false);
        active_ = false;
    }
}

// Rejects zero, negative and non-finite rates. An active component is deactivated and reactivated
// so that the new rate goes through setupProcessing.
void Vst2Wrapper::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return;
    sampleRate_ = rate;
    if (active_) {
        setMains(false);
        setMains(true);
    }
}

void Vst2Wrapper::setBlockSize(VstIntPtr size)
{
    // Sizes that do not fit an int32 are cut to its maximum.
    if (size > 0)
        blockSize_ = static_cast<int32>(std::min<VstIntPtr>(size, std::numeric_limits<int32>::max()));
}

// Layout: component size a and controller size b as 64-bit little-endian values, then a bytes of
// component state and b bytes of controller state. The returned pointer refers to chunk_, which
// the wrapper owns and which stays valid until the next getChunk. A controller without state
// contributes a size of zero.
VstIntPtr Vst2Wrapper::getChunk(void** data)
{
    if (!data)
        return 0;
    ChunkStream componentState;
    ChunkStream controllerState;
    if (component_->getState(&componentState) != kResultOk)
        return 0;
    if (controller_->getState(&controllerState) != kResultOk)
        controllerState = ChunkStream();
    const int64 a = componentState.size();
    const int64 b = controllerState.size();
    chunk_.assign(static_cast<size_t>(16 + a + b), 0);
    writeInt64(chunk_.data(), a);
    writeInt64(chunk_.data() + 8, b);
    std::memcpy(chunk_.data() + 16, componentState.data(), static_cast<size_t>(a));
    if (b > 0)
        std::memcpy(chunk_.data() + 16 + a, controllerState.data(), static_cast<size_t>(b));
    *data = chunk_.data();
    return static_cast<VstIntPtr>(chunk_.size());
}

// Requires both 16 header bytes. The check is written so that it cannot overflow: with size 100,
// room is 84, and a = 50 with b = 30 passes, while b = 40 exceeds 84 - 50 = 34 and fails.
VstIntPtr Vst2Wrapper::setChunk(const void* data, VstIntPtr size)
{
    if (!data || size < 16)
        return 0;
    const char* bytes = static_cast<const char*>(data);
    const int64 a = readInt64(bytes);
    const int64 b = readInt64(bytes + 8);
    const int64 room = static_cast<int64>(size) - 16;
    if (a < 0 || b < 0 || a > room || b > room - a)
        return 0;
    // Values set before the restore are stale: neither the next block nor the controller may
    // take them after the chunk's values.
    forProcessor_.clearAll();
    forController_.clearAll();
    // The component state is read twice from separate streams because each reading leaves its
    // stream at the end. A component that rejects its state fails the call, while the controller's
    // results are ignored.
    ChunkStream componentState(bytes + 16, a);
    if (component_->setState(&componentState) != kResultOk)
        return 0;
    ChunkStream forController(bytes + 16, a);
    controller_->setComponentState(&forController);
    if (b > 0) {
        ChunkStream controllerState(bytes + 16 + a, b);
        controller_->setState(&controllerState);
    }
    return 1;
}

// Follows the VST2 answers: 1 for yes, -1 for no, 0 for unknown.
VstIntPtr Vst2Wrapper::canDo(const char* text) const
{
    if (!text)
        return 0;
    const bool hasEventInput = component_->getBusCount(kEvent, kInput) > 0;
    if (!std::strcmp(text, "receiveVstMidiEvent"))
        return hasEventInput ? 1 : -1;
    if (!std::strcmp(text, "receiveVstEvents") || !std::strcmp(text, "sendVstEvents") ||
        !std::strcmp(text, "sendVstMidiEvent") || !std::strcmp(text, "midiProgramNames"))
        return -1;
    if (!std::strcmp(text, "receiveVstTimeInfo"))
        return 1;
    if (!std::strcmp(text, "bypass"))
        return bypassSlot_ >= 0 ? 1 : -1;
    return 0;
}

VstIntPtr Vst2Wrapper::parameterProperties(VstInt32 index, VstParameterProperties* props)
{
    if (!validIndex(index) || !props)
        return 0;
    const ParameterInfo& info = params_[static_cast<size_t>(index)];
    std::memset(props, 0, sizeof(*props));
    copyText(props->label, toUtf8(info.title), sizeof(props->label) - 1);
    copyText(props->shortLabel, toUtf8(info.shortTitle), sizeof(props->shortLabel) - 1);
    // stepCount 0 is a continuous parameter, 1 a two-state switch, and any larger count becomes
    // the integer range 0 to stepCount, as in stepCount 4 giving the five values 0 through 4.
    if (info.stepCount == 0) {
        props->flags = kVstParameterCanRamp;
    } else if (info.stepCount == 1) {
        props->flags = kVstParameterIsSwitch;
    } else {
        props->flags = kVstParameterUsesIntegerMinMax;
        props->minInteger = 0;
        props->maxInteger = info.stepCount;
        props->stepInteger = 1;
        props->largeStepInteger = 1;
    }
    return 1;
}

tresult Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    return queryHostContext(this, iid, obj);
}

tresult Vst2Wrapper::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    toUtf16("VST 2.4 host", name);
    return kResultOk;
}

// The host side offers no objects to create, so every request fails with the output cleared.
tresult Vst2Wrapper::createInstance(TUID, TUID, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kResultFalse;
}

// ---------------------------------------------------------------------------------------------
// Editor

VstIntPtr Vst2Wrapper::editGetRect(ERect** rect)
{
    if (!rect)
        return 0;
    if (!view_)
        probeEditor();
    ViewRect size;
    if (!view_ || view_->getSize(&size) != kResultOk)
        return 0;
    editorRect_ = ERect{0, 0, static_cast<int16_t>(size.getHeight()), static_cast<int16_t>(size.getWidth())};
    *rect = &editorRect_;
    return 1;
}

// Only X11 window embedding is offered; any other platform type fails the open. An editor already
// attached is closed first, and the frame is set before attached so that the view can ask for a
// resize while it attaches.
VstIntPtr Vst2Wrapper::editOpen(void* window)
{
    if (!window)
        return 0;
    if (viewAttached_)
        editClose();
    if (!view_)
        probeEditor();
    if (!view_ || view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultOk)
        return 0;
    view_->setFrame(&editorFrame_);
    if (view_->attached(window, kPlatformTypeX11EmbedWindowID) != kResultOk) {
        view_->setFrame(nullptr);
        return 0;
    }
    viewAttached_ = true;
    return 1;
}

void Vst2Wrapper::editClose()
{
    if (!viewAttached_ || !view_)
        return;
    view_->removed();
    view_->setFrame(nullptr);
    viewAttached_ = false;
    // A view is attached once; the next open asks the controller for a new one.
    view_ = nullptr;
}

// Reports success only when the host answers the size request with a nonzero value.
bool Vst2Wrapper::resizeWindow(int32 width, int32 height)
{
    if (!audioMaster_)
        return false;
    return audioMaster_(&effect_, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Vst2Wrapper::setParameter(VstInt32 index, float value)
{
    // NaN and infinite values are dropped, and the rest are clamped to the normalized range before
    // they are queued.
    if (!validIndex(index) || !std::isfinite(value))
        return;
    queueValue(index, std::clamp(static_cast<double>(value), 0.0, 1.0));
}

// A value still marked for the controller is newer than what the controller holds, so it is read
// from the pending store instead.
float Vst2Wrapper::getParameter(VstInt32 index)
{
    if (!validIndex(index))
        return 0.0f;
    if (forController_.isMarked(static_cast<uint32>(index)))
        return static_cast<float>(pendingValues_[static_cast<size_t>(index)].load(std::memory_order_relaxed));
    return static_cast<float>(controller_->getParamNormalized(params_[static_cast<size_t>(index)].id));
}

// The value is stored before either mark is set, so whoever consumes a mark reads the new value.
void Vst2Wrapper::queueValue(int32 slot, ParamValue value)
{
    pendingValues_[static_cast<size_t>(slot)].store(value, std::memory_order_relaxed);
    forProcessor_.mark(static_cast<uint32>(slot));
    forController_.mark(static_cast<uint32>(slot));
}

// Visits the slots marked for the controller and applies their pending values.
void Vst2Wrapper::flushControllerValues()
{
    forController_.take([this](uint32 slot) {
        controller_->setParamNormalized(params_[slot].id, pendingValues_[slot].load(std::memory_order_relaxed));
    });
}

// A linear search over all slots, hidden ones included; -1 means the ID has no slot.
int32 Vst2Wrapper::slotOfId(ParamID id) const
{
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].id == id)
            return static_cast<int32>(i);
    return -1;
}

// The host is told only about slots inside its visible range; for the rest the call is
// acknowledged silently.
tresult Vst2Wrapper::beginEdit(ParamID id)
{
    const int32 slot = slotOfId(id);
    if (slot >= 0 && validIndex(slot) && audioMaster_)
        audioMaster_(&effect_, audioMasterBeginEdit, slot, 0, nullptr, 0.0f);
    return kResultOk;
}

tresult Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized)
{
    const int32 slot = slotOfId(id);
    if (slot < 0)
        return kResultFalse;
    // The controller already holds the value: only the processor still needs it.
    pendingValues_[static_cast<size_t>(slot)].store(valueNormalized, std::memory_order_relaxed);
    forProcessor_.mark(static_cast<uint32>(slot));
    // The processor is queued even for the bypass and program slots, but only visible slots are
    // reported to the host as automation.
    if (validIndex(slot) && audioMaster_)
        audioMaster_(&effect_, audioMasterAutomate, slot, 0, nullptr, static_cast<float>(valueNormalized));
    return kResultOk;
}

tresult Vst2Wrapper::endEdit(ParamID id)
{
    const int32 slot = slotOfId(id);
    if (slot >= 0 && validIndex(slot) && audioMaster_)
        audioMaster_(&effect_, audioMasterEndEdit, slot, 0, nullptr, 0.0f);
    return kResultOk;
}

// A latency change updates initialDelay before the host is told to query the I/O again; value or
// title changes only ask the host to redraw.
tresult Vst2Wrapper::restartComponent(int32 flags)
{
    if (!audioMaster_)
        return kResultOk;
    if (flags & kLatencyChanged) {
        effect_.initialDelay = static_cast<VstInt32>(processor_->getLatencySamples());
        audioMaster_(&effect_, audioMasterIOChanged, 0, 0, nullptr, 0.0f);
    }
    if (flags & (kParamValuesChanged | kParamTitlesChanged))
        audioMaster_(&effect_, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    return kResultOk;
}

// ---------------------------------------------------------------------------------------------
// MIDI

VstIntPtr Vst2Wrapper::processEvents(const VstEvents* events)
{
    if (!events)
        return 0;
    // Only MIDI events are taken; every other event type is skipped.
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (event && event->type == kVstMidiType)
            processMidi(*reinterpret_cast<const VstMidiEvent*>(event));
    }
    return 1;
}

// Notes and poly pressure go into events_ for the next block, which clears them after processing.
// Controllers, channel aftertouch and pitch bend become parameter changes through the plug-in's
// MIDI mapping on event bus 0, and are ignored when no parameter is assigned.
void Vst2Wrapper::processMidi(const VstMidiEvent& midi)
{
    const int status = static_cast<unsigned char>(midi.midiData[0]) & 0xF0;
    const int16 channel = static_cast<int16>(midi.midiData[0] & 0x0F);
    const int data1 = midi.midiData[1] & 0x7F;
    const int data2 = midi.midiData[2] & 0x7F;
    Event event{};
    // Negative delta frames are moved to the start of the block.
    event.sampleOffset = std::max<VstInt32>(midi.deltaFrames, 0);
    event.flags = Event::kIsLive;
    auto mapToParameter = [&](CtrlNumber controller, ParamValue value) {
        ParamID id = 0;
        if (!midiMapping_ || midiMapping_->getMidiControllerAssignment(0, channel, controller, id) != kResultOk)
            return;
        const int32 slot = slotOfId(id);
        if (slot >= 0)
            queueValue(slot, value);
    };
    switch (status) {
    case 0x90:
    case 0x80:
        // A note-on with velocity 0 is treated as a note-off, as MIDI running status uses it;
        // velocity 100 becomes 100 / 127, about 0.787.
        if (status == 0x90 && data2 > 0) {
            event.type = Event::kNoteOnEvent;
            event.noteOn = NoteOnEvent{channel, static_cast<int16>(data1), 0.0f, data2 / 127.0f, 0, -1};
        } else {
            event.type = Event::kNoteOffEvent;
            event.noteOff = NoteOffEvent{channel, static_cast<int16>(data1), data2 / 127.0f, -1, 0.0f};
        }
        events_.addEvent(event);
        break;
    case 0xA0:
        event.type = Event::kPolyPressureEvent;
        event.polyPressure = PolyPressureEvent{channel, static_cast<int16>(data1), data2 / 127.0f, -1};
        events_.addEvent(event);
        break;
    case 0xB0:
        mapToParameter(static_cast<CtrlNumber>(data1), data2 / 127.0);
        break;
    case 0xD0:
        mapToParameter(128, data1 / 127.0); // channel aftertouch
        break;
    case 0xE0:
        // The two 7-bit bytes form a 14-bit value: data1 0 and data2 64 give 8192 / 16383, about
        // 0.5.
        mapToParameter(129, ((data2 << 7) | data1) / 16383.0); // pitch bend
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Audio

void Vst2Wrapper::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (frames <= 0 || !outputs)
        return;
    for (VstInt32 c = 0; c < effect_.numOutputs; ++c)
        if (!outputs[c])
            return;
    const bool inputsUsable =
        effect_.numInputs == 0 ||
        (inputs && std::all_of(inputs, inputs + effect_.numInputs, [](float* ch) { return ch != nullptr; }));
    if (!active_ || !inputsUsable) {
        for (VstInt32 c = 0; c < effect_.numOutputs; ++c)
            std::fill(outputs[c], outputs[c] + frames, 0.0f);
        return;
    }
    // Covers hosts that never send effStartProcess.
    if (!processing_) {
        processor_->setProcessing(true);
        processing_ = true;
    }
    // Queued parameter changes are collected before the context so that all of them apply from the
    // block's first sample.
    collectBlockChanges();
    fillContext();

    AudioBusBuffers in{};
    in.numChannels = effect_.numInputs;
    in.channelBuffers32 = inputs;
    AudioBusBuffers out{};
    out.numChannels = effect_.numOutputs;
    out.channelBuffers32 = outputs;
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = effect_.numInputs > 0 ? 1 : 0;
    data.numOutputs = 1;
    data.inputs = effect_.numInputs > 0 ? &in : nullptr;
    data.outputs = &out;
    data.inputParameterChanges = &inputChanges_;
    data.outputParameterChanges = &outputChanges_;
    data.inputEvents = &events_;
    data.outputEvents = &outputEvents_;
    data.processContext = &context_;
    processor_->process(data);

    events_.clear();
    outputChanges_.clear();
    outputEvents_.clear();
    // Keeps the position advancing by itself for the next block, in case the host gives no time
    // information then.
    context_.projectTimeSamples += frames;
}

void Vst2Wrapper::collectBlockChanges()
{
    // Only the slots marked since the last block are sent, each as a single change.
    inputChanges_.clear();
    forProcessor_.take([this](uint32 slot) {
        inputChanges_.setValue(params_[slot].id, pendingValues_[slot].load(std::memory_order_relaxed));
    });
}

void Vst2Wrapper::fillContext()
{
    // Without time information from the host the block runs at 120 BPM in 4/4 with a
    // position that simply advances.
    const TSamples ownPosition = context_.projectTimeSamples;
    context_ = ProcessContext{};
    context_.sampleRate = sampleRate_;
    context_.projectTimeSamples = ownPosition;
    context_.tempo = 120.0;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
    if (!audioMaster_)
        return;
    // Only the fields asked for in this mask are used further down, each behind its own valid
    // flag.
    const VstInt32 wanted = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
    auto* time = reinterpret_cast<const VstTimeInfo*>(audioMaster_(&effect_, audioMasterGetTime, 0, wanted, nullptr, 0.0f));
    if (!time)
        return;
    // The position is the one field every host fills. Whole samples, rounded so that a position
    // carried in floating point just below a block boundary still lands on it; one that no
    // sample count holds (not finite, or beyond 64 bits) leaves the own advancing position.
    constexpr double kLargestPosition = 9.0e18;
    if (std::isfinite(time->samplePos) && std::fabs(time->samplePos) < kLargestPosition)
        context_.projectTimeSamples = std::llround(time->samplePos);
    if (time->flags & kVstTransportPlaying)
        context_.state |= ProcessContext::kPlaying;
    if ((time->flags & kVstTempoValid) && time->tempo > 0.0) {
        context_.tempo = time->tempo;
        context_.state |= ProcessContext::kTempoValid;
    }
    if ((time->flags & kVstPpqPosValid) && std::isfinite(time->ppqPos)) {
        context_.projectTimeMusic = time->ppqPos;
        context_.state |= ProcessContext::kProjectTimeMusicValid;
    }
    if (time->flags & kVstBarsValid) {
        context_.barPositionMusic = time->barStartPos;
        context_.state |= ProcessContext::kBarPositionValid;
    }
    // A time signature with a zero part is ignored, and the 4/4 default stays.
    if ((time->flags & kVstTimeSigValid) && time->timeSigNumerator > 0 && time->timeSigDenominator > 0) {
        context_.timeSigNumerator = time->timeSigNumerator;
        context_.timeSigDenominator = time->timeSigDenominator;
        context_.state |= ProcessContext::kTimeSigValid;
    }
}

// ---------------------------------------------------------------------------------------------
// C entry points stored in the effect

Vst2Wrapper* Vst2Wrapper::from(AEffect* e)
{
    if (!e || e->magic != kEffectMagic)
        return nullptr;
    return static_cast<Vst2Wrapper*>(e->object);
}

// A rejected effect answers every opcode with 0.
VstIntPtr Vst2Wrapper::dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                       float opt)
{
    Vst2Wrapper* wrapper = from(e);
    return wrapper ? wrapper->dispatch(opcode, index, value, ptr, opt) : 0;
}

// Serves both the process and the processReplacing slot, so the output is always replaced.
void Vst2Wrapper::processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames)
{
    if (Vst2Wrapper* wrapper = from(e))
        wrapper->processReplacing(inputs, outputs, frames);
}

void Vst2Wrapper::setParameterEntry(AEffect* e, VstInt32 index, float value)
{
    if (Vst2Wrapper* wrapper = from(e))
        wrapper->setParameter(index, value);
}

// A rejected effect reads every parameter as 0.
float Vst2Wrapper::getParameterEntry(AEffect* e, VstInt32 index)
{
    Vst2Wrapper* wrapper = from(e);
    return wrapper ? wrapper->getParameter(index) : 0.0f;
}

} // namespace Vst
} // namespace Steinberg
