// The product's editor behind the processor, as a host drives it: views created, opened
// without a window, ticked, resized through the host, edited with the mouse, closed; two
// plug-in instances with their editors open at once.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/RavoziDerirOZOZAZ.h"
#include "engine/StereoDelayTQSock.h"
#include "frame/Processor.h"
#include "frame/SockCustomView.h"
#include "sdk/vst3/MemoryStream.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "tests/frame/Vst3HostDoubles.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;
using vst3test::ComponentHandler;

class HostPlugFrame final : public vst3test::StackObject<IPlugFrame> {
public:
    tresult resizeView(IPlugView* view, ViewRect* newSize) override
    {
        requests.push_back(*newSize);
        return view->onSize(newSize);  // sized at once, as some hosts do
    }
    std::vector<ViewRect> requests;
};

// The bundle's pictures as the build makes them (the module path, from which a loaded bundle
// finds them, is unknown in a test).
void useBuiltPictures()
{
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    VSTGUI::setResourceFolder(std::string(binary ? binary : VANTREL_TEST_BINARY_DIR) + "/pictures");
}

// One plug-in instance with its editor view, opened without a window.
class Instance {
public:
    Instance()
    {
        useBuiltPictures();
        processor->initialize(nullptr);
        processor->setComponentHandler(&handler);
        view = dynamic_cast<CSockCustomView*>(processor->createView("editor"));
        if (view)
            view->setFrame(&hostFrame);
    }
    ~Instance()
    {
        if (view) {
            view->removed();
            view->setFrame(nullptr);
            view->release();
        }
        processor->setComponentHandler(nullptr);
        processor->terminate();
        processor->release();
    }
    bool open() { return view && view->attachOffscreen() == kResultOk; }
    void close()
    {
        view->removed();
        view->release();
        view = nullptr;
    }

    // Pixels of the rendered editor leaning to blue and to orange.
    void countHues(int& blue, int& orange) const
    {
        blue = orange = 0;
        cairo_surface_t* image = view->getEditorFrame()->renderToImage();
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        const int stride = cairo_image_surface_get_stride(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                blue += b > r + 60 && b > g;
                orange += r > b + 60 && r > g && g > b;
            }
        cairo_surface_destroy(image);
    }

    ComponentHandler handler;
    HostPlugFrame hostFrame;
    Processor* processor = new Processor();
    CSockCustomView* view = nullptr;
};

TEST(ProductEditor, TwoInstancesKeepTheirOwnEditorsWhileOneCloses)
{
    Instance first, second;
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    ASSERT_EQ(first.view->setEditorOption("colour scheme", "0"), kResultOk);
    ASSERT_EQ(second.view->setEditorOption("colour scheme", "3"), kResultOk);
    first.view->advanceTimers(100);

    int blue = 0, orange = 0;
    first.countHues(blue, orange);
    EXPECT_GT(blue, 10 * (orange + 1)) << "first: " << blue << " blue, " << orange << " orange";
    second.countHues(blue, orange);
    EXPECT_GT(orange, 10 * (blue + 1)) << "second: " << blue << " blue, " << orange << " orange";

    // The second editor goes; the first keeps ticking, drawing and answering the mouse.
    second.close();
    first.view->advanceTimers(500);
    first.countHues(blue, orange);
    EXPECT_GT(blue, 10 * (orange + 1));
    ViewRect knob;
    ASSERT_EQ(first.view->getControlRect(1, &knob), kResultOk);  // "FB Left"
    first.view->mouseEvent(IEditorSnapshot::kMouseMove, (knob.left + knob.right) / 2.0, (knob.top + knob.bottom) / 2.0,
                           false);
    first.view->advanceTimers(100);
}

TEST(ProductEditor, DraggingAKnobIsOneGestureOfTheKnobsParameter)
{
    Instance instance;
    ASSERT_TRUE(instance.open());
    instance.view->advanceTimers(50);
    ViewRect knob;
    ASSERT_EQ(instance.view->getControlRect(1, &knob), kResultOk);  // "FB Left"
    instance.handler.calls.clear();
    const double x = (knob.left + knob.right) / 2.0, y = (knob.top + knob.bottom) / 2.0;
    instance.view->mouseEvent(IEditorSnapshot::kMouseDown, x, y, true);
    for (int step = 1; step <= 5; ++step)
        instance.view->mouseEvent(IEditorSnapshot::kMouseMove, x, y - 8 * step, true);
    instance.view->mouseEvent(IEditorSnapshot::kMouseUp, x, y - 40, false);

    const auto& calls = instance.handler.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "begin 1");
    EXPECT_EQ(calls.back(), "end 1");
    for (size_t i = 1; i + 1 < calls.size(); ++i)
        EXPECT_EQ(calls[i].rfind("perform 1 ", 0), 0u) << calls[i];
    // The host's value moved up with the drag.
    EXPECT_GT(instance.processor->getParamNormalized(1), 0.25);
}

