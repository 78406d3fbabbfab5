// What the window repaints, counted through the areas the frame asks its window for: a tick
// in which nothing changed on screen asks for nothing, the LFO animation asks only for the LFO
// picture, and a change repaints exactly the views that show it, each of them whole.

#include <ostream>
#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"

namespace VSTGUI {
static void PrintTo(const CRect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace VSTGUI

namespace editor_test {
namespace {

using namespace DelayControlID;

// The area of `view` the frame repaints: its rectangle in the window, grown to whole pixels.
CRect repaintAreaOf(const CView* view)
{
    CRect r = frameRectOf(view);
    r.bound(CRect(CPoint(), view->getFrame()->getViewSize().getSize()));
    r.roundOutward();
    return r;
}

bool contains(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A window of the editor's size that the frame paints into, as a platform window does.
class Window {
public:
    explicit Window(CFrame* frame)
        : m_frame(frame), m_image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(frame->getWidth()),
                                                             static_cast<int>(frame->getHeight())))
    {
    }
    ~Window() { cairo_surface_destroy(m_image); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Paints what the frame collected; the painted area, empty when nothing was.
    CRect paint() { return m_frame->paintDirty(m_image); }

private:
    CFrame* m_frame;
    cairo_surface_t* m_image;
};

// Ticks and paints until a tick leaves nothing to paint (the scoreboard at rest, every
// change drawn); false when the window kept changing.
bool settle(OpenEditor& w, Window& window)
{
    for (int tick = 0; tick < 200; ++tick) {
        w.tick();
        if (window.paint().isEmpty())
            return true;
    }
    return false;
}

// Frames the engine runs between two ticks (a tenth of a second): its LFO moves on.
constexpr int kLfoStep = 4800;

// Ticks of a window whose state stands still: only the LFO head may move, and only while the
// modulation runs and the engine moves it; then the LFO picture alone is repainted, each tick.
// Switched off, the picture draws nothing, however the engine's LFO still moves.
TEST(EditorRepaint, ATickPaintsOnlyWhatChangedOnScreen)
{
    const struct {
        const char* what;
        bool switchedOff;
        bool engineRunning;
        bool lfoRepainted;
    } cases[] = {
        {"modulation switched off, the engine running", true, true, false},
        {"modulation on, the engine stopped", false, false, false},
        {"modulation on, the engine running", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintRecorder recorder;
        OpenEditor w;
        w.hostSets(kModPower, 1.f);
        processSilence(w.plugIn(), kLfoStep);
        w.tick();  // the LFO head leaves its start
        if (c.switchedOff)
            w.hostSets(kModPower, 0.f);
        Window window(w.editor().getFrame());
        ASSERT_TRUE(settle(w, window)) << "the window kept changing";
        const CRect lfo = repaintAreaOf(w.panel().m_waveView);
        for (int tick = 0; tick < 3; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            if (c.engineRunning)
                processSilence(w.plugIn(), kLfoStep);
            recorder.take();
            w.tick();
            for (const CRect& area : recorder.take())
                EXPECT_TRUE(c.lfoRepainted && contains(lfo, area)) << "asked to repaint " << testing::PrintToString(area);
            EXPECT_EQ(window.paint(), c.lfoRepainted ? lfo : CRect());
        }
    }
}

// A change repaints the views that show it, each of them whole, and nothing beside them.
TEST(EditorRepaint, AChangeRepaintsExactlyTheViewsThatShowIt)
{
    struct Case {
        const char* what;
        void (*change)(OpenEditor& w);
        std::vector<const CView*> (*views)(OpenEditor& w);
    };
    static const auto pointTo = [](OpenEditor& w, const CView* view) {
        const CRect r = frameRectOf(view);
        CPoint where((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        w.editor().getFrame()->onMouseMoved(where, CButtonState());
    };
    const Case cases[] = {
        {"a host value on a knob", [](OpenEditor& w) { w.hostSets(kFeedbackLeft, 0.8f); },
         [](OpenEditor& w) {
             TQGUIScoreboardDisplay* scoreboard = w.editor().m_scoreboard;
             return std::vector<const CView*>{w.control(kFeedbackLeft), scoreboard->m_primaryLabel,
                                              scoreboard->m_secondaryLabel};
         }},
        {"the pointer onto a knob", [](OpenEditor& w) { pointTo(w, w.control(kDiffusion)); },
         [](OpenEditor& w) {
             TQGUIScoreboardDisplay* scoreboard = w.editor().m_scoreboard;
             return std::vector<const CView*>{w.editor().m_tooltipBar, scoreboard->m_primaryLabel,
                                              scoreboard->m_secondaryLabel};
         }},
        {"the pointer onto PRESETS", [](OpenEditor& w) { pointTo(w, w.editor().m_presetsButton); },
         [](OpenEditor& w) {
             return std::vector<const CView*>{w.editor().m_presetsButton, w.editor().m_tooltipBar};
         }},
        {"another colour scheme", [](OpenEditor& w) { w.editor().OptionDialogChanged(3, 0); },
         [](OpenEditor& w) { return std::vector<const CView*>{w.editor().getFrame()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintRecorder recorder;
        OpenEditor w;
        Window window(w.editor().getFrame());
        ASSERT_TRUE(settle(w, window)) << "the window kept changing";
        recorder.take();
        c.change(w);
        w.tick();
        const std::vector<CRect> asked = recorder.take();
        std::vector<CRect> expected;
        for (const CView* view : c.views(w))
            expected.push_back(repaintAreaOf(view));
        for (const CRect& area : asked) {
            bool inAView = false;
            for (const CRect& view : expected)
                inAView = inAView || contains(view, area);
            EXPECT_TRUE(inAView) << "asked to repaint " << testing::PrintToString(area) << ", beside the views";
        }
        for (const CRect& view : expected) {
            bool whole = false;
            for (const CRect& area : asked)
                whole = whole || contains(area, view);
            EXPECT_TRUE(whole) << "the view at " << testing::PrintToString(view) << " is not repainted whole";
        }
    }
}

}  // namespace
}  // namespace editor_test
