// The editor in a real X11 window under Xvfb, at three sizes of the resize menu: whatever the
// user does (nothing, a knob drag, a hover with its tool tip, the resize menu, a dialog), the
// window shows exactly what a full redraw of the same state shows. The window is repainted
// piece by piece, so a repaint area that does not cover whole pixels leaves traces behind.
// Each comparison writes the window, the full redraw and their difference as pictures.

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "RequiredTool.h"
#include "X11TestHost.h"
#include "editor/DelayDialogHost.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorTestSupport.h"
#include "sdk/vst3/LinuxRunLoop.h"
#include "sdk/vstgui/OptionMenu.h"
#include "sdk/vstgui/X11Frame.h"

// fontconfig keeps its caches for the life of the process.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace editor_test {
namespace {

// A channel may differ by 1 % of its range (rounding of the window's visual); a pixel beyond
// that differs.
constexpr int kChannelTolerance = 3;
// Pixels that may differ beyond the tolerance in a whole window.
constexpr int kAllowedPixels = 5;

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
    int differing = 0;   // pixels beyond the tolerance
    int worst = 0;       // largest channel difference
    int firstX = -1, firstY = -1;
};

// Compares the window with the full redraw and writes a picture of the differences: the
// window dimmed to a quarter, every pixel beyond the tolerance in red, brighter the larger
// the difference.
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
            if (difference > kChannelTolerance) {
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
    float scale;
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
        width = static_cast<int>(1710 * scale);
        height = static_cast<int>(840 * scale);
        host = std::make_unique<x11test::TestHost>(width, height);
        ASSERT_TRUE(host->ok());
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
        ASSERT_TRUE(host->runUntil([&] { return host->capture().pixel(width / 2, height / 2) != 0; }));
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
    void click(const CView* view)
    {
        const CPoint p = middleOf(view);
        host->click(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Lets the window draw what changed, then checks it against a full redraw of the frame.
    void expectWindowShowsFullRedraw(const std::string& step)
    {
        SCOPED_TRACE(step);
        // Every tick ends with a paint, and without input nothing changes between ticks: after
        // a few ticks the window shows the state of the views. (Knobs ask to be drawn again
        // each time they are drawn, so some area is always waiting; drawn again, it must look
        // the same.)
        host->run(200);
        const x11test::Capture window = host->capture();
        cairo_surface_t* full = frame()->renderToImage();
        const std::string name = std::string("repaint-") + sizeName() + "-" + step;
        window.savePNG(x11test::capturePath(name + "-window"));
        cairo_surface_write_to_png(full, x11test::capturePath(name + "-full").c_str());
        const Comparison c = compare(window, full, x11test::capturePath(name + "-difference"));
        cairo_surface_destroy(full);
        EXPECT_LE(c.differing, kAllowedPixels)
            << "pixels differing from a full redraw, the first at (" << c.firstX << ", " << c.firstY
            << "), largest channel difference " << c.worst << "; see " << x11test::capturePath(name + "-difference");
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
    // Idle: the preset name settles on the scoreboard, the panel animates.
    host->run(1000);
    expectWindowShowsFullRedraw("idle");

    // A knob drag: the knob, the scoreboard's value and the preset name's mark change.
    CControl* knob = editor->m_controlMap.at(DelayControlID::kDelayLeft);
    const CPoint k = middleOf(knob);
    host->movePointer(static_cast<int>(k.x), static_cast<int>(k.y));
    host->run(60);
    host->pressButton(1);
    host->run(60);
    for (int step = 1; step <= 6; ++step) {
        host->movePointer(static_cast<int>(k.x), static_cast<int>(k.y) - 10 * step);
        host->run(40);
    }
    host->releaseButton(1);
    ASSERT_TRUE(std::any_of(connector.calls.begin(), connector.calls.end(),
                            [](const ConnectorCall& call) { return call.kind == 'v'; }))
        << "the drag reached no parameter";
    expectWindowShowsFullRedraw("knob-drag");

    // A hover: the tool-tip bar shows the control's tip, the scoreboard its value; the
    // scoreboard then fades back to the preset name, drawn tick by tick.
    CControl* hovered = editor->m_controlMap.at(DelayControlID::kFeedbackLeft);
    const CPoint h = middleOf(hovered);
    host->movePointer(static_cast<int>(h.x), static_cast<int>(h.y));
    ASSERT_TRUE(host->runUntil([&] { return !std::string(editor->m_tooltipBar->getText()).empty(); }));
    expectWindowShowsFullRedraw("hover");
    host->movePointer(width / 2, 2);  // the frame's texture: the tip goes, the value fades
    host->run(1500);
    expectWindowShowsFullRedraw("fading");

    // The resize menu pops up over the panel and closes again.
    click(editor->m_resizeButton);
    ASSERT_TRUE(host->runUntil([&] { return editor->m_resizeMenu->isPopupOpen(); }));
    expectWindowShowsFullRedraw("resize-menu-open");
    host->tapKey(XK_Escape);
    ASSERT_TRUE(host->runUntil([&] { return !editor->m_resizeMenu->isPopupOpen(); }));
    expectWindowShowsFullRedraw("resize-menu-closed");

    // The save dialog over the greyed panel, then cancelled.
    auto* dialog = static_cast<DelaySavePresetDlg*>(editor->m_savePresetDialog);
    click(editor->m_saveButton);
    ASSERT_TRUE(host->runUntil([&] { return dialog->isVisible(); }));
    expectWindowShowsFullRedraw("dialog-open");
    CView* cancel = nullptr;
    for (CView* child : dialog->getChildren())
        if (auto* control = dynamic_cast<CControl*>(child); control && control->getTag() == TAG_SAVE_DIALOG_CANCEL)
            cancel = control;
    ASSERT_NE(cancel, nullptr);
    click(cancel);
    ASSERT_TRUE(host->runUntil([&] { return !dialog->isVisible(); }));
    expectWindowShowsFullRedraw("dialog-closed");
}

INSTANTIATE_TEST_SUITE_P(ResizeMenuSizes, EditorRepaintInX11Window,
                         testing::Values(Size{"75%", 0.5f}, Size{"100%", 0.6f}, Size{"200%", 1.0f}),
                         [](const testing::TestParamInfo<Size>& info) {
                             std::string entry = info.param.entry;
                             entry.pop_back();
                             return "At" + entry + "Percent";
                         });

}  // namespace
}  // namespace editor_test
