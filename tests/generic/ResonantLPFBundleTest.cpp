// The sample filter's test bundle loaded as a host loads it: the module's entries, the
// processor from its factory, the view the host asks for (the UI-description editor) attached
// in a window, a user turning a knob in it, and what the window shows as the host moves the
// parameter, probed in the saved picture.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/Vst3HostDoubles.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IPlugView.h"
#include "sdk/vst3/IPluginBase.h"
#include "sdk/vstgui/VSTGUITypes.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string binaryDir() {
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    return binary ? binary : ".";
}

// The colour of pixel (x, y) of a PNG, with its alpha taken out.
VSTGUI::CColor pixelOf(const std::string& png, int x, int y) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    VSTGUI::CColor color(0, 0, 0, 0);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        const int a = int(argb >> 24);
        auto channel = [a](uint32_t v) { return VSTGUI::uint8(a ? (v & 0xFF) * 255 / a : 0); };
        color = VSTGUI::CColor(channel(argb >> 16), channel(argb >> 8), channel(argb), VSTGUI::uint8(a));
    }
    cairo_surface_destroy(image);
    return color;
}

class SampleFilterBundle : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string module = binaryDir() + "/ResonantLPF.vst3/Contents/x86_64-linux/ResonantLPF.so";
        handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(handle, "GetPluginFactory"));
        mouse = reinterpret_cast<int (*)(IPlugView*, int, double, double, int)>(dlsym(handle, "ResonantLPFTestMouse"));
        savePng = reinterpret_cast<bool (*)(IPlugView*, const char*)>(dlsym(handle, "ResonantLPFTestSavePNG"));
        ASSERT_TRUE(entry && getFactory && mouse && savePng);
        ASSERT_TRUE(entry(handle));
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(info.cid, IComponent::iid, &object), kResultOk);
        component = static_cast<IComponent*>(object);
        ASSERT_EQ(component->initialize(nullptr), kResultOk);
        ASSERT_EQ(component->queryInterface(IEditController::iid, &object), kResultOk);
        controller = static_cast<IEditController*>(object);
        controller->setComponentHandler(&handler);
    }
    void TearDown() override {
        if (controller) {
            controller->setComponentHandler(nullptr);
            controller->release();
        }
        if (component) {
            component->terminate();
            component->release();
        }
        if (factory)
            factory->release();
        if (handle) {
            if (auto exit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit")))
                exit();
            dlclose(handle);
        }
    }

    void* handle = nullptr;
    int (*mouse)(IPlugView*, int, double, double, int) = nullptr;
    bool (*savePng)(IPlugView*, const char*) = nullptr;
    IPluginFactory* factory = nullptr;
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    vst3test::ComponentHandler handler;
};

TEST_F(SampleFilterBundle, TheHostGetsTheDescriptionEditorAndItsUserEditsTheFilter) {
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 600);
    EXPECT_EQ(size.getHeight(), 330);
    int window = 0;  // stands for the host's window: no platform windows are made in this process
    ASSERT_EQ(view->attached(&window, kPlatformTypeX11EmbedWindowID), kResultOk);

    // The Fc knob (centre 56, 90) turned from nine o'clock to twelve o'clock.
    handler.calls.clear();
    EXPECT_EQ(mouse(view, 0, 36, 90, VSTGUI::kLButton), VSTGUI::kMouseEventHandled);
    mouse(view, 1, 56, 70, VSTGUI::kLButton);
    mouse(view, 2, 56, 70, 0);
    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front(), "begin 0");
    EXPECT_EQ(handler.calls.back(), "end 0");
    EXPECT_EQ(handler.calls[handler.calls.size() - 2], "perform 0 " + std::to_string(0.5));
    EXPECT_NEAR(controller->getParamNormalized(0), 0.5, 1e-6);

    // The host moves Fc; the knob's arc reaches three o'clock only at the top of the range.
    const std::string low = binaryDir() + "/resonantlpf_editor_low.png";
    const std::string high = binaryDir() + "/resonantlpf_editor_high.png";
    controller->setParamNormalized(0, 0.0);
    ASSERT_TRUE(savePng(view, low.c_str()));
    controller->setParamNormalized(0, 1.0);
    ASSERT_TRUE(savePng(view, high.c_str()));
    const VSTGUI::CColor accent(255, 170, 60);
    const VSTGUI::CColor lowArc = pixelOf(low, 81, 90);
    const VSTGUI::CColor highArc = pixelOf(high, 81, 90);
    EXPECT_LT(std::abs(highArc.red - accent.red) + std::abs(highArc.green - accent.green) +
                  std::abs(highArc.blue - accent.blue), 30);
    EXPECT_LT(lowArc.red, 60);
    // The panel's colour where nothing is drawn.
    const VSTGUI::CColor panel = pixelOf(high, 590, 320);
    EXPECT_EQ(panel, VSTGUI::CColor(0x26, 0x29, 0x2E));

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The editor drew text: fontconfig and cairo keep caches for the process's life, which the
// leak checker would report. Let go of them once every test is done.
class FontCaches : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

} // namespace
