// editor_idle_cpu: the CPU time a host spends on an open editor of a built bundle, measured as
// a host meets it: the bundle loaded through its exported entry points only (VST 3 through
// GetPluginFactory, or VST 2.4 through its main entry), the editor opened in a real X11 window,
// the host's run loop (VST 3) or its editor idle calls (VST 2.4) served for a while, audio
// processed on a thread of its own as a stopped host still processes it, and the process's CPU
// time read with getrusage.
//
//   editor_idle_cpu [-a vst3|vst2] [-s 75%..200%] [-m] [-T SECONDS] BUNDLE
//
// -s opens the editor at that size (through the options' default size, in a preferences file
// of a temporary home folder), -m switches the modulation on (the LFO picture then animates),
// -T sets the measured time (10 s). Needs an X display (run it under xvfb-run; see
// editor_idle.sh). Prints one line: the process's CPU seconds, the main thread's (the editor
// and its window), and the share of one core.

#include <dlfcn.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/vst2_module.h"
#include "sdk/vst2/Vst2Abi.h"
#include "sdk/vst3/IPlugView.h"
#include "tools/offline_host/PluginHost.h"

namespace {

using namespace Steinberg;
using Clock = std::chrono::steady_clock;

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
// How often a VST 2.4 host sends its editor idle call.
constexpr auto kVst2IdlePeriod = std::chrono::milliseconds(20);
// The window opens, pictures are decoded and the scoreboard settles before the measurement.
constexpr auto kWarmUp = std::chrono::seconds(2);

struct Options {
    std::string api = "vst3";
    std::string size = "100%";
    bool modulation = false;
    double seconds = 10.0;
    std::string bundle;
};

int usage()
{
    std::fprintf(stderr, "usage: editor_idle_cpu [-a vst3|vst2] [-s 75%%|100%%|125%%|150%%|175%%|200%%] [-m] "
                         "[-T SECONDS] BUNDLE\n");
    return 2;
}

// "75%" .. "200%" -> the preferences' default-size value 0 .. 5; -1 for anything else.
int defaultSizeOf(const std::string& size)
{
    const char* const sizes[] = {"75%", "100%", "125%", "150%", "175%", "200%"};
    for (int i = 0; i < 6; ++i)
        if (size == sizes[i])
            return i;
    return -1;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    int c;
    while ((c = getopt(argc, argv, "a:s:mT:")) != -1) {
        switch (c) {
        case 'a': options.api = optarg; break;
        case 's': options.size = optarg; break;
        case 'm': options.modulation = true; break;
        case 'T': options.seconds = std::atof(optarg); break;
        default: return false;
        }
    }
    if (argc - optind != 1 || (options.api != "vst3" && options.api != "vst2") || defaultSizeOf(options.size) < 0 ||
        !(options.seconds > 0))
        return false;
    options.bundle = argv[optind];
    return true;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A home folder of its own, so the user's preferences and presets stay untouched: the bundle
// reads its preferences from here (VANTREL_TEST_HOME, see tools/home_override).
class TemporaryHome {
public:
    explicit TemporaryHome(int defaultSize)
    {
        char pattern[] = "/tmp/vantrel-idle-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        path_ = pattern;
        const std::filesystem::path folder = path_ / ".config" / "Thornquiller" / "VantrelDelay";
        std::filesystem::create_directories(folder);
        // Default size, tool tips shown, LFO animation shown, no brightening, colour scheme 0.
        std::ofstream(folder / "Prefs.User.txt") << "0:" << defaultSize << "\n1:0\n2:0\n3:0\n4:0\n";
        setenv("VANTREL_TEST_HOME", path_.c_str(), 1);
    }
    ~TemporaryHome()
    {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

// The host's top-level window and its run loop: descriptors and timers served with poll(), as
// an event loop of a desktop toolkit serves them.
class HostWindow final : public IPlugFrame, public Linux::IRunLoop {
public:
    HostWindow()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t values[] = {screen->black_pixel};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }
    ~HostWindow()
    {
        if (connection_) {
            if (window_)
                xcb_destroy_window(connection_, window_);
            xcb_disconnect(connection_);
        }
    }
    bool ok() const { return window_ != 0; }
    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
    void resize(int width, int height)
    {
        const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection_);
    }

    tresult queryInterface(const TUID iid, void** obj) override
    {
        if (queryAs<IPlugFrame>(this, iid, obj) || queryAs<Linux::IRunLoop>(this, iid, obj))
            return kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    tresult resizeView(IPlugView* view, ViewRect* size) override
    {
        if (!view || !size)
            return kInvalidArgument;
        resize(size->getWidth(), size->getHeight());
        return view->onSize(size);
    }

    tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (!handler)
            return kInvalidArgument;
        handler->addRef();
        handlers_.push_back({handler, fd});
        return kResultOk;
    }
    tresult unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        return removeFrom(handlers_, handler, [](const Handler& h) { return h.handler; });
    }
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (!handler || ms == 0)
            return kInvalidArgument;
        handler->addRef();
        const auto interval = std::chrono::milliseconds(ms);
        timers_.push_back({handler, interval, Clock::now() + interval});
        return kResultOk;
    }
    tresult unregisterTimer(Linux::ITimerHandler* handler) override
    {
        return removeFrom(timers_, handler, [](const Timer& t) { return t.handler; });
    }

