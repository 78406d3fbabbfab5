#include "editor/DelayPositions.h"

#include <cmath>

namespace VSTGUI {

namespace {
// Six significant digits of a position (0..1) are within half a millionth of it.
constexpr double kSamePosition = 1e-6;
}  // namespace

DelayPositions DelayPositionsToSend(const DelayPositions& wanted, const DelayPositions& now)
{
    DelayPositions changes;
    for (const auto& [id, position] : wanted) {
        const auto held = now.find(id);
        // As the controls hold positions: in single precision.
        if (held == now.end() ||
            !(std::fabs(static_cast<float>(held->second) - static_cast<float>(position)) <= kSamePosition))
            changes[id] = position;
    }
    return changes;
}

}  // namespace VSTGUI
