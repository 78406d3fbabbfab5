// Cost of the product's editor as a host drives it, opened without a window: opening at "100%"
// (1026 x 504) and "200%" (1710 x 840), a full repaint of the window at both, one idle tick
// when nothing changed (which repaints nothing), and a rebuild of the whole view tree at
// a new scale. Targets: open at most 100 ms, full repaint at "200%" at most 8 ms, idle tick at
// most 0.2 ms.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "frame/Processor.h"
#include "frame/SockCustomView.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;

const char* const kScales[] = {"100%", "200%"};

class Session {
public:
    Session()
    {
        const char* binary = std::getenv("VANTREL_BINARY_DIR");
        VSTGUI::setResourceFolder(std::string(binary ? binary : VANTREL_BENCH_BINARY_DIR) + "/pictures");
        processor->initialize(nullptr);
    }
    ~Session()
    {
        close();
        processor->terminate();
        processor->release();
    }
    bool open(const char* scale)
    {
        view = dynamic_cast<CSockCustomView*>(processor->createView("editor"));
        return view && view->setEditorOption("scale", scale) == kResultOk && view->attachOffscreen() == kResultOk;
    }
    void close()
    {
        if (!view)
            return;
        view->removed();
        view->release();
        view = nullptr;
    }
    VSTGUI::CFrame* frame() const { return view->getEditorFrame(); }

    Processor* processor = new Processor();
    CSockCustomView* view = nullptr;
};

// A window surface of the frame's size, as a platform layer paints into.
cairo_surface_t* windowFor(VSTGUI::CFrame* frame)
{
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(frame->getWidth()),
                                      static_cast<int>(frame->getHeight()));
}

void BM_OpenEditor(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        if (!session.open(kScales[state.range(0)])) {
            state.SkipWithError("the editor did not open");
            return;
        }
        state.PauseTiming();
        session.close();
        state.ResumeTiming();
    }
    state.SetLabel(kScales[state.range(0)]);
}
BENCHMARK(BM_OpenEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    Session session;
    if (!session.open(kScales[state.range(0)])) {
        state.SkipWithError("the editor did not open");
        return;
    }
    cairo_surface_t* window = windowFor(session.frame());
    session.frame()->paintDirty(window);  // pictures decoded once, as on the first paint
    for (auto _ : state) {
        session.frame()->invalid();
        session.frame()->paintDirty(window);
    }
    cairo_surface_destroy(window);
    state.SetLabel(kScales[state.range(0)]);
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IdleTickWithoutChanges(benchmark::State& state)
{
    Session session;
    if (!session.open("100%")) {
        state.SkipWithError("the editor did not open");
        return;
    }
    cairo_surface_t* window = windowFor(session.frame());
    for (int i = 0; i < 200; ++i) {  // past the scoreboard's hold and fade
        session.view->advanceTimers(50);
        session.frame()->paintDirty(window);
    }
    double paintedPixels = 0;
    for (auto _ : state) {
        session.view->advanceTimers(50);
        const VSTGUI::CRect painted = session.frame()->paintDirty(window);
        paintedPixels += painted.getWidth() * painted.getHeight();
    }
    // What a tick with nothing changed still repaints (ideally nothing).
    state.counters["painted_pixels"] = benchmark::Counter(paintedPixels, benchmark::Counter::kAvgIterations);
    cairo_surface_destroy(window);
}
BENCHMARK(BM_IdleTickWithoutChanges)->Unit(benchmark::kMicrosecond);

void BM_RebuildAtNewScale(benchmark::State& state)
{
    Session session;
    if (!session.open("100%")) {
        state.SkipWithError("the editor did not open");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        session.view->setEditorOption("scale", kScales[next]);
        session.view->advanceTimers(50);  // the rebuild happens at the tick
        next = 1 - next;
    }
}
BENCHMARK(BM_RebuildAtNewScale)->Unit(benchmark::kMillisecond);

} // namespace
