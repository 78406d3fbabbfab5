// The order of names in the preset browser: letters without regard to case, accented Latin
// letters with their base letter, numbers by value, and accents, case, leading zeros and
// finally the bytes deciding between names that are otherwise equal.

#include "editor/DelayNameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editor/DelayPresetFile.h"
#include "editor/EditorFileSupport.h"

using namespace VSTGUI;

namespace {

struct OrderedPair {
    std::string before;
    std::string after;
};

TEST(NameOrder, PairsComeInTheOrderAFileManagerShows) {
    const std::vector<OrderedPair> pairs = {
        {"", "a"},
        {"Lead", "Lead 2"},
        {"Lead 2", "Lead 10"},
        {"lead 2", "Lead 10"},
        {"alpha", "Beta"},  // case is ignored
        {"v1.9", "v1.10"},
        {"x002", "x10"},  // leading zeros do not count
        {"x002", "x3"},
        {"Pad 0009", "Pad 10"},
        {"x18446744073709551615", "x18446744073709551616"},  // past 64 bits
        {"x99999999999999999999", "x100000000000000000000"},
        {"Lead 2", "Lead2"},  // a space before a digit
        {"a-1", "a1"},  // a digit run as its first digit
        {"a9", "aB"},
        {"a1", "a_"},
        {"Lead 2 a", "Lead 02 b"},  // ties break only ties
        {"A", "a"},  // upper case first
        {"Ab", "aB"},
        {"Pad 2", "Pad 02"},  // fewer leading zeros first
        {"Pad 02", "Pad 002"},
        {"x0", "x00"},
        {"Lead 02", "lead 2"},  // case before leading zeros
        // Accented letters with their base letter, case ignored.
        {"\xc3\x89mile", "Zebra"},                 // Émile
        {"\xc3\xa9mile", "Emma"},                  // émile
        {"\xc3\x84mbient", "Echo"},                // Ämbient
        {"\xc3\x91o", "Nu"},                       // Ño
        {"\xc3\x96lig", "Orange"},                 // Ölig
        {"\xc3\x9c" "ber", "ucker"},               // Über
        {"\xc3\x89" "cho 2", "\xc3\xa9" "chos"},   // Écho 2, échos
        {"\xc5\xbd" "ap", "zb"},                   // Žap, from the second Latin block
        {"\xc5\x81" "ock", "Lodge"},               // Łock
        {"\xc3\xb8re", "Ost"},                     // øre: ø with o
        {"ss", "\xc3\x9f"},                        // ß as "ss", the accent breaking the tie
        {"\xc3\x9f", "st"},
        {"Stra\xc3\x9f" "e", "Strasser"},          // Straße
        {"ad", "\xc3\xa6"},                        // æ as "ae"
        {"\xc3\x86on", "Af"},                      // Æon
        {"\xc5\x93uvre", "of"},                    // œuvre as "oeuvre"
        // Ties: the plain letter first, then the accents, then case.
        {"e", "\xc3\xa9"},                         // e, é
        {"E", "\xc3\xa9"},                         // E, é
        {"e", "\xc3\x89"},                         // e, É: the accent before the case
        {"\xc3\x89", "\xc3\xa9"},                  // É, é
        {"\xc3\xa9" "a", "\xc3\x89" "b"},
        {"Zebra", "\xce\xb1"},                     // a letter beyond the Latin ones after Z
        {"ab", "a\xc3\x97"},                       // × is no letter: it sorts after them
        // A letter written as a plain letter and combining marks (as some desktops store "é")
        // sorts as the letter it shows: "Cafe" + U+0301 with "Café", not after "Cafez".
        {"Cafe\xcc\x81", "Cafez"},
        {"Cafe", "Cafe\xcc\x81"},
        {"Cafe\xcc\x81", "Caf\xc3\xa9 2"},
        {"Caf\xc3\xa9", "Cafe\xcc\x81 2"},
        {"Cafe\xcc\x81", "Caf\xc3\xa9"},           // equal but for the bytes
        {"Caf\xc3\xa8", "Cafe\xcc\x81"},           // è, then é written apart: accents as their letters'
        {"Cafe\xcc\x81", "Caf\xc3\xaa"},           // ê
        {"E\xcc\x81mile", "\xc3\xa9mile"},          // É written apart is upper case
        {"Emma", "U\xcc\x88" "ber"},                // Ü written apart, among the u's
        {"U\xcc\x88" "ber", "ucker"},
        {"\xc3\xa9", "e\xcc\x83"},                  // a mark no letter of the table is made with: last
        {"e\xcc\x83", "f"},
        {"a\xcc\x88\xcc\x84", "b"},                  // two marks
        {"z", "\xcc\x81"},                           // a mark alone sorts by its code point
        // A name that is not UTF-8 sorts where it shows: "\xc9cho" shows as "Écho".
        {"Echo", "\xc9" "cho"},
        {"\xc9" "cho", "Echo 2"},
        {"\xc3\x89" "cho", "\xc9" "cho"},          // the bytes decide the rest
    };
    for (const OrderedPair& pair : pairs) {
        SCOPED_TRACE(testing::PrintToString(pair.before) + " before " + testing::PrintToString(pair.after));
        EXPECT_TRUE(DelayNameOrder::Less(pair.before, pair.after));
        EXPECT_FALSE(DelayNameOrder::Less(pair.after, pair.before));
        EXPECT_FALSE(DelayNameOrder::Less(pair.before, pair.before));
    }
}

// Every name of up to three symbols, accented, upper and lower case letters, digits, a
// space, a combining mark, a lone lead byte and a Latin-1 byte among them: sorted, each name comes before
// every name after it and after none. A relation that agrees with one sequence on every
// pair is that sequence's order, so this checks that the order is strict, transitive and
// total (equal only for equal bytes), as std::sort needs.
TEST(NameOrder, IsAStrictTotalOrderOverShortNames) {
    const std::vector<std::string> symbols = {"\xc3\xa9", "\xc3\x89", "e", "E", "\xc3\x9f", "s", "0", "1", " ",
                                              "\xc3", "\xe9", "\xcc\x81"};
    std::set<std::string> unique = {""};
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> longer;
        for (const std::string& prefix : shorter)
            for (const std::string& symbol : symbols)
                longer.push_back(prefix + symbol);
        unique.insert(longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    std::vector<std::string> names(unique.begin(), unique.end());
    DelayNameOrder::Sort(names);
    size_t wrong = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (DelayNameOrder::Less(names[i], names[i]))
            ++wrong;
        for (size_t j = i + 1; j < names.size(); ++j)
            if (!DelayNameOrder::Less(names[i], names[j]) || DelayNameOrder::Less(names[j], names[i])) {
                if (wrong++ == 0)
                    ADD_FAILURE() << testing::PrintToString(names[i]) << " and " << testing::PrintToString(names[j]);
            }
    }
    EXPECT_EQ(wrong, 0u);
}

// What the browser shows comes from listing the folders on disk, in whatever order the disk
// returns them.
class NameOrderListing : public ::testing::Test {
protected:
    editortest::TempHome home;
};

TEST_F(NameOrderListing, FoldersListWithAccentsAmongTheirLetters) {
    const std::string root = home.presetsRoot();
    for (const char* folder : {"\xc3\x96lig", "Orange", "User", "\xc3\xa9mile", "Emma"})
        editortest::makeFolder(root + folder);
    EXPECT_EQ(DelayPresetFile::ListFolders(root),
              (std::vector<std::string>{"\xc3\xa9mile", "Emma", "\xc3\x96lig", "Orange", "User"}));
}

TEST_F(NameOrderListing, PresetsListWithAccentsAmongTheirLetters) {
    const std::string folder = home.presetsRoot() + "User/";
    // "e\xcc\x81cho": "écho" as a pack made on another desktop writes it, with the mark apart.
    for (const char* name : {"Zap", "\xc3\x89" "cho", "echo 2", "Eagle", "\xc3\x9c" "ber", "ucker",
                             "\xc3\xa4mbient", "Alpha", "e\xcc\x81" "cho"})
        editortest::writeFile(folder + name + ".txt", "Author:\nDescription:\n");
    EXPECT_EQ(DelayPresetFile::ListPresets(folder),
              (std::vector<std::string>{"Alpha", "\xc3\xa4mbient", "Eagle", "\xc3\x89" "cho", "e\xcc\x81" "cho",
                                        "echo 2", "\xc3\x9c" "ber", "ucker", "Zap"}));
}

}  // namespace
