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

// A framework slider with a handle that is not square, so that taking the handle's size on the
// wrong axis moves it. Along the track each view spans 20..180 and the handle is 10 long and
// 30 across; it starts 5 into the view and travels 100, so the track runs from 25 to 135. The
// minimum sits at the left of a horizontal slider and at the bottom of a vertical one.
TEST(FrameworkSlider, AHandleThatIsNotSquareStaysOnTheTrackAndPressesMapAlongItsTravel) {
    const CCoord viewStart = 20, minPos = 5, maxPos = 105, handleLength = 10, across = 25;
    const CCoord trackStart = viewStart + minPos, travel = maxPos - minPos;
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // A point given along the track and across it.
        const auto at = [vertical](CCoord along, CCoord side) {
            return vertical ? CPoint(side, along) : CPoint(along, side);
        };
        // How far along the track a value puts the handle (its own inverse).
        const auto fractionOf = [vertical](double value) { return vertical ? 1.0 - value : value; };
        CBitmap* handle = vertical ? redHandle(30, handleLength) : redHandle(handleLength, 30);
        const CPoint size = at(200, 50), from = at(viewStart, 10), to = at(180, 40);
        auto* frame = new CFrame(CRect(0, 0, size.x, size.y), nullptr);
        const CRect view(from.x, from.y, to.x, to.y);
        const auto min = static_cast<int32>(minPos), max = static_cast<int32>(maxPos);
        CControl* slider = nullptr;
        if (vertical)
            slider = new CVerticalSliderZK(view, nullptr, 1, min, max, handle, nullptr, CPoint());
        else
            slider = new CHorizontalSliderZK(view, nullptr, 1, min, max, handle, nullptr, CPoint());
        frame->addView(slider);
        handle->forget();

        for (const float value : {0.f, 0.25f, 1.f}) {
            SCOPED_TRACE(::testing::Message() << "value " << value);
            slider->setValue(value);
            vktest::Canvas canvas(static_cast<int>(size.x), static_cast<int>(size.y));
            slider->draw(canvas.context());
            canvas.context()->endDraw();
            const int start = static_cast<int>(trackStart + fractionOf(value) * travel);
            const int end = start + static_cast<int>(handleLength);  // one past the handle
            for (const auto& [along, inside] :
                 {std::pair{start - 1, false}, {start, true}, {end - 1, true}, {end, false}}) {
                const CPoint p = at(along, across);
                const auto pixel = canvas.at(static_cast<int>(p.x), static_cast<int>(p.y));
                EXPECT_EQ(vktest::matches(pixel, kRedCColor), inside)
                    << "at " << along << ": " << vktest::describe(pixel);
            }
            if (HasFailure())
                canvas.save(vertical ? "vertical_slider_flat_handle" : "horizontal_slider_narrow_handle");
        }

        // A press off the handle centres the handle on the pointer: the handle then starts at
        // the fraction (along - handleLength / 2 - trackStart) / travel of the track, within 0..1.
        struct Press {
            double fromFraction;
            CCoord along;
        } const presses[] = {{0, 80}, {0.5, 50}, {0, 130}, {1, 40}, {0, 170}, {1, 22}};
        for (const Press& press : presses) {
            SCOPED_TRACE(::testing::Message() << "press at " << press.along << " from " << press.fromFraction);
            slider->setValue(static_cast<float>(fractionOf(press.fromFraction)));
            CPoint where = at(press.along, across);
            frame->onMouseDown(where, kLButton);
            frame->onMouseUp(where, kLButton);
            const double fraction = std::clamp((press.along - handleLength / 2 - trackStart) / travel, 0.0, 1.0);
            EXPECT_FLOAT_EQ(slider->getValueNormalized(), static_cast<float>(fractionOf(fraction)));
        }
        frame->forget();
    }
}

} // namespace
