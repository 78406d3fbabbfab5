#pragma once
// DelayABButton: the A/B button. Its picture shows two letters, A on the left half and B on the
// right, the lit one the side that sounds: a press on a letter makes that side the one in use,
// and a press on the lit letter changes nothing.

#include "widgets/TQGUIButton.h"

namespace VSTGUI {

class DelayABButton : public TQGUIOnOffButton {
public:
    using TQGUIOnOffButton::TQGUIOnOffButton;

    // A left press on a letter: its side (value 0 for A, 1 for B) as one gesture, reported to
    // the listener only when it changes the side.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // The side whose letter lies under `where` (in the button's parent's coordinates).
    float SideAt(const CPoint& where) const;
};

}  // namespace VSTGUI
