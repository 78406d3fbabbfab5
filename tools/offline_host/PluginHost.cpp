/*
 * Hosts one VST 3 effect without a window or a real host. load opens the module, takes the first
 * audio effect class, and gets both the processor and the controller from that one component.
 * setParameter finds a parameter by its title, sets it on the controller and queues it for the
 * processor. prepare sets up stereo 32-bit offline processing, and process then runs blocks under
 * a playing 4/4 transport. finish releases everything in reverse order and clears each member as
 * it goes, so it can also run after a load that failed partway.
 */
#include "tools/offline_host/PluginHost.h"

#include "sdk/vst3/HostContext.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace offline {

namespace {

using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

// Reads at most 128 UTF-16 units, the size of a String128, and stops at the first zero. Any unit
// above ASCII becomes '?', so "Café" reads "Caf?", and setParameter compares titles in this form.
std::string narrow(const char16* text)
{
    std::string out;
    for (int i = 0; i < 128 && text[i]; ++i)
        out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return out;
}

// Fixed-size name fields need not end in a zero, so strnlen stops at the field's size.
std::string bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// NAME.vst3 -> NAME.vst3/Contents/x86_64-linux/NAME.so; a file path stays as it is.
std::string modulePathOf(std::string path)
{
    // When stat fails or the path is a regular file, the path goes to dlopen as it was given.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return path;
    // Trailing slashes come off first; otherwise "Foo.vst3/" would yield an empty name.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // With no '/', rfind gives npos and npos + 1 is 0, so the whole path is the name. So
    // "build/Foo.vst3" becomes "build/Foo.vst3/Contents/x86_64-linux/Foo.so", and a name of
    // exactly ".vst3" keeps its suffix.
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() > 5 && name.ends_with(".vst3"))
        name.resize(name.size() - 5);
    return path + "/Contents/x86_64-linux/" + name + ".so";
}

} // namespace

// finish is run again here; its members are already cleared if it ran before, so nothing is
// released twice.
PluginHost::~PluginHost() { finish(); }

tresult PluginHost::queryInterface(const TUID iid, void** obj)
{
    return queryHostContext(this, iid, obj);
}

tresult PluginHost::getName(String128 name)
{
    // The name is copied unit by unit and must stay shorter than 128 characters to leave room for
    // the terminator.
    const char* text = "Vantrel offline host";
    int i = 0;
    for (; text[i]; ++i)
        name[i] = static_cast<char16>(text[i]);
    name[i] = 0;
    return kResultOk;
}

// This host makes no objects for the plug-in; the output is cleared so that the caller reads no
// stale pointer.
tresult PluginHost::createInstance(TUID, TUID, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kResultFalse;
}

bool PluginHost::load(const std::string& path, std::string& error)
{
    TUID cid = {};
    // Each step needs the one before it; on failure, whatever was set up so far is left for finish
    // to release.
    if (!openModule(path, error) || !findEffectClass(cid, error) || !createComponent(cid, error))
        return false;
    readParameters();
    return true;
}

bool PluginHost::openModule(const std::string& path, std::string& error)
{
    const std::string file = modulePathOf(path);
    // The module stays mapped until the host exits: libraries it pulls in (the drawing
    // libraries of its editor) keep global allocations that would be lost on unloading.
    module_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module_) {
        const char* why = dlerror();
        error = "cannot load " + file + ": " + (why ? why : "unknown error");
        return false;
    }
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(module_, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module_, "GetPluginFactory"));
    // ModuleExit is only checked for here; finish looks it up again when it calls it.
    if (!entry || !getFactory || !dlsym(module_, "ModuleExit")) {
        error = file + " lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return false;
    }
    if (!entry(module_)) {
        error = "ModuleEntry of " + file + " failed";
        return false;
    }
    // Set only after ModuleEntry succeeds, so that finish calls ModuleExit only to pair with a
    // successful entry.
    moduleEntered_ = true;
    factory_ = getFactory();
    if (!factory_) {
        error = "GetPluginFactory of " + file + " returned nothing";
        return false;
    }
    return true;
}

