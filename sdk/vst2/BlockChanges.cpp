/*
 * Implements the fixed-capacity parameter-change and event containers for one block, plus a shared
 * interface-query helper. BlockParameterChanges holds a vector of SinglePointQueue sized by
 * setCapacity and an active count. addParameterData reuses the queue that already carries an id or
 * claims the next unused slot, so each id occupies at most one slot per block. setValue goes
 * through it and writes a single point at offset 0, replacing any earlier value. clear on either
 * container only resets the count, so slots are reused; only setCapacity reallocates.
 */
#include "sdk/vst2/BlockChanges.h"

namespace Steinberg {
namespace Vst {

namespace {
// Rejects a null out pointer, tries the requested interface and then FUnknown, and sets *obj to
// null when neither matches.
template <class I, class T>
tresult answer(T* self, const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<I>(self, iid, obj) || queryAs<FUnknown>(self, iid, obj))
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}
} // namespace

tresult SinglePointQueue::queryInterface(const TUID iid, void** obj)
{
    return answer<IParamValueQueue>(this, iid, obj);
}

tresult SinglePointQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    // Only index 0 exists, and only once a point has been added.
    if (!hasPoint_ || index != 0)
        return kResultFalse;
    sampleOffset = offset_;
    value = value_;
    return kResultOk;
}

tresult SinglePointQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Overwrites any earlier point whatever its offset, so the queue keeps only the latest value.
    offset_ = sampleOffset;
    value_ = value;
    hasPoint_ = true;
    index = 0;
    return kResultOk;
}

void SinglePointQueue::reset(ParamID id)
{
    // Rebinds a claimed slot to a new id and empties it, so a value left from an earlier block is
    // never reported.
    id_ = id;
    hasPoint_ = false;
}

BlockParameterChanges::BlockParameterChanges(int32 capacity) { setCapacity(capacity); }

void BlockParameterChanges::setCapacity(int32 capacity)
{
    // A negative capacity becomes 0. assign replaces every queue, and the count restarts at 0.
    queues_.assign(static_cast<size_t>(capacity > 0 ? capacity : 0), SinglePointQueue());
    count_ = 0;
}

tresult BlockParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* BlockParameterChanges::getParameterData(int32 index)
{
    // The bound is count_, not capacity, so slots past the active count stay out of reach.
    if (index < 0 || index >= count_)
        return nullptr;
    return &queues_[static_cast<size_t>(index)];
}

IParamValueQueue* BlockParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // A linear search, so adding the same id twice returns the slot already in use.
    for (int32 i = 0; i < count_; ++i) {
        if (queues_[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues_[static_cast<size_t>(i)];
        }
    }
    // When full this returns null and leaves index unchanged.
    if (count_ >= static_cast<int32>(queues_.size()))
        return nullptr;
    index = count_;
    SinglePointQueue& queue = queues_[static_cast<size_t>(count_++)];
    queue.reset(id);
    return &queue;
}

bool BlockParameterChanges::setValue(ParamID id, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    if (!queue)
        return false;
    int32 pointIndex = 0;
    return queue->addPoint(0, value, pointIndex) == kResultOk;
}

// A non-positive capacity gives an empty vector, and then every addEvent fails.
BlockEventList::BlockEventList(int32 capacity) : events_(static_cast<size_t>(capacity > 0 ? capacity : 0)) {}

tresult BlockEventList::queryInterface(const TUID iid, void** obj) { return answer<IEventList>(this, iid, obj); }

tresult BlockEventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= count_)
        return kInvalidArgument;
    e = events_[static_cast<size_t>(index)];
    return kResultOk;
}

tresult BlockEventList::addEvent(Event& e)
{
    // Once the list is full, later events are dropped with kResultFalse.
    if (count_ >= static_cast<int32>(events_.size()))
        return kResultFalse;
    events_[static_cast<size_t>(count_++)] = e;
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
