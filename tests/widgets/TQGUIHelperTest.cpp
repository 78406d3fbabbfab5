// Bitmaps loaded at an exact pixel size through TQGUIHelper, and tiled bitmaps.

#include <gtest/gtest.h>

#include <cmath>

#include "sdk/vstgui/ImageProbe.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "widgets/TQGUIHelper.h"

using namespace VSTGUI;

namespace {
const CColor kRed(255, 0, 0);
const CColor kBlue(0, 0, 255);

class TQBitmaps : public testing::Test {
protected:
    void SetUp() override {
        setResourceFolder(dir.path());
        // A 130 x 115 picture: left half red, right half blue.
        vktest::writePng(dir.file("knob_130.png"), 130, 115, [](int x, int) { return x < 65 ? kRed : kBlue; });
    }
    void TearDown() override { setResourceFolder(""); }
    template <class T>
    static SharedPointer<T> own(T* object) {
        return SharedPointer<T>::adopt(object);
    }
    vktest::TempDir dir;
};
}  // namespace

// The editor asks for (w + 0.5) x scale; the loader truncates toward zero. Sizes of the
// 130 x 115 knob at the six editor scales.
TEST_F(TQBitmaps, LoadsAtTheTruncatedRequestedSizeAtEveryEditorScale) {
    struct Case {
        float scale;
        int width, height;
    } cases[] = {{0.5f, 65, 57}, {0.6f, 78, 69}, {0.7f, 91, 80}, {0.8f, 104, 92}, {0.9f, 117, 103}, {1.0f, 130, 115}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        auto bitmap = own(TQGUIHelper::LoadTQBitmap("knob_130.png", (130 + 0.5) * double(c.scale),
                                                    (115 + 0.5) * double(c.scale)));
        // Reported at once, before any pixel is decoded.
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        EXPECT_FALSE(bitmap->getPlatformBitmap()->isDecoded());

        vktest::Canvas canvas(140, 120);
        bitmap->draw(canvas.context(), CRect(0, 0, c.width, c.height));
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        EXPECT_TRUE(vktest::matches(canvas.at(c.width / 4, c.height / 2), kRed));
        EXPECT_TRUE(vktest::matches(canvas.at(c.width * 3 / 4, c.height / 2), kBlue));
        EXPECT_TRUE(vktest::matches(canvas.at(c.width - 1, c.height - 1), kBlue));  // fills the whole size
        EXPECT_EQ(canvas.at(c.width, c.height / 2).a, 0);
    }
}

TEST_F(TQBitmaps, TruncatesFractionsAndKeepsTheFileSizeWhereNothingIsForced) {
    struct Case {
        double width, height;
        int reportedWidth, reportedHeight;
        int pixelWidth, pixelHeight;
    } cases[] = {
        {100.9, 50.2, 100, 50, 100, 50},
        {0, 0, 130, 115, 130, 115},   // nothing forced: the picture as it is
        {0, 40, 130, 40, 130, 115},   // height alone: only the reported height changes
        {0.7, 0.7, 130, 115, 130, 115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto bitmap = own(TQGUIHelper::LoadTQBitmap("knob_130.png", c.width, c.height));
        EXPECT_EQ(bitmap->getWidth(), c.reportedWidth);
        EXPECT_EQ(bitmap->getHeight(), c.reportedHeight);
        cairo_surface_t* pixels = bitmap->getPlatformBitmap()->getSurface();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(pixels), c.pixelWidth);
        EXPECT_EQ(cairo_image_surface_get_height(pixels), c.pixelHeight);
    }
}

