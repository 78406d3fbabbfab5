// Bitmaps: finding picture files, loading, drawing strips at offsets, tiling, offscreen
// drawing.

#include <gtest/gtest.h>

#include <fstream>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/ImageProbe.h"
#include "sdk/vstgui/OffscreenContext.h"
#include "sdk/vstgui/PlatformBitmap.h"

using namespace VSTGUI;

namespace {
// Pure primaries, so a strip frame, a tile cell or a border is told apart by its colour alone.
const CColor kRed(255, 0, 0);
const CColor kGreen(0, 255, 0);
const CColor kBlue(0, 0, 255);

// Points the kit's resource folder at a fresh temporary folder for one test.
class BitmapFiles : public testing::Test {
protected:
    // Each test's file names resolve against this test's own temporary folder, so tests cannot see
    // each other's pictures.
    void SetUp() override { setResourceFolder(dir.path()); }
    // Clearing the folder afterwards keeps a later test from looking into a folder that `dir` has
    // already removed.
    void TearDown() override { setResourceFolder(""); }
    // Writes a w x h picture of one colour; the colour lambda ignores the coordinates. A name may
    // include a subfolder, as "dialogs/inner.png" shows.
    void solid(const std::string& name, int w, int h, CColor c) {
        vktest::writePng(dir.file(name), w, h, [c](int, int) { return c; });
    }
    vktest::TempDir dir;
};
}  // namespace

TEST_F(BitmapFiles, FindsFilesByNameSubFolderAbsolutePathAndNumber) {
    solid("plain.png", 4, 3, kRed);
    solid("dialogs/inner.png", 5, 2, kRed);
    solid("bmp00042.png", 7, 1, kRed);
    vktest::TempDir elsewhere;
    vktest::writePng(elsewhere.file("abs.png"), 6, 6, [](int, int) { return kBlue; });
    const std::string absolute = elsewhere.file("abs.png");

    // Each case pairs a resource given by name, by subfolder path, by absolute path or by number
    // with the size it should load at. Number 42 finds "bmp00042.png", while 43 has no such file;
    // "plain" with no extension is not found either.
    struct Case {
        CResourceDescription resource;
        double width, height;  // 0 x 0 = not found
    } cases[] = {
        {"plain.png", 4, 3},       {"dialogs/inner.png", 5, 2}, {absolute.c_str(), 6, 6},
        {42, 7, 1},                {"plain", 0, 0},             {"missing.png", 0, 0},
        {43, 0, 0},                {"", 0, 0},
    };
    for (const auto& c : cases) {
        // The trace shows the name for string resources and the id for numbered ones, so a failing
        // case is identifiable.
        SCOPED_TRACE(c.resource.type == CResourceDescription::kStringType ? c.resource.u.name
                                                                           : std::to_string(c.resource.u.id));
        // adopt lets the SharedPointer own the new bitmap, so each iteration's bitmap is released
        // when the iteration ends.
        SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(new CBitmap(c.resource));
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        // A bitmap counts as loaded exactly when a file was found, which here means it has a
        // positive width.
        EXPECT_EQ(bitmap->isLoaded(), c.width > 0);
    }
}

TEST_F(BitmapFiles, RefusesFilesThatAreNotPicturesAndLoadsNothingWithoutAResourceFolder) {
    // Gives the file a picture's extension but text contents, so load must check the bytes and not
    // trust the name.
    std::ofstream(dir.file("text.png")) << "not a picture at all, long enough for a header";
    EXPECT_FALSE(PlatformBitmap().load("text.png"));
    solid("fine.png", 3, 3, kRed);
    // With the folder cleared, both the bare name and the absolute path into `dir` fail, even
    // though an absolute path from another folder loads while a folder is set.
    setResourceFolder("");
    EXPECT_FALSE(PlatformBitmap().load("fine.png"));
    EXPECT_FALSE(PlatformBitmap().load(dir.file("fine.png").c_str()));
}

TEST_F(BitmapFiles, ForcedLoadReportsItsSizeAtOnceAndResamplesOnFirstUse) {
    // Left half red, right half blue, so the resampled picture can be checked.
    vktest::writePng(dir.file("halves.png"), 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    SharedPointer<PlatformBitmap> bitmap = SharedPointer<PlatformBitmap>::adopt(new PlatformBitmap);
    // Asks for 20 x 30 from a 40 x 20 file. The size is reported at once, while the pixels stay
    // undecoded until getSurface.
    ASSERT_TRUE(bitmap->load("halves.png", 20, 30));
    EXPECT_EQ(bitmap->getSize(), CPoint(20, 30));
    EXPECT_FALSE(bitmap->isDecoded());
    cairo_surface_t* pixels = bitmap->getSurface();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(pixels), 20);
    EXPECT_EQ(cairo_image_surface_get_height(pixels), 30);
    // Halving the width moves the red/blue boundary from x = 20 to x = 10, so x = 4 lies in red
    // and x = 15 in blue.
    EXPECT_TRUE(vktest::matches(vktest::pixelAt(pixels, 4, 15), kRed));
    EXPECT_TRUE(vktest::matches(vktest::pixelAt(pixels, 15, 15), kBlue));
    // A second call returns the same surface, which shows the picture is decoded and resampled
    // only once.
    EXPECT_EQ(bitmap->getSurface(), pixels);  // once only

    // A bitmap that already holds pixels takes no picture, and keeps its own.
    EXPECT_FALSE(bitmap->load("halves.png", 5, 5));
    EXPECT_EQ(bitmap->getSize(), CPoint(20, 30));
}

