#pragma once
// CXYPad: a two-dimensional control whose value packs x and y (each 0..1, to thousandths)
// into one number: x to three decimals, then y in the next four.

#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

class CXYPad : public CParamDisplay {
public:
    explicit CXYPad(const CRect& size = CRect());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    void setStopTrackingOnMouseExit(bool state) { m_stopTrackingOnMouseExit = state; }
    bool getStopTrackingOnMouseExit() const { return m_stopTrackingOnMouseExit; }

    static float calculateValue(float x, float y);
    static void calculateXY(float value, float& x, float& y);
    static void boundValues(float& x, float& y);

protected:
    CPoint m_lastMouseChangePos;
    bool m_stopTrackingOnMouseExit = false;
};

}  // namespace VSTGUI
