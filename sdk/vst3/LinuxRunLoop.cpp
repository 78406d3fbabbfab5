/*
 * Bridges VSTGUI's X11 run-loop interface to the host's Linux::IRunLoop taken from the plug frame.
 * RunLoopAdapter wraps each VSTGUI timer or event handler in a reference-counted forwarder,
 * registers that forwarder with the host and keeps it in a map keyed by the VSTGUI handler.
 * Unregistering erases the entry and detaches the forwarder before the host is told, so later host
 * callbacks reach nothing. recordRunLoopForParent makes an adapter for a frame and records it for
 * a parent window, and forgetRunLoopForParent clears that record.
 */
#include "sdk/vst3/LinuxRunLoop.h"

#include <atomic>
#include <map>

namespace Steinberg {

namespace {

// Reference counting for the small host-facing handler objects below: the host may keep
// a reference after unregistering, so they delete themselves on the last release.
template <class Interface>
class HostHandler : public Interface {
public:
    tresult queryInterface(const TUID iid, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        if (queryAs<Interface>(this, iid, obj))
            return kResultOk;
        if (iidEqual(iid, FUnknown::iid.toTUID())) {
            this->addRef();
            *obj = static_cast<FUnknown*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The count starts at 1 for the creating reference. It is atomic, so host threads may add and
    // drop references concurrently.
    uint32 addRef() override { return ++refCount_; }
    uint32 release() override
    {
        // The result is copied into a local before delete this, because refCount_ is gone
        // afterwards. From the starting count of 1, one release gives 0 and destroys the object.
        const uint32 left = --refCount_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Keeping the destructor protected means these objects end only through release, never through
    // a direct delete from outside.
    virtual ~HostHandler() = default;

private:
    std::atomic<uint32> refCount_{1};
};

class TimerForwarder final : public HostHandler<Linux::ITimerHandler> {
public:
    explicit TimerForwarder(VSTGUI::X11::ITimerHandler* target) : target_(target) {}
    void onTimer() override
    {
        if (target_)
            target_->onTimer();
    }
    // Clearing target_ turns any later onTimer from the host into a no-op.
    void detach() { target_ = nullptr; }

private:
    VSTGUI::X11::ITimerHandler* target_;
};

class EventForwarder final : public HostHandler<Linux::IEventHandler> {
public:
    explicit EventForwarder(VSTGUI::X11::IEventHandler* target) : target_(target) {}
    // The descriptor is ignored because VSTGUI's onEvent takes no argument. The forwarder is tied
    // to one fd at registration.
    void onFDIsSet(Linux::FileDescriptor) override
    {
        if (target_)
            target_->onEvent();
    }
    void detach() { target_ = nullptr; }

private:
    VSTGUI::X11::IEventHandler* target_;
};

class RunLoopAdapter final : public VSTGUI::X11::IRunLoop {
public:
    explicit RunLoopAdapter(Linux::IRunLoop* hostLoop) : hostLoop_(hostLoop) {}
    // Each unregister call erases the first map entry, so the loops shrink the maps to empty.
    // Timers are drained first, then event handlers.
    ~RunLoopAdapter() override
    {
        while (!timers_.empty())
            unregisterTimer(timers_.begin()->first);
        while (!events_.empty())
            unregisterEventHandler(events_.begin()->first);
    }

    bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) override
    {
        // A null handler or one already in the map is refused, so each VSTGUI handler has at most
        // one forwarder.
        if (!handler || events_.count(handler))
            return false;
        auto* forwarder = new EventForwarder(handler);
        // If the host refuses, release drops the creation reference, which is the only one, and
        // the forwarder deletes itself.
        if (hostLoop_->registerEventHandler(forwarder, fd) != kResultOk) {
            forwarder->release();
            return false;
        }
        // The map's raw pointer carries the creation reference, which unregisterEventHandler later
        // releases.
        events_[handler] = forwarder;
        return true;
    }

    bool unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) override
    {
        auto it = events_.find(handler);
        if (it == events_.end())
            return false;
        EventForwarder* forwarder = it->second;
        // The order is: erase from the map, detach, unregister with the host, then release. The
        // adapter's reference goes last, after the host has been told.
        events_.erase(it);
        forwarder->detach(); // a host that calls it once more reaches nothing
        hostLoop_->unregisterEventHandler(forwarder);
        forwarder->release();
        return true;
    }

    bool registerTimer(VSTGUI::uint64 intervalMs, VSTGUI::X11::ITimerHandler* handler) override
    {
        // A null handler or a repeated registration is refused, as with event handlers.
        if (!handler || timers_.count(handler))
            return false;
        auto* forwarder = new TimerForwarder(handler);
        if (hostLoop_->registerTimer(forwarder, intervalMs) != kResultOk) {
            forwarder->release();
            return false;
        }
        timers_[handler] = forwarder;
        return true;
    }

    bool unregisterTimer(VSTGUI::X11::ITimerHandler* handler) override
    {
        auto it = timers_.find(handler);
        if (it == timers_.end())
            return false;
        TimerForwarder* forwarder = it->second;
        timers_.erase(it);
        forwarder->detach();
        hostLoop_->unregisterTimer(forwarder);
        forwarder->release();
        return true;
    }

private:
    // Holds its own reference to the host loop, released when the adapter is destroyed.
    IPtr<Linux::IRunLoop> hostLoop_;
    std::map<VSTGUI::X11::IEventHandler*, EventForwarder*> events_;
    std::map<VSTGUI::X11::ITimerHandler*, TimerForwarder*> timers_;
};

} // namespace

VSTGUI::X11::IRunLoop* createRunLoopAdapter(IPlugFrame* frame)
{
    if (!frame)
        return nullptr;
    // queryInterface hands back an add-ref'd loop on success. The pointer is passed through
    // reinterpret_cast because the out-parameter is void**.
    Linux::IRunLoop* hostLoop = nullptr;
    if (frame->queryInterface(Linux::IRunLoop::iid.toTUID(), reinterpret_cast<void**>(&hostLoop)) != kResultOk ||
        !hostLoop)
        return nullptr;
    auto* adapter = new RunLoopAdapter(hostLoop);
    // The IPtr inside the adapter took its own reference, so the reference gained from the query
    // is dropped here, leaving the adapter's as the one that stays.
    hostLoop->release(); // the adapter holds its own reference
    return adapter;
}

void recordRunLoopForParent(void* parent, IPlugFrame* frame)
{
    VSTGUI::X11::IRunLoop* adapter = createRunLoopAdapter(frame);
    VSTGUI::X11::setRunLoopForParent(parent, adapter);
    // A null adapter, from a missing frame or a frame without a host loop, is still passed to
    // setRunLoopForParent; forget is called only on a real adapter.
    if (adapter)
        adapter->forget();
}

void forgetRunLoopForParent(void* parent) { VSTGUI::X11::setRunLoopForParent(parent, nullptr); }

} // namespace Steinberg
