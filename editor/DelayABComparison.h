#pragma once
// DelayABComparison: the A/B comparison. Two sets of control positions and the side in use,
// kept in memory only (the plug-in keeps them while windows come and go). A switch stores the
// positions now in use into the side being left and answers what reaches the host: the
// positions of the side being entered that differ from those now in use. The first switch to B
// starts both sides from the current positions and sends nothing.

#include <map>

namespace VSTGUI {

class DelayABComparison {
public:
    using Positions = std::map<int, double>;  // control ID -> normalized position

    DelayABComparison() = default;
    // A comparison as an earlier window left it.
    DelayABComparison(Positions a, Positions b, bool onB);

    // Makes B (`toB`) or A the side in use, with the positions now in use; answers the positions
    // to send. A switch to the side already in use changes and sends nothing.
    Positions SwitchTo(bool toB, const Positions& current);

    const Positions& a() const { return m_a; }
    const Positions& b() const { return m_b; }
    // Whether B is the side in use (the one whose positions sound).
    bool onB() const { return m_onB; }

private:
    static void store(Positions& side, const Positions& current);
    // The positions of `side` that differ from `current` (as the controls hold them, in single
    // precision).
    static Positions changesFrom(const Positions& side, const Positions& current);

    Positions m_a;
    Positions m_b;
    bool m_onB = false;
};

}  // namespace VSTGUI
