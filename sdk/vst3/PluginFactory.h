// The class factory a module hands out from GetPluginFactory.
#pragma once

#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IPluginBase.h"

#include <vector>

namespace Steinberg {

// Creates one instance of a registered class; the caller owns the returned
// reference.
using FUnknownCreateFunction = FUnknown* (*)(void* context);

class CPluginFactory : public FObject, public IPluginFactory3 {
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    ~CPluginFactory() override;

    bool registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc, void* context = nullptr);
    bool registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc, void* context = nullptr);
    bool isClassRegistered(const FUID& cid) const;

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(FObject)

    tresult getFactoryInfo(PFactoryInfo* info) override;
    int32 countClasses() override;
    tresult getClassInfo(int32 index, PClassInfo* info) override;
    tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult setHostContext(FUnknown* context) override;

    using FObject::isA;
    FClassID isA() const override { return "CPluginFactory"; }

private:
    struct ClassEntry {
        PClassInfo2 info;
        FUnknownCreateFunction create;
        void* context;
    };

    const ClassEntry* findClass(FIDString cid) const;

    PFactoryInfo factoryInfo_;
    std::vector<ClassEntry> classes_;
    FUnknown* hostContext_ = nullptr;
};

// The module's factory while it lives. The factory clears this itself when
// its last reference goes, so a later GetPluginFactory builds a new one
// instead of handing out freed memory.
extern IPluginFactory* gPluginFactory;

} // namespace Steinberg
