#pragma once
// Reference counting shared by every object of the view kit. An object starts with one
// reference, owned by whoever created it; remember() adds one and forget() drops one,
// deleting the object when none is left.

#include "sdk/vstgui/VSTGUITypes.h"

namespace VSTGUI {

class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : m_refCount(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++m_refCount; }
    void forget() {
        if (--m_refCount == 0)
            delete this;
    }
    int32 getNbReference() const { return m_refCount; }

    // Messages between objects, compared by pointer. Answers kMessageNotified when the
    // message was handled.
    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }

private:
    int32 m_refCount = 1;
};

// Holds one reference to a CBaseObject for as long as it lives.
template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    // Takes an additional reference (the caller keeps its own).
    SharedPointer(T* p) : m_ptr(p) { if (m_ptr) m_ptr->remember(); }  // NOLINT
    SharedPointer(const SharedPointer& o) : SharedPointer(o.m_ptr) {}
    SharedPointer(SharedPointer&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    ~SharedPointer() { if (m_ptr) m_ptr->forget(); }

    SharedPointer& operator=(T* p) {
        if (p) p->remember();
        if (m_ptr) m_ptr->forget();
        m_ptr = p;
        return *this;
    }
    SharedPointer& operator=(const SharedPointer& o) { return *this = o.m_ptr; }
    SharedPointer& operator=(SharedPointer&& o) noexcept {
        if (this != &o) {
            if (m_ptr) m_ptr->forget();
            m_ptr = o.m_ptr;
            o.m_ptr = nullptr;
        }
        return *this;
    }

    // Takes over a reference the caller owns (a freshly created object).
    static SharedPointer adopt(T* p) {
        SharedPointer s;
        s.m_ptr = p;
        return s;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }  // NOLINT

private:
    T* m_ptr = nullptr;
};

}  // namespace VSTGUI
