/*
 * Connects one CXYPad to two edit-controller parameters in both directions. verifyView claims the
 * first pad of the subtree and listens to it. Pad moves are split by CXYPad::calculateXY into x
 * and y values and sent to the edit controller, and pad gestures open and close an edit on each
 * non-null parameter. The controller is a dependent of both parameters, so update() packs their
 * normalized values back into the pad whenever either changes. Events from any other control go to
 * DelegationController.
 */
#include "sdk/vstgui/PadController.h"

#include "sdk/vstgui/XYPad.h"

namespace VSTGUI {

using Steinberg::Vst::Parameter;

PadController::PadController(IController* parent, Steinberg::Vst::EditController* controller, Parameter* xParameter,
                             Parameter* yParameter)
    : DelegationController(parent), editController(controller), xParam(xParameter), yParam(yParameter) {
    // Registering as a dependent is what makes update() run when a parameter changes from
    // elsewhere. The destructor must undo each registration, or the parameter would keep notifying
    // a destroyed object.
    for (Parameter* p : {xParam, yParam})
        if (p)
            p->addDependent(this);
}

PadController::~PadController() {
    for (Parameter* p : {xParam, yParam})
        if (p)
            p->removeDependent(this);
}

CView* PadController::verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) {
    auto* pad = dynamic_cast<CXYPad*>(view);
    // Only the first pad is taken; once padControl is set, later pads go to the parent like any
    // other view. The pad is synced at once so it shows the current parameter values before any
    // update arrives.
    if (pad && !padControl) {
        padControl = pad;
        padControl->setListener(this);
        updatePadFromParameters();
        return view;
    }
    return DelegationController::verifyView(view, attributes, description);
}

// Every control of the subtree gets this controller as its listener, whatever its tag. The
// handlers below pass on each control that is not the pad.
IControlListener* PadController::getControlListener(UTF8StringPtr) { return this; }

void PadController::valueChanged(CControl* control) {
    // Other controls, and every control before a pad has been claimed, go to the parent.
    if (control != padControl || !padControl) {
        DelegationController::valueChanged(control);
        return;
    }
    float x = 0;
    float y = 0;
    CXYPad::calculateXY(control->getValue(), x, y);
    // setParamNormalized updates the controller's copy and performEdit reports the change to the
    // host. Each axis is written on its own, so a null parameter drops only that axis.
    if (editController && xParam) {
        editController->setParamNormalized(xParam->getInfo().id, x);
        editController->performEdit(xParam->getInfo().id, x);
    }
    if (editController && yParam) {
        editController->setParamNormalized(yParam->getInfo().id, y);
        editController->performEdit(yParam->getInfo().id, y);
    }
}

void PadController::controlBeginEdit(CControl* control) {
    if (control != padControl || !padControl) {
        DelegationController::controlBeginEdit(control);
        return;
    }
    // Both axes open an edit, so one pad gesture becomes an edit on each parameter; controlEndEdit
    // closes them in the same order.
    for (Parameter* p : {xParam, yParam})
        if (p && editController)
            editController->beginEdit(p->getInfo().id);
}

void PadController::controlEndEdit(CControl* control) {
    if (control != padControl || !padControl) {
        DelegationController::controlEndEdit(control);
        return;
    }
    for (Parameter* p : {xParam, yParam})
        if (p && editController)
            editController->endEdit(p->getInfo().id);
}

void PadController::update(Steinberg::FUnknown* changed, Steinberg::int32 message) {
    // Only change notifications matter; other dependent messages are ignored.
    if (message != IDependent::kChanged)
        return;
    // changed is compared with each parameter's FUnknown identity, so notifications about other
    // objects do nothing.
    if ((xParam && changed == xParam->unknownCast()) || (yParam && changed == yParam->unknownCast()))
        updatePadFromParameters();
}

void PadController::updatePadFromParameters() {
    if (!padControl)
        return;
    // A missing parameter counts as 0 on its axis.
    const float x = xParam ? static_cast<float>(xParam->getNormalized()) : 0.f;
    const float y = yParam ? static_cast<float>(yParam->getNormalized()) : 0.f;
    padControl->setValue(CXYPad::calculateValue(x, y));
    padControl->invalid();
}

}  // namespace VSTGUI
