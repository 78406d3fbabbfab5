// The framework controls: what each kick button mode reports, the units of text views and
// their copies, the film-strip frame a quantizing knob draws and the handles the sliders
// place (probed in pixels), and where a press puts a slider with a handle that is not square.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "generic/FrameworkControls.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/OffscreenContext.h"
#include "sdk/vstgui/ImageProbe.h"

namespace {

using namespace VSTGUI;

class Reports : public IControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }
    std::vector<float> values;
    std::vector<std::string> events;
};

TEST(KickButton, EachModeReportsItsEdgesWithinOneGesture) {
    struct Case {
        uint32 mode;
        std::vector<float> onPress;
        std::vector<float> afterRelease;
    } const cases[] = {
        {KICK_MODE_DOWN_UP, {1.f}, {1.f, 0.f}},
        {KICK_MODE_UP, {}, {0.f}},
        {KICK_MODE_DOWN, {1.f}, {1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Reports listener;
        CKickButtonZK button(CRect(0, 0, 40, 20), &listener, 7, nullptr, CPoint());
        button.m_mode = c.mode;
        CPoint inside(10, 10);
        EXPECT_EQ(button.onMouseDown(inside, kLButton), kMouseEventHandled);
        EXPECT_EQ(listener.values, c.onPress);
        EXPECT_EQ(button.onMouseUp(inside, kLButton), kMouseEventHandled);
        EXPECT_EQ(listener.values, c.afterRelease);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "end"}));
        EXPECT_EQ(button.getValue(), 0.f);
    }
    Reports listener;
    CKickButtonZK button(CRect(0, 0, 40, 20), &listener, 7, nullptr, CPoint());
    CPoint inside(10, 10);
    EXPECT_EQ(button.onMouseDown(inside, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.values.empty() && listener.events.empty());
}

TEST(UnitsViews, TextIsFollowedByTheUnitsAndCopiesKeepThem) {
    CTextLabelZK label(CRect(0, 0, 80, 20), "x", nullptr, 0);
    label.m_units = "dB";
    label.setText("-3");
    EXPECT_STREQ(label.getText(), "-3 dB");
    CTextLabelZK* copy = label.newCopy();
    copy->setText("4");
    EXPECT_STREQ(copy->getText(), "4 dB");
    copy->forget();

    CTextEditZK edit(CRect(0, 0, 80, 20), nullptr, 1, "", nullptr, 0);
    edit.setText("20");
    EXPECT_STREQ(edit.getText(), "20");  // no units: unchanged
    edit.m_units = " ms";
    CTextEditZK* editCopy = edit.newCopy();
    editCopy->setText("20");
    EXPECT_STREQ(editCopy->getText(), "20  ms");
    editCopy->forget();
}

// A two-frame strip, frame 0 red over frame 1 blue, each 10 pixels high.
CBitmap* twoFrameStrip() {
    auto context = COffscreenContext::create(nullptr, 10, 20);
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    context->setFillColor(kBlueCColor);
    context->drawRect(CRect(0, 10, 10, 20), kDrawFilled);
    CBitmap* bitmap = context->getBitmap();
    bitmap->remember();
    return bitmap;
}

TEST(QuantizingKnob, DrawsTheFrameOfTheRoundedValueAndKeepsItsValue) {
    CBitmap* strip = twoFrameStrip();
    struct Case {
        float value;
        bool quantize;
        CCoord imageHeight;
        CColor shown;
    } const cases[] = {
        {0.4f, true, 10, kRedCColor},   // rounds to 0
        {0.6f, true, 10, kBlueCColor},  // rounds to 1
        {0.6f, false, 10, kRedCColor},  // floor(10 x 1 x 0.6) = 6: still frame 0
        {1.0f, false, 0, kRedCColor},   // no image height: always frame 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " quantize " << c.quantize);
        CKnobZK knob(CRect(0, 0, 10, 10), nullptr, 1, 2, c.imageHeight, strip, CPoint(), c.quantize);
        knob.setValue(c.value);
        vktest::Canvas canvas(10, 10);
        knob.draw(canvas.context());
        canvas.context()->endDraw();
        EXPECT_TRUE(vktest::matches(canvas.at(5, 5), c.shown)) << vktest::describe(canvas.at(5, 5));
        EXPECT_EQ(knob.getValue(), c.value);
    }
    strip->forget();
}

// A handle of one colour.
CBitmap* redHandle(CCoord width = 10, CCoord height = 10) {
    auto context = COffscreenContext::create(nullptr, width, height);
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(0, 0, width, height), kDrawFilled);
    CBitmap* bitmap = context->getBitmap();
    bitmap->remember();
    return bitmap;
}

TEST(QuantizingSlider, PlacesTheHandleOfTheRoundedValue) {
    CBitmap* handle = redHandle();
    struct Case {
        float value;
        bool quantize;
        int handleRow;  // a row inside the handle; the minimum sits at the bottom
    } const cases[] = {{0.4f, true, 95}, {0.6f, true, 5}, {0.4f, false, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " quantize " << c.quantize);
        CVerticalSliderZK slider(CRect(0, 0, 10, 100), nullptr, 1, 0, 90, handle, nullptr, CPoint());
        slider.m_quantize = c.quantize;
        slider.setValue(c.value);
        vktest::Canvas canvas(10, 100);
        slider.draw(canvas.context());
        canvas.context()->endDraw();
        EXPECT_TRUE(vktest::matches(canvas.at(5, c.handleRow), kRedCColor)) << vktest::describe(canvas.at(5, c.handleRow));
        EXPECT_EQ(slider.getValue(), c.value);
    }
    handle->forget();
}