TEST_F(BitmapFiles, ForcedHeightAloneChangesOnlyTheReportedHeight) {
    solid("tall.png", 10, 8, kRed);
    SharedPointer<PlatformBitmap> bitmap = SharedPointer<PlatformBitmap>::adopt(new PlatformBitmap);
    // A forced width of 0 keeps the file's own width of 10. Only the reported height becomes 30,
    // and the 8-pixel-high pixels are left as they are.
    ASSERT_TRUE(bitmap->load("tall.png", 0, 30));
    EXPECT_EQ(bitmap->getSize(), CPoint(10, 30));
    cairo_surface_t* pixels = bitmap->getSurface();
    EXPECT_EQ(cairo_image_surface_get_height(pixels), 8);  // not resampled
    EXPECT_EQ(bitmap->getSize(), CPoint(10, 30));
}

// Film strips: the part of the picture that starts at the offset is drawn into the rect.
TEST_F(BitmapFiles, DrawsTheStripFrameAtTheOffset) {
    const CColor frames[3] = {kRed, kGreen, kBlue};
    // Integer division y / 10 gives frame 0 for rows 0–9, frame 1 for rows 10–19 and frame 2 for
    // rows 20–29.
    vktest::writePng(dir.file("strip.png"), 10, 30, [&](int, int y) { return frames[y / 10]; });
    SharedPointer<CBitmap> strip = SharedPointer<CBitmap>::adopt(new CBitmap("strip.png"));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        vktest::Canvas canvas(30, 30);
        // The 10 x 10 rectangle at (5, 5) covers pixels 5–14. The offset (0, 10k) picks frame k's
        // rows.
        strip->draw(canvas.context(), CRect(5, 5, 15, 15), CPoint(0, frame * 10));
        EXPECT_TRUE(vktest::matches(canvas.at(5, 5), frames[frame]));
        EXPECT_TRUE(vktest::matches(canvas.at(14, 14), frames[frame]));
        EXPECT_EQ(canvas.at(5, 15).a, 0);  // clipped to the rectangle: no neighbour frame
        EXPECT_EQ(canvas.at(4, 5).a, 0);
    }
    vktest::Canvas faded(30, 30);
    strip->draw(faded.context(), CRect(0, 0, 10, 10), CPoint(), 0.5f);
    // An alpha of 0.5 over an opaque picture gives about 128 of 255; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(faded.at(2, 2).a, 128, 2);
}

TEST_F(BitmapFiles, NinePartBitmapRepeatsItsCentreAndKeepsItsCorners) {
    // A 4 x 4 checker tile: red at (0,0), blue next to it.
    vktest::writePng(dir.file("tile.png"), 4, 4, [](int x, int y) { return ((x / 2 + y / 2) % 2) ? kBlue : kRed; });
    SharedPointer<CNinePartTiledBitmap> tiled = SharedPointer<CNinePartTiledBitmap>::adopt(
        new CNinePartTiledBitmap("tile.png", CNinePartTiledDescription()));
    vktest::Canvas canvas(20, 20);
    tiled->draw(canvas.context(), CRect(2, 2, 18, 18));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // With no insets, the whole 4-pixel tile repeats from the rectangle's origin. So x = 2 +
        // 4k starts a red cell and x = 4 + 4k starts a blue one.
        EXPECT_TRUE(vktest::matches(canvas.at(2 + 4 * k, 2), kRed));
        EXPECT_TRUE(vktest::matches(canvas.at(4 + 4 * k, 2), kBlue));
    }
    // The rectangle ends at 18, which is exclusive, so pixel (18, 18) stays empty.
    EXPECT_EQ(canvas.at(18, 18).a, 0);

    // With insets, the corners are drawn once: a 1-pixel green border around a red centre.
    vktest::writePng(dir.file("framed.png"), 6, 6,
                     [](int x, int y) { return (x == 0 || y == 0 || x == 5 || y == 5) ? kGreen : kRed; });
    SharedPointer<CNinePartTiledBitmap> framed = SharedPointer<CNinePartTiledBitmap>::adopt(
        new CNinePartTiledBitmap("framed.png", CNinePartTiledDescription(1, 1, 1, 1)));
    vktest::Canvas big(20, 20);
    framed->draw(big.context(), CRect(0, 0, 20, 20));
    EXPECT_TRUE(vktest::matches(big.at(0, 0), kGreen));
    EXPECT_TRUE(vktest::matches(big.at(19, 19), kGreen));
    EXPECT_TRUE(vktest::matches(big.at(10, 0), kGreen));
    EXPECT_TRUE(vktest::matches(big.at(10, 10), kRed));
    // The right border is the single column x = 19, so x = 18 is still the tiled red centre.
    EXPECT_TRUE(vktest::matches(big.at(18, 10), kRed));
}

TEST(OffscreenContext, KeepsWhatWasDrawnAsABitmap) {
    SharedPointer<CBitmap> kept;
    {
        auto offscreen = COffscreenContext::create(nullptr, 12, 8);
        ASSERT_TRUE(offscreen);
        offscreen->beginDraw();
        offscreen->setFillColor(kGreen);
        offscreen->drawRect(CRect(0, 0, 6, 8), kDrawFilled);
        offscreen->endDraw();
        kept = offscreen->getBitmap();
    }
    EXPECT_EQ(kept->getWidth(), 12);
    EXPECT_EQ(kept->getHeight(), 8);
    vktest::Canvas canvas(12, 8);
    kept->draw(canvas.context(), CRect(0, 0, 12, 8));
    EXPECT_TRUE(vktest::matches(canvas.at(2, 4), kGreen));
    EXPECT_EQ(canvas.at(9, 4).a, 0);
    // A zero width yields no context.
    EXPECT_FALSE(COffscreenContext::create(nullptr, 0, 8));
}
