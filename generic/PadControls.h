#pragma once
// Two-dimensional control of two parameters, and the LCD-style panel controller.
//
// CXYPadZK is a plain XY pad or a vector joystick whose handle stays inside a diamond. Its
// value packs x and y (thousandths each) into one number. The value it reports has y = 0 at
// the bottom; the value it holds for drawing has y = 0 at the top. CPadControllerZK splits
// reported values into two parameters. LCDController lets one knob edit whichever parameter
// a selector parameter points at, with the parameter's name, its position k/N and its value.
#include <string>
#include "sdk/vst3/EditController.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/PadController.h"
#include "sdk/vstgui/XYPad.h"

namespace VSTGUI {

// floor(1000x + 0.5) x 0.001 + floor(1000y + 0.5) x 0.0000001.
float packXY(float x, float y);
// The thousandths X and Y of a packed value, as x = X / 1000 and y = Y / 1000.
void unpackXY(float value, float& x, float& y);

class CXYPadZK : public CXYPad {
public:
    explicit CXYPadZK(const CRect& size);
    // From the parameters: flips y into the drawing orientation; a joystick ignores points
    // outside its diamond. While dragging the value is taken as it is.
    void setValue(float value) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    void draw(CDrawContext* context) override;

    // Whether (x, y) in pad coordinates lies inside the joystick's diamond.
    bool insideDiamond(float x, float y) const;
    // Pad coordinates of a point; an axis with no room left by the handle gives 0.5.
    void padCoordinates(const CPoint& where, float& x, float& y) const;

    int32 m_reservedA = -1;
    int32 m_reservedB = -1;
    bool m_dragging = false;
    bool m_joystickMode = false;
    float m_cornerX[4] = {0.f, 0.5f, 1.f, 0.5f};
    float m_cornerY[4] = {0.5f, 0.f, 0.5f, 1.f};
    float m_lastX = 0.f;
    float m_lastY = 0.f;

private:
    void report(float x, float y);
    CCoord handleSize() const { return getRoundRectRadius(); }
};

class CPadControllerZK : public PadController {
public:
    CPadControllerZK(IController* parent, Steinberg::Vst::EditController* editController,
                     Steinberg::Vst::Parameter* xParameter, Steinberg::Vst::Parameter* yParameter);
    // The pad's value goes to x then y, each with performEdit before setParamNormalized.
    void valueChanged(CControl* control) override;
};

class LCDController : public Steinberg::FObject, public DelegationController {
public:
    LCDController(IController* parent, Steinberg::Vst::ParameterContainer* parameters,
                  Steinberg::Vst::Parameter* wheelParameter, Steinberg::Vst::Parameter* secondParameter,
                  Steinberg::Vst::EditController* editController);
    ~LCDController() override;

    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override;
    // The owner calls it when the selector parameter changed.
    void alphaWheelValueChanged();
    void update(Steinberg::FUnknown* changed, Steinberg::int32 message) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void valueChanged(CControl* control) override;

    using FObject::isA;
    Steinberg::FClassID isA() const override { return "LCDController"; }
    bool isTypeOf(Steinberg::FClassID name, bool askBaseClass = true) const override;

    Steinberg::Vst::ParameterContainer* m_parameters;
    Steinberg::Vst::Parameter* m_wheelParameter;
    Steinberg::Vst::EditController* m_editController;
    Steinberg::Vst::Parameter* m_currentParameter = nullptr;
    std::string m_positionText;
    std::string m_countText;
    CAnimKnob* m_knob = nullptr;
    CTextLabel* m_nameLabel = nullptr;
    CTextLabel* m_positionLabel = nullptr;
    CTextEdit* m_valueEdit = nullptr;

private:
    Steinberg::Vst::Parameter* selectedParameter() const;
    void follow(Steinberg::Vst::Parameter* parameter);
    void showParameter(Steinberg::Vst::Parameter* parameter);
    void fitValueEdit();
};

}  // namespace VSTGUI
