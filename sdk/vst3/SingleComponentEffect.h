// An effect whose audio processor and edit controller are one object: the
// buses, the stored processing set-up and the controller of EditController.
#pragma once

#include "sdk/vst3/EditController.h"
#include "sdk/vst3/IAudioProcessor.h"
#include "sdk/vst3/IComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

// A named bus of one type. Its flags and active state are kept per bus.
class Bus {
public:
    Bus(const TChar* name, BusType busType, int32 flags);
    virtual ~Bus() = default;

    bool isActive() const { return active_; }
    void setActive(bool state) { active_ = state; }
    BusType getBusType() const { return busType_; }
    const std::u16string& getName() const { return name_; }
    // Fills the fields common to every bus; subclasses add the channel count.
    virtual bool getInfo(BusInfo& info) const;

private:
    std::u16string name_;
    BusType busType_;
    int32 flags_;
    bool active_ = false;
};

// The channel layout is a speaker bitmask: kStereo sets two bits, so SpeakerArr::getChannelCount
// gives 2.
class AudioBus : public Bus {
public:
    AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arr);
    SpeakerArrangement getArrangement() const { return arrangement_; }
    void setArrangement(SpeakerArrangement arr) { arrangement_ = arr; }
    bool getInfo(BusInfo& info) const override;

private:
    SpeakerArrangement arrangement_;
};

// Has a fixed channel count and no speaker arrangement; the add methods default it to 16.
class EventBus : public Bus {
public:
    EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount);
    bool getInfo(BusInfo& info) const override;

private:
    int32 channelCount_;
};

using BusList = std::vector<std::unique_ptr<Bus>>;

// Derives from EditController, IComponent and IAudioProcessor, so queryInterface has to answer for
// the interfaces of all three bases of this one object.
class SingleComponentEffect : public EditController, public IComponent, public IAudioProcessor {
public:
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(EditController)

    // IPluginBase (shared by the component and controller interfaces)
    tresult initialize(FUnknown* context) override;
    tresult terminate() override; // also removes every bus

    // IComponent
    tresult getControllerClassId(TUID classId) override;
    tresult setIoMode(IoMode mode) override;
    int32 getBusCount(MediaType type, BusDirection dir) override;
    tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult setActive(TBool state) override;
    // One state for both sides of the object (component and controller).
    tresult setState(IBStream* state) override;
    tresult getState(IBStream* state) override;

    // IAudioProcessor
    tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                               int32 numOuts) override;
    tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override;
    tresult setupProcessing(ProcessSetup& setup) override;
    tresult setProcessing(TBool state) override;
    tresult process(ProcessData& data) override;
    uint32 getTailSamples() override;

    // The returned bus is not owned by the caller, since the bus lists hold unique_ptr; the
    // pointer dangles once the remove methods or terminate clear the lists.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    // index is a position in audioInputs, counted the same way as the index of getBusInfo.
    AudioBus* getAudioInput(int32 index) const;
    AudioBus* getAudioOutput(int32 index) const;
    void removeAudioBusses();
    void removeEventBusses();
    void removeAllBusses();

    // Returned by reference, so a later setupProcessing changes what the caller sees.
    const ProcessSetup& getProcessSetup() const { return processSetup; }

    using FObject::isA;
    FClassID isA() const override { return "SingleComponentEffect"; }
    // True for "SingleComponentEffect" itself; with askBaseClass it also asks the base classes.
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    // Chooses one of the four lists from the media type (kAudio or kEvent) and the direction
    // (kInput or kOutput).
    BusList* getBusList(MediaType type, BusDirection dir);

    // A bus's position in its list is the bus index that the host passes to getBusInfo and
    // activateBus.
    BusList audioInputs;
    BusList audioOutputs;
    BusList eventInputs;
    BusList eventOutputs;
    ProcessSetup processSetup;
};

} // namespace Vst
} // namespace Steinberg
