// The editor in a real X11 window under Xvfb, at every size of the resize menu: whatever the
// user does (nothing, a knob drag, a hover with its tool tip, the scoreboard fading back, the
// resize menu, a dialog), the window shows what a full redraw of the same state shows. The
// window is repainted piece by piece, so a repaint area that does not cover whole pixels
// leaves traces behind; the inexact scales ("125%", "175%") put view edges between pixels.
// Each comparison writes the window, the full redraw and their difference as pictures. An idle
// window paints nothing at all, and the LFO animation repaints the LFO picture alone.

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "RequiredTool.h"
#include "X11TestHost.h"
#include "editor/DelayDialogHost.h"
#include "editor/DelayPresetFile.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorTestSupport.h"
#include "sdk/vst3/LinuxRunLoop.h"
#include "sdk/vstgui/OptionMenu.h"
#include "sdk/vstgui/X11Frame.h"
#include "frame/UserFolders.h"

// fontconfig keeps its caches for the life of the process.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace editor_test {
namespace {

// What a piecewise repaint may differ by from a full redraw: a few pixels where the repainted
// area's edge cuts an antialiased shape (its edge pixels then round one level apart), by one
// level of one channel (measured at every size of the menu). Clips take whole pixels, whatever
// was drawn before them, so the edges of views at fractional positions never differ.
constexpr int kChannelTolerance = 1;
constexpr int kAllowedPixels = 2;
// Ticks left of the scoreboard's fade-out when the fading window is compared (of 10).
constexpr int kMidFade = 5;
// Steps of two paint rounds after which a window that keeps changing fails the test.
constexpr int kSettleSteps = 200;
// Ticks of the editor's 50 ms timer over which an idle window is watched.
constexpr int kIdleTicks = 10;
// Frames the engine runs between two looks at the LFO animation (a tenth of a second).
constexpr int kLfoStep = 4800;

int channelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

uint32_t pixelOf(cairo_surface_t* image, int x, int y)
{
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    return value & 0xFFFFFF;  // the full redraw is opaque: its colour needs no unpremultiplying
}

struct Comparison {
    int differing = 0;   // pixels that differ at all
    int worst = 0;       // largest channel difference
    int firstX = -1, firstY = -1;
};

// Compares the window with the full redraw and writes a picture of the differences: the
// window dimmed to a quarter, every differing pixel in red, brighter the larger the
// difference.
Comparison compare(const x11test::Capture& window, cairo_surface_t* full, const std::string& differencePath)
{
    cairo_surface_flush(full);
    const int width = std::min(window.width(), cairo_image_surface_get_width(full));
    const int height = std::min(window.height(), cairo_image_surface_get_height(full));
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    Comparison result;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t shown = window.pixel(x, y);
            const int difference = channelDifference(shown, pixelOf(full, x, y));
            uint32_t out = (shown >> 2) & 0x3F3F3F;
            if (difference > 0) {
                if (result.differing++ == 0) {
                    result.firstX = x;
                    result.firstY = y;
                }
                out = static_cast<uint32_t>(std::min(255, 96 + difference * 4)) << 16;
            }
            result.worst = std::max(result.worst, difference);
            std::memcpy(data + y * stride + 4 * x, &out, 4);
        }
    }
    cairo_surface_mark_dirty(picture);
    cairo_surface_write_to_png(picture, differencePath.c_str());
    cairo_surface_destroy(picture);
    return result;
}

struct Size {
    const char* entry;  // as the resize menu names it
    float scale;        // single precision, as the editor keeps it
    int width, height;  // the window: trunc(1710 x scale) by trunc(840 x scale)
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.entry; }

