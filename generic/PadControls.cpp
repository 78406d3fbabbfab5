/*
 * Connects an XY pad and an LCD-style panel to edit-controller parameters. The pad packs both
 * coordinates into one control value: x in thousandths plus y in units of 1e-7. It can be dragged
 * over its whole square or, in joystick mode, only inside a four-corner diamond. The stored value
 * keeps y top-down as drawn, while the listener is shown y flipped for a moment and the drawn
 * value is then put back. CPadControllerZK splits the pad value into two parameters. LCDController
 * uses the wheel parameter's plain value as an index into the container and listens to the chosen
 * parameter to refresh the knob, edit and labels. It routes knob gestures to that parameter.
 */
#include "generic/PadControls.h"

#include <cmath>
#include <cstdio>

#include "sdk/vst3/UString.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

using Steinberg::Vst::Parameter;

namespace {
constexpr int32 kPadButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;  // 0x30e
}

float packXY(float x, float y) {
    // y in 0..1 adds at most 0.0001, so 1000 x value stays within 0.1 of x's thousandths and
    // unpackXY rounds back to them. Example: x 0.5 and y 0.25 pack to 0.500025.
    return static_cast<float>(std::floor(1000.0 * x + 0.5) * 0.001 + std::floor(1000.0 * y + 0.5) * 0.0000001);
}

void unpackXY(float value, float& x, float& y) {
    const double X = std::floor(1000.0 * value + 0.5);
    // Removing x's part leaves y x 1e-4; scaling by 1e7 and rounding recovers y in thousandths, so
    // 0.500025 gives X 500 and Y 250.
    const double Y = std::floor((value - X * 0.001) * 10000000.0 + 0.5);
    x = static_cast<float>(X / 1000.0);
    y = static_cast<float>(Y / 1000.0);
}

// --- pad ---

CXYPadZK::CXYPadZK(const CRect& size) : CXYPad(size) {
    // A packed value reaches 1.0001 (x = 1, y = 1): the control's range must hold it.
    setMax(packXY(1.f, 1.f));
}

