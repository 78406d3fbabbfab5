// The sample filter's test bundle loaded as a host loads it: the module's entries, the
// processor from its factory, and the view the host asks for (the UI-description editor)
// attached to a real X11 window (Xvfb, started by the test). A user turns the Fc knob with the
// pointer, the host moves the parameter, and the window's pixels show it.
#include <gtest/gtest.h>

#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "RequiredTool.h"
#include "X11TestHost.h"
#include "frame/Vst3HostDoubles.h"
#include "sdk/vst3/IComponent.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/IPlugView.h"
#include "sdk/vst3/IPluginBase.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kWidth = 600;
constexpr int kHeight = 330;
constexpr uint32_t kPanel = 0x26292E;
constexpr uint32_t kAccent = 0xFFAA3C;

std::string binaryDir() {
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    return binary ? binary : ".";
}

bool near(uint32_t pixel, uint32_t color, int tolerance = 24) {
    int distance = 0;
    for (int shift : {16, 8, 0})
        distance += std::abs(int((pixel >> shift) & 0xFF) - int((color >> shift) & 0xFF));
    return distance <= tolerance;
}

class SampleFilterBundle : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string problem = x11test::startVirtualDisplay();
        VANTREL_REQUIRE_TOOL(problem.empty(), problem);
        const std::string module = binaryDir() + "/ResonantLPF.vst3/Contents/x86_64-linux/ResonantLPF.so";
        handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(handle, "GetPluginFactory"));
        ASSERT_TRUE(entry && getFactory);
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
    IPluginFactory* factory = nullptr;
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    vst3test::ComponentHandler handler;
};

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

TEST_F(SampleFilterBundle, TheHostGetsTheDescriptionEditorInAWindowAndItsUserEditsTheFilter) {
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), kWidth);
    EXPECT_EQ(size.getHeight(), kHeight);

    x11test::TestHost host(kWidth, kHeight);
    ASSERT_TRUE(host.ok());
    view->setFrame(&host);
    ASSERT_EQ(view->attached(host.parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE(host.runUntil([&] { return near(host.capture().pixel(590, 320), kPanel); }))
        << "the editor's panel never appeared";

    // The Fc knob (centre 56, 90) turned from nine o'clock to twelve o'clock.
    handler.calls.clear();
    host.drag(36, 90, 56, 70, 1);
    EXPECT_TRUE(host.runUntil([&] { return !handler.calls.empty() && handler.calls.back() == "end 0"; }))
        << "the drag did not end";
    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front(), "begin 0");
    EXPECT_EQ(handler.calls.back(), "end 0");
    EXPECT_EQ(handler.calls[handler.calls.size() - 2], "perform 0 " + std::to_string(0.5));
    EXPECT_NEAR(controller->getParamNormalized(0), 0.5, 1e-6);

    // The host moves Fc: the knob's arc reaches three o'clock (81, 90) only at the top.
    controller->setParamNormalized(0, 0.0);
    EXPECT_TRUE(host.runUntil([&] { return !near(host.capture().pixel(81, 90), kAccent); }));
    host.capture().savePNG(binaryDir() + "/resonantlpf_editor_low.png");
    controller->setParamNormalized(0, 1.0);
    EXPECT_TRUE(host.runUntil([&] { return near(host.capture().pixel(81, 90), kAccent); }))
        << std::hex << host.capture().pixel(81, 90);
    host.capture().savePNG(binaryDir() + "/resonantlpf_editor_high.png");

    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    view->release();
}

} // namespace
