/*
 * Starts one private Xvfb server per process, points DISPLAY at it and turns off its key repeat.
 * TestHost gives tests a top-level xcb window that serves as a plug-in's IPlugFrame and IRunLoop,
 * so startVirtualDisplay must run first: xcb_connect(nullptr) reads DISPLAY. Registered
 * descriptors and timers are kept in vectors and served by a poll loop that runUntil drives until
 * a condition holds or a time cap passes. Inputs are sent through XTest and each one ends in
 * settle(). Captures copy the window's pixels into cairo surfaces that a Capture owns.
 */
#include "X11TestHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace x11test {

using namespace Steinberg;

namespace {

// Pid of the forked server, or 0 when none runs; stopVirtualDisplay sets it back to 0, so a second
// call does nothing.
pid_t xvfbPid = 0;

// Runs at exit through atexit; waitpid reaps the child after SIGTERM so the server does not
// outlive the test process.
void stopVirtualDisplay()
{
    if (xvfbPid <= 0)
        return;
    kill(xvfbPid, SIGTERM);
    waitpid(xvfbPid, nullptr, 0);
    xvfbPid = 0;
}

// Tries each PATH entry followed by "/Xvfb"; end is clamped to the string's size, so the last
// entry is tried too. For "/a:/b" it tries /a/Xvfb (end 2), then /b/Xvfb (end 5), and stops once
// start reaches 6. An empty string means no entry holds an executable Xvfb.
std::string findXvfb()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// Reads the display number Xvfb writes to `fd` once it accepts connections.
std::string readDisplayNumber(int fd)
{
    std::string number;
    // Gives up after 20 seconds; each poll waits at most 200 ms, so the deadline is checked again
    // even when nothing arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c;
        // A failed read or end of file (the server exited and the pipe closed) ends the wait with
        // an empty answer.
        if (read(fd, &c, 1) != 1)
            break;
        // Characters are collected until the newline; a number cut off before the deadline also
        // gives an empty answer.
        if (c == '\n')
            return number;
        number += c;
    }
    return "";
}

// The server repeats a key held down past its delay: a test (or the server) held up between a
// key's press and its release, on a busy machine, would type the key twice. No test here wants
// a repeat, so the server makes none (the setting is the server's and outlives this connection).
std::string turnOffKeyRepeat()
{
    // Connects through DISPLAY, which launchXvfb has just set.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return "cannot connect to Xvfb";
    }
    const uint32_t mode = XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(connection, XCB_KB_AUTO_REPEAT_MODE, &mode);
    // A round trip: the server has applied the change before anything types.
    xcb_get_keyboard_control_reply_t* control =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    // A missing reply counts as repeat still on.
    const bool off = control && control->global_auto_repeat == XCB_AUTO_REPEAT_MODE_OFF;
    std::free(control);
    xcb_disconnect(connection);
    // An empty string means success, the same convention startVirtualDisplay passes on to its
    // callers.
    return off ? "" : "Xvfb kept its key repeat on";
}

std::string launchXvfb()
{
    const std::string xvfb = findXvfb();
    if (xvfb.empty())
        return "Xvfb is not installed (tools/setup/deps.sh installs package xvfb)";
    int fds[2];
    // Xvfb writes its display number into the write end, whose descriptor number is passed through
    // -displayfd.
    if (pipe(fds) != 0)
        return "no pipe for Xvfb";
    const pid_t pid = fork();
    // In the child, stdio goes to /dev/null and Xvfb is executed; _exit(127) after a failed exec
    // skips the parent's atexit handlers.
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with the test process
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        // -noreset keeps the server from resetting when its last client leaves, such as the
        // key-repeat connection below, which closes right away.
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end on both paths; without that, the read in readDisplayNumber
    // would never see end of file if the child died.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "could not start Xvfb";
    }
    // The pid and exit handler are recorded before waiting, so the server is stopped at exit even
    // when it never reports a display.
    xvfbPid = pid;
    std::atexit(stopVirtualDisplay);
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty())
        return "Xvfb did not report a display";
    // Overwrites any DISPLAY already set, so later xcb_connect(nullptr) calls reach this server.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return turnOffKeyRepeat();
}

