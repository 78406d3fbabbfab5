#pragma once
// The run loop an X11 platform window lives on. A plug-in on Linux starts no thread: the
// host owns the loop, and the window registers its timers and the file descriptor of its
// X connection there. The host's plug-in layer adapts whatever loop the host offers to
// IRunLoop and records it for the parent window it was given; the platform window that
// opens in that parent picks it up.

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {
namespace X11 {

class ITimerHandler {
public:
    virtual ~ITimerHandler() = default;
    virtual void onTimer() = 0;
};

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    // The registered descriptor is readable.
    virtual void onEvent() = 0;
};

class IRunLoop : public CBaseObject {
public:
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    virtual bool registerTimer(uint64 intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

// Records `runLoop` (one reference taken) as the loop of windows opened in `parent`;
// a null loop forgets the record.
void setRunLoopForParent(void* parent, IRunLoop* runLoop);
// The loop recorded for `parent` (borrowed), or null.
IRunLoop* getRunLoopForParent(void* parent);

}  // namespace X11
}  // namespace VSTGUI
