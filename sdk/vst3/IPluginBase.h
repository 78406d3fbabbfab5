// Plug-in base and factory interfaces with their class-description records.
#pragma once

#include "sdk/vst3/FUnknown.h"

namespace Steinberg {

// initialize receives a host context as a bare FUnknown, which the plug-in queries for the
// interfaces it needs. terminate is its counterpart.
class IPluginBase : public FUnknown {
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPluginBase, 0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625)

struct PFactoryInfo {
    // Flags are ORed bits with values 1, 2, 8 and 16, leaving value 4 unused. kClassesDiscardable
    // | kUnicode is 17.
    enum FactoryFlags {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };
    // These enumerators set the fixed char array sizes below. Texts are stored in place, so the
    // record has no pointers.
    enum { kURLSize = 256, kEmailSize = 128, kNameSize = 64 };

    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;

    // Zeroing every byte gives all arrays zero bytes and flags kNoFlags before any field is
    // written.
    PFactoryInfo() { std::memset(this, 0, sizeof(*this)); }
    PFactoryInfo(const char8* vendorName, const char8* urlText, const char8* emailText, int32 factoryFlags);
};

struct PClassInfo {
    // kManyInstances is the largest int32, used as cardinality when instances are not limited.
    enum ClassCardinality { kManyInstances = 0x7FFFFFFF };
    enum { kCategorySize = 32, kNameSize = 64 };

    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];

    PClassInfo() { std::memset(this, 0, sizeof(*this)); }
    PClassInfo(const TUID classId, int32 classCardinality, const char8* categoryText, const char8* nameText);
};

// Repeats PClassInfo's cid, cardinality, category and name with the same types and sizes, then
// adds class flags, subcategories, vendor and version texts.
struct PClassInfo2 {
    enum { kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128 };

    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];

    PClassInfo2() { std::memset(this, 0, sizeof(*this)); }
    PClassInfo2(const TUID classId, int32 classCardinality, const char8* categoryText, const char8* nameText,
                int32 flags, const char8* subCategoriesText, const char8* vendorText, const char8* versionText,
                const char8* sdkVersionText);
};

// Same field order as PClassInfo2, but name, vendor and the two version fields are char16.
// category and subCategories stay char8.
struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];

    PClassInfoW() { std::memset(this, 0, sizeof(*this)); }
    // Widens every text of a PClassInfo2 (ASCII / UTF-8 to UTF-16).
    explicit PClassInfoW(const PClassInfo2& info);
};

// cid and iid arrive as FIDString (const char8*); since TUID is an array of 16 char, a TUID
// converts to it directly. getClassInfo is indexed from 0 to countClasses() - 1.
class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPluginFactory, 0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F)

class IPluginFactory2 : public IPluginFactory {
public:
    // Fills the wider PClassInfo2 record for the same index range as getClassInfo.
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPluginFactory2, 0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB)

class IPluginFactory3 : public IPluginFactory2 {
public:
    // getClassInfoUnicode fills the char16 record. setHostContext gives the factory a host context
    // as a bare FUnknown.
    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPluginFactory3, 0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931)

} // namespace Steinberg

extern "C" {
using GetFactoryProc = Steinberg::IPluginFactory* (*)();
}
