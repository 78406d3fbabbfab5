/*
 * Implements the plug frame and the Linux run loop in one object. Views register descriptor
 * handlers and timers into two vectors, and idle() services ready descriptors first and then due
 * timers. poll is given a zero timeout, so idle never blocks. A resize request goes to the owner's
 * callback first and reaches view->onSize only if the callback does not refuse it. Both service
 * passes call out from a copy and recheck registration, so callbacks may add or remove entries
 * while they run.
 */
#include "sdk/vst2/EditorFrame.h"

#include <poll.h>

#include <algorithm>

namespace Steinberg {
namespace Vst {

EditorFrame::EditorFrame(ResizeRequest onResize) : onResize_(std::move(onResize)) {}

tresult EditorFrame::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IPlugFrame>(this, iid, obj) || queryAs<Linux::IRunLoop>(this, iid, obj))
        return kResultOk;
    // FUnknown is answered with the pointer reached through IPlugFrame, so every query for it
    // yields the same address.
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        *obj = static_cast<FUnknown*>(static_cast<IPlugFrame*>(this));
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult EditorFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // With no callback installed, the resize goes straight to the view; a refusal returns
    // kResultFalse without touching the view.
    if (onResize_ && !onResize_(newSize->getWidth(), newSize->getHeight()))
        return kResultFalse;
    return view->onSize(newSize);
}

tresult EditorFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // Duplicate registrations are kept as separate entries.
    if (!handler || fd < 0)
        return kInvalidArgument;
    handlers_.push_back({handler, fd});
    return kResultOk;
}

tresult EditorFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Removes every entry for this handler, whatever its descriptor.
    auto removed = std::erase_if(handlers_, [handler](const FdHandler& h) { return h.handler == handler; });
    return removed ? kResultOk : kResultFalse;
}

tresult EditorFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const auto interval = std::chrono::milliseconds(milliseconds);
    // The first firing comes one interval after registration.
    timers_.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult EditorFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    auto removed = std::erase_if(timers_, [handler](const Timer& t) { return t.handler == handler; });
    return removed ? kResultOk : kResultFalse;
}

void EditorFrame::idle()
{
    runReadyHandlers();
    runDueTimers();
}

void EditorFrame::runDueTimers()
{
    // A handler may register or remove timers while it runs, so walk a snapshot and check
    // that each entry is still registered before calling it.
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;
    for (Timer& timer : timers_) {
        // The next due time counts from now, not from the old due time. A 50 ms timer serviced 180
        // ms late fires once and is next due 50 ms after this idle, so there is no catch-up burst.
        if (timer.due <= now) {
            due.push_back(timer.handler);
            timer.due = now + timer.interval;
        }
    }
    for (Linux::ITimerHandler* handler : due) {
        bool stillRegistered = std::any_of(timers_.begin(), timers_.end(),
                                           [handler](const Timer& t) { return t.handler == handler; });
        if (stillRegistered)
            handler->onTimer();
    }
}

void EditorFrame::runReadyHandlers()
{
    if (handlers_.empty())
        return;
    std::vector<pollfd> fds;
    for (const FdHandler& h : handlers_)
        fds.push_back({h.fd, POLLIN, 0});
    // A zero timeout makes the check non-blocking, and an error or no ready descriptor ends the
    // pass.
    if (poll(fds.data(), fds.size(), 0) <= 0)
        return;
    // The copy keeps the same order as fds because both come from handlers_ before any callback
    // runs.
    const std::vector<FdHandler> snapshot = handlers_;
    for (size_t i = 0; i < fds.size(); ++i) {
        // POLLHUP is included so a descriptor whose peer closed still gets its handler run.
        if (!(fds[i].revents & (POLLIN | POLLHUP)))
            continue;
        const FdHandler& h = snapshot[i];
        // Both handler and descriptor must match, since one handler may own several descriptors.
        bool stillRegistered = std::any_of(handlers_.begin(), handlers_.end(), [&h](const FdHandler& r) {
            return r.handler == h.handler && r.fd == h.fd;
        });
        if (stillRegistered)
            h.handler->onFDIsSet(h.fd);
    }
}

} // namespace Vst
} // namespace Steinberg