bool PluginHost::findEffectClass(TUID cid, std::string& error)
{
    PFactoryInfo factoryInfo;
    factory_->getFactoryInfo(&factoryInfo);
    void* obj = nullptr;
    IPluginFactory2* factory2 = nullptr;
    // IPluginFactory2 is used when offered because its class info carries subcategories, version
    // and vendor; otherwise only the basic class info is read.
    if (factory_->queryInterface(IPluginFactory2::iid.toTUID(), &obj) == kResultOk)
        factory2 = static_cast<IPluginFactory2*>(obj);
    bool found = false;
    for (int32 i = 0; i < factory_->countClasses() && !found; ++i) {
        PClassInfo2 info;
        // With IPluginFactory2, a class whose getClassInfo2 fails is skipped, without trying
        // getClassInfo.
        if (factory2 && factory2->getClassInfo2(i, &info) != kResultOk)
            continue;
        if (!factory2 && factory_->getClassInfo(i, reinterpret_cast<PClassInfo*>(&info)) != kResultOk)
            continue;
        // The first class whose category equals the audio effect category wins; `found` then ends
        // the loop.
        if (std::strncmp(info.category, kVstAudioEffectClass, sizeof(info.category)) != 0)
            continue;
        std::memcpy(cid, info.cid, sizeof(TUID));
        class_.name = bounded(info.name, sizeof(info.name));
        class_.category = bounded(info.category, sizeof(info.category));
        if (factory2) {
            class_.subCategories = bounded(info.subCategories, sizeof(info.subCategories));
            class_.version = bounded(info.version, sizeof(info.version));
            class_.vendor = bounded(info.vendor, sizeof(info.vendor));
        }
        // When the class names no vendor, or only basic info was read, the factory's vendor is
        // used.
        if (class_.vendor.empty())
            class_.vendor = bounded(factoryInfo.vendor, sizeof(factoryInfo.vendor));
        found = true;
    }
    if (factory2)
        factory2->release();
    if (!found)
        error = "the module registers no audio effect class";
    return found;
}

bool PluginHost::createComponent(const TUID cid, std::string& error)
{
    void* obj = nullptr;
    if (factory_->createInstance(cid, IComponent::iid.toTUID(), &obj) != kResultOk || !obj) {
        error = "the factory could not create " + class_.name;
        return false;
    }
    component_ = static_cast<IComponent*>(obj);
    // The host passes itself as the host application. initialized_ decides whether finish calls
    // terminate.
    if (component_->initialize(static_cast<IHostApplication*>(this)) != kResultOk) {
        error = "initialize of " + class_.name + " failed";
        return false;
    }
    initialized_ = true;
    if (component_->queryInterface(IAudioProcessor::iid.toTUID(), &obj) == kResultOk)
        processor_ = static_cast<IAudioProcessor*>(obj);
    if (component_->queryInterface(IEditController::iid.toTUID(), &obj) == kResultOk)
        controller_ = static_cast<IEditController*>(obj);
    // Both interfaces must come from the component itself, so a plug-in whose controller is a
    // separate class is refused.
    if (!processor_ || !controller_) {
        error = class_.name + " is not a single-component audio effect";
        return false;
    }
    // Edits made in the editor report to this host. finish detaches it before releasing the
    // controller.
    controller_->setComponentHandler(this);
    return true;
}

void PluginHost::readParameters()
{
    for (int32 i = 0; i < controller_->getParameterCount(); ++i) {
        ParameterInfo info{};
        // A parameter whose info cannot be read is left out of params_, and so cannot be set by
        // title.
        if (controller_->getParameterInfo(i, info) == kResultOk)
            params_.push_back({info.id, narrow(info.title), narrow(info.units), info.stepCount});
    }
    // Each change queue gets room for one queue per known parameter.
    changes_.setCapacity(static_cast<int32>(params_.size()));
    outputChanges_.setCapacity(static_cast<int32>(params_.size()));
}

std::string PluginHost::parameterText(ParamID id)
{
    String128 text = {};
    // Returns an empty string when the controller cannot format the current value.
    if (controller_->getParamStringByValue(id, controller_->getParamNormalized(id), text) != kResultOk)
        return "";
    return narrow(text);
}

bool PluginHost::normalizedFor(const ParameterDescription& p, const std::string& value, ParamValue& normalized)
{
    // A list entry by its text first, so that "1/4" is not read as the number 1.
    for (int32 step = 0; p.stepCount > 0 && step <= p.stepCount; ++step) {
        String128 text = {};
        const ParamValue n = static_cast<ParamValue>(step) / p.stepCount;
        if (controller_->getParamStringByValue(p.id, n, text) == kResultOk && narrow(text) == value) {
            normalized = n;
            return true;
        }
    }
    char* end = nullptr;
    const double plain = std::strtod(value.c_str(), &end);
    // The whole string must parse as a finite number, so "3 dB" or "inf" is rejected. The
    // normalized value is then clamped to [0, 1].
    if (end == value.c_str() || *end != '\0' || !std::isfinite(plain))
        return false;
    normalized = std::clamp(controller_->plainParamToNormalized(p.id, plain), 0.0, 1.0);
    return true;
}

