#include "editor/DelayABComparison.h"

#include <utility>

namespace VSTGUI {

DelayABComparison::DelayABComparison(Positions a, Positions b, bool onB)
    : m_a(std::move(a)), m_b(std::move(b)), m_onB(onB) {}

void DelayABComparison::store(Positions& side, const Positions& current) {
    for (const auto& [id, position] : current)
        side[id] = position;
}

DelayABComparison::Positions DelayABComparison::changesFrom(const Positions& side, const Positions& current) {
    Positions changes;
    for (const auto& [id, position] : side) {
        const auto now = current.find(id);
        if (now == current.end() || static_cast<float>(now->second) != static_cast<float>(position))
            changes[id] = position;
    }
    return changes;
}

DelayABComparison::Positions DelayABComparison::SwitchTo(bool toB, const Positions& current) {
    if (toB == m_onB)
        return {};
    m_onB = toB;
    if (toB) {
        const bool firstSwitch = m_b.empty();
        store(m_a, current);
        if (firstSwitch) {
            store(m_b, current);
            return {};
        }
        return changesFrom(m_b, current);
    }
    store(m_b, current);
    return changesFrom(m_a, current);
}

}  // namespace VSTGUI
