// Widths added a character at a time: with real fonts they are exactly cairo's widths of the
// whole strings, and each distinct character is measured once.

#include <gtest/gtest.h>

#include <cairo.h>

#include <random>
#include <string>
#include <vector>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"

using namespace VSTGUI;

namespace {

// Pairs that fonts kern or join (AV, To, fi, ffl), accents precomposed and combining, euro, CJK,
// an emoji the font may lack, a tab and a line feed.
const std::vector<std::string> kPieces = {"AV", "To", "Wa", "fi", "ffl", "Yo", "LT", ".", ",", " ", "  ",
                                          "Caf\xc3\xa9", "e\xcc\x81", "\xe2\x82\xac", "\xe4\xb8\xad\xe6\x96\x87",
                                          "\xf0\x9f\x8e\xb8", "\t", "\n", "r", "m", "i", "Q", "0", "9"};

TEST(CharacterWidths, AddUpToTheWidthCairoMeasuresForTheWholeString) {
    std::mt19937 random(11);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    for (const double size : {9.0, 12.0, 13.5, 20.0, 24.0, 35.0, 40.0, 48.0, 70.0}) {
        for (const int32 style : {int32(kNormalFace), int32(kBoldFace), int32(kItalicFace)}) {
            SCOPED_TRACE(testing::Message() << "Arial " << size << " style " << style);
            CDrawContext context(image, CRect(0, 0, 1, 1));
            CFontDesc font("Arial", size, style);
            context.setFont(&font);
            CCharacterWidths widths(context);
            for (int round = 0; round < 60; ++round) {
                std::string text;
                for (int n = 1 + static_cast<int>(random() % 80); n > 0; --n)
                    text += kPieces[random() % kPieces.size()];
                ASSERT_EQ(widths.width(text), context.getStringWidth(text.c_str())) << text;
            }
        }
    }
    cairo_surface_destroy(image);
}

TEST(CharacterWidths, MeasureEachDistinctCharacterOnce) {
    std::vector<std::string> measured;
    CCharacterWidths widths([&measured](std::string_view character) {
        measured.emplace_back(character);
        return static_cast<CCoord>(character.size());
    });
    EXPECT_EQ(widths.width("ab\xc3\xa9" "ba\xc3\xa9\xe2\x82\xac"), 11);
    EXPECT_EQ(widths.width("\xe2\x82\xac" "ba"), 5);
    EXPECT_EQ(measured, (std::vector<std::string>{"a", "b", "\xc3\xa9", "\xe2\x82\xac"}));
}

}  // namespace