class EditorRepaintInX11Window : public testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        const std::string problem = x11test::startVirtualDisplay();
        VANTREL_REQUIRE_TOOL(problem.empty(), problem);
        setUpEnvironment();
        X11::installPlatformFrame();
        const float scale = GetParam().scale;
        width = GetParam().width;
        height = GetParam().height;
        host = std::make_unique<x11test::TestHost>(width, height);
        ASSERT_TRUE(host->ok());
        host->movePointer(width + 60, height + 60);  // the pointer starts outside the window
        Steinberg::recordRunLoopForParent(host->parent(), host.get());

        plugIn.m_sampleRate = 48000;
        plugIn.prepareForPlay();
        plugIn.m_guiScale = scale;  // the size the user chose last time
        VSTGUI_VIEW_INFO query;
        query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
        plugIn.showGUI(&query);
        editor = static_cast<RavoziDerirOZOZAZ*>(plugIn.m_editor);
        ASSERT_NE(editor, nullptr);
        VSTGUI_VIEW_INFO open;
        open.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
        open.parentWindow = host->parent();
        open.platformType = kX11EmbedWindowID;
        open.parameterConnector = &connector;
        plugIn.showGUI(&open);
        opened = true;
        ASSERT_NE(X11::getWindowId(editor->getFrame()), 0u);
        ASSERT_EQ(editor->getFrame()->getWidth(), width);
        ASSERT_EQ(editor->getFrame()->getHeight(), height);
        ASSERT_TRUE(host->runUntil([&] { return host->capture().pixel(width / 2, height / 2) != 0; }));
        // Asking the frame where the pointer is makes a round trip on its own X connection.
        host->setWindowRoundTrip([this] {
            CPoint where;
            frame()->getCurrentMouseLocation(where);
        });
    }
    void TearDown() override
    {
        if (opened) {
            VSTGUI_VIEW_INFO close;
            close.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
            plugIn.showGUI(&close);
        }
        if (host)
            Steinberg::forgetRunLoopForParent(host->parent());
    }

    CFrame* frame() const { return editor->getFrame(); }
    CPoint middleOf(const CView* view) const
    {
        const CRect r = frameRectOf(view);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Clicks the middle of `view` and runs the loop until `done` answers true.
    bool clickAndWait(const CView* view, const std::function<bool()>& done)
    {
        const CPoint p = middleOf(view);
        return host->clickAndWait(static_cast<int>(p.x), static_cast<int>(p.y), done);
    }

    // Checks the window, once it has drawn everything that changed, against a full redraw of
    // the frame. Paint rounds of the frame's timer run (each draws all that waits) until two
    // captures in a row are the same. With the timers held (the state frozen between two
    // ticks) nothing paints, and the captures only wait for the server.
    void expectWindowShowsFullRedraw(const std::string& step)
    {
        SCOPED_TRACE(step);
        const x11test::Capture window = host->settledCapture(kSettleSteps);
        ASSERT_TRUE(window.valid()) << "the window kept changing for " << kSettleSteps << " steps of two paint rounds";
        cairo_surface_t* full = frame()->renderToImage();
        const std::string name = std::string("repaint-") + sizeName() + "-" + step;
        window.savePNG(x11test::capturePath(name + "-window"));
        cairo_surface_write_to_png(full, x11test::capturePath(name + "-full").c_str());
        const Comparison c = compare(window, full, x11test::capturePath(name + "-difference"));
        cairo_surface_destroy(full);
        std::printf("[ measured ] %s %s: %d pixels differ, by at most %d\n", GetParam().entry, step.c_str(),
                    c.differing, c.worst);
        EXPECT_LE(c.worst, kChannelTolerance) << "largest channel difference from a full redraw; see "
                                              << x11test::capturePath(name + "-difference");
        EXPECT_LE(c.differing, kAllowedPixels)
            << "pixels differing from a full redraw, the first at (" << c.firstX << ", " << c.firstY
            << "), largest channel difference " << c.worst << "; see " << x11test::capturePath(name + "-difference");
    }
    void hostSets(int controlID, float normalized)
    {
        deliverHostValue(plugIn, editor->getTagForSOCKControlId(controlID), normalized);
    }
    // Repaints of the window so far.
    uint64 paints() const { return X11::getPaintRecord(frame()).paints; }
    // Runs the loop until the editor's timer has ticked at least `ticks` times (the kit's clock
    // moved on by as many periods and one more).
    bool runEditorTicks(int ticks)
    {
        const uint64 until = CVSTGUITimer::getCurrentTime() + static_cast<uint64>(ticks + 1) * 50;
        return host->runUntil([&] { return CVSTGUITimer::getCurrentTime() >= until; });
    }
    int connectorCalls(char kind) const
    {
        return static_cast<int>(std::count_if(connector.calls.begin(), connector.calls.end(),
                                              [&](const ConnectorCall& call) { return call.kind == kind; }));
    }
    std::string sizeName() const
    {
        std::string name = GetParam().entry;
        name.pop_back();  // "100%" -> "100"
        return name;
    }

    std::unique_ptr<x11test::TestHost> host;
    StereoDelayTQSock plugIn;
    EchoingConnector connector{plugIn};
    RavoziDerirOZOZAZ* editor = nullptr;
    bool opened = false;
    int width = 0;
    int height = 0;
};

