#pragma once
// DelayClickSeries: a quick series of presses (a double or triple click) belongs to the view
// under its first press. The window system flags every later press of a series; such a press
// reaches the view that took the first one, or nothing. So the rest of a click on Save never
// answers the message box that the first press raised over it, and the rest of a click that
// answered a box never reaches the view the box uncovered. A press that starts a series (a
// deliberate click, however soon after the box appeared) goes where it lands.

#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

class DelayClickSeries {
public:
    // Whether the press at `where` (frame coordinates) may reach the views of `frame`.
    bool Admits(const CFrame& frame, const CPoint& where, const CButtonState& buttons);
    // Drops the view of the series (the view tree is going).
    void Forget() { m_firstView = nullptr; }

private:
    // Held, so that a view removed from the tree cannot be mistaken for a new one at its address.
    SharedPointer<CView> m_firstView;
};

}  // namespace VSTGUI