// Monotonic milliseconds, used for timer due times and loop deadlines, never for wall time.
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::string startVirtualDisplay()
{
    // A function-local static: launchXvfb runs only on the first call, and every later call
    // returns the same answer, a failure included, without trying again.
    static const std::string error = launchXvfb();
    return error;
}

bool requiredByCI()
{
    // Only the exact value "true" counts.
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

std::string capturePath(const std::string& name)
{
    // The environment variable wins; otherwise the system's temporary folder is used.
    // std::filesystem functions throw when they fail.
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(binary ? binary : std::filesystem::temp_directory_path().string()) / "captures";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// --- Capture ---

Capture& Capture::operator=(Capture&& other) noexcept
{
    // Guards against self-move; the current surface is destroyed before this object takes the
    // other one, so each surface has exactly one owner.
    if (this != &other) {
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = other.surface_;
        other.surface_ = nullptr;
    }
    return *this;
}

Capture::~Capture()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

int Capture::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Capture::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// Answers 0xFFFFFFFF for no surface or a point outside; no pixel inside gives that, because the
// mask clears the top byte. Rows are addressed by cairo's stride, which may be wider than 4 *
// width.
uint32_t Capture::pixel(int x, int y) const
{
    if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height())
        return 0xFFFFFFFF;
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    return value & 0xFFFFFF;
}

bool Capture::savePNG(const std::string& path) const
{
    if (!surface_)
        return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Counts over the half-open rectangle [left, right) x [top, bottom). Points outside either capture
// read as 0xFFFFFFFF, so a 10x10 capture compared with a 10x12 one over 10x12 counts the 20 extra
// pixels as differences.
int Capture::countDifferences(const Capture& other, int left, int top, int right, int bottom) const
{
    int differences = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            differences += pixel(x, y) != other.pixel(x, y);
    return differences;
}

// --- TestHost ---

TestHost::TestHost(int width, int height, int x, int y)
{
    // On a failed connection the constructor returns with window_ at 0, so ok() is false; the
    // destructor still disconnects the connection object.
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // XCB value lists follow the order of the mask bits: back pixel first, then event mask.
    const uint32_t values[] = {screen_->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen_->root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection_, window_);
    keySymbols_ = xcb_key_symbols_alloc(connection_);
    // The round trip means the server has carried out the create and map requests before the test
    // goes on.
    sync();
}

TestHost::~TestHost()
{
    if (keySymbols_)
        xcb_key_symbols_free(keySymbols_);
    if (connection_) {
        if (window_)
            xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
}

void TestHost::sync()
{
    // GetInputFocus serves as a cheap round trip: its reply comes only after every earlier request
    // has been processed.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Events of the host's own window are not used; keep the queue empty.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

tresult TestHost::queryInterface(const TUID iid, void** obj)
{
    if (queryAs<IPlugFrame>(this, iid, obj) || queryAs<Linux::IRunLoop>(this, iid, obj))
        return kResultOk;
    // The cast goes through IPlugFrame to choose one of the two FUnknown bases, which would
    // otherwise be ambiguous.
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = static_cast<FUnknown*>(static_cast<IPlugFrame*>(this));
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult TestHost::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // Counted before resizing; the window is reconfigured and synced so it has its new size on the
    // server before the view's onSize runs.
    ++resizeRequests_;
    const uint32_t values[] = {static_cast<uint32_t>(newSize->getWidth()), static_cast<uint32_t>(newSize->getHeight())};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    sync();
    return view->onSize(newSize);
}

namespace {
// Gives an empty ViewRect for window 0 or a failed request; the rectangle always starts at 0,0,
// not at the window's position.
ViewRect sizeOf(xcb_connection_t* connection, xcb_window_t window)
{
    ViewRect size;
    if (!window)
        return size;
    if (auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)) {
        size = ViewRect(0, 0, geometry->width, geometry->height);
        std::free(geometry);
    }
    return size;
}
} // namespace

ViewRect TestHost::windowSize() const { return sizeOf(connection_, window_); }

xcb_window_t TestHost::childWindow() const
{
    // The server lists children from the bottom of the stack to the top, so [0] is the lowest
    // child.
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window_), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t child = xcb_query_tree_children_length(tree) > 0 ? xcb_query_tree_children(tree)[0] : 0;
    std::free(tree);
    return child;
}

ViewRect TestHost::childWindowSize() const { return sizeOf(connection_, childWindow()); }

tresult TestHost::registerEventHandler(Linux::IEventHandler* handler, int fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    // The host holds one reference per registration. Registering the same handler twice adds two
    // entries, and each unregister call removes only the first match.
    handler->addRef();
    handlers_.push_back({handler, fd});
    return kResultOk;
}

tresult TestHost::unregisterEventHandler(Linux::IEventHandler* handler)
{
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->handler == handler) {
            handlers_.erase(it);
            handler->release();
            return kResultOk;
        }
    }
    return kInvalidArgument;
}

