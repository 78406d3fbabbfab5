// The framework's bitmap loader over pictures written to a temporary resource folder.

#include "generic/VSTGUIHelper.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk/vstgui/PlatformBitmap.h"

namespace {

// Each test gets a fresh fixture. SetUp makes a unique temporary folder, writes three PNGs there
// and points the resource folder at it, and TearDown undoes both. Every picture has its own size,
// 12x30, 7x5 or 4x9, so a bitmap's dimensions show which file a loader opened.
class VSTGUIHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/vantrel-bitmaps-XXXXXX";
        m_folder = mkdtemp(pattern);
        writePicture("plain.png", 12, 30);
        writePicture("handle.png", 7, 5);
        writePicture("off.png", 4, 9);
        // The previous folder is saved so that TearDown can put it back, which keeps the resource
        // folder unchanged for whatever runs after this test.
        m_previousFolder = VSTGUI::getResourceFolder();
        VSTGUI::setResourceFolder(m_folder);
    }
    void TearDown() override
    {
        // The resource folder is restored before the files go, so it never points at a deleted
        // folder.
        VSTGUI::setResourceFolder(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

    void writePicture(const std::string& name, int width, int height)
    {
        // Only the surface's width and height matter here; the PNG is written straight from the
        // new surface without drawing anything.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        ASSERT_EQ(cairo_surface_write_to_png(surface, (m_folder + "/" + name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }

    std::string m_folder;
    std::string m_previousFolder;
    // A fresh helper per test, so no loaded state carries over between tests.
    CVSTGUIHelper m_helper;
};

struct Size
{
    double width, height;
};

// Checks one loaded bitmap and then releases it with forget(), so each bitmap a test loads is
// released exactly once here. When the bitmap is null, ASSERT_NE returns before the release.
void expectBitmap(VSTGUI::CBitmap* bitmap, Size size, bool tiled)
{
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getWidth(), size.width);
    EXPECT_EQ(bitmap->getHeight(), size.height);
    // The dynamic_cast separates a nine-part tiled bitmap from a plain one, which is how the tests
    // see whether the nine-part flag took effect.
    EXPECT_EQ(dynamic_cast<VSTGUI::CNinePartTiledBitmap*>(bitmap) != nullptr, tiled);
    bitmap->forget();
}

// Each loader reads only its own name field. An absent or empty bitmapName makes loadBitmap return
// null even while handleBitmapName names a real file, and that handle still loads.
TEST_F(VSTGUIHelperTest, EachLoaderJudgesItsOwnName)
{
    VSTGUI_VIEW_INFO info{};
    EXPECT_EQ(m_helper.loadBitmap(&info), nullptr) << "no name";
    info.bitmapName = "";
    info.handleBitmapName = "handle.png";
    EXPECT_EQ(m_helper.loadBitmap(&info), nullptr) << "empty name";
    EXPECT_EQ(m_helper.loadOffBitmap(&info), nullptr);
    expectBitmap(m_helper.loadHandleBitmap(&info), {7, 5}, false);

    info.bitmapName = "plain.png";
    info.offBitmapName = "off.png";
    expectBitmap(m_helper.loadBitmap(&info), {12, 30}, false);
    expectBitmap(m_helper.loadOffBitmap(&info), {4, 9}, false);
    // A null info pointer gives null rather than a bitmap.
    EXPECT_EQ(m_helper.loadBitmap(nullptr), nullptr);
}

// With ninePartBitmap set, ninePartOffsets[0..3] become left, top, right and bottom, so the values
// 1, 2, 3, 4 must come back in that order.
TEST_F(VSTGUIHelperTest, NinePartRecordsGiveTiledBitmapsWithTheirOffsets)
{
    VSTGUI_VIEW_INFO info{};
    info.bitmapName = "plain.png";
    info.handleBitmapName = "handle.png";
    info.ninePartBitmap = true;
    info.ninePartOffsets[0] = 1;
    info.ninePartOffsets[1] = 2;
    info.ninePartOffsets[2] = 3;
    info.ninePartOffsets[3] = 4;
    VSTGUI::CBitmap* bitmap = m_helper.loadBitmap(&info);
    auto* tiled = dynamic_cast<VSTGUI::CNinePartTiledBitmap*>(bitmap);
    ASSERT_NE(tiled, nullptr);
    const VSTGUI::CNinePartTiledDescription& offsets = tiled->getPartOffsets();
    EXPECT_EQ(offsets.left, 1);
    EXPECT_EQ(offsets.top, 2);
    EXPECT_EQ(offsets.right, 3);
    EXPECT_EQ(offsets.bottom, 4);
    expectBitmap(bitmap, {12, 30}, true);
    // The nine-part flag also applies to the handle bitmap, so it comes back tiled at its own 7x5
    // size.
    expectBitmap(m_helper.loadHandleBitmap(&info), {7, 5}, true);
}

TEST_F(VSTGUIHelperTest, ResourceDescriptionLoaders)
{
    expectBitmap(m_helper.loadBitmap(VSTGUI::CResourceDescription("off.png")), {4, 9}, false);
    // The four numbers are left, top, right and bottom, so the fourth, 8, must show up as the
    // bottom offset.
    VSTGUI::CNinePartTiledBitmap* tiled = m_helper.loadTiledBitmap("plain.png", 5, 6, 7, 8);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->getPartOffsets().bottom, 8);
    expectBitmap(tiled, {12, 30}, true);
    // A picture that is not there still gives a bitmap, an empty one.
    expectBitmap(m_helper.loadBitmap(VSTGUI::CResourceDescription("missing.png")), {0, 0}, false);
}

}  // namespace