bool PluginHost::setParameter(const std::string& title, const std::string& value, std::string& error)
{
    // Only the first parameter with the given title is set. Its value reaches the controller at
    // once and the processor with the next process call.
    for (const ParameterDescription& p : params_) {
        if (p.title != title)
            continue;
        ParamValue normalized = 0.0;
        if (!normalizedFor(p, value, normalized)) {
            error = "\"" + value + "\" is not a value of \"" + title + "\"";
            return false;
        }
        controller_->setParamNormalized(p.id, normalized);
        pendingChanges_.emplace_back(p.id, normalized);
        return true;
    }
    error = "no parameter named \"" + title + "\"";
    return false;
}

bool PluginHost::prepare(double sampleRate, int32 blockSize, std::string& error)
{
    sampleRate_ = sampleRate;
    SpeakerArrangement in = SpeakerArr::kStereo;
    SpeakerArrangement out = SpeakerArr::kStereo;
    ProcessSetup setup{kOffline, kSample32, blockSize, sampleRate};
    // Any refusal of the stereo layout, the 32-bit samples or the setup fails prepare before
    // anything is activated.
    if (processor_->setBusArrangements(&in, 1, &out, 1) != kResultOk ||
        processor_->canProcessSampleSize(kSample32) != kResultOk ||
        processor_->setupProcessing(setup) != kResultOk) {
        error = class_.name + " refused stereo 32-bit processing";
        return false;
    }
    // The first event input bus is activated only when the plug-in has one.
    if (component_->getBusCount(kEvent, kInput) > 0)
        component_->activateBus(kEvent, kInput, 0, true);
    component_->setActive(true);
    processor_->setProcessing(true);
    active_ = true;
    // The transport is reset, so the project time starts at 0.
    context_ = ProcessContext{};
    return true;
}

bool PluginHost::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                         int32 frames, double tempo)
{
    // Pending changes are moved into the input queue for exactly one block, and the output queue
    // is emptied for what the plug-in reports.
    changes_.clear();
    for (const auto& [id, value] : pendingChanges_)
        changes_.setValue(id, value);
    pendingChanges_.clear();
    outputChanges_.clear();

    context_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    context_.sampleRate = sampleRate_;
    context_.tempo = tempo;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;

    float* inputs[2] = {const_cast<float*>(inLeft), const_cast<float*>(inRight)};
    float* outputs[2] = {outLeft, outRight};
    AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inputs;
    AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outputs;
    ProcessData data;
    data.processMode = kOffline;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &changes_;
    data.outputParameterChanges = &outputChanges_;
    data.inputEvents = &events_;
    data.processContext = &context_;
    const bool ok = processor_->process(data) == kResultOk;
    // The position advances even when process fails. editor_snapshot's tick, five blocks of 512,
    // moves it by 2560 samples, about 53 ms at 48 kHz.
    context_.projectTimeSamples += frames;
    return ok;
}

// Cycles processing and activation and rewinds the position to 0; it does nothing before prepare.
void PluginHost::restart()
{
    if (!active_)
        return;
    processor_->setProcessing(false);
    component_->setActive(false);
    component_->setActive(true);
    processor_->setProcessing(true);
    context_.projectTimeSamples = 0;
}

void PluginHost::finish()
{
    // Shutdown runs in reverse: processing is stopped and the component deactivated, then the
    // handler is detached and each interface released.
    if (active_) {
        processor_->setProcessing(false);
        component_->setActive(false);
        active_ = false;
    }
    if (controller_) {
        controller_->setComponentHandler(nullptr);
        controller_->release();
        controller_ = nullptr;
    }
    if (processor_) {
        processor_->release();
        processor_ = nullptr;
    }
    if (component_) {
        // terminate is called only if initialize succeeded.
        if (initialized_)
            component_->terminate();
        component_->release();
        component_ = nullptr;
    }
    if (factory_) {
        factory_->release();
        factory_ = nullptr;
    }
    // ModuleExit is called only after a successful ModuleEntry. RTLD_NODELETE keeps the module
    // mapped after dlclose.
    if (moduleEntered_) {
        if (auto exit = reinterpret_cast<ModuleExitProc>(dlsym(module_, "ModuleExit")))
            exit();
        moduleEntered_ = false;
    }
    if (module_) {
        dlclose(module_);
        module_ = nullptr;
    }
}

} // namespace offline
