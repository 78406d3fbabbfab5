// A real host's GUI: Ardour, under Xvfb, opens the plug-in's own editor in its plug-in window
// (tools/hosts/ardour/gui-editor.sh), for the VST 3 bundle and for the VST 2.4 module. The
// window's screenshot must show the editor: its size and its blue-grey texture.
#include <gtest/gtest.h>

#include "hosts/HostScript.h"
#include "RequiredTool.h"

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using hosttest::bundle;
using hosttest::env;
using hosttest::module;
using hosttest::scripts;

using Result = hosttest::ScriptResult;
using hosttest::runScript;

// Share of the picture's pixels in the editor's texture colours: dark, blue above red.
double textureShare(cairo_surface_t* image)
{
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    long matches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, data + y * stride + 4 * x, 4);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            matches += b > r + 15 && g > r && b < 140;
        }
    }
    return width && height ? static_cast<double>(matches) / (static_cast<double>(width) * height) : 0.0;
}

struct Format {
    const char* name;
    bool vst2;
    const char* hostType;  // how the host's scripts name the format
};

class ArdourGui : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override
    {
        // import and convert capture the screen: without them every wait for a change would
        // compare empty captures and pass at once.
        for (const char* tool :
             {"/usr/bin/ardour", "/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xwd", "/usr/bin/import", "/usr/bin/convert"}) {
            VANTREL_REQUIRE_TOOL(access(tool, X_OK) == 0, tool << " is missing");
        }
    }
};

TEST_P(ArdourGui, OpensThePlugInsOwnEditor)
{
    const Format format = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("ardour_gui_" + std::to_string(getpid()) + format.name);
    fs::create_directories(dir);
    std::string plugIn = bundle();
    if (format.vst2) {
        // A copy of the module outside any bundle is a VST 2.4 plug-in for the host; the
        // resource folder beside its folder leads to the bundle's pictures.
        fs::create_directories(dir / "lib");
        plugIn = (dir / "lib" / "VantrelDelay.so").string();
        fs::copy_file(module(), plugIn);
        fs::create_directory_symlink(bundle() + "/Contents/Resources", dir / "Resources");
    }
    const std::string shot = env("VANTREL_BINARY_DIR") + "/captures/ardour-" + format.name + ".png";
    fs::create_directories(fs::path(shot).parent_path());
    const Result r = runScript(scripts() + "/gui-editor.sh -o " + shot + " " + plugIn);
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << "Ardour's GUI did not open the editor; see " << shot << " and the log:\n" << r.output;
    ASSERT_NE(r.output.find("RESULT: OK"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::string("(type ") + format.hostType + ")"), std::string::npos) << r.output;

    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << shot;
    // The plug-in window holds the editor at its opening size (1026 x 504) under the host's bar.
    EXPECT_GE(cairo_image_surface_get_width(image), 1026);
    EXPECT_GE(cairo_image_surface_get_height(image), 504);
    EXPECT_GT(textureShare(image), 0.2) << "the window shows no editor: " << shot;
    cairo_surface_destroy(image);
}

INSTANTIATE_TEST_SUITE_P(Formats, ArdourGui, ::testing::Values(Format{"vst3", false, "VST3"}, Format{"vst2", true, "LXVST"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
