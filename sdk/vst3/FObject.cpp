/*
 * FObject counts references atomically from one and deletes itself when release reaches zero. Its
 * queryInterface answers IDependent and FUnknown only. Dependents are kept in an unowned list
 * without duplicates and told of changes through update.
 */
#include "sdk/vst3/FObject.h"

#include <algorithm>

namespace Steinberg {

bool classIDsEqual(FClassID a, FClassID b)
{
    // A null name never matches, not even another null.
    return a && b && std::strcmp(a, b) == 0;
}

FObject::~FObject() = default;

tresult FObject::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IDependent>(this, iid, obj))
        return kResultOk;
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = unknownCast();
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 FObject::addRef()
{
    return static_cast<uint32>(++refCount_);
}

uint32 FObject::release()
{
    // The decremented value is read once, so only the thread that takes the count to zero deletes
    // the object.
    const int32 left = --refCount_;
    if (left == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(left);
}

void FObject::update(FUnknown*, int32) {}

bool FObject::isTypeOf(FClassID name, bool) const
{
    return classIDsEqual(name, "FObject");
}

void FObject::addDependent(IDependent* dependent)
{
    // Null and already-listed dependents are ignored, so each is told once per change.
    if (dependent && std::find(dependents_.begin(), dependents_.end(), dependent) == dependents_.end())
        dependents_.push_back(dependent);
}

void FObject::removeDependent(IDependent* dependent)
{
    dependents_.erase(std::remove(dependents_.begin(), dependents_.end(), dependent), dependents_.end());
}

void FObject::changed(int32 message)
{
    // A copy: a dependent may remove itself while being told.
    const std::vector<IDependent*> current = dependents_;
    for (IDependent* dependent : current)
        dependent->update(unknownCast(), message);
}

} // namespace Steinberg
