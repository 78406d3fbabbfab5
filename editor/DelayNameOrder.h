#pragma once
// The order in which the preset browser lists folder and preset names: the order a file
// manager shows them in, whatever order the disk returns them.

#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {
namespace DelayNameOrder {

// Whether `a` comes before `b`. Names compare token by token: a run of ASCII digits is one
// token and compares by its value, of any length ("Lead 2" before "Lead 10"); any other byte
// compares as an unsigned byte with A-Z folded to lower case; a digit run against another
// byte compares as its first digit. Names equal by that rule ("Lead 02" and "Lead 2", "a"
// and "A") are ordered by their bytes, so that the order is total and std::sort may use it.
bool Less(std::string_view a, std::string_view b);

// Sorts `names` into that order.
void Sort(std::vector<std::string>& names);

}  // namespace DelayNameOrder
}  // namespace VSTGUI
