// The editor view interface, the host's frame around it and the Linux run loop
// through which a view on X11 gets its timers and file-descriptor events.
#pragma once

#include "sdk/vst3/FUnknown.h"

namespace Steinberg {

// Holds edges, not a size: width and height are right - left and bottom - top. ViewRect(10, 20,
// 410, 320) is 400 by 300, and swapped edges give negative sizes.
struct ViewRect {
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;

    ViewRect() = default;
    ViewRect(int32 l, int32 t, int32 r, int32 b) : left(l), top(t), right(r), bottom(b) {}
    int32 getWidth() const { return right - left; }
    int32 getHeight() const { return bottom - top; }
};

// Passed to isPlatformTypeSupported and attached to say what the void* parent is. On X11 that
// parent is an embed window ID.
inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kPlatformTypeNSView = "NSView";
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

// The slot order is part of the binary interface. setFrame hands the view the IPlugFrame it uses
// to ask the host for a new size, and getSize and onSize exchange ViewRect pointers.
class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPlugView, 0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29)

class IPlugFrame : public FUnknown {
public:
    // The view passes itself and the wanted ViewRect so the host can resize the frame around it.
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPlugFrame, 0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3)

class IPlugViewContentScaleSupport : public FUnknown {
public:
    using ScaleFactor = float;
    // ScaleFactor is a float alias, so the factor arrives as one float per call.
    virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IPlugViewContentScaleSupport, 0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F)

namespace Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

// The host calls onFDIsSet with the descriptor that was given to IRunLoop::registerEventHandler.
class IEventHandler : public FUnknown {
public:
    virtual void onFDIsSet(FileDescriptor fd) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IEventHandler, 0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983)

class ITimerHandler : public FUnknown {
public:
    // Called by the host at the interval in milliseconds given to IRunLoop::registerTimer.
    virtual void onTimer() = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(ITimerHandler, 0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9)

class IRunLoop : public FUnknown {
public:
    // A view obtains the host loop by querying its IPlugFrame for IRunLoop. Registrations are
    // undone by passing the same handler pointer to the matching unregister call.
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
    static const FUID iid;
};
DECLARE_CLASS_IID(IRunLoop, 0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389)

} // namespace Linux
} // namespace Steinberg
