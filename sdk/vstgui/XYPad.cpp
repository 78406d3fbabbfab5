/*
 * Turns a mouse drag into one packed control value and draws that value back as a filled circle. A
 * press with the left button begins an edit and handles the point as a move; each move converts
 * the point to 0..1 fractions, packs them with calculateValue and notifies only if the value
 * changed. draw unpacks with calculateXY, and releasing the button ends the edit.
 */
#include "sdk/vstgui/XYPad.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

CXYPad::CXYPad(const CRect& size) : CParamDisplay(size) {}

// Each axis is rounded to thousandths: x=0.25, y=0.5 gives 250 and 500, so the value is 0.25 +
// 0.00005 = 0.25005.
float CXYPad::calculateValue(float x, float y) {
    double xi = std::floor(std::clamp(x, 0.f, 1.f) * 1000.0 + 0.5);
    double yi = std::floor(std::clamp(y, 0.f, 1.f) * 1000.0 + 0.5);
    return static_cast<float>(xi / 1000.0 + yi / 10000000.0);
}

void CXYPad::calculateXY(float value, float& x, float& y) {
    // For 0.25005: value*1000 is 250.05, so xi is 250 and y is round(0.05*10000)/1000 = 0.5. The
    // 1e-4 keeps floor from dropping a product that lands just below a whole number.
    double xi = std::floor(value * 1000.0 + 1e-4);
    double yi = std::round((value * 1000.0 - xi) * 10000.0);
    x = static_cast<float>(xi / 1000.0);
    y = static_cast<float>(std::clamp(yi, 0.0, 1000.0) / 1000.0);
}

void CXYPad::boundValues(float& x, float& y) {
    x = std::clamp(x, 0.f, 1.f);
    y = std::clamp(y, 0.f, 1.f);
}

void CXYPad::draw(CDrawContext* context) {
    drawBack(context);
    float x = 0;
    float y = 0;
    calculateXY(getValue(), x, y);
    // The handle is a tenth of the shorter side, and positions span the size minus the handle, so
    // it stays inside the bounds.
    CCoord handle = std::min(getWidth(), getHeight()) / 10;
    CRect r(m_size.left + x * (getWidth() - handle), m_size.top + y * (getHeight() - handle), 0, 0);
    r.setWidth(handle);
    r.setHeight(handle);
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(getFontColor());
    context->drawEllipse(r, kDrawFilled);
    setDirty(false);
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (m_stopTrackingOnMouseExit && !m_size.pointInside(where)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    m_lastMouseChangePos = where - m_size.getTopLeft();
    // The divisor is at least 1, so an empty size never divides by zero.
    float x = static_cast<float>(m_lastMouseChangePos.x / std::max<CCoord>(getWidth(), 1));
    float y = static_cast<float>(m_lastMouseChangePos.y / std::max<CCoord>(getHeight(), 1));
    boundValues(x, y);
    setValue(calculateValue(x, y));
    // Notifies and repaints only when setValue changed the value.
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseUp(CPoint&, const CButtonState&) {
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
