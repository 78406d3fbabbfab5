#pragma once
// PadController: the sub-controller of an XY pad that drives two parameters. The pad's
// packed value (x to thousandths, then y) is split into the x and y parameters; when either
// parameter changes, the pad follows. Gestures on the pad begin and end on both parameters.
#include "sdk/vst3/EditController.h"
#include "sdk/vstgui/UIDescription.h"

namespace VSTGUI {

class CXYPad;

class PadController : public DelegationController, public Steinberg::FObject {
public:
    // Either parameter may be null: that axis is then neither edited nor followed.
    PadController(IController* parent, Steinberg::Vst::EditController* editController,
                  Steinberg::Vst::Parameter* xParameter, Steinberg::Vst::Parameter* yParameter);
    ~PadController() override;

    // The first XY pad of the subtree becomes the pad; other views go to the parent.
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override;
    IControlListener* getControlListener(UTF8StringPtr controlTagName) override;
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void update(Steinberg::FUnknown* changed, Steinberg::int32 message) override;

    CXYPad* getPadControl() const { return padControl; }
    Steinberg::Vst::Parameter* getXParameter() const { return xParam; }
    Steinberg::Vst::Parameter* getYParameter() const { return yParam; }

protected:
    // Moves the pad to the parameters' values.
    void updatePadFromParameters();

    Steinberg::Vst::EditController* editController;
    Steinberg::Vst::Parameter* xParam;
    Steinberg::Vst::Parameter* yParam;
    CXYPad* padControl = nullptr;
};

}  // namespace VSTGUI