bool CXYPadZK::insideDiamond(float x, float y) const {
    // Each corner pairs with the one before it, closing the loop 0-3-2-1-0.
    static constexpr int kEdges[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
    bool inside = false;
    for (const auto& edge : kEdges) {
        const int i = edge[0];
        const int j = edge[1];
        // Even-odd ray cast: each edge that straddles y and lies to the right of x flips the
        // result, so a point crosses an odd number of edges only when it is inside.
        if ((m_cornerY[i] > y) != (m_cornerY[j] > y) &&
            x < m_cornerX[i] + (y - m_cornerY[i]) * (m_cornerX[j] - m_cornerX[i]) / (m_cornerY[j] - m_cornerY[i]))
            inside = !inside;
    }
    return inside;
}

void CXYPadZK::padCoordinates(const CPoint& where, float& x, float& y) const {
    const CCoord r = handleSize();
    const CCoord roomX = getWidth() - r;
    const CCoord roomY = getHeight() - r;
    // Maps the position onto 0..1 across the room the handle leaves, measured from the handle's
    // centre. With width 100, handle 20 and the mouse 50 pixels in, (50 - 10) / 80 = 0.5. With no
    // room, the position is 0.5.
    x = roomX > 0 ? static_cast<float>((where.x - m_size.left - r / 2) / roomX) : 0.5f;
    y = roomY > 0 ? static_cast<float>((where.y - m_size.top - r / 2) / roomY) : 0.5f;
    if (std::isnan(x))
        x = 0.f;
    if (std::isnan(y))
        y = 0.f;
}

void CXYPadZK::setValue(float value) {
    // During a drag the value is stored unchanged, since report already set the drawn orientation.
    if (m_dragging) {
        CControl::setValue(value);
        return;
    }
    float x = 0;
    float y = 0;
    unpackXY(value, x, y);
    // Values from outside arrive with y flipped, so they are turned back to the drawn orientation.
    y = 1.f - y;
    if (m_joystickMode) {
        // In joystick mode a value outside the diamond is dropped and the old value stays.
        if (insideDiamond(x, y))
            CControl::setValue(packXY(x, y));
        return;
    }
    boundValues(x, y);
    CControl::setValue(packXY(x, y));
}

void CXYPadZK::report(float x, float y) {
    // The listener sees y flipped, and only when the value changed; the drawn orientation is then
    // stored again.
    CControl::setValue(packXY(x, 1.f - y));
    if (getListener() && isDirty())
        valueChanged();
    CControl::setValue(packXY(x, y));
}

CMouseEventResult CXYPadZK::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Only the left button alone starts a drag; with any other button combination the pad ignores
    // the press.
    if ((buttons & kPadButtonMask) != kLButton)
        return kMouseEventNotHandled;
    const CCoord r = handleSize();
    m_lastMouseChangePos = where - CPoint(m_size.left + r / 2, m_size.top + r / 2);
    m_dragging = true;
    // Moves the handle to the click at once, before any motion arrives.
    onMouseMoved(where, buttons);
    if (!isEditing())
        beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CXYPadZK::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // A second button joining the left one ends the drag, as it would not have started one.
    if ((buttons & kPadButtonMask) != kLButton) {
        m_dragging = false;
        return kMouseEventNotHandled;
    }
    // With stop-tracking set, leaving the pad ends the edit and asks for no more moves.
    if (m_stopTrackingOnMouseExit && !m_size.pointInside(where)) {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    float x = 0;
    float y = 0;
    padCoordinates(where, x, y);
    const CCoord r = handleSize();
    where = where - CPoint(m_size.left + r / 2, m_size.top + r / 2);
    if (!m_joystickMode) {
        boundValues(x, y);
        if (m_dragging)
            report(x, y);
    } else if (!insideDiamond(x, y)) {
        if (m_dragging)
            report(m_lastX, m_lastY);
    } else {
        boundValues(x, y);
        m_lastX = x;
        m_lastY = y;
        if (m_dragging)
            report(x, y);
    }
    invalid();
    m_lastMouseChangePos = where;
    m_dragging = true;
    return kMouseEventHandled;
}

CMouseEventResult CXYPadZK::onMouseUp(CPoint& where, const CButtonState& buttons) {
    // The base handles the release first, and the drag flag is cleared after it.
    CXYPad::onMouseUp(where, buttons);
    m_dragging = false;
    return kMouseEventHandled;
}

void CXYPadZK::draw(CDrawContext* context) {
    if (!m_joystickMode) {
        drawBack(context);
    } else {
        // Joystick mode draws the diamond through the side midpoints, with both axes crossing its
        // centre.
        const CRect& s = m_size;
        const CPoint left(s.left, s.top + s.getHeight() / 2);
        const CPoint top(s.left + s.getWidth() / 2, s.top);
        const CPoint right(s.right, s.top + s.getHeight() / 2);
        const CPoint bottom(s.left + s.getWidth() / 2, s.bottom);
        context->setDrawMode(kAntiAliasing);
        context->setLineWidth(2);
        context->setFillColor(getBackColor());
        context->setFrameColor(getFrameColor());
        context->drawPolygon({left, top, right, bottom, left}, kDrawFilledAndStroked);
        context->setLineWidth(1);
        context->drawLine(top, bottom);
        context->drawLine(left, right);
    }
    float x = 0;
    float y = 0;
    unpackXY(getValue(), x, y);
    const CCoord r = handleSize();
    // The handle is placed from the stored, top-down value across the room left after the handle
    // size.
    const CRect handle(m_size.left + x * (getWidth() - r), m_size.top + y * (getHeight() - r),
                       m_size.left + x * (getWidth() - r) + r, m_size.top + y * (getHeight() - r) + r);
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(getFontColor());
    context->drawEllipse(handle, kDrawFilled);
    setDirty(false);
}

// --- pad controller ---

CPadControllerZK::CPadControllerZK(IController* parent, Steinberg::Vst::EditController* editController,
                                   Parameter* xParameter, Parameter* yParameter)
    : PadController(parent, editController, xParameter, yParameter) {}

void CPadControllerZK::valueChanged(CControl* control) {
    // Only the pad itself is split into axes; every other control goes to the delegate.
    if (!padControl || control != padControl) {
        DelegationController::valueChanged(control);
        return;
    }
    float x = 0;
    float y = 0;
    unpackXY(control->getValue(), x, y);
    const std::pair<Parameter*, float> axes[] = {{xParam, x}, {yParam, y}};
    for (const auto& [parameter, value] : axes) {
        if (!parameter || !editController)
            continue;  // a missing axis is neither edited nor followed
        // Each axis is edited and then set normalized, so the controller's own value follows the
        // gesture.
        editController->performEdit(parameter->getInfo().id, value);
        editController->setParamNormalized(parameter->getInfo().id, value);
    }
}

// --- LCD controller ---

LCDController::LCDController(IController* parent, Steinberg::Vst::ParameterContainer* parameters,
                             Parameter* wheelParameter, Parameter* /*secondParameter*/,
                             Steinberg::Vst::EditController* editController)
    : DelegationController(parent),
      m_parameters(parameters),
      m_wheelParameter(wheelParameter),
      m_editController(editController) {
    // The count text is built once, and the position starts at 1 of that count.
    const int count = parameters ? parameters->getParameterCount() : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    m_countText = text;
    m_positionText = "1/" + m_countText;
    // The selected parameter is followed as a dependent until it changes or the destructor drops
    // it.
    m_currentParameter = selectedParameter();
    if (m_currentParameter)
        m_currentParameter->addDependent(this);
}

LCDController::~LCDController() {
    if (m_currentParameter)
        m_currentParameter->removeDependent(this);
}

bool LCDController::isTypeOf(Steinberg::FClassID name, bool askBaseClass) const {
    return Steinberg::classIDsEqual(name, "LCDController") || (askBaseClass && FObject::isTypeOf(name, true));
}

Parameter* LCDController::selectedParameter() const {
    if (!m_wheelParameter || !m_parameters)
        return nullptr;
    const double plain = m_wheelParameter->toPlain(m_wheelParameter->getNormalized());
    // NaN, negative and too-large indices select nothing. With 3 parameters, 1.7 truncates to
    // index 1 and 3 gives null.
    if (!(plain >= 0) || plain >= m_parameters->getParameterCount())
        return nullptr;
    return m_parameters->getParameterByIndex(static_cast<int>(plain));
}

void LCDController::fitValueEdit() {
    if (!m_valueEdit || !m_currentParameter)
        return;
    // The edit's tag is the parameter id, and its max is the step count, or 1 for a parameter
    // without steps.
    m_valueEdit->setTag(static_cast<int32>(m_currentParameter->getInfo().id));
    const int steps = m_currentParameter->getInfo().stepCount;
    m_valueEdit->setMax(steps < 1 ? 1.f : static_cast<float>(steps));
}

CView* LCDController::verifyView(CView* view, const UIAttributes&, const IUIDescription*) {
    bool recognized = false;
    // CTextEdit derives from CTextLabel, so the edit must be tested before the label. Labels are
    // recognised only by their placeholder text.
    if (auto* knob = dynamic_cast<CAnimKnob*>(view)) {
        m_knob = knob;
        m_knob->setListener(this);
        recognized = true;
    } else if (auto* edit = dynamic_cast<CTextEdit*>(view)) {
        m_valueEdit = edit;
        fitValueEdit();
        recognized = true;
    } else if (auto* label = dynamic_cast<CTextLabel*>(view)) {
        if (std::string(label->getText()) == "LCD Control Name") {
            m_nameLabel = label;
            recognized = true;
        } else if (std::string(label->getText()) == "1/N") {
            m_positionLabel = label;
            recognized = true;
        }
    }
    // Each recognised view refreshes the whole panel, so views created in any order show the
    // current parameter.
    if (recognized)
        showParameter(m_currentParameter);
    return view;
}

void LCDController::alphaWheelValueChanged() {
    if (!m_wheelParameter)
        return;
    Parameter* selected = selectedParameter();
    // An unchanged selection does nothing.
    if (selected == m_currentParameter)
        return;
    if (m_positionLabel)
        m_positionLabel->setText(" ");
    follow(selected);
    if (!selected) {
        // No parameter at that index: the panel shows nothing and the knob edits nothing.
        for (CTextLabel* label : {m_nameLabel, m_positionLabel})
            if (label)
                label->setText("");
        return;
    }
    const double plain = m_wheelParameter->toPlain(m_wheelParameter->getNormalized());
    char text[16];
    // The position shown is 1-based: a plain value of 2 shows 3 over the count.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(plain) + 1);
    m_positionText = std::string(text) + "/" + m_countText;
    fitValueEdit();
    showParameter(selected);
}

void LCDController::follow(Parameter* parameter) {
    if (m_currentParameter)
        m_currentParameter->removeDependent(this);
    m_currentParameter = parameter;
    if (m_currentParameter)
        m_currentParameter->addDependent(this);
}

void LCDController::update(Steinberg::FUnknown* changed, Steinberg::int32 message) {
    // Only change messages from the followed parameter refresh the panel.
    if (message == IDependent::kChanged && m_currentParameter && changed == m_currentParameter->unknownCast())
        showParameter(m_currentParameter);
}

void LCDController::showParameter(Parameter* parameter) {
    if (!parameter)
        return;
    const double v = parameter->getNormalized();
    if (m_knob) {
        m_knob->setValue(static_cast<float>(v));
        m_knob->invalid();
    }
    if (m_valueEdit) {
        // An edit with more than one step shows the plain value, otherwise the normalized one. Its
        // text comes from the parameter's own formatting.
        m_valueEdit->setValue(static_cast<float>(m_valueEdit->getMax() > 1 ? parameter->toPlain(v) : v));
        Steinberg::Vst::String128 text{};
        parameter->toString(v, text);
        m_valueEdit->setText(Steinberg::utf16ToUtf8(text).c_str());
        m_valueEdit->invalid();
    }
    if (m_nameLabel) {
        m_nameLabel->setText(Steinberg::utf16ToUtf8(parameter->getInfo().title).c_str());
        m_nameLabel->invalid();
    }
    if (m_positionLabel) {
        m_positionLabel->setText(m_positionText.c_str());
        m_positionLabel->invalid();
    }
}

void LCDController::controlBeginEdit(CControl* control) {
    // A knob gesture opens a group edit around the parameter's edit and closes both in reverse
    // order in controlEndEdit.
    if (control == m_knob && m_knob) {
        if (m_currentParameter && m_editController) {
            m_editController->startGroupEdit();
            m_editController->beginEdit(m_currentParameter->getInfo().id);
        }
        return;
    }
    DelegationController::controlBeginEdit(control);
}

void LCDController::controlEndEdit(CControl* control) {
    if (control == m_knob && m_knob) {
        if (m_currentParameter && m_editController) {
            m_editController->endEdit(m_currentParameter->getInfo().id);
            m_editController->finishGroupEdit();
        }
        return;
    }
    DelegationController::controlEndEdit(control);
}

void LCDController::valueChanged(CControl* control) {
    if (control == m_knob && m_knob) {
        if (m_currentParameter && m_editController) {
            const auto id = m_currentParameter->getInfo().id;
            // The knob's value is normalized and goes to the followed parameter, both as an edit
            // and as the controller's value.
            m_editController->performEdit(id, m_knob->getValue());
            m_editController->setParamNormalized(id, m_knob->getValue());
        }
        return;
    }
    DelegationController::valueChanged(control);
}

}  // namespace VSTGUI
