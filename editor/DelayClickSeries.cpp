/*
 * Decides whether a press may reach the frame's views, tying the later presses of a series to the
 * view under its first press.
 */
#include "editor/DelayClickSeries.h"

namespace VSTGUI {

bool DelayClickSeries::Admits(const CFrame& frame, const CPoint& where, const CButtonState& buttons)
{
    CView* under = frame.getViewAt(where, true);
    if (!buttons.isDoubleClick()) {
        m_firstView = under;
        return true;
    }
    // When nothing lies under the press, a later press of the series is refused.
    return under && under == m_firstView.get();
}

}  // namespace VSTGUI
