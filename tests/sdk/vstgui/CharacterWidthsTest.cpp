// Widths added a character at a time: with real fonts they are exactly cairo's widths of the
// whole strings, each distinct character is measured once and keeps its own width.

#include <gtest/gtest.h>

#include <cairo.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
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

// A font in which each of these characters has a width of its own.
const std::map<std::string, CCoord> kDistinctWidths = {
    {"\xe2\x82\xac", 7},       // euro sign
    {"\xe3\x82\xac", 13},      // katakana ga
    {"\xc3\xa9", 5},            // e acute
    {"\xc3\xa3", 6},            // a tilde
    {"\xf0\x9f\x8e\xb8", 17},  // guitar
    {"\xf0\x9f\x8e\xb9", 19},  // musical keyboard
};

CCoord distinctWidth(std::string_view character) {
    const auto found = kDistinctWidths.find(std::string(character));
    if (found == kDistinctWidths.end()) {
        ADD_FAILURE() << "measured an unexpected sequence of " << character.size() << " bytes";
        return -1;
    }
    return found->second;
}

// Pairs of sequences that differ in one byte only, so that a cache key made from fewer than
// all of their bytes, or with bytes laid over the byte count or over each other, files both
// under one entry.
TEST(CharacterWidths, SequencesThatDifferInOneByteKeepTheirOwnWidths) {
    struct Pair {
        const char* what;
        std::string first, second;
    } const pairs[] = {
        // E2 and E3 differ in the lowest bit, where the byte count 3 has its bits too.
        {"euro and katakana ga: the lead byte", "\xe2\x82\xac", "\xe3\x82\xac"},
        {"e acute and a tilde: the last byte", "\xc3\xa9", "\xc3\xa3"},
        {"guitar and keyboard: the fourth byte, past 32 bits of key", "\xf0\x9f\x8e\xb8", "\xf0\x9f\x8e\xb9"},
    };
    for (const Pair& p : pairs) {
        for (const bool swapped : {false, true}) {
            const std::string& a = swapped ? p.second : p.first;
            const std::string& b = swapped ? p.first : p.second;
            SCOPED_TRACE(testing::Message() << p.what << (swapped ? ", second one first" : ""));
            CCharacterWidths widths(distinctWidth);
            EXPECT_EQ(widths.width(a + b + a), 2 * distinctWidth(a) + distinctWidth(b));
            EXPECT_EQ(widths.advance(b), distinctWidth(b));
            EXPECT_EQ(widths.advance(a), distinctWidth(a));
        }
    }
}

// Single bytes on both sides of the end of the ASCII table: the last ASCII byte, and lone bytes
// above it (views repair such text before measuring, but the measurer takes any bytes), are
// each measured once and keep the width measured.
TEST(CharacterWidths, SingleBytesAroundTheEndOfASCIIAreMeasuredOnce) {
    for (const unsigned char byte : {0x7f, 0x80, 0xc3, 0xff}) {
        SCOPED_TRACE(testing::Message() << "byte " << int(byte));
        const std::string character(1, static_cast<char>(byte));
        std::vector<std::string> measured;
        CCharacterWidths widths([&measured](std::string_view c) {
            measured.emplace_back(c);
            return 1000.0 + static_cast<unsigned char>(c[0]);
        });
        EXPECT_EQ(widths.advance(character), 1000.0 + byte);
        EXPECT_EQ(widths.advance(character), 1000.0 + byte);
        EXPECT_EQ(measured, std::vector<std::string>{character});
    }
}

}  // namespace
