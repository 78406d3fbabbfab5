/*
 * Implements the host side of the VST3 interfaces that a processor or controller test calls into,
 * each backed by plain vectors the test fills before a call and inspects afterwards. ParamChanges
 * owns its ParamQueue objects and hands out pointers into them, EventList copies events in and
 * out, and ComponentHandler logs each callback as a string. AudioBlock wires a ProcessData to
 * buffers it owns. Identity for the single-interface doubles comes from StackObject, while
 * CountingComponentHandler keeps a reference count that tests can read.
 */
#pragma once
// Host-side stand-ins for the processor tests: parameter changes, events, a component
// handler that records what it is told, a byte stream and one block of stereo audio.
// They live on the test's stack, so reference counting is a no-op, except for the handler
// that counts references.

#include <string>
#include <vector>

#include "sdk/vst3/IAudioProcessor.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IUnitInfo.h"
#include "sdk/vst3/MemoryStream.h"

namespace vst3test {

using namespace Steinberg;
using namespace Steinberg::Vst;

template <class I>
class StackObject : public I {
public:
    tresult queryInterface(const TUID iid, void** obj) override
    {
        if (iidEqual(iid, I::iid.toTUID()) || iidEqual(iid, FUnknown::iid.toTUID())) {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
};

class ParamQueue final : public StackObject<IParamValueQueue> {
public:
    ParamQueue(ParamID id, std::vector<std::pair<int32, ParamValue>> points) : id_(id), points_(std::move(points)) {}
    ParamID getParameterId() override { return id_; }
    int32 getPointCount() override { return int32(points_.size()); }
    // An out-of-range index gives kResultFalse and leaves offset and value untouched.
    tresult getPoint(int32 index, int32& offset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kResultFalse;
        offset = points_[index].first;
        value = points_[index].second;
        return kResultOk;
    }
    // Appends without sorting, so points added out of offset order stay in the order given.
    tresult addPoint(int32 offset, ParamValue value, int32& index) override
    {
        points_.emplace_back(offset, value);
        index = getPointCount() - 1;
        return kResultOk;
    }
    const std::vector<std::pair<int32, ParamValue>>& points() const { return points_; }

private:
    ParamID id_;
    std::vector<std::pair<int32, ParamValue>> points_;
};

class ParamChanges final : public StackObject<IParameterChanges> {
public:
    // Reserving 64 slots keeps the queue addresses stable. getParameterData and addParameterData
    // return pointers into queues_, and growing past 64 queues would reallocate the vector.
    ParamChanges() { queues_.reserve(64); }
    // One queue per call; points in offset order.
    ParamChanges& add(ParamID id, std::vector<std::pair<int32, ParamValue>> points)
    {
        queues_.emplace_back(id, std::move(points));
        return *this;
    }
    int32 getParameterCount() override { return int32(queues_.size()); }
    IParamValueQueue* getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues_[index] : nullptr;
    }
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override
    {
        queues_.emplace_back(id, std::vector<std::pair<int32, ParamValue>>{});
        index = getParameterCount() - 1;
        return &queues_.back();
    }
    // Returns the first queue with that id. add allows duplicate ids, so a later queue for the
    // same id is never found here.
    ParamQueue* find(ParamID id)
    {
        for (ParamQueue& q : queues_)
            if (q.getParameterId() == id)
                return &q;
        return nullptr;
    }
    // Clearing ends the life of every queue pointer handed out before.
    void clear() { queues_.clear(); }

private:
    std::vector<ParamQueue> queues_;
};

class EventList final : public StackObject<IEventList> {
public:
    int32 getEventCount() override { return int32(events_.size()); }
    tresult getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        // The whole Event is copied, so pointers inside it, such as chord text, still point to the
        // caller's data.
        e = events_[index];
        return kResultOk;
    }
    tresult addEvent(Event& e) override
    {
        events_.push_back(e);
        return kResultOk;
    }
    EventList& noteOn(int32 offset, int16 pitch, float velocity)
    {
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = velocity;
        events_.push_back(e);
        return *this;
    }
    // text is stored as the caller's pointer, so it must outlive every use of the list.
    EventList& chord(int32 offset, int16 root, int16 bass, int16 mask, uint16 textLen, const TChar* text)
    {
        Event e{};
        e.type = Event::kChordEvent;
        e.sampleOffset = offset;
        e.chord = {root, bass, mask, textLen, text};
        events_.push_back(e);
        return *this;
    }
    EventList& add(const Event& e)
    {
        events_.push_back(e);
        return *this;
    }

private:
    std::vector<Event> events_;
};

class ComponentHandler final : public StackObject<IComponentHandler> {
public:
    // Each callback appends one line, such as "perform 5 0.250000" (std::to_string prints six
    // decimals), so tests compare the order of calls as strings.
    tresult beginEdit(ParamID id) override
    {
        calls.push_back("begin " + std::to_string(id));
        return kResultOk;
    }
    tresult performEdit(ParamID id, ParamValue value) override
    {
        calls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
        return kResultOk;
    }
    tresult endEdit(ParamID id) override
    {
        calls.push_back("end " + std::to_string(id));
        return kResultOk;
    }
    tresult restartComponent(int32 flags) override
    {
        calls.push_back("restart " + std::to_string(flags));
        return kResultOk;
    }
    std::vector<std::string> calls;
};

// A host's component handler that offers IComponentHandler2 on the same object and counts
// references as a real host object does: queryInterface and addRef add one, release takes one.
// It starts with the host's own reference.
class CountingComponentHandler final : public IComponentHandler, public IComponentHandler2 {
public:
    // IComponentHandler and FUnknown both yield the IComponentHandler base pointer, and
    // IComponentHandler2 yields the other base subobject, at a different address.
    tresult queryInterface(const TUID iid, void** obj) override
    {
        if (iidEqual(iid, IComponentHandler::iid.toTUID()) || iidEqual(iid, FUnknown::iid.toTUID()))
            *obj = static_cast<IComponentHandler*>(this);
        else if (iidEqual(iid, IComponentHandler2::iid.toTUID()))
            *obj = static_cast<IComponentHandler2*>(this);
        else {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 addRef() override { return uint32(++references); }
    uint32 release() override { return uint32(--references); }

    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID, ParamValue) override { return kResultOk; }
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32) override { return kResultOk; }
    tresult setDirty(TBool) override { return kResultOk; }
    tresult requestOpenEditor(FIDString) override { return kResultOk; }
    tresult startGroupEdit() override
    {
        // Only group edits are counted. The other callbacks accept the call and do nothing.
        ++groupEdits;
        return kResultOk;
    }
    tresult finishGroupEdit() override { return kResultOk; }