TEST(ProductEditor, ANewScaleResizesTheHostWindowAndTheNextEditorKeepsIt)
{
    {
        Instance instance;
        ASSERT_TRUE(instance.open());
        ViewRect size;
        instance.view->getSize(&size);
        EXPECT_EQ(size.getWidth(), 1026);
        EXPECT_EQ(size.getHeight(), 504);

        ASSERT_EQ(instance.view->setEditorOption("scale", "200%"), kResultOk);
        instance.view->advanceTimers(50);  // the editor rebuilds at its next tick
        ASSERT_FALSE(instance.hostFrame.requests.empty());
        EXPECT_EQ(instance.hostFrame.requests.back().getWidth(), 1710);
        EXPECT_EQ(instance.hostFrame.requests.back().getHeight(), 840);
        instance.view->getSize(&size);
        EXPECT_EQ(size.getWidth(), 1710);
        EXPECT_EQ(instance.view->getEditorFrame()->getWidth(), 1710);

        // Closed and opened again in the same plug-in: the scale was kept.
        instance.close();
        instance.view = dynamic_cast<CSockCustomView*>(instance.processor->createView("editor"));
        ASSERT_NE(instance.view, nullptr);
        ASSERT_TRUE(instance.open());
        EXPECT_EQ(instance.view->getEditorFrame()->getWidth(), 1710);
        EXPECT_EQ(instance.view->getEditorFrame()->getHeight(), 840);
    }
}

// A host restores settings (a project reopened, a preset of its own) with setState and then
// setComponentState. Settings other than those the window holds mark the preset in use changed
// and the open window's controls follow them; the same settings change nothing. The mark holds
// for the next window, and a restore made before any window was opened marks too.
TEST(ProductEditor, ARestoreOfOtherSettingsMarksThePresetInUseChanged)
{
    const auto restore = [](Instance& instance, const std::vector<uint8>& state) {
        MemoryStream forComponent(state.data(), int32(state.size()));
        EXPECT_EQ(instance.processor->setState(&forComponent), kResultOk);
        MemoryStream forController(state.data(), int32(state.size()));
        EXPECT_EQ(instance.processor->setComponentState(&forController), kResultOk);
        if (instance.view)
            instance.view->advanceTimers(100);
    };
    const auto editorOf = [](Instance& instance) {
        return dynamic_cast<VSTGUI::RavoziDerirOZOZAZ*>(
            static_cast<StereoDelayTQSock*>(instance.processor->getPlugIn())->m_editor);
    };
    const auto shownName = [&](Instance& instance) {
        return std::string(editorOf(instance)->m_scoreboard->m_primaryLabel->getText());
    };
    const auto keptName = [](Instance& instance) {
        return static_cast<StereoDelayTQSock*>(instance.processor->getPlugIn())->PresetName();
    };

    Instance instance;
    ASSERT_TRUE(instance.open());
    instance.view->advanceTimers(100);
    MemoryStream saved;
    ASSERT_EQ(instance.processor->getState(&saved), kResultOk);
    const std::vector<uint8> same = saved.data();
    // "Delay Left", the first record (an int32 after the 8-byte version), at 250 ms.
    std::vector<uint8> other = same;
    const int32 delay = 250;
    std::memcpy(other.data() + 8, &delay, sizeof delay);

    restore(instance, same);
    EXPECT_EQ(shownName(instance), "Init");
    EXPECT_EQ(keptName(instance), "Init");
    restore(instance, other);
    EXPECT_EQ(shownName(instance), "Init*");
    EXPECT_EQ(keptName(instance), "Init*");
    EXPECT_FLOAT_EQ(editorOf(instance)->m_controlMap.at(0)->getValueNormalized(),
                    float(instance.processor->getParamNormalized(0)));
    EXPECT_NEAR(instance.processor->getParamNormalized(0), 0.125, 1e-6);

    instance.close();
    instance.view = dynamic_cast<CSockCustomView*>(instance.processor->createView("editor"));
    ASSERT_TRUE(instance.open());
    instance.view->advanceTimers(100);
    EXPECT_EQ(shownName(instance), "Init*");

    Instance reopenedProject;
    restore(reopenedProject, other);
    EXPECT_EQ(keptName(reopenedProject), "Init*");
    ASSERT_TRUE(reopenedProject.open());
    reopenedProject.view->advanceTimers(100);
    EXPECT_EQ(shownName(reopenedProject), "Init*");
}

} // namespace
