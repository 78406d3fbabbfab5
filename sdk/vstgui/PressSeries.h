#pragma once
// Which mouse presses make one quick series (a double or a triple click). A press continues
// the series when it comes soon after the press before it and near it, whatever its button:
// a quick series is one gesture of the hand, so a middle press that follows a left press at
// once, at the same place, belongs to the same click. Views tell the rest of a click from a
// click of its own by this, so a press must never escape its series by a change of button.
//
// Times are the window system's clock in milliseconds, which wraps around after 2^32.

#include "sdk/vstgui/VSTGUITypes.h"

namespace VSTGUI {

class CPressSeries {
public:
    // The longest gap, and the farthest move on either axis, between two presses of a series.
    static constexpr uint32 kMaxGapMs = 400;
    static constexpr CCoord kMaxDistance = 4;

    // Takes the press at `time` and `where`: whether it continues the series of the press before it.
    bool press(uint32 time, const CPoint& where);

private:
    bool m_pressedBefore = false;
    uint32 m_lastTime = 0;
    CPoint m_lastPoint;
};

}  // namespace VSTGUI
