/*
 * Picks the A/B side from the half of the button that a left press lands on.
 */
#include "editor/DelayABButton.h"

namespace VSTGUI {

float DelayABButton::SideAt(const CPoint& where) const
{
    // The left half gives the minimum (A); the right half, the centre included, gives the maximum
    // (B).
    return where.x - getViewSize().left < getWidth() / 2 ? getMin() : getMax();
}

CMouseEventResult DelayABButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    const float side = SideAt(where);
    // A press on the lit side sends no edit at all.
    if (side != getValue()) {
        beginEdit();
        setValue(side);
        invalid();
        valueChanged();
        endEdit();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace VSTGUI