tresult TestHost::registerTimer(Linux::ITimerHandler* handler, uint64 ms)
{
    // A zero interval is rejected; the first due time is the current time plus the interval.
    if (!handler || ms == 0)
        return kInvalidArgument;
    handler->addRef();
    timers_.push_back({handler, ms, nowMs() + static_cast<int64_t>(ms)});
    return kResultOk;
}

tresult TestHost::unregisterTimer(Linux::ITimerHandler* handler)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->handler == handler) {
            timers_.erase(it);
            handler->release();
            return kResultOk;
        }
    }
    return kInvalidArgument;
}

void TestHost::serveOnce(int64_t endMs)
{
    const int64_t now = nowMs();
    // The wait is the smallest of the time left, kPollMs and, unless timers are held, each timer's
    // remaining time. Example: 500 ms left and a timer due in 5 ms gives 5; an overdue timer gives
    // 0.
    int64_t wait = std::clamp<int64_t>(endMs - now, 0, kPollMs);
    if (!timersHeld_)
        for (const Timer& t : timers_)
            wait = std::min(wait, std::max<int64_t>(0, t.dueMs - now));
    serveReadyDescriptors(static_cast<int>(wait));
    // Counts turns in which at least one timer fired; runTimerRounds waits on this counter.
    if (!timersHeld_ && serveDueTimers())
        ++timerRounds_;
}

bool TestHost::serveReadyDescriptors(int waitMs)
{
    // With no handlers, poll gets no descriptors and just sleeps waitMs, which paces the loop.
    std::vector<pollfd> fds;
    for (const Handler& h : handlers_)
        fds.push_back({h.fd, POLLIN, 0});
    // Handlers are called from a copy whose indices match fds, because a callback may change
    // handlers_ during the loop.
    const std::vector<Handler> handlers = handlers_;
    if (poll(fds.data(), fds.size(), waitMs) <= 0)
        return false;
    for (size_t i = 0; i < fds.size(); ++i) {
        // Checked again: a handler may unregister another one.
        const bool registered = std::any_of(handlers_.begin(), handlers_.end(),
                                            [&](const Handler& h) { return h.handler == handlers[i].handler; });
        // POLLHUP is served too, so a handler sees its peer close.
        if (registered && (fds[i].revents & (POLLIN | POLLHUP)))
            handlers[i].handler->onFDIsSet(handlers[i].fd);
    }
    return true;
}

