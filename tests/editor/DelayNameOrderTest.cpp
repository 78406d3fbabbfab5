// The order of names in the preset browser: letters without regard to case, numbers by
// value, and the bytes deciding between names that are otherwise equal.

#include "editor/DelayNameOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {"x18446744073709551615", "x18446744073709551616"},  // past 64 bits
        {"x99999999999999999999", "x100000000000000000000"},
        {"Lead 2", "Lead2"},  // a space before a digit
        {"a-1", "a1"},  // a digit run as its first digit
        {"a9", "aB"},
        {"a1", "a_"},
        {"Zebra", "\xc3\x89mile"},  // UTF-8 after ASCII
        {"Lead 2 a", "Lead 02 b"},  // bytes decide only ties
        {"A", "a"},  // ties: by bytes
        {"Ab", "aB"},
        {"Lead 02", "Lead 2"},
        {"x0", "x00"},
    };
    for (const OrderedPair& pair : pairs) {
        SCOPED_TRACE(testing::PrintToString(pair.before) + " before " + testing::PrintToString(pair.after));
        EXPECT_TRUE(DelayNameOrder::Less(pair.before, pair.after));
        EXPECT_FALSE(DelayNameOrder::Less(pair.after, pair.before));
        EXPECT_FALSE(DelayNameOrder::Less(pair.before, pair.before));
    }
}

}  // namespace