    // Serves the loop until `end`; `extraTimer` (a VST 2.4 host's idle call) runs every `extraPeriod`.
    void run(Clock::time_point end, const std::function<void()>& extraTimer = {},
             Clock::duration extraPeriod = kVst2IdlePeriod)
    {
        Clock::time_point extraDue = Clock::now() + extraPeriod;
        for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
            Clock::time_point next = end;
            for (const Timer& t : timers_)
                next = std::min(next, t.due);
            if (extraTimer)
                next = std::min(next, extraDue);
            std::vector<pollfd> fds;
            for (const Handler& h : handlers_)
                fds.push_back({h.fd, POLLIN, 0});
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(next - now, Clock::duration()));
            if (poll(fds.data(), fds.size(), static_cast<int>(wait.count())) > 0)
                for (size_t i = 0; i < fds.size() && i < handlers_.size(); ++i)
                    if (fds[i].revents & POLLIN)
                        handlers_[i].handler->onFDIsSet(fds[i].fd);
            now = Clock::now();
            for (size_t i = 0; i < timers_.size(); ++i) {
                if (timers_[i].due > now)
                    continue;
                // A late timer runs once and keeps its rhythm from now on.
                timers_[i].due = std::max(timers_[i].due + timers_[i].interval, now);
                timers_[i].handler->onTimer();
            }
            if (extraTimer && extraDue <= now) {
                extraDue = std::max(extraDue + extraPeriod, now);
                extraTimer();
            }
        }
    }

private:
    struct Handler {
        Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Linux::ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };
    template <class Entry, class Key, class Of>
    static tresult removeFrom(std::vector<Entry>& entries, Key* key, Of of)
    {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return of(e) == key; });
        if (it == entries.end())
            return kInvalidArgument;
        entries.erase(it);
        key->release();
        return kResultOk;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::vector<Handler> handlers_;
    std::vector<Timer> timers_;
};

// Processes quiet noise block by block in real time on a thread of its own, as a host does
// with its transport stopped.
class AudioThread {
public:
    using Process = std::function<void(float* const* in, float* const* out, int frames)>;
    explicit AudioThread(Process process) : process_(std::move(process)), thread_([this] { run(); }) {}
    ~AudioThread()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void run()
    {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        std::minstd_rand noise(1);
        std::uniform_real_distribution<float> level(-0.01f, 0.01f);
        float* in[] = {inL.data(), inR.data()};
        float* out[] = {outL.data(), outR.data()};
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlock / kSampleRate));
        Clock::time_point due = Clock::now();
        while (!stop_) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = level(noise);
                inR[i] = level(noise);
            }
            process_(in, out, kBlock);
            due += period;
            std::this_thread::sleep_until(due);
        }
    }

    Process process_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Figures {
    double processCpu = 0;
    double mainThreadCpu = 0;
};

// Serves the loop for the warm-up, then measures the CPU time of `seconds` more.
Figures measure(HostWindow& host, double secondsToMeasure, const std::function<void()>& extraTimer)
{
    host.run(Clock::now() + kWarmUp, extraTimer);
    const double process0 = cpuSeconds(RUSAGE_SELF);
    const double thread0 = cpuSeconds(RUSAGE_THREAD);
    host.run(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(secondsToMeasure)),
             extraTimer);
    return {cpuSeconds(RUSAGE_SELF) - process0, cpuSeconds(RUSAGE_THREAD) - thread0};
}