bool TestHost::serveDueTimers()
{
    std::vector<Linux::ITimerHandler*> due;
    for (Timer& t : timers_) {
        // Each timer is rescheduled from now, not from its old due time, so a late loop fires it
        // once instead of in a burst. Due handlers are collected first because onTimer may change
        // timers_.
        if (t.dueMs <= nowMs()) {
            due.push_back(t.handler);
            t.dueMs = nowMs() + static_cast<int64_t>(t.intervalMs);
        }
    }
    for (Linux::ITimerHandler* handler : due) {
        // Checked again: a handler may unregister another one.
        const bool registered =
            std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
        if (registered)
            handler->onTimer();
    }
    return !due.empty();
}

bool TestHost::runUntil(const std::function<bool()>& done, int capMs)
{
    // done is checked before each turn, so a condition that is already true returns at once
    // without serving anything.
    const int64_t end = nowMs() + capMs;
    while (!done()) {
        if (nowMs() >= end)
            return false;
        serveOnce(end);
    }
    return true;
}

bool TestHost::runTimerRounds(int rounds, int capMs)
{
    // Example: with 7 rounds served so far, runTimerRounds(2) waits until the count reaches 9.
    const long target = timerRounds_ + rounds;
    return runUntil([&] { return timerRounds_ >= target; }, capMs);
}

void TestHost::settle()
{
    sync();
    // Bounded: a descriptor that never stops being readable would otherwise hold the test.
    constexpr int kMostTurns = 1000;
    // A zero wait polls without blocking; timers are not served here.
    for (int turn = 0; turn < kMostTurns && serveReadyDescriptors(0); ++turn) {
    }
}

void TestHost::fakeInput(uint8_t type, uint8_t detail)
{
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    settle();
}

void TestHost::movePointer(int x, int y)
{
    // XTest moves the pointer in root coordinates, so the window point is translated first. With
    // the window at (10,10), the point (5,5) goes to (15,15).
    auto* translated = xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, window_, screen_->root, static_cast<int16_t>(x), static_cast<int16_t>(y)),
        nullptr);
    if (!translated)
        return;
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root, translated->dst_x,
                        translated->dst_y, 0);
    std::free(translated);
    settle();
}

void TestHost::pressButton(int button) { fakeInput(XCB_BUTTON_PRESS, static_cast<uint8_t>(button)); }
void TestHost::releaseButton(int button) { fakeInput(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button)); }

void TestHost::click(int x, int y, int button)
{
    movePointer(x, y);
    pressButton(button);
    releaseButton(button);
}

bool TestHost::clickAndWait(int x, int y, const std::function<bool()>& done, int button)
{
    click(x, y, button);
    return runUntil(done);
}

