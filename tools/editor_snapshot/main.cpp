// editor_snapshot: opens the editor of a built VST 3 bundle without a window, the way a host
// opens it, and writes the window to a PNG file.
//   editor_snapshot [-p "NAME=VALUE"]... [-s SCALE] [-c SCHEME] [-n TICKS] [-t BPM]
//                   [-h PARAMETER] [-d "PARAMETER=PIXELS"] BUNDLE OUT.png
// Parameters are set by title as with offline_host. SCALE is a resize-menu entry ("75%" to
// "200%") or the scale itself (0.6 is "100%"); SCHEME a colour scheme 0 to 11. The editor ticks
// TICKS times (50 ms each, default 3) after the mouse has hovered over the control of a
// parameter (-h) or dragged it up by PIXELS (-d, negative drags down; the button stays held).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/EditorSnapshot.h"
#include "tools/offline_host/PluginHost.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Options {
    std::vector<std::string> parameters;
    std::string scale;
    std::string scheme;
    int ticks = 3;
    double tempo = 120.0;
    std::string hover;
    std::string drag;
    std::string bundle, output;
};

int usage()
{
    std::fprintf(stderr, "usage: editor_snapshot [-p NAME=VALUE]... [-s SCALE] [-c SCHEME] [-n TICKS] [-t BPM]\n"
                         "                       [-h PARAMETER] [-d PARAMETER=PIXELS] BUNDLE OUT.png\n");
    return 2;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    int c;
    while ((c = getopt(argc, argv, "p:s:c:n:t:h:d:")) != -1) {
        switch (c) {
        case 'p': options.parameters.push_back(optarg); break;
        case 's': options.scale = optarg; break;
        case 'c': options.scheme = optarg; break;
        case 'n': options.ticks = std::atoi(optarg); break;
        case 't': options.tempo = std::atof(optarg); break;
        case 'h': options.hover = optarg; break;
        case 'd': options.drag = optarg; break;
        default: return false;
        }
    }
    if (argc - optind != 2 || options.ticks < 0 || options.ticks > 100000 || !(options.tempo > 0))
        return false;
    options.bundle = argv[optind];
    options.output = argv[optind + 1];
    return true;
}

bool splitAssignment(const std::string& text, std::string& name, std::string& value)
{
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    name = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "editor_snapshot: %s\n", message.c_str());
    return 1;
}

// The view and its snapshot interface, released in order.
struct EditorView {
    IPlugView* view = nullptr;
    IEditorSnapshot* snapshot = nullptr;
    bool attached = false;
    ~EditorView()
    {
        if (attached)
            view->removed();
        if (snapshot)
            snapshot->release();
        if (view)
            view->release();
    }
};

class Session {
public:
    Session(offline::PluginHost& host, const Options& options) : host_(host), options_(options) {}

    int run()
    {
        std::string error;
        if (!host_.load(options_.bundle, error) || !host_.prepare(48000.0, kBlock, error))
            return fail(error);
        for (const std::string& assignment : options_.parameters) {
            std::string name, value;
            if (!splitAssignment(assignment, name, value))
                return fail("expected NAME=VALUE, got \"" + assignment + "\"");
            if (!host_.setParameter(name, value, error))
                return fail(error);
        }
        processBlock();

        EditorView editor;
        editor.view = host_.controller()->createView("editor");
        if (!editor.view)
            return fail("the plug-in offers no editor view");
        void* snapshot = nullptr;
        if (editor.view->queryInterface(IEditorSnapshot::iid.toTUID(), &snapshot) != kResultOk)
            return fail("the editor view cannot be opened without a window");
        editor.snapshot = static_cast<IEditorSnapshot*>(snapshot);
        if (!options_.scale.empty() && editor.snapshot->setEditorOption("scale", options_.scale.c_str()) != kResultOk)
            return fail("unknown scale \"" + options_.scale + "\"");
        if (editor.snapshot->attachOffscreen() != kResultOk)
            return fail("the editor did not open");
        editor.attached = true;
        if (!options_.scheme.empty() &&
            editor.snapshot->setEditorOption("colour scheme", options_.scheme.c_str()) != kResultOk)
            return fail("unknown colour scheme \"" + options_.scheme + "\"");
        tick(*editor.snapshot);  // a pending rebuild happens here

        if (!options_.hover.empty() && !hover(*editor.snapshot, options_.hover, error))
            return fail(error);
        if (!options_.drag.empty() && !drag(*editor.snapshot, options_.drag, error))
            return fail(error);
        for (int i = 0; i < options_.ticks; ++i)
            tick(*editor.snapshot);
        if (editor.snapshot->saveWindowAsPNG(options_.output.c_str()) != kResultOk)
            return fail("cannot write " + options_.output);
        return 0;
    }

private:
    static constexpr int32 kBlock = 512;

    void processBlock()
    {
        std::vector<float> silence(kBlock, 0.0f), left(kBlock), right(kBlock);
        host_.process(silence.data(), silence.data(), left.data(), right.data(), kBlock, options_.tempo);
    }

    // One editor tick with the audio that plays meanwhile (about 50 ms at 48 kHz).
    void tick(IEditorSnapshot& snapshot)
    {
        for (int i = 0; i < 5; ++i)
            processBlock();
        snapshot.advanceTimers(50);
    }

    bool controlCentre(IEditorSnapshot& snapshot, const std::string& title, double& x, double& y, std::string& error)
    {
        for (const offline::ParameterDescription& p : host_.parameters()) {
            if (p.title != title)
                continue;
            ViewRect rect;
            if (snapshot.getControlRect(int32(p.id), &rect) != kResultOk) {
                error = "no control of \"" + title + "\" is shown";
                return false;
            }
            x = (rect.left + rect.right) / 2.0;
            y = (rect.top + rect.bottom) / 2.0;
            return true;
        }
        error = "no parameter named \"" + title + "\"";
        return false;
    }

    bool hover(IEditorSnapshot& snapshot, const std::string& title, std::string& error)
    {
        double x = 0, y = 0;
        if (!controlCentre(snapshot, title, x, y, error))
            return false;
        snapshot.mouseEvent(IEditorSnapshot::kMouseMove, x, y, false);
        return true;
    }

    bool drag(IEditorSnapshot& snapshot, const std::string& assignment, std::string& error)
    {
        std::string title, pixels;
        double x = 0, y = 0;
        if (!splitAssignment(assignment, title, pixels)) {
            error = "expected PARAMETER=PIXELS, got \"" + assignment + "\"";
            return false;
        }
        if (!controlCentre(snapshot, title, x, y, error))
            return false;
        const double distance = std::atof(pixels.c_str());
        snapshot.mouseEvent(IEditorSnapshot::kMouseMove, x, y, false);
        snapshot.mouseEvent(IEditorSnapshot::kMouseDown, x, y, true);
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i)
            snapshot.mouseEvent(IEditorSnapshot::kMouseMove, x, y - distance * i / kSteps, true);
        return true;
    }

    offline::PluginHost& host_;
    const Options& options_;
};

} // namespace

// The editor draws text through fontconfig, whose caches live as long as the process: in
// sanitizer builds they are no leak of ours.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return usage();
    offline::PluginHost host;
    const int result = Session(host, options).run();
    host.finish();
    return result;
}
