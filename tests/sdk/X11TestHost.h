// A small X11 plug-in host for tests: a private Xvfb server, a top-level window to attach
// editor views to, the host's run loop and plug-in frame, synthetic input through XTest
// and captures of the window as pixels.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/vst3/IPlugView.h"

namespace x11test {

// Starts Xvfb once per process on a free display and points DISPLAY at it. Answers the
// reason when that is impossible (no Xvfb installed, the server did not start).
std::string startVirtualDisplay();
// Whether tests must fail instead of skipping when a tool is missing.
bool requiredByCI();
// File descriptors the process has open (an X connection is one).
int openDescriptors();
// Where a capture named `name` goes for a person to look at: captures/ under the build folder
// (VANTREL_BINARY_DIR), or under the temporary folder; the folder is made when missing.
std::string capturePath(const std::string& name);

// A captured picture (xRGB, 32 bits per pixel).
class Capture {
public:
    Capture() = default;
    Capture(cairo_surface_t* surface) : surface_(surface) {}  // NOLINT: takes ownership
    Capture(Capture&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    Capture& operator=(Capture&& other) noexcept;
    ~Capture();

    bool valid() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    // 0xRRGGBB of the pixel.
    uint32_t pixel(int x, int y) const;
    bool savePNG(const std::string& path) const;
    // Pixels differing from `other` inside the rectangle.
    int countDifferences(const Capture& other, int left, int top, int right, int bottom) const;

private:
    cairo_surface_t* surface_ = nullptr;
};

class TestHost final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
public:
    // Opens a connection and a mapped top-level window of the given size.
    TestHost(int width, int height, int x = 10, int y = 10);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    bool ok() const { return window_ != 0; }
    xcb_window_t window() const { return window_; }
    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
    xcb_connection_t* connection() const { return connection_; }

    // FUnknown: the frame lives on the test's stack; counting only checks the balance.
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 addRef() override { return ++references_; }
    Steinberg::uint32 release() override { return --references_; }
    int references() const { return references_; }

    // IPlugFrame: resizes the window and, like a real host, calls the view's onSize at once.
    Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    int resizeRequests() const { return resizeRequests_; }
    // Size of the top-level window as the server has it.
    Steinberg::ViewRect windowSize() const;

    // IRunLoop
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler, int fd) override;
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler, Steinberg::uint64 ms) override;
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;
    size_t registeredHandlers() const { return handlers_.size(); }
    size_t registeredTimers() const { return timers_.size(); }

    // Runs the loop for `ms` milliseconds of real time.
    void run(int ms);
    // Runs the loop until `done` answers true (checked after each round) or `timeoutMs` passed.
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    // Rounds of due timers served so far: a plug-in frame paints once per round of its timer.
    long timerRounds() const { return timerRounds_; }
    // Runs the loop until `rounds` more rounds of timers have been served; false when
    // `timeoutMs` passed first (a cap, not a wait: the caller fails).
    bool runTimerRounds(int rounds, int timeoutMs = 10000);
    // Runs the loop until `done` answers true, checked after every descriptor and every round
    // of timers served, so the loop stops right after what made it true; false after
    // `timeoutMs`.
    bool runUntilAfterTimers(const std::function<bool()>& done, int timeoutMs = 10000);
    // While held, the loop serves descriptors but no timer: nothing ticks and nothing paints.
    void holdTimers(bool held) { timersHeld_ = held; }

    // --- input, in window coordinates ---
    void movePointer(int x, int y);
    void pressButton(int button);
    void releaseButton(int button);
    void click(int x, int y, int button = 1);
    // Presses and releases the key of `keysym` (with Shift when the symbol needs it).
    void tapKey(uint32_t keysym);
    void typeText(const std::string& ascii);
    // Unmaps / maps the top-level window (a host hiding the plug-in's window).
    void hide();
    void show();

    // The window's picture now (children included).
    Capture capture() const;
    // Windows under the top-level window (direct and deeper children).
    int countChildWindows() const;

private:
    struct Handler {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Steinberg::Linux::ITimerHandler* handler;
        Steinberg::uint64 intervalMs;
        int64_t dueMs;
    };
    void fakeInput(uint8_t type, uint8_t detail);
    void sync();
    // Serves ready descriptors, waiting at most until `endMs` or the next due timer, then the
    // due timers. True when a round of timers ran.
    bool serveOnce(int64_t endMs);

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_key_symbols_t* keySymbols_ = nullptr;
    std::vector<Handler> handlers_;
    std::vector<Timer> timers_;
    int references_ = 0;
    int resizeRequests_ = 0;
    long timerRounds_ = 0;
    bool timersHeld_ = false;
};

}  // namespace x11test
