// The frame and run loop a wrapped editor view lives in when the host speaks VST 2.4: such a
// host has no run loop to offer, so timers and file-descriptor handlers registered by the
// view are kept here and serviced whenever the host sends its editor idle call.
#pragma once

#include "sdk/vst3/IPlugView.h"

#include <chrono>
#include <functional>
#include <vector>

namespace Steinberg {
namespace Vst {

class EditorFrame final : public IPlugFrame, public Linux::IRunLoop {
public:
    // Called with the new size in pixels when the view asks to be resized.
    using ResizeRequest = std::function<bool(int32 width, int32 height)>;

    explicit EditorFrame(ResizeRequest onResize);

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    tresult resizeView(IPlugView* view, ViewRect* newSize) override;

    tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
    tresult unregisterTimer(Linux::ITimerHandler* handler) override;

    // Runs every timer that is due and every handler whose descriptor is readable.
    void idle();
    bool empty() const { return timers_.empty() && handlers_.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    struct FdHandler {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    void runDueTimers();
    void runReadyHandlers();

    ResizeRequest onResize_;
    std::vector<Timer> timers_;
    std::vector<FdHandler> handlers_;
};

} // namespace Vst
} // namespace Steinberg