bool measureVst3(const Options& options, HostWindow& host, Figures& figures, std::string& error)
{
    offline::PluginHost plugIn;
    if (!plugIn.load(options.bundle, error) ||
        !plugIn.setParameter("Mod Power", options.modulation ? "ON" : "OFF", error) ||
        !plugIn.prepare(kSampleRate, kBlock, error))
        return false;
    IPlugView* view = plugIn.controller()->createView("editor");
    if (!view) {
        error = "the bundle offers no editor";
        return false;
    }
    view->setFrame(&host);
    ViewRect size;
    view->getSize(&size);
    host.resize(size.getWidth(), size.getHeight());
    if (view->attached(host.parent(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
        error = "the editor did not open in the window";
        view->release();
        return false;
    }
    {
        // Only this thread calls process; the main thread only reads what it publishes.
        AudioThread audio([&](float* const* in, float* const* out, int frames) {
            plugIn.process(in[0], in[1], out[0], out[1], frames, 120.0);
        });
        figures = measure(host, options.seconds, {});
    }
    view->removed();
    view->setFrame(nullptr);
    view->release();
    plugIn.finish();
    return true;
}

VstIntPtr vst2HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(kSampleRate);
    case audioMasterGetBlockSize: return kBlock;
    default: return 0;
    }
}

bool measureVst2(const Options& options, HostWindow& host, Figures& figures, std::string& error)
{
    // Kept loaded: libraries the editor pulls in keep allocations for the life of the process.
    AEffect* effect = VantrelBench::OpenVst2Effect(VantrelBench::ModuleOf(options.bundle), vst2HostCallback,
                                                   RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE, error);
    if (!effect)
        return false;
    auto dispatch = [effect](VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt = 0.f) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    };
    dispatch(effOpen, 0, 0, nullptr);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
    dispatch(effSetBlockSize, 0, kBlock, nullptr);
    dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32, nullptr);
    for (VstInt32 i = 0; i < effect->numParams; ++i) {
        char name[256] = "";
        dispatch(effGetParamName, i, 0, name);
        if (std::strcmp(name, "Mod Power") == 0)
            effect->setParameter(effect, i, options.modulation ? 1.f : 0.f);
    }
    dispatch(effMainsChanged, 0, 1, nullptr);
    dispatch(effStartProcess, 0, 0, nullptr);
    ERect* rect = nullptr;
    dispatch(effEditGetRect, 0, 0, &rect);
    if (rect)
        host.resize(rect->right - rect->left, rect->bottom - rect->top);
    if (!dispatch(effEditOpen, 0, 0, host.parent())) {
        error = "the editor did not open in the window";
        return false;
    }
    {
        AudioThread audio([&](float* const* in, float* const* out, int frames) {
            effect->processReplacing(effect, const_cast<float**>(in), const_cast<float**>(out), frames);
        });
        figures = measure(host, options.seconds, [&] { dispatch(effEditIdle, 0, 0, nullptr); });
    }
    dispatch(effEditClose, 0, 0, nullptr);
    dispatch(effStopProcess, 0, 0, nullptr);
    dispatch(effMainsChanged, 0, 0, nullptr);
    dispatch(effClose, 0, 0, nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return usage();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "editor_idle_cpu: no X display (run it under xvfb-run -a)\n");
        return 1;
    }
    TemporaryHome home(defaultSizeOf(options.size));
    HostWindow host;
    if (!home.ok() || !host.ok()) {
        std::fprintf(stderr, "editor_idle_cpu: no temporary home folder or no window\n");
        return 1;
    }
    Figures figures;
    std::string error;
    const bool ok = options.api == "vst3" ? measureVst3(options, host, figures, error)
                                          : measureVst2(options, host, figures, error);
    if (!ok) {
        std::fprintf(stderr, "editor_idle_cpu: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s %s modulation %s: process CPU %.3f s, main thread %.3f s in %.0f s (%.1f %% of a core)\n",
                options.api.c_str(), options.size.c_str(), options.modulation ? "on " : "off", figures.processCpu,
                figures.mainThreadCpu, options.seconds, 100.0 * figures.processCpu / options.seconds);
    return 0;
}
