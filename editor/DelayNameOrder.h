#pragma once
// The order in which the preset browser lists folder and preset names: the order a file
// manager shows them in, whatever order the disk returns them, and whatever the locale.

#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {
namespace DelayNameOrder {

// Whether `a` comes before `b`. Names compare as the text they show (bytes that are not
// UTF-8 read as the browser shows them), level by level:
// 1. letters without their case or accents: the Latin letters of U+00C0 to U+017F sort with
//    their base letter (É with E, ß as "ss", æ as "ae"), also when written as a plain letter
//    followed by combining marks, U+0300 to U+036F ("e" and U+0301 sort as "é"); a run of
//    ASCII digits is one token compared by its value, of any length ("Lead 2" before
//    "Lead 10"), and against any other character as its first digit would (after a space,
//    '-' and '.', before letters); any other character by its code point, with the marks
//    that follow it;
// 2. accents: the plain letter first, then the accented letters, then letters with marks
//    that make none of those;
// 3. case: upper case first;
// 4. leading zeros: fewer first ("Pad 2", "Pad 02", "Pad 002");
// 5. the bytes, so that the order is total (equal only for equal bytes) and std::sort may
//    use it.
bool Less(std::string_view a, std::string_view b);

// Sorts `names` into that order.
void Sort(std::vector<std::string>& names);

}  // namespace DelayNameOrder
}  // namespace VSTGUI