TEST_F(TQBitmaps, AMissingOrEmptyPictureGivesAnEmptyBitmapThatDrawsNothing) {
    vktest::writePng(dir.file("thin.png"), 1, 1, [](int, int) { return kRed; });
    struct Case {
        const char* name;
        double width, height;
    } cases[] = {{"nothing.png", 10, 10}, {"dialogs/nothing.png", 10, 10}, {"", 10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = own(TQGUIHelper::LoadTQBitmap(c.name, c.width, c.height));
        ASSERT_NE(bitmap.get(), nullptr);
        EXPECT_EQ(bitmap->getWidth(), 0);
        EXPECT_EQ(bitmap->getHeight(), 0);
        vktest::Canvas canvas(20, 20);
        bitmap->draw(canvas.context(), CRect(0, 0, 10, 10));
        EXPECT_EQ(canvas.at(5, 5).a, 0);
    }
    setResourceFolder("");  // no bundle known: nothing loads
    EXPECT_EQ(own(TQGUIHelper::LoadTQBitmap("knob_130.png", 10, 10))->getWidth(), 0);
}

TEST_F(TQBitmaps, TiledBitmapRepeatsThePictureAndOutlivesThePlainOne) {
    // An 8 x 8 tile, red in its left half, loaded at 4 x 4: the period on screen is 4.
    vktest::writePng(dir.file("textureTile.png"), 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
    auto tiled = own(TQGUIHelper::LoadTQTiledBitmap("textureTile.png", 4, 4));
    EXPECT_EQ(tiled->getWidth(), 4);
    EXPECT_EQ(tiled->getPlatformBitmap()->getNbReference(), 1);  // the plain bitmap is gone

    auto plain = own(TQGUIHelper::LoadTQBitmap("textureTile.png", 4, 4));
    auto* second = new TQGUITiledBitmap(plain);
    plain = nullptr;  // released before the tiled bitmap draws
    auto shared = own(second);

    for (CBitmap* bitmap : {static_cast<CBitmap*>(tiled.get()), static_cast<CBitmap*>(shared.get())}) {
        vktest::Canvas canvas(30, 10);
        bitmap->draw(canvas.context(), CRect(0, 0, 30, 10));
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(vktest::matches(canvas.at(4 * k, 5), kRed));
            EXPECT_TRUE(vktest::matches(canvas.at(4 * k + 3, 5), kBlue));
        }
    }
}

TEST(TQGUIHelper, HoldsTheProvidersAssignedLast) {
    struct Colors : IThornGUIColors {
        CColor GetActiveColor(bool) override { return CColor(1, 2, 3); }
        void SetActiveColor(int) override {}
        CColor GetColorAtIndex(int) override { return CColor(); }
        CColor GetControllerTextColor() override { return CColor(); }
        int GetColorIndex() override { return 0; }
    } first, second;
    TQGUIHelper::AssignColorsClass(&first);
    TQGUIHelper::AssignColorsClass(&second);
    EXPECT_EQ(TQGUIHelper::m_colors, &second);
    TQGUIHelper::AssignColorsClass(nullptr);
}

// Editors of several plug-in instances register their providers for their lifetimes: the shared
// pair always belongs to an editor still alive, and a scope may borrow it for one editor.
TEST(TQGUIHelper, RegisteredProvidersFallBackToTheLatestLiveOne) {
    struct Provider : IThornGUIColors, IThornGUIFonts {
        CColor GetActiveColor(bool) override { return CColor(); }
        void SetActiveColor(int) override {}
        CColor GetColorAtIndex(int) override { return CColor(); }
        CColor GetControllerTextColor() override { return CColor(); }
        int GetColorIndex() override { return 0; }
        double GetTooltipFontSize(bool) override { return 0; }
        double GetScoreboardPrimaryFontSize(bool) override { return 0; }
        double GetScoreboardSecondaryFontSize(bool) override { return 0; }
        double GetControlFontSize(bool) override { return 0; }
        double GetControlTextHeight() override { return 0; }
    } a, b, c;
    auto isCurrent = [](Provider& p) {
        return TQGUIHelper::m_colors == static_cast<IThornGUIColors*>(&p) &&
               TQGUIHelper::m_fonts == static_cast<IThornGUIFonts*>(&p);
    };
    TQGUIHelper::RegisterProviders(&a, &a);
    TQGUIHelper::RegisterProviders(&b, &b);
    TQGUIHelper::RegisterProviders(&c, &c);
    EXPECT_TRUE(isCurrent(c));
    {
        TQGUIHelper::ScopedProviders scope(&a, &a);
        EXPECT_TRUE(isCurrent(a));
    }
    EXPECT_TRUE(isCurrent(c));
    TQGUIHelper::WithdrawProviders(&b, &b);  // not current: nothing moves
    EXPECT_TRUE(isCurrent(c));
    TQGUIHelper::WithdrawProviders(&c, &c);  // current: the latest one left takes over
    EXPECT_TRUE(isCurrent(a));
    TQGUIHelper::WithdrawProviders(&a, &a);
    EXPECT_EQ(TQGUIHelper::m_colors, nullptr);
    EXPECT_EQ(TQGUIHelper::m_fonts, nullptr);
}
