// XY pad value packing, pad and joystick dragging, the pad controller's edits and the LCD
// controller's switching between parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/Vst3HostDoubles.h"
#include "generic/GenericEditorSupport.h"
#include "generic/PadControls.h"
#include "sdk/vst3/UString.h"
#include "sdk/vstgui/TextControls.h"

namespace {

using namespace VSTGUI;
using Steinberg::Vst::Parameter;
using Steinberg::Vst::RangeParameter;

TEST(PadPacking, ThousandthsSurviveTheRoundTrip) {
    // y goes into the fourth decimal place: 0.5 + 0.25 × 0.0001 = 0.500025.
    EXPECT_NEAR(packXY(0.5f, 0.25f), 0.500025f, 1e-7);
    float x = 0;
    float y = 0;
    unpackXY(0.500025f, x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.25f);
    // Every point of the 1001 x 1001 grid comes back; at x = 1 single precision leaves a
    // thousandth of room in y.
    for (int X = 0; X <= 1000; ++X) {
        for (int Y = 0; Y <= 1000; ++Y) {
            unpackXY(packXY(X / 1000.f, Y / 1000.f), x, y);
            ASSERT_EQ(std::lround(x * 1000), X) << X << "," << Y;
            // At x = 1 the packed value is above 1, where float steps are coarser, so y may come
            // back one thousandth off. Everywhere else it must come back exact.
            ASSERT_LE(std::abs(std::lround(y * 1000) - Y), X == 1000 ? 1 : 0) << X << "," << Y;
        }
    }
}

// A listener that records every value the control reports, in order.
class Reports : public IControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

TEST(XYPad, DraggingReportsBottomUpAndHoldsTopDown) {
    Reports listener;
    CXYPadZK pad(CRect(0, 0, 100, 100));
    // A radius of 0 lets the handle reach the pad's edges, so the pixel positions map straight to
    // 0..1.
    pad.setRoundRectRadius(0);
    pad.setListener(&listener);
    CPoint corner(0, 0);
    ASSERT_EQ(pad.onMouseDown(corner, kLButton), kMouseEventHandled);
    ASSERT_FALSE(listener.values.empty());
    // The pad's top-left corner is reported bottom-up as (0, 1), which packs to 0 + 1 × 0.0001.
    // The pad holds it top-down as (0, 0).
    EXPECT_NEAR(listener.values.back(), 0.0001f, 1e-7);  // x 0, y 1 reported
    EXPECT_EQ(pad.getValue(), 0.f);                        // x 0, y 0 held
    CPoint middle(50, 25);
    pad.onMouseMoved(middle, kLButton);
    // (50, 25) on a 100-pixel pad is x 0.5, and y 0.25 from the top, which is reported as 1 - 0.25
    // = 0.75.
    EXPECT_NEAR(listener.values.back(), packXY(0.5f, 0.75f), 1e-7);
    pad.onMouseUp(middle, kLButton);
    EXPECT_FALSE(pad.m_dragging);

    // The parameters' value arrives bottom-up and is held top-down.
    pad.setValue(packXY(0.2f, 0.9f));
    float x = 0;
    float y = 0;
    unpackXY(pad.getValue(), x, y);
    EXPECT_NEAR(x, 0.2f, 1e-6);
    EXPECT_NEAR(y, 0.1f, 1e-6);
}

TEST(XYPad, OnlyALonePressOfTheLeftButtonStartsADrag) {
    // Right or middle presses, and a left press combined with any other button, are all refused.
    const int32 presses[] = {kRButton, kLButton | kMButton, kLButton | kButton4, kLButton | kRButton, kMButton};
    for (int32 press : presses) {
        CXYPadZK pad(CRect(0, 0, 100, 100));
        CPoint where(10, 10);
        EXPECT_EQ(pad.onMouseDown(where, press), kMouseEventNotHandled) << press;
    }
    CXYPadZK pad(CRect(0, 0, 100, 100));
    CPoint where(10, 10);
    EXPECT_EQ(pad.onMouseDown(where, kLButton | kShift), kMouseEventHandled);  // modifiers are not buttons
}

TEST(XYPad, TheJoystickHandleStaysInsideItsDiamond) {
    Reports listener;
    CXYPadZK pad(CRect(0, 0, 100, 100));
    pad.setRoundRectRadius(0);
    pad.m_joystickMode = true;
    pad.setListener(&listener);
    // Started outside the diamond: the last position (0, 0) is reported as (0, 1).
    CPoint outside(2, 2);
    pad.onMouseDown(outside, kLButton);
    EXPECT_NEAR(listener.values.back(), packXY(0.f, 1.f), 1e-7);
    CPoint inside(50, 40);
    pad.onMouseMoved(inside, kLButton);
    EXPECT_NEAR(listener.values.back(), packXY(0.5f, 0.6f), 1e-7);
    CPoint away(98, 98);
    // A move outside the diamond also leaves the handle where it was, so the last value is
    // reported again.
    pad.onMouseMoved(away, kLButton);
    EXPECT_NEAR(listener.values.back(), packXY(0.5f, 0.6f), 1e-7);
    pad.onMouseUp(away, kLButton);

    // Parameters pointing outside the diamond leave the handle where it was.
    const float held = pad.getValue();
    pad.setValue(packXY(0.9f, 0.9f));
    EXPECT_EQ(pad.getValue(), held);
}

// The radius of 20 is wider than the whole 10-pixel pad, yet a press in the middle must still
// report the centre as a finite value.
TEST(XYPad, APadWithNoRoomForItsHandleReportsNumbers) {
    Reports listener;
    CXYPadZK pad(CRect(0, 0, 10, 10));
    pad.setRoundRectRadius(20);
    pad.setListener(&listener);
    CPoint where(5, 5);
    pad.onMouseDown(where, kLButton);
    ASSERT_FALSE(listener.values.empty());
    EXPECT_TRUE(std::isfinite(listener.values.back()));
    EXPECT_NEAR(listener.values.back(), packXY(0.5f, 0.5f), 1e-7);
}

TEST(PadController, SplitsThePadIntoItsTwoParametersXFirst) {
    generic_test::ProcessorFixture fixture;
    Parameter* x = fixture.processor->getParameterObject(0);
    Parameter* y = fixture.processor->getParameterObject(1);
    CPadControllerZK controller(nullptr, fixture.processor, x, y);
    CXYPadZK* pad = new CXYPadZK(CRect(0, 0, 100, 100));
    UIAttributes none;
    controller.verifyView(pad, none, nullptr);
    EXPECT_EQ(pad->getListener(), &controller);
    fixture.handler.calls.clear();
    // Goes round the pad's own setValue so that the packed value reaches the controller unchanged.
    pad->CControl::setValue(0.500025f);
    controller.valueChanged(pad);
    // The packed 0.500025 splits into x 0.5 for parameter 0 and y 0.25 for parameter 1, sent in
    // that order.
    EXPECT_EQ(fixture.handler.calls, (std::vector<std::string>{"perform 0 " + std::to_string(0.5),
                                                               "perform 1 " + std::to_string(0.25)}));
    EXPECT_DOUBLE_EQ(fixture.processor->getParamNormalized(0), 0.5);
    EXPECT_DOUBLE_EQ(fixture.processor->getParamNormalized(1), 0.25);
    // The pad was made with new, so the test drops its own reference.
    pad->forget();
}

// Eight parameters P1..P8 with IDs 100..107 and a selector 0..7.
class LcdPanel : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 8; ++i) {
            std::string title = std::to_string(i + 1);
            // Builds "P1".."P8" by putting 'P' in front of the number.
            title.insert(title.begin(), 'P');
            parameters.addParameter(new RangeParameter(Steinberg::utf8ToUtf16(title.c_str()).c_str(), 100 + i));
        }
        // The selector runs over 0..7 in 7 steps, so index i is normalised i/7, which is what
        // select() sets.
        wheel = new RangeParameter(u"Select", 200, nullptr, 0, 7, 0, 7);
        lcd = std::make_unique<LCDController>(nullptr, &parameters, wheel, nullptr, fixture.processor);
        UIAttributes none;
        // Each of the three views goes through verifyView so the controller can take it up. The
        // knob becomes the controller's listener target, as the first test checks.
        lcd->verifyView(knob, none, nullptr);
        lcd->verifyView(name, none, nullptr);
        lcd->verifyView(position, none, nullptr);
    }
    void TearDown() override {
        // The controller is destroyed before the views it was given are forgotten. The selector
        // was made with new, so it is released here.
        lcd.reset();
        for (CView* view : std::initializer_list<CView*>{knob, name, position})
            view->forget();
        wheel->release();
    }
    void select(int index) {
        wheel->setNormalized(index / 7.0);
        lcd->alphaWheelValueChanged();
    }

    generic_test::ProcessorFixture fixture;
    Steinberg::Vst::ParameterContainer parameters;
    Parameter* wheel = nullptr;
    std::unique_ptr<LCDController> lcd;
    CAnimKnob* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, -1, nullptr);
    CTextLabel* name = new CTextLabel(CRect(0, 0, 10, 10), "LCD Control Name");
    CTextLabel* position = new CTextLabel(CRect(0, 0, 10, 10), "1/N");
};

