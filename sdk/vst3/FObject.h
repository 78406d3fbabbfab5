// Reference-counted base object with class names and dependents.
#pragma once

#include "sdk/vst3/FUnknown.h"

#include <atomic>
#include <vector>

namespace Steinberg {

using FClassID = const char*;

// Receives change notifications of objects it depends on.
class IDependent : public FUnknown {
public:
    enum ChangeMessage { kWillChange, kChanged, kDestroyed, kWillDestroy, kStdChangeMessageLast = kWillDestroy };
    virtual void update(FUnknown* changedUnknown, int32 message) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IDependent, 0xF52B7AAE, 0xDE72416D, 0x8AF18ACE, 0x9DD7BD5E)

bool classIDsEqual(FClassID a, FClassID b);

class FObject : public IDependent {
public:
    FObject() = default;
    FObject(const FObject&) = delete;
    FObject& operator=(const FObject&) = delete;
    virtual ~FObject();

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override;
    uint32 release() override;
    void update(FUnknown* changedUnknown, int32 message) override;

    int32 getRefCount() const { return refCount_.load(); }

    // The class name of the most derived class, and the name tests along the
    // class chain; subclasses extend isTypeOf with their own name.
    virtual FClassID isA() const { return "FObject"; }
    virtual bool isA(FClassID name) const { return isTypeOf(name, false); }
    virtual bool isTypeOf(FClassID name, bool askBaseClass = true) const;

    // Dependents are told of changes through IDependent::update. Not owned.
    void addDependent(IDependent* dependent);
    void removeDependent(IDependent* dependent);
    void changed(int32 message = IDependent::kChanged);
    FUnknown* unknownCast() { return static_cast<FUnknown*>(static_cast<IDependent*>(this)); }

private:
    std::atomic<int32> refCount_{1};
    std::vector<IDependent*> dependents_;
};

} // namespace Steinberg

// For classes that derive from FObject and further interfaces: one final
// addRef/release that overrides the slots of every interface base.
#define VST3_REFCOUNT_METHODS(BaseClass)                                   \
    ::Steinberg::uint32 addRef() override { return BaseClass::addRef(); }  \
    ::Steinberg::uint32 release() override { return BaseClass::release(); }
