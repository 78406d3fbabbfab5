#include "editor/DelayABComparison.h"

namespace VSTGUI {

void DelayABComparison::store(Positions& side, const Positions& current) {
    for (const auto& [id, position] : current)
        side[id] = position;
}

DelayABComparison::Positions DelayABComparison::SwitchTo(bool toB, const Positions& current) {
    if (toB == m_onB)
        return {};
    Side& left = InUse();
    store(left.positions, current);
    m_onB = toB;
    if (toB && !m_bEntered) {
        // B starts as A is now: its positions, its preset and the texts for it.
        m_bEntered = true;
        m_b = m_a;
        return {};
    }
    return DelayPositionsToSend(InUse().positions, current);
}

}  // namespace VSTGUI