TEST_F(LcdPanel, TheKnobEditsTheSelectedParameter) {
    EXPECT_STREQ(position->getText(), "1/8");
    EXPECT_STREQ(name->getText(), "P1");
    EXPECT_EQ(knob->getListener(), lcd.get());

    // Parameter 102 is set before it is selected, so the knob has to pick up 0.75 when the
    // selection moves to index 2 (shown as "3/8").
    parameters.getParameter(102)->setNormalized(0.75);
    select(2);
    EXPECT_STREQ(position->getText(), "3/8");
    EXPECT_STREQ(name->getText(), "P3");
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);

    fixture.handler.calls.clear();
    knob->setValue(0.25f);
    lcd->controlBeginEdit(knob);
    lcd->valueChanged(knob);
    lcd->controlEndEdit(knob);
    EXPECT_EQ(fixture.handler.calls,
              (std::vector<std::string>{"begin 102", "perform 102 " + std::to_string(0.25), "end 102"}));

    // The knob tracks only the shown parameter. A change of parameter 100, no longer selected,
    // must leave it alone.
    parameters.getParameter(102)->setNormalized(0.5);  // the shown parameter moves: the knob follows
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    parameters.getParameter(100)->setNormalized(0.1);  // the one left behind does not
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
}

TEST_F(LcdPanel, ASelectorBeyondTheParametersShowsAndEditsNothing) {
    // A range of 0..20 at normalised 1 selects index 20, well past the 8 parameters, so no
    // parameter is current.
    std::unique_ptr<Parameter, void (*)(Parameter*)> far(new RangeParameter(u"Far", 300, nullptr, 0, 20, 0, 20),
                                                         [](Parameter* p) { p->release(); });
    far->setNormalized(1.0);  // index 20 of 8
    LCDController beyond(nullptr, &parameters, far.get(), nullptr, fixture.processor);
    EXPECT_EQ(beyond.m_currentParameter, nullptr);
    // Selecting index 7 first makes the controller hold a valid parameter before the out-of-range
    // selector takes over.
    select(7);
    lcd->m_wheelParameter = far.get();
    lcd->alphaWheelValueChanged();
    EXPECT_EQ(lcd->m_currentParameter, nullptr);
    EXPECT_STREQ(name->getText(), "");
    fixture.handler.calls.clear();
    lcd->controlBeginEdit(knob);
    lcd->valueChanged(knob);
    lcd->controlEndEdit(knob);
    // With no current parameter, a full knob gesture must send nothing to the host.
    EXPECT_TRUE(fixture.handler.calls.empty());
}

