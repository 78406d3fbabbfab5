#pragma once
// Control positions by control ID, normalized 0..1, as the editor sends, compares and saves
// them, and what bringing a set of them into use sends: only the positions that change.

#include <map>

namespace VSTGUI {

using DelayPositions = std::map<int, double>;

// The positions of `wanted` that `now` does not hold already. Two positions that agree to the
// six significant digits a preset file keeps are one: a preset saved and loaded again brings
// back what was saved, and changes nothing.
DelayPositions DelayPositionsToSend(const DelayPositions& wanted, const DelayPositions& now);

}  // namespace VSTGUI
