// A small X11 plug-in host for tests: a private Xvfb server, a top-level window to attach
// editor views to, the host's run loop and plug-in frame, synthetic input through XTest
// and captures of the window as pixels.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/vst3/IPlugView.h"

namespace x11test {

// Starts Xvfb once per process on a free display and points DISPLAY at it. Answers the
// reason when that is impossible (no Xvfb installed, the server did not start).
std::string startVirtualDisplay();
// Whether tests must fail instead of skipping when a tool is missing.
bool requiredByCI();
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
    // The first window directly under the top-level window (a plug-in's), or 0; and its size.
    xcb_window_t childWindow() const;
    Steinberg::ViewRect childWindowSize() const;

    // IRunLoop
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler, int fd) override;
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler, Steinberg::uint64 ms) override;
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;
    size_t registeredHandlers() const { return handlers_.size(); }
    size_t registeredTimers() const { return timers_.size(); }

    // --- the loop ---
    // Every wait below ends on what it waits for. Its cap in time only turns a lost event into
    // a failure (false) instead of a hang; it is never what lets a test go on.
    static constexpr int kCapMs = 10000;
    // How often a wait looks again at what no descriptor announces.
    static constexpr int kPollMs = 20;

    // Runs the loop until `done` answers true. It is checked after every descriptor served,
    // every round of timers, and at least every kPollMs for what no descriptor announces
    // (pixels, window sizes), so the loop stops right after what made it true.
    bool runUntil(const std::function<bool()>& done, int capMs = kCapMs);
    // Rounds of due timers served so far: a plug-in frame paints once per round of its timer.
    long timerRounds() const { return timerRounds_; }
    // Runs the loop until `rounds` more rounds of timers have been served.
    bool runTimerRounds(int rounds, int capMs = kCapMs);
    // Has the server carry out every request of this host so far (a round trip), then serves
    // every descriptor that has something to read, until none has.
    void settle();
    // While held, the loop serves descriptors but no timer: nothing ticks and nothing paints.
    void holdTimers(bool held) { timersHeld_ = held; }

    // --- input, in window coordinates ---
    // Each input returns settled (see settle()). That is no promise that a plug-in window has
    // handled it: the server may hold a client's events back while it still has requests of
    // that client to carry out. So a test waits on the effect it checks (runUntil); events
    // reach a window in the order they happened, so the effect of the last input shows that
    // every input before it has been handled too.
    void movePointer(int x, int y);
    void pressButton(int button);
    void releaseButton(int button);
    void click(int x, int y, int button = 1);
    // Clicks, then runs the loop until `done` answers true (false after the cap).
    bool clickAndWait(int x, int y, const std::function<bool()>& done, int button = 1);
    // Presses at (fromX, fromY), moves to (toX, toY) in `steps` even steps, and releases.
    void drag(int fromX, int fromY, int toX, int toY, int steps, int button = 1);
    // Presses and releases the key of `keysym` (with Shift when the symbol needs it).
    void tapKey(uint32_t keysym);
    // Holds down, or lets go of, the key of `keysym` (a modifier held over a drag, say).
    void pressKey(uint32_t keysym);
    void releaseKey(uint32_t keysym);
    void typeText(const std::string& ascii);
    // Unmaps / maps the top-level window (a host hiding the plug-in's window).
    void hide();
    void show();

    // The window's picture now (children included).
    Capture capture() const;
    // The window's picture once it has stopped changing: captures a step apart (two rounds of
    // timers, or a settle() while the timers are held) until two in a row are equal. An
    // invalid capture when it still changed after `maxSteps`.
    Capture settledCapture(int maxSteps = 200);
    // The same, with `advance` between captures (a VST 2.4 host's idle calls, say); it answers
    // false when it could not advance, and the capture is then invalid.
    Capture settledCapture(const std::function<bool()>& advance, int maxSteps = 200);
    // A round trip on the plug-in window's own X connection, for a test that reaches the
    // window's frame in its process. settledCapture() makes it before each capture: the server
    // has then carried out all that the window drew, which it may otherwise still have to do
    // when the host captures.
    void setWindowRoundTrip(std::function<void()> roundTrip) { windowRoundTrip_ = std::move(roundTrip); }
    // Runs the loop until the server gives the keyboard to `window`. A window asks for it on
    // its own connection, which the server may get to after keys this host sends next: typed
    // at once, the first of them would go elsewhere.
    bool waitForKeyboardIn(uint32_t window);
    // Whether the server has given the keyboard to `window` (for a test with a loop of its own).
    bool keyboardIn(uint32_t window) const;
    // Windows under the top-level window (direct and deeper children).
    int countChildWindows() const;
    // Runs the loop until the window has `count` windows under it: a plug-in's window goes when
    // the server gets to that plug-in's requests, which may be after the host's next one.
    bool waitForChildWindows(int count);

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
    xcb_keycode_t keycodeOf(uint32_t keysym) const;  // XCB_NO_SYMBOL when no key has it
    // A round trip on the host's connection; the host's own events are dropped.
    void sync();
    // One turn of the loop: serves the descriptors that become readable before `endMs`, the
    // next due timer or kPollMs, whichever is first, then the due timers.
    void serveOnce(int64_t endMs);
    // Calls the handler of every descriptor readable within `waitMs`; false when none was.
    bool serveReadyDescriptors(int waitMs);
    // Calls every due timer once; false when none was due.
    bool serveDueTimers();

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
    std::function<void()> windowRoundTrip_;
};

}  // namespace x11test