// A host that offers group edits: one record of both interfaces' calls, in order.
class GroupEditHost final : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2 {
public:
    // Hands out IComponentHandler2 on request. FUnknown goes through IComponentHandler, because
    // both interfaces derive from FUnknown and a direct cast would be ambiguous.
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
        if (Steinberg::iidEqual(iid, Steinberg::Vst::IComponentHandler2::iid.toTUID())) {
            *obj = static_cast<Steinberg::Vst::IComponentHandler2*>(this);
            return Steinberg::kResultOk;
        }
        if (Steinberg::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid.toTUID()) ||
            Steinberg::iidEqual(iid, Steinberg::FUnknown::iid.toTUID())) {
            *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Reference counts stay at 1, since the host lives on the test's stack.
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override { return log("begin " + std::to_string(id)); }
    // Only the ID is logged, so these expectations carry no value.
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override {
        return log("perform " + std::to_string(id));
    }
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override { return log("end " + std::to_string(id)); }
    Steinberg::tresult restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult setDirty(Steinberg::TBool) override { return log("dirty"); }
    Steinberg::tresult requestOpenEditor(Steinberg::FIDString) override { return log("open editor"); }
    Steinberg::tresult startGroupEdit() override { return log("start group"); }
    Steinberg::tresult finishGroupEdit() override { return log("finish group"); }
    std::vector<std::string> calls;

private:
    Steinberg::tresult log(std::string call) {
        calls.push_back(std::move(call));
        return Steinberg::kResultOk;
    }
};

TEST_F(LcdPanel, AKnobGestureIsOneGroupEditForAHostThatOffersThem) {
    GroupEditHost host;
    fixture.processor->setComponentHandler(&host);
    select(2);
    lcd->controlBeginEdit(knob);
    knob->setValue(0.25f);
    lcd->valueChanged(knob);
    knob->setValue(0.5f);
    lcd->valueChanged(knob);
    // A host offering group edits gets the whole gesture wrapped in one start/finish pair. Both
    // performs fall inside the single begin/end.
    lcd->controlEndEdit(knob);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start group", "begin 102", "perform 102", "perform 102",
                                                    "end 102", "finish group"}));

    // Back to a host without group edits: the plain edits still arrive.
    fixture.processor->setComponentHandler(&fixture.handler);
    host.calls.clear();
    fixture.handler.calls.clear();
    lcd->controlBeginEdit(knob);
    lcd->valueChanged(knob);
    lcd->controlEndEdit(knob);
    EXPECT_TRUE(host.calls.empty());
    // The knob still holds 0.5 from the group gesture, so that value is the one performed.
    EXPECT_EQ(fixture.handler.calls,
              (std::vector<std::string>{"begin 102", "perform 102 " + std::to_string(0.5), "end 102"}));
}

} // namespace