// A horizontal slider with a handle narrower than it is high, so that taking the handle's size
// on the wrong axis moves it: the view spans x 20..180, the handle (10 x 30) has its left edge
// at 25 for the minimum and at 125 for the maximum, so the track ends at 135.
TEST(HorizontalSlider, ANarrowHandleStaysOnTheTrackAndClicksMapAlongItsTravel) {
    const CCoord viewLeft = 20, minPos = 5, maxPos = 105, handleWidth = 10;
    const CCoord trackStart = viewLeft + minPos, travel = maxPos - minPos;
    CBitmap* handle = redHandle(handleWidth, 30);
    auto* frame = new CFrame(CRect(0, 0, 200, 50), nullptr);
    auto* slider = new CHorizontalSliderZK(CRect(viewLeft, 10, 180, 40), nullptr, 1, static_cast<int32>(minPos),
                                           static_cast<int32>(maxPos), handle, nullptr, CPoint());
    frame->addView(slider);
    handle->forget();

    for (const float value : {0.f, 0.25f, 1.f}) {
        SCOPED_TRACE(::testing::Message() << "value " << value);
        slider->setValue(value);
        vktest::Canvas canvas(200, 50);
        slider->draw(canvas.context());
        canvas.context()->endDraw();
        const int left = static_cast<int>(trackStart + value * travel);
        const int right = left + static_cast<int>(handleWidth);  // one past the handle
        for (const auto& [x, inside] : {std::pair{left - 1, false}, {left, true}, {right - 1, true}, {right, false}})
            EXPECT_EQ(vktest::matches(canvas.at(x, 25), kRedCColor), inside)
                << "column " << x << ": " << vktest::describe(canvas.at(x, 25));
        if (HasFailure())
            canvas.save("horizontal_slider_narrow_handle");
    }

    // A press off the handle centres the handle on the pointer: the value is where the handle's
    // left edge then sits, (x - handleWidth / 2 - trackStart) / travel, kept within 0..1.
    struct Press {
        float from;
        CCoord x;
    } const presses[] = {{0.f, 80}, {0.5f, 50}, {0.f, 130}, {1.f, 40}, {0.f, 170}, {1.f, 22}};
    for (const Press& p : presses) {
        SCOPED_TRACE(::testing::Message() << "press at " << p.x << " from " << p.from);
        slider->setValue(p.from);
        CPoint where(p.x, 25);
        frame->onMouseDown(where, kLButton);
        frame->onMouseUp(where, kLButton);
        const double expected = std::clamp((p.x - handleWidth / 2 - trackStart) / travel, 0.0, 1.0);
        EXPECT_FLOAT_EQ(slider->getValueNormalized(), static_cast<float>(expected));
    }
    frame->forget();
}

// The same for a vertical slider, whose minimum sits at the bottom: the view spans
// y 20..180, the handle (30 x 10) has its top edge at 125 for the minimum and at 25 for the
// maximum, so the track runs from 25 to 135.
TEST(VerticalSlider, AFlatHandleStaysOnTheTrackAndClicksMapAlongItsTravel) {
    const CCoord viewTop = 20, minPos = 5, maxPos = 105, handleHeight = 10;
    const CCoord trackStart = viewTop + minPos, travel = maxPos - minPos;
    CBitmap* handle = redHandle(30, handleHeight);
    auto* frame = new CFrame(CRect(0, 0, 50, 200), nullptr);
    auto* slider = new CVerticalSliderZK(CRect(10, viewTop, 40, 180), nullptr, 1, static_cast<int32>(minPos),
                                         static_cast<int32>(maxPos), handle, nullptr, CPoint());
    frame->addView(slider);
    handle->forget();

    for (const float value : {0.f, 0.25f, 1.f}) {
        SCOPED_TRACE(::testing::Message() << "value " << value);
        slider->setValue(value);
        vktest::Canvas canvas(50, 200);
        slider->draw(canvas.context());
        canvas.context()->endDraw();
        const int top = static_cast<int>(trackStart + (1 - value) * travel);
        const int bottom = top + static_cast<int>(handleHeight);  // one past the handle
        for (const auto& [y, inside] : {std::pair{top - 1, false}, {top, true}, {bottom - 1, true}, {bottom, false}})
            EXPECT_EQ(vktest::matches(canvas.at(25, y), kRedCColor), inside)
                << "row " << y << ": " << vktest::describe(canvas.at(25, y));
        if (HasFailure())
            canvas.save("vertical_slider_flat_handle");
    }

    // A press off the handle centres the handle on the pointer; the value grows upwards:
    // 1 - (y - handleHeight / 2 - trackStart) / travel, kept within 0..1.
    struct Press {
        float from;
        CCoord y;
    } const presses[] = {{0.f, 80}, {0.5f, 50}, {1.f, 130}, {0.f, 40}, {1.f, 170}, {0.f, 22}};
    for (const Press& p : presses) {
        SCOPED_TRACE(::testing::Message() << "press at " << p.y << " from " << p.from);
        slider->setValue(p.from);
        CPoint where(25, p.y);
        frame->onMouseDown(where, kLButton);
        frame->onMouseUp(where, kLButton);
        const double expected = 1.0 - std::clamp((p.y - handleHeight / 2 - trackStart) / travel, 0.0, 1.0);
        EXPECT_FLOAT_EQ(slider->getValueNormalized(), static_cast<float>(expected));
    }
    frame->forget();
}

} // namespace
