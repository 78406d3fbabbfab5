/*
 * Implements the module's class factory. Classes are registered with their full description and a
 * create function. The host enumerates them by index in registration order and creates instances
 * by class ID. The richest description is stored once, and the narrow and UTF-16 forms are built
 * from it on each request. The factory also holds one reference to the host context and clears the
 * module-wide pointer when destroyed.
 */
#include "sdk/vst3/PluginFactory.h"

#include "sdk/vst3/UString.h"

#include <cstdio>

namespace Steinberg {

IPluginFactory* gPluginFactory = nullptr;

namespace {

template <size_t N>
void copyText(char8 (&dest)[N], const char8* source)
{
    // snprintf truncates to N-1 characters and always terminates; a null source yields an empty
    // field.
    std::snprintf(dest, N, "%s", source ? source : "");
}

} // namespace

PFactoryInfo::PFactoryInfo(const char8* vendorName, const char8* urlText, const char8* emailText, int32 factoryFlags)
    : PFactoryInfo()
{
    copyText(vendor, vendorName);
    copyText(url, urlText);
    copyText(email, emailText);
    flags = factoryFlags;
}

PClassInfo::PClassInfo(const TUID classId, int32 classCardinality, const char8* categoryText, const char8* nameText)
    : PClassInfo()
{
    std::memcpy(cid, classId, sizeof(TUID));
    cardinality = classCardinality;
    copyText(category, categoryText);
    copyText(name, nameText);
}

PClassInfo2::PClassInfo2(const TUID classId, int32 classCardinality, const char8* categoryText,
                         const char8* nameText, int32 flags, const char8* subCategoriesText,
                         const char8* vendorText, const char8* versionText, const char8* sdkVersionText)
    : PClassInfo2()
{
    std::memcpy(cid, classId, sizeof(TUID));
    cardinality = classCardinality;
    copyText(category, categoryText);
    copyText(name, nameText);
    classFlags = static_cast<uint32>(flags);
    copyText(subCategories, subCategoriesText);
    copyText(vendor, vendorText);
    copyText(version, versionText);
    copyText(sdkVersion, sdkVersionText);
}

PClassInfoW::PClassInfoW(const PClassInfo2& info) : PClassInfoW()
{
    std::memcpy(cid, info.cid, sizeof(TUID));
    cardinality = info.cardinality;
    copyText(category, info.category);
    // Name, vendor and version texts are converted to UTF-16, while category and sub-categories
    // stay 8-bit.
    utf8ToUtf16(info.name, name, PClassInfo::kNameSize);
    classFlags = info.classFlags;
    copyText(subCategories, info.subCategories);
    utf8ToUtf16(info.vendor, vendor, PClassInfo2::kVendorSize);
    utf8ToUtf16(info.version, version, PClassInfo2::kVersionSize);
    utf8ToUtf16(info.sdkVersion, sdkVersion, PClassInfo2::kVersionSize);
}

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo_(info) {}

CPluginFactory::~CPluginFactory()
{
    // Clears the global only when it still points here, so a newer factory's pointer is left
    // alone.
    if (gPluginFactory == static_cast<IPluginFactory*>(this))
        gPluginFactory = nullptr;
    if (hostContext_)
        hostContext_->release();
}

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    // A plain description is widened with zero flags and empty vendor and version texts, so both
    // overloads store one form.
    PClassInfo2 full(info->cid, info->cardinality, info->category, info->name, 0, "", "", "", "");
    return registerClass(&full, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc, void* context)
{
    // A class ID that is already registered is refused, so the first registration wins.
    if (!info || !createFunc || findClass(info->cid))
        return false;
    classes_.push_back({*info, createFunc, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    return findClass(cid) != nullptr;
}

const CPluginFactory::ClassEntry* CPluginFactory::findClass(FIDString cid) const
{
    if (!cid)
        return nullptr;
    // Linear search in registration order.
    for (const ClassEntry& entry : classes_)
        if (iidEqual(entry.info.cid, cid))
            return &entry;
    return nullptr;
}

tresult CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IPluginFactory>(this, iid, obj) || queryAs<IPluginFactory2>(this, iid, obj) ||
        queryAs<IPluginFactory3>(this, iid, obj))
        return kResultOk;
    // FUnknown is answered through the IPluginFactory base, so every query for it yields the same
    // pointer.
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = static_cast<FUnknown*>(static_cast<IPluginFactory*>(this));
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo_;
    return kResultOk;
}

int32 CPluginFactory::countClasses()
{
    return static_cast<int32>(classes_.size());
}

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& source = classes_[index].info;
    *info = PClassInfo(source.cid, source.cardinality, source.category, source.name);
    return kResultOk;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = classes_[index].info;
    return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = PClassInfoW(classes_[index].info);
    return kResultOk;
}

tresult CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    const ClassEntry* entry = findClass(cid);
    // An unknown class and a null interface ID both report kNoInterface, with obj left null.
    if (!entry || !iid)
        return kNoInterface;
    FUnknown* instance = entry->create(entry->context);
    // A create function returning null is reported as out of memory.
    if (!instance)
        return kOutOfMemory;
    const tresult result = instance->queryInterface(iid, obj);
    instance->release(); // the answer of queryInterface holds the only reference now
    // Any failed query is reported as kNoInterface with obj null, whatever code the instance
    // returned.
    if (result != kResultOk) {
        *obj = nullptr;
        return kNoInterface;
    }
    return kResultOk;
}

tresult CPluginFactory::setHostContext(FUnknown* context)
{
    // The new context is referenced before the old one is released, so passing the current context
    // again cannot drop it to zero references.
    if (context)
        context->addRef();
    if (hostContext_)
        hostContext_->release();
    hostContext_ = context;
    return kResultOk;
}

} // namespace Steinberg