void TestHost::drag(int fromX, int fromY, int toX, int toY, int steps, int button)
{
    movePointer(fromX, fromY);
    pressButton(button);
    for (int step = 1; step <= steps; ++step)
        movePointer(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    releaseButton(button);
}

xcb_keycode_t TestHost::keycodeOf(uint32_t keysym) const
{
    // Only the first keycode carrying the symbol is used.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(keySymbols_, keysym);
    if (!codes)
        return XCB_NO_SYMBOL;
    const xcb_keycode_t code = codes[0];
    std::free(codes);
    return code;
}

void TestHost::tapKey(uint32_t keysym)
{
    const xcb_keycode_t code = keycodeOf(keysym);
    if (code == XCB_NO_SYMBOL)
        return;
    // A symbol in the second column of its key needs Shift.
    const bool needsShift = xcb_key_symbols_get_keysym(keySymbols_, code, 0) != keysym;
    if (needsShift)
        pressKey(0xffe1);  // Shift_L
    fakeInput(XCB_KEY_PRESS, code);
    fakeInput(XCB_KEY_RELEASE, code);
    if (needsShift)
        releaseKey(0xffe1);
}

void TestHost::pressKey(uint32_t keysym)
{
    if (const xcb_keycode_t code = keycodeOf(keysym); code != XCB_NO_SYMBOL)
        fakeInput(XCB_KEY_PRESS, code);
}

void TestHost::releaseKey(uint32_t keysym)
{
    if (const xcb_keycode_t code = keycodeOf(keysym); code != XCB_NO_SYMBOL)
        fakeInput(XCB_KEY_RELEASE, code);
}

void TestHost::typeText(const std::string& ascii)
{
    // Each byte is used as a keysym; for printable ASCII, X11 keysyms equal the character codes.
    for (char c : ascii)
        tapKey(static_cast<unsigned char>(c));
}

void TestHost::hide()
{
    xcb_unmap_window(connection_, window_);
    settle();
}

void TestHost::show()
{
    xcb_map_window(connection_, window_);
    settle();
}

Capture TestHost::capture() const
{
    // Reads the whole window at the size the server reports, with every plane.
    const ViewRect size = windowSize();
    auto* image = xcb_get_image_reply(connection_,
                                      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0,
                                                    static_cast<uint16_t>(size.getWidth()),
                                                    static_cast<uint16_t>(size.getHeight()), ~0u),
                                      nullptr);
    if (!image)
        return Capture();
    const int width = size.getWidth();
    const int height = size.getHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const uint8_t* data = xcb_get_image_data(image);
    // The source row length comes from the total length divided by the height; max(1, height)
    // avoids a division by zero. Each row copies 4 bytes per pixel, the layout of cairo RGB24.
    const int sourceStride = xcb_get_image_data_length(image) / std::max(1, height);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        std::memcpy(target + y * targetStride, data + y * sourceStride, static_cast<size_t>(width) * 4);
    // cairo requires this after its data has been written directly.
    cairo_surface_mark_dirty(surface);
    std::free(image);
    return Capture(surface);
}

namespace {
int countBelow(xcb_connection_t* connection, xcb_window_t window)
{
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // Starts with the direct children and adds each subtree; n stays at the first count, so the
    // additions do not lengthen the loop. Two children, one of them with three of its own, give 2
    // + 3 + 0 = 5.
    int count = xcb_query_tree_children_length(tree);
    for (int i = 0, n = count; i < n; ++i)
        count += countBelow(connection, children[i]);
    std::free(tree);
    return count;
}
} // namespace

bool TestHost::keyboardIn(uint32_t window) const
{
    // Focus set to None or PointerRoot never matches a window id.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const bool inWindow = reply && reply->focus == window;
    std::free(reply);
    return inWindow;
}

bool TestHost::waitForKeyboardIn(uint32_t window)
{
    return runUntil([&] { return keyboardIn(window); });
}

int TestHost::countChildWindows() const { return countBelow(connection_, window_); }

bool TestHost::waitForChildWindows(int count)
{
    return runUntil([&] { return countChildWindows() == count; });
}

Capture TestHost::settledCapture(int maxSteps)
{
    // A round of timers is where a frame paints. With none to wait for, the captures are a
    // round trip apart: time for the server to get to what was drawn before.
    return settledCapture(
        [this] {
            // With timers held or none registered, one settle() is the step between captures.
            if (timersHeld_ || timers_.empty()) {
                settle();
                return true;
            }
            return runTimerRounds(2);
        },
        maxSteps);
}

Capture TestHost::settledCapture(const std::function<bool()>& advance, int maxSteps)
{
    // Makes the optional round trip on the plug-in window's connection before each capture.
    auto captureDrawn = [&] {
        if (windowRoundTrip_)
            windowRoundTrip_();
        return capture();
    };
    Capture previous = captureDrawn();
    for (int step = 0; step < maxSteps; ++step) {
        if (!advance())
            return Capture();
        Capture now = captureDrawn();
        // An invalid capture never counts as settled. Up to maxSteps + 1 captures are taken, 201
        // by default.
        if (now.valid() && now.countDifferences(previous, 0, 0, now.width(), now.height()) == 0)
            return now;
        // The move assignment frees the older surface.
        previous = std::move(now);
    }
    return Capture();
}

} // namespace x11test
