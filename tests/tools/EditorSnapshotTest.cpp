// editor_snapshot opens the built bundle's editor as a host would, without a window, and
// writes it to PNG. The pictures are checked by probing pixels: their size at each scale, the
// colour scheme's hue, and the scoreboard that follows a hovered or dragged control.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string binaryDir()
{
    const char* dir = std::getenv("VANTREL_BINARY_DIR");
    return dir ? dir : ".";
}

// A decoded PNG; null surface when the file is missing or not a picture.
class Picture {
public:
    explicit Picture(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }
    // Red, green and blue of the pixel at (x, y); the window is opaque.
    void rgb(int x, int y, int& r, int& g, int& b) const
    {
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        r = (pixel >> 16) & 0xFF;
        g = (pixel >> 8) & 0xFF;
        b = pixel & 0xFF;
    }
    // Pixels of the area whose colour leans clearly to blue, and to orange.
    void countHues(int left, int top, int right, int bottom, int& blue, int& orange) const
    {
        blue = orange = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int r, g, b;
                rgb(x, y, r, g, b);
                blue += b > r + 60 && b > g;
                orange += r > b + 60 && r > g && g > b;
            }
    }
    // How many pixels of the area differ from `other` by more than a little.
    int differingPixels(const Picture& other, int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int r1, g1, b1, r2, g2, b2;
                rgb(x, y, r1, g1, b1);
                other.rgb(x, y, r2, g2, b2);
                count += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2) > 30;
            }
        return count;
    }

private:
    cairo_surface_t* m_surface;
};

class EditorSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("editor_snapshot_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(m_dir);
    }

    // Runs the tool with `arguments`; the picture goes to <name>.png. Returns the exit code.
    int snapshot(const std::string& arguments, const std::string& name)
    {
        const std::string command = binaryDir() + "/tools/editor_snapshot " + arguments + " " + binaryDir() +
                                    "/VantrelDelay.vst3 " + path(name) + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string path(const std::string& name) const { return (m_dir / (name + ".png")).string(); }

    fs::path m_dir;
};

TEST_F(EditorSnapshot, WindowSizeFollowsTheScale)
{
    const struct {
        const char* scale;
        int width, height;
    } cases[] = {{"", 1026, 504}, {"75%", 855, 420}, {"125%", 1196, 587}, {"200%", 1710, 840}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const std::string name = std::string("scale") + std::to_string(c.width);
        ASSERT_EQ(snapshot(*c.scale ? std::string("-s ") + c.scale : "", name), 0);
        Picture picture(path(name));
        ASSERT_TRUE(picture.valid());
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
}

TEST_F(EditorSnapshot, ColourSchemeChangesTheAccentHue)
{
    ASSERT_EQ(snapshot("-c 0", "blue"), 0);
    ASSERT_EQ(snapshot("-c 3", "orange"), 0);
    Picture blue(path("blue")), orange(path("orange"));
    ASSERT_TRUE(blue.valid() && orange.valid());
    int blueInBlue, orangeInBlue, blueInOrange, orangeInOrange;
    blue.countHues(0, 0, blue.width(), blue.height(), blueInBlue, orangeInBlue);
    orange.countHues(0, 0, orange.width(), orange.height(), blueInOrange, orangeInOrange);
    EXPECT_GT(blueInBlue, 10 * (orangeInBlue + 1)) << blueInBlue << " blue, " << orangeInBlue << " orange";
    EXPECT_GT(orangeInOrange, 10 * (blueInOrange + 1)) << blueInOrange << " blue, " << orangeInOrange << " orange";
}

TEST_F(EditorSnapshot, ScoreboardFollowsTheHoveredAndTheDraggedControl)
{
    ASSERT_EQ(snapshot("", "still"), 0);
    ASSERT_EQ(snapshot("-h 'Dry / Wet'", "hovered"), 0);
    ASSERT_EQ(snapshot("-d 'FB Left=40'", "dragged"), 0);
    Picture still(path("still")), hovered(path("hovered")), dragged(path("dragged"));
    ASSERT_TRUE(still.valid() && hovered.valid() && dragged.valid());
    // The scoreboard (550, 20) 620 x 90 design pixels at 0.6.
    const int left = 330, top = 12, right = 702, bottom = 66;
    EXPECT_GT(hovered.differingPixels(still, left, top, right, bottom), 200);
    EXPECT_GT(dragged.differingPixels(still, left, top, right, bottom), 200);
    EXPECT_GT(dragged.differingPixels(hovered, left, top, right, bottom), 200);
    // The dragged knob itself (feedback section, around (275, 190) at 0.6) turned.
    EXPECT_GT(dragged.differingPixels(still, 215, 140, 335, 240), 100);
}

TEST_F(EditorSnapshot, RefusesUnknownNamesAndValues)
{
    for (const char* arguments : {"-h 'No Such Control'", "-d 'FB Left'", "-s 300%", "-c 12", "-p 'Nope=1'"}) {
        SCOPED_TRACE(arguments);
        EXPECT_NE(snapshot(arguments, "refused"), 0);
        EXPECT_FALSE(fs::exists(path("refused")));
    }
}

} // namespace
