// Parameter changes and events of one processing block, as the wrapper hands them to the
// audio processor. Storage is reserved up front so filling them on the audio thread never
// allocates; the wrapper owns both objects, so reference counting is a no-op.
#pragma once

#include "sdk/vst3/IEvents.h"
#include "sdk/vst3/IParameterChanges.h"

#include <vector>

namespace Steinberg {
namespace Vst {

// A queue with one point: the wrapper forwards only the latest value of a parameter.
class SinglePointQueue final : public IParamValueQueue {
public:
    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    ParamID getParameterId() override { return id_; }
    int32 getPointCount() override { return hasPoint_ ? 1 : 0; }
    tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    void reset(ParamID id);

private:
    ParamID id_ = kNoParamId;
    bool hasPoint_ = false;
    int32 offset_ = 0;
    ParamValue value_ = 0.0;
};

class BlockParameterChanges final : public IParameterChanges {
public:
    explicit BlockParameterChanges(int32 capacity = 0);

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    int32 getParameterCount() override { return count_; }
    IParamValueQueue* getParameterData(int32 index) override;
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;

    void setCapacity(int32 capacity);
    void clear() { count_ = 0; }
    // Sets (or replaces) the value of `id` at sample offset 0; false when full.
    bool setValue(ParamID id, ParamValue value);

private:
    std::vector<SinglePointQueue> queues_;
    int32 count_ = 0;
};

class BlockEventList final : public IEventList {
public:
    explicit BlockEventList(int32 capacity = 1024);

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    int32 getEventCount() override { return count_; }
    tresult getEvent(int32 index, Event& e) override;
    tresult addEvent(Event& e) override;

    void clear() { count_ = 0; }

private:
    std::vector<Event> events_;
    int32 count_ = 0;
};

} // namespace Vst
} // namespace Steinberg