    // A test can compare this with 1 after the plug-in lets go, to see that every reference it
    // took was released.
    int references = 1;
    int groupEdits = 0;
};

// One block of audio with its own buffers; input channel c holds c + 1 + i / 1000.
struct AudioBlock {
    // Example: channel 1 at frame 5 holds 2.005. Outputs start at -99, so any frame the processor
    // never wrote stays visible.
    explicit AudioBlock(int32 frames, int32 channels = 2) : samples(frames), in(channels), out(channels)
    {
        for (int32 c = 0; c < channels; ++c) {
            in[c].resize(frames);
            out[c].assign(frames, -99.0f);
            for (int32 i = 0; i < frames; ++i)
                in[c][i] = float(c + 1) + float(i) / 1000.0f;
            // The pointers are taken only after each channel is sized, and the outer vectors never
            // grow afterwards, so the pointers held by the buses stay valid.
            inPointers.push_back(in[c].data());
            outPointers.push_back(out[c].data());
        }
        inputBus.numChannels = channels;
        inputBus.channelBuffers32 = inPointers.data();
        outputBus.numChannels = channels;
        outputBus.channelBuffers32 = outPointers.data();
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.symbolicSampleSize = kSample32;
    }

    int32 samples;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    AudioBusBuffers inputBus{};
    AudioBusBuffers outputBus{};
    ProcessData data;
};

// A stream over bytes the test owns (stack lifetime).
class Stream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    // release always returns 1 and never frees, because the stream's memory belongs to the test.
    uint32 release() override { return 1; }
};

} // namespace vst3test
