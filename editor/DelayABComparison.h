#pragma once
// DelayABComparison: the A/B comparison. Two sides and the one in use. Each side holds the
// positions it plays, the preset it holds (whose name the window shows while the side is in
// use) and the save dialog's texts for that preset. A switch stores the positions now in use
// into the side being left and answers what reaches the host: the positions of the side being
// entered that differ from those now in use. The first switch to B starts B as a copy of A and
// sends nothing.
//
// The side in use's preset is the preset in use, kept here only. Its positions play in the
// host and its texts show in the save dialog: the side holds them as they were when it was
// last left (or the window last went).

#include <string>

#include "editor/DelayPositions.h"
#include "editor/DelayPresetInUse.h"

namespace VSTGUI {

class DelayABComparison {
public:
    using Positions = DelayPositions;

    // The save dialog's name, author and description, as loaded or typed.
    struct SaveTexts {
        std::string name;
        std::string author;
        std::string description;
    };
    struct Side {
        Positions positions;
        DelayPresetInUse preset;
        SaveTexts saveTexts;
    };

    // Makes B (`toB`) or A the side in use, with the positions now in use; answers the positions
    // to send. A switch to the side already in use changes and sends nothing.
    Positions SwitchTo(bool toB, const Positions& current);

    // The side in use (A until the first switch).
    Side& InUse() { return m_onB ? m_b : m_a; }
    const Side& InUse() const { return m_onB ? m_b : m_a; }
    // Each side's positions as last stored.
    const Positions& a() const { return m_a.positions; }
    const Positions& b() const { return m_b.positions; }
    // Whether B is the side in use (the one whose positions sound).
    bool onB() const { return m_onB; }

private:
    static void store(Positions& side, const Positions& current);

    Side m_a;
    Side m_b;
    bool m_onB = false;
    bool m_bEntered = false;
};

}  // namespace VSTGUI
