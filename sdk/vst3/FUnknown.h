// Base types, result codes, class/interface IDs and the root interface of the
// VST 3 binary interface. Everything an interface header needs comes from here.
//
// Binary rules kept throughout sdk/vst3: interfaces are pure-virtual classes
// without data and without a virtual destructor (a virtual destructor would
// shift every slot of the vtable); IDs are 16 bytes, each of the four 32-bit
// words stored most significant byte first (the non-COM layout used on Linux).
#pragma once

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = char;
using uint8 = unsigned char;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TSize = int64;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using tchar = char16;
using CStringA = const char8*;
using CStringW = const char16*;
using FIDString = const char8*;
using tresult = int32;
using TPtrInt = uintptr_t;

enum : tresult {
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

using TUID = int8[16];

// A class or interface ID held by value. Constructible at compile time so the
// interface IDs below are constant-initialised (no static-order issues).
class FUID {
public:
    constexpr FUID() : data_{} {}
    constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : data_{}
    {
        const uint32 words[4] = {l1, l2, l3, l4};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                data_[w * 4 + b] = static_cast<int8>((words[w] >> (24 - 8 * b)) & 0xFF);
    }
    explicit FUID(const TUID uid) { fromTUID(uid); }

    static FUID fromTUID(const TUID uid, FUID& out)
    {
        out.fromTUID(uid);
        return out;
    }
    void fromTUID(const TUID uid) { std::memcpy(data_, uid, sizeof(TUID)); }
    void toTUID(TUID out) const { std::memcpy(out, data_, sizeof(TUID)); }
    const TUID& toTUID() const { return data_; }
    operator const int8*() const { return data_; }
    bool isValid() const;
    uint32 getLong(int index) const;
    // Upper-case hex of the 16 bytes, 32 characters plus terminator.
    void toString(char8* text33) const;

    bool operator==(const FUID& other) const { return std::memcmp(data_, other.data_, 16) == 0; }
    bool operator!=(const FUID& other) const { return !(*this == other); }
    bool operator<(const FUID& other) const { return std::memcmp(data_, other.data_, 16) < 0; }
    bool isEqual(const TUID uid) const { return uid && std::memcmp(data_, uid, 16) == 0; }

private:
    TUID data_;
};

inline bool iidEqual(const void* a, const void* b)
{
    return a && b && std::memcmp(a, b, sizeof(TUID)) == 0;
}

// Declares the interface ID of an interface inside its class and defines it
// after the class: `static const FUID iid;` in the class, then
// DECLARE_CLASS_IID(Name, w1, w2, w3, w4) after it. DEF_CLASS_IID is kept for
// source compatibility; the inline definition already is the only one.
#define DECLARE_CLASS_IID(ClassName, l1, l2, l3, l4) \
    inline constexpr ::Steinberg::FUID ClassName::iid(l1, l2, l3, l4);
#define DEF_CLASS_IID(ClassName)

// The root of every interface.
class FUnknown {
public:
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(FUnknown, 0x00000000, 0x00000000, 0xC0000000, 0x00000046)

// If `iid` names interface I, hands out `self` as an I (add-ref'd) and
// returns true. Used by queryInterface implementations.
template <class I, class T>
bool queryAs(T* self, const TUID iid, void** obj)
{
    if (!iidEqual(iid, I::iid.toTUID()))
        return false;
    I* asI = static_cast<I*>(self);
    asI->addRef();
    *obj = asI;
    return true;
}

// Owning smart pointer: holds one reference.
template <class I>
class IPtr {
public:
    IPtr() = default;
    IPtr(I* p, bool addRef = true) : ptr_(p)
    {
        if (ptr_ && addRef)
            ptr_->addRef();
    }
    IPtr(const IPtr& other) : IPtr(other.ptr_) {}
    IPtr(IPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    ~IPtr() { reset(); }
    IPtr& operator=(const IPtr& other)
    {
        if (this != &other)
            reset(other.ptr_, true);
        return *this;
    }
    IPtr& operator=(IPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr_ = other.ptr_;
            other.ptr_ = nullptr;
        }
        return *this;
    }
    IPtr& operator=(I* p)
    {
        reset(p, true);
        return *this;
    }
    void reset(I* p = nullptr, bool addRef = true)
    {
        if (p && addRef)
            p->addRef();
        I* old = ptr_;
        ptr_ = p;
        if (old)
            old->release();
    }
    I* get() const { return ptr_; }
    I* operator->() const { return ptr_; }
    operator I*() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

protected:
    I* ptr_ = nullptr;
};

// Asks `unknown` for interface I; holds the answer (or null).
template <class I>
class FUnknownPtr : public IPtr<I> {
public:
    using IPtr<I>::operator=;
    explicit FUnknownPtr(FUnknown* unknown)
    {
        void* obj = nullptr;
        if (unknown && unknown->queryInterface(I::iid.toTUID(), &obj) == kResultOk && obj)
            this->ptr_ = static_cast<I*>(obj);
    }
};

} // namespace Steinberg