TEST_P(EditorRepaintInX11Window, WindowEqualsAFullRedrawAfterWhatAUserDoes)
{
    // Idle: the first tick puts the preset name on the scoreboard.
    ASSERT_TRUE(host->runUntil([&] { return !editor->m_showPresetName; }));
    expectWindowShowsFullRedraw("idle");
    // Nothing changes on screen: the ticks paint nothing.
    const uint64 idle = paints();
    ASSERT_TRUE(runEditorTicks(kIdleTicks));
    EXPECT_EQ(paints(), idle) << "an idle window painted";

    // The LFO animation, with the modulation on and the engine running: each tick that finds
    // the head moved repaints the LFO picture and nothing else.
    hostSets(DelayControlID::kModPower, 1.f);
    expectWindowShowsFullRedraw("modulation-on");
    CRect lfo = frameRectOf(editor->m_mainPanel->m_waveView);
    lfo.roundOutward();
    for (int block = 0; block < 3; ++block) {
        const uint64 before = paints();
        processSilence(plugIn, kLfoStep);
        ASSERT_TRUE(host->runUntil([&] { return paints() > before; })) << "the LFO head was not drawn";
        EXPECT_EQ(X11::getPaintRecord(frame()).lastArea, lfo) << "block " << block;
    }
    host->holdTimers(true);
    expectWindowShowsFullRedraw("lfo-animating");
    host->holdTimers(false);
    hostSets(DelayControlID::kModPower, 0.f);

    // A knob drag: the knob, the scoreboard's value and the preset name's mark change.
    CControl* knob = editor->m_controlMap.at(DelayControlID::kDelayLeft);
    const CPoint k = middleOf(knob);
    host->drag(static_cast<int>(k.x), static_cast<int>(k.y), static_cast<int>(k.x), static_cast<int>(k.y) - 60, 6);
    ASSERT_TRUE(host->runUntil([&] { return connectorCalls('e') > 0; })) << "the drag did not end";
    ASSERT_GT(connectorCalls('v'), 0) << "the drag reached no parameter";
    expectWindowShowsFullRedraw("knob-drag");

    // A hover: the tool-tip bar shows the control's tip, the scoreboard its value; the
    // scoreboard then fades back to the preset name, drawn tick by tick.
    CControl* hovered = editor->m_controlMap.at(DelayControlID::kFeedbackLeft);
    const CPoint h = middleOf(hovered);
    host->movePointer(static_cast<int>(h.x), static_cast<int>(h.y));
    ASSERT_TRUE(host->runUntil([&] { return !std::string(editor->m_tooltipBar->getText()).empty(); }));
    expectWindowShowsFullRedraw("hover");
    // Leaving the control holds the value for 50 ticks, then fades it out over 10 ticks: the
    // loop stops on the tick that is half-way through the fade (counted by the editor's own
    // countdown), and holding the timers keeps that state while it is compared.
    host->movePointer(width / 2, 2);  // the frame's texture: the tip goes, the value fades
    ASSERT_TRUE(host->runUntil(
        [&] { return editor->m_scoreboardFadeOut && editor->m_scoreboardCountdown <= kMidFade; }, 30000))
        << "the scoreboard never began to fade";
    host->holdTimers(true);
    const int alpha = editor->m_scoreboard->m_primaryLabel->getFontColor().alpha;
    EXPECT_GT(alpha, 0) << "not fading";
    EXPECT_LT(alpha, 255) << "not fading";
    expectWindowShowsFullRedraw("fading");
    host->holdTimers(false);

    // The resize menu pops up over the panel and closes again.
    ASSERT_TRUE(clickAndWait(editor->m_resizeButton, [&] { return editor->m_resizeMenu->isPopupOpen(); }));
    expectWindowShowsFullRedraw("resize-menu-open");
    host->tapKey(XK_Escape);
    ASSERT_TRUE(host->runUntil([&] { return !editor->m_resizeMenu->isPopupOpen(); }));
    expectWindowShowsFullRedraw("resize-menu-closed");

    // Another colour scheme, as a swatch of the options dialog chooses it: every accent redrawn.
    editor->OptionDialogChanged(3, 0);
    expectWindowShowsFullRedraw("colour-scheme");
    editor->OptionDialogChanged(0, 0);

    // The save dialog over the greyed panel, then cancelled.
    auto* dialog = static_cast<DelaySavePresetDlg*>(editor->m_savePresetDialog);
    ASSERT_TRUE(clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    expectWindowShowsFullRedraw("dialog-open");
    CView* cancel = nullptr;
    for (CView* child : dialog->getChildren())
        if (auto* control = dynamic_cast<CControl*>(child); control && control->getTag() == TAG_SAVE_DIALOG_CANCEL)
            cancel = control;
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(clickAndWait(cancel, [&] { return !dialog->isVisible(); }));
    expectWindowShowsFullRedraw("dialog-closed");

    // The overwrite question over the save dialog; PRESETS pressed beneath it changes nothing,
    // while the question's own buttons show the pointer over them; answered, the panel shows
    // again.
    const std::string user = UserFolders::presetsFolder() + "User/";
    ASSERT_EQ(DelayPresetFile::Save(user, "Warm", "", "", {}), DelayPresetStatus::Ok);
    ASSERT_TRUE(clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    dialog->PopulateFields("Warm", "Ann", "Dark");
    CControl* save = findControl(dialog, [](CControl* c) { return c->getTag() == TAG_SAVE_DIALOG_SAVE; });
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(clickAndWait(save, [&] { return editor->m_genericDialog->isVisible(); }));
    expectWindowShowsFullRedraw("question");
    CControl* answer =
        findControl(editor->m_genericDialog, [](CControl* c) { return c->getTag() == TAG_GENERIC_DIALOG_CLOSE; });
    ASSERT_NE(answer, nullptr);
    const CPoint presets = middleOf(editor->m_presetsButton);
    host->click(static_cast<int>(presets.x), static_cast<int>(presets.y));
    // Input is handled in order: once the pointer shows over Cancel, the press was handled.
    const CPoint answerMiddle = middleOf(answer);
    host->movePointer(static_cast<int>(answerMiddle.x), static_cast<int>(answerMiddle.y));
    ASSERT_TRUE(host->runUntil([&] { return answer->getValue() == 1.f; }));
    EXPECT_FALSE(editor->m_presetsDialog->isVisible());
    ASSERT_TRUE(editor->m_genericDialog->isVisible());
    expectWindowShowsFullRedraw("question-over-the-panel");
    ASSERT_TRUE(clickAndWait(answer, [&] { return !editor->m_genericDialog->isVisible(); }));
    expectWindowShowsFullRedraw("question-answered");
    std::filesystem::remove(user + "Warm.txt");
}

INSTANTIATE_TEST_SUITE_P(ResizeMenuSizes, EditorRepaintInX11Window,
                         testing::Values(Size{"75%", 0.5f, 855, 420}, Size{"100%", 0.6f, 1026, 504},
                                         Size{"125%", 0.7f, 1196, 587}, Size{"150%", 0.8f, 1368, 672},
                                         Size{"175%", 0.9f, 1538, 755}, Size{"200%", 1.0f, 1710, 840}),
                         [](const testing::TestParamInfo<Size>& info) {
                             std::string entry = info.param.entry;
                             entry.pop_back();
                             return "At" + entry + "Percent";
                         });

// The same window, at "100%" and "200%": the controls answer presses where they are drawn.
class ControlsInX11Window : public EditorRepaintInX11Window {};

// A press through XTest on the word "SYNC" of the left delay's sync button, where the large
// delay knob's rectangle lies over it, toggles sync and begins no gesture on the knob. The word
// is found as the pixels under the knob's rectangle that change between the button's states.
TEST_P(ControlsInX11Window, APressOnTheWordSyncUnderTheDelayKnobTogglesSync)
{
    ASSERT_TRUE(host->runUntil([&] { return !editor->m_showPresetName; }));
    CControl* sync = editor->m_controlMap.at(DelayControlID::kSyncLeft);
    const CRect knob = frameRectOf(editor->m_controlMap.at(DelayControlID::kDelayLeft)->getParentView());
    std::vector<CPoint> word;
    for (const CPoint& p : pixelsShowingState(frame(), sync, 1.f))
        if (knob.pointInside(CPoint(p.x + 0.5, p.y + 0.5)))
            word.push_back(p);
    ASSERT_GT(word.size(), 20u) << "the button shows no state under the knob's rectangle";
    const int index = editor->getTagForSOCKControlId(DelayControlID::kSyncLeft);
    for (const CPoint& p : spread(word, 6)) {
        SCOPED_TRACE("pixel " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        const float before = sync->getValue();
        connector.calls.clear();
        ASSERT_TRUE(host->clickAndWait(static_cast<int>(p.x), static_cast<int>(p.y),
                                       [&] { return sync->getValue() != before; }))
            << "the press did not toggle sync";
        std::string gestures;
        for (const ConnectorCall& call : connector.calls)
            if (call.kind != 'v')
                gestures += std::string(1, call.kind) + (call.index == index ? "" : "?");
        EXPECT_EQ(gestures, "be") << "one gesture on the sync button, none elsewhere ('?')";
    }
    host->settledCapture().savePNG(x11test::capturePath(std::string("sync-word-pressed-") + sizeName()));
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, ControlsInX11Window,
                         testing::Values(Size{"100%", 0.6f, 1026, 504}, Size{"200%", 1.0f, 1710, 840}),
                         [](const testing::TestParamInfo<Size>& info) {
                             std::string entry = info.param.entry;
                             entry.pop_back();
                             return "At" + entry + "Percent";
                         });

}  // namespace
}  // namespace editor_test
