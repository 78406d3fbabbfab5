/*
 * Implements a plug-in whose processor and edit controller are one object. Buses are kept in four
 * lists by media type and direction, and the IComponent and IAudioProcessor calls find them
 * through getBusList. Queries for the component and processor interfaces are answered here, and
 * the rest fall through to EditController. Buses are owned by their lists, and pointers from the
 * add and get methods stay valid until the lists are cleared, which terminate does before the
 * controller part terminates. State, processing and routing calls report kNotImplemented.
 */
#include "sdk/vst3/SingleComponentEffect.h"

#include "sdk/vst3/UString.h"

namespace Steinberg {
namespace Vst {

Bus::Bus(const TChar* name, BusType busType, int32 flags)
    : name_(name ? name : u""), busType_(busType), flags_(flags), active_((flags & BusInfo::kDefaultActive) != 0)
{
}

bool Bus::getInfo(BusInfo& info) const
{
    // Fills only name, type and flags; callers set the media type, direction and channel count.
    strncpy16(info.name, name_.c_str(), 128);
    info.busType = busType_;
    info.flags = static_cast<uint32>(flags_);
    return true;
}

AudioBus::AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arr)
    : Bus(name, busType, flags), arrangement_(arr)
{
}

bool AudioBus::getInfo(BusInfo& info) const
{
    // The channel count comes from the speaker arrangement, and then the shared fields are filled.
    info.channelCount = SpeakerArr::getChannelCount(arrangement_);
    return Bus::getInfo(info);
}

EventBus::EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount)
    : Bus(name, busType, flags), channelCount_(channelCount)
{
}

bool EventBus::getInfo(BusInfo& info) const
{
    info.channelCount = channelCount_;
    return Bus::getInfo(info);
}

// Default setup until the host calls setupProcessing: realtime, 32-bit samples, 1024 samples per
// block at 44100 Hz.
SingleComponentEffect::SingleComponentEffect() : processSetup{kRealtime, kSample32, 1024, 44100.0} {}

SingleComponentEffect::~SingleComponentEffect() = default;

tresult SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IComponent>(this, iid, obj) || queryAs<IAudioProcessor>(this, iid, obj))
        return kResultOk;
    // The component's view of the shared base interfaces is the one identity
    // every query for them answers.
    if (iidEqual(iid, IPluginBase::iid.toTUID()) || iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = static_cast<IPluginBase*>(static_cast<IComponent*>(this));
        return kResultOk;
    }
    return EditController::queryInterface(iid, obj);
}

tresult SingleComponentEffect::initialize(FUnknown* context)
{
    return EditController::initialize(context);
}

tresult SingleComponentEffect::terminate()
{
    // Buses are released before the controller part terminates.
    removeAllBusses();
    return EditController::terminate();
}

tresult SingleComponentEffect::getControllerClassId(TUID)
{
    return kNotImplemented;
}

tresult SingleComponentEffect::setIoMode(IoMode)
{
    return kNotImplemented;
}

BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    // Only audio and event types with input or output direction have a list; any other combination
    // yields null.
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

int32 SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info)
{
    const BusList* list = getBusList(type, dir);
    // An unknown type or direction is an invalid argument, while a bad index on a valid list gives
    // only kResultFalse.
    if (!list)
        return kInvalidArgument;
    if (index < 0 || index >= static_cast<int32>(list->size()))
        return kResultFalse;
    // Media type and direction are set here because the bus itself does not store them.
    info.mediaType = type;
    info.direction = dir;
    return (*list)[index]->getInfo(info) ? kResultOk : kResultFalse;
}

tresult SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    BusList* list = getBusList(type, dir);
    // Unlike getBusInfo, every lookup failure here reports kResultFalse.
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kResultFalse;
    (*list)[index]->setActive(state != 0);
    return kResultOk;
}

tresult SingleComponentEffect::setActive(TBool)
{
    return kResultOk;
}

tresult SingleComponentEffect::setState(IBStream*)
{
    return kNotImplemented;
}

tresult SingleComponentEffect::getState(IBStream*)
{
    return kNotImplemented;
}

tresult SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    // More arrangements than buses are refused. Fewer update only the first buses in order and
    // leave the rest unchanged; e.g. one output arrangement for two output buses changes output 0
    // only.
    if (numIns < 0 || numOuts < 0 || numIns > static_cast<int32>(audioInputs.size()) ||
        numOuts > static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    for (int32 i = 0; i < numIns; ++i)
        static_cast<AudioBus*>(audioInputs[i].get())->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        static_cast<AudioBus*>(audioOutputs[i].get())->setArrangement(outputs[i]);
    return kResultOk;
}

tresult SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    // An unknown direction and an index without a bus both give kInvalidArgument.
    const AudioBus* bus = dir == kInput ? getAudioInput(index) : dir == kOutput ? getAudioOutput(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultOk;
}

tresult SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only 32-bit float processing is offered; 64-bit requests are refused.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 SingleComponentEffect::getLatencySamples()
{
    return 0;
}

tresult SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // A refused setup keeps the previous one.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult SingleComponentEffect::setProcessing(TBool)
{
    return kNotImplemented;
}

tresult SingleComponentEffect::process(ProcessData&)
{
    return kNotImplemented;
}

uint32 SingleComponentEffect::getTailSamples()
{
    return kNoTail;
}

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                               int32 flags)
{
    // Buses are appended, so the new bus's index is the previous count.
    audioInputs.push_back(std::make_unique<AudioBus>(name, busType, flags, arr));
    return static_cast<AudioBus*>(audioInputs.back().get());
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                                int32 flags)
{
    audioOutputs.push_back(std::make_unique<AudioBus>(name, busType, flags, arr));
    return static_cast<AudioBus*>(audioOutputs.back().get());
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    eventInputs.push_back(std::make_unique<EventBus>(name, busType, flags, channels));
    return static_cast<EventBus*>(eventInputs.back().get());
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    eventOutputs.push_back(std::make_unique<EventBus>(name, busType, flags, channels));
    return static_cast<EventBus*>(eventOutputs.back().get());
}

AudioBus* SingleComponentEffect::getAudioInput(int32 index) const
{
    // Out-of-range indices give null rather than failing.
    if (index < 0 || index >= static_cast<int32>(audioInputs.size()))
        return nullptr;
    return static_cast<AudioBus*>(audioInputs[index].get());
}

AudioBus* SingleComponentEffect::getAudioOutput(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(audioOutputs.size()))
        return nullptr;
    return static_cast<AudioBus*>(audioOutputs[index].get());
}

void SingleComponentEffect::removeAudioBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
}

void SingleComponentEffect::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
}

void SingleComponentEffect::removeAllBusses()
{
    // Audio and event lists are cleared together; each bus is destroyed with its list entry.
    removeAudioBusses();
    removeEventBusses();
}

bool SingleComponentEffect::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "SingleComponentEffect") || (askBaseClass && EditController::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
