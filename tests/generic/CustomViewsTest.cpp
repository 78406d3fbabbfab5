// The custom views of the UI-description editor, made by name from a small description:
// which view each name makes and how, the names handed to the plug-in with their message
// record, the units taken from the records, the meters' ballistics, the pad sub-controllers
// and the knob mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/FrameworkControls.h"
#include "generic/GenericEditorSupport.h"
#include "generic/Meters.h"
#include "generic/PadControls.h"
#include "generic/SockEditorDelegate.h"
#include "generic/VST3EditorZK.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Frame.h"

namespace {

using namespace generic_test;
using namespace VSTGUI;
using namespace Steinberg::Vst::Sock2VST3;

const char* const kViews = R"(<vstgui-ui-description version="1">
  <colors><color name="well" rgba="#102030FF"/></colors>
  <control-tags><control-tag name="Fc" tag="0"/><control-tag name="Q" tag="1"/>
    <control-tag name="t/Q" tag="4"/><control-tag name="Nothing" tag="40"/></control-tags>
  <template name="Editor" size="400, 400">
    <view custom-view-name="SockKickButton" origin="1, 2" size="30, 20" bitmap="kick_button" control-tag="Fc" background-offset="0, 0"/>
    <view custom-view-name="SockKickButtonU" origin="1, 2" size="30, 20" bitmap="kick_button" control-tag="Fc" background-offset="0, 0"/>
    <view custom-view-name="SockKickButtonDU" origin="1, 2" size="30, 20" bitmap="kick_button" control-tag="Fc" background-offset="0, 0"/>
    <view custom-view-name="SockKickButtonD" origin="1, 2" size="40" bitmap="kick_button" control-tag="Fc" background-offset="0, 0"/>
    <view custom-view-name="SockKickButton" origin="1, 2" size="30, 20" control-tag="Fc" background-offset="0, 0"/>
    <view custom-view-name="TrackPad" origin="10, 10" size="80, 60" back-color="well" frame-color="#FF0000" font-color="" frame-width="2" round-rect-radius="9" style-round-rect="true" style-no-frame="false"/>
    <view custom-view-name="Joystick" origin="10, 10" size="80, 60" back-color="well" frame-color="#FF0000" font-color="" frame-width="2" round-rect-radius="9" style-round-rect="false" style-no-frame="true"/>
    <view custom-view-name="Joystick" origin="10, 10" size="80, 60" back-color="well"/>
    <view custom-view-name="UnitsEdit" origin="0, 100" size="60, 20" title="20" control-tag="Fc"/>
    <view custom-view-name="UnitsLabel" origin="0, 100" size="60, 20" title="q" control-tag="Q"/>
    <view custom-view-name="UnitsLabel" origin="0, 100" size="60, 20" title="none" control-tag="Nothing"/>
    <view custom-view-name="InvertedAnalogMeterView_H100_Z40" origin="0, 0" size="130, 100" bitmap="analog_meter" off-bitmap="analog_meter" num-led="80" control-tag="t/Q"/>
    <view custom-view-name="AnalogMeterView_Z3_H9" origin="0, 0" size="130, 65" bitmap="analog_meter" off-bitmap="analog_meter" num-led="80" control-tag="Fc"/>
    <view custom-view-name="MeterView" origin="0, 0" size="18, 160" bitmap="led_meter_on" off-bitmap="led_meter_off" num-led="16" control-tag="Fc"/>
    <view custom-view-name="InvertedMeterView" origin="0, 0" size="18, 160" bitmap="led_meter_on" off-bitmap="led_meter_off" num-led="0" control-tag="Fc"/>
    <view custom-view-name="MeterView" origin="0, 0" size="18, 160" bitmap="led_meter_on" num-led="16" control-tag="t/Q"/>
    <view custom-view-name="MySpectrum" origin="5, 6" size="70, 80" bitmap="spec" handle-bitmap="hand" off-bitmap="off" orientation="vertical" back-color="well" frame-width="3" round-rect-radius="4" style-no-frame="true" height-of-one-image="12" sub-pixmaps="5" control-tag="Q"/>
    <view custom-view-name="" origin="0, 0" size="1, 1"/>
    <view class="CViewContainer" origin="0, 0" size="100, 100" sub-controller="Joystick_X999_Y1">
      <view custom-view-name="TrackPad" origin="0, 0" size="80, 60" back-color="well" frame-color="well" font-color="well" frame-width="1" round-rect-radius="9" style-round-rect="true" style-no-frame="false"/>
    </view>
  </template>
</vstgui-ui-description>)";

class CustomViews : public ::testing::Test {
protected:
    // Record 0's units are padded before the editor exists, because views read their record's
    // units when they are made. The trimming test depends on this order.
    void SetUp() override {
        // Units padded the way a plug-in declares them.
        std::snprintf(fixture.plugIn().m_controlList.getAt(0)->units, CUICtrl::kTextCapacity, " ms  ");
        auto* view = createUIDescriptionEditor(fixture.processor);
        editor = static_cast<VST3EditorZK*>(static_cast<Steinberg::Vst::EditorView*>(
            static_cast<Steinberg::CPluginView*>(view)));
        // The editor pointer is stored before this assertion. If the attach fails and SetUp stops,
        // TearDown still finds the editor and releases it.
        ASSERT_EQ(editor->attachedOffscreen(this), Steinberg::kResultOk);
        auto* root = dynamic_cast<CViewContainer*>(editor->getFrame()->getView(0));
        ASSERT_NE(root, nullptr);
        // The children are kept in template order, minus the views that were not made. The fixed
        // indexes used by `at` depend on this. The kick buttons are 0 to 3, the pads 4 and 5, the
        // units views 6 and 7, the meters 8 to 10 and the container 11.
        views = root->getChildren();
    }
    // The editor is detached with `removed` before its reference is released.
    void TearDown() override {
        if (editor) {
            editor->removed();
            editor->release();
        }
    }
    template <class T>
    T* at(size_t index) const {
        // An index past the end, or a view of another type, gives null. The caller's ASSERT then
        // fails instead of dereferencing a bad pointer.
        return index < views.size() ? dynamic_cast<T*>(views[index]) : nullptr;
    }

    // Members are built in declaration order. The description folder therefore exists before
    // `resources` reads its path, and `fixture` comes last.
    FixtureFolder folder{kViews};
    ResourceFolder resources{folder.path()};
    ProcessorFixture fixture;
    VST3EditorZK* editor = nullptr;
    std::vector<CView*> views;
};

// Twelve of the eighteen template entries become views. The container counts as one view, and its
// TrackPad child is not among the root's children.
TEST_F(CustomViews, EachNameMakesItsViewOrNone) {
    // Skipped: the kick button without a bitmap, the pad without its attributes, the units
    // label without a record, the LED meter with no LEDs, the meter without an off bitmap
    // (handed to the plug-in, which made nothing), MySpectrum (the same) and the empty name.
    ASSERT_EQ(views.size(), 12u);
    // Mode by name suffix: no suffix and "U" both give up, "DU" gives down-up and "D" gives down.
    const uint32 modes[] = {KICK_MODE_UP, KICK_MODE_UP, KICK_MODE_DOWN_UP, KICK_MODE_DOWN};
    for (size_t i = 0; i < 4; ++i) {
        auto* kick = at<CKickButtonZK>(i);
        ASSERT_NE(kick, nullptr) << i;
        EXPECT_EQ(kick->m_mode, modes[i]);
        EXPECT_EQ(kick->getTag(), 0);
        EXPECT_EQ(kick->getListener(), editor);
    }
    // With origin "1, 2" and size "30, 20", the view runs from (1,2) to (1+30, 2+20) = (31,22).
    EXPECT_EQ(at<CKickButtonZK>(0)->getViewSize(), CRect(1, 2, 31, 22));
    // A size with one number leaves the rect empty at the origin. The button is still made.
    EXPECT_EQ(at<CKickButtonZK>(3)->getViewSize(), CRect(1, 2, 1, 2));  // size "40": empty
    // A count of 1 means the view holds the only remaining reference to its background bitmap.
    EXPECT_EQ(at<CKickButtonZK>(0)->getBackground()->getNbReference(), 1);  // the view took it

    auto* trackPad = at<CXYPadZK>(4);
    auto* joystick = at<CXYPadZK>(5);
    ASSERT_TRUE(trackPad && joystick);
    EXPECT_FALSE(trackPad->m_joystickMode);
    EXPECT_TRUE(joystick->m_joystickMode);
    // The named colour "well" is #102030FF, so the pad gets red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(trackPad->getBackColor(), CColor(0x10, 0x20, 0x30));
    EXPECT_EQ(trackPad->getFrameColor(), kRedCColor);
    // An empty font-color leaves white.
    EXPECT_EQ(trackPad->getFontColor(), kWhiteCColor);
    EXPECT_EQ(trackPad->getFrameWidth(), 2);
    EXPECT_EQ(trackPad->getRoundRectRadius(), 9);
    // On the TrackPad, round-rect is true and no-frame is false, so only kRoundRectStyle is set.
    // The Joystick line below has the opposite settings.
    EXPECT_EQ(trackPad->getStyle() & (kRoundRectStyle | kNoFrame), kRoundRectStyle);
    EXPECT_EQ(joystick->getStyle() & (kRoundRectStyle | kNoFrame), kNoFrame);
}

TEST_F(CustomViews, UnitsComeFromTheRecordWithoutTrailingBlanks) {
    auto* edit = at<CTextEditZK>(6);
    auto* label = at<CTextLabelZK>(7);
    ASSERT_TRUE(edit && label);
    // Only trailing blanks go. The leading space of " ms  " stays, giving " ms".
    EXPECT_EQ(edit->m_units, " ms");
    EXPECT_STREQ(fixture.plugIn().m_controlList.getAt(0)->units, " ms");  // trimmed in place
    edit->setText("20");
    // A separator space comes between the text and the units: "20" + " " + " ms" gives "20  ms".
    EXPECT_STREQ(edit->getText(), "20  ms");
    EXPECT_EQ(label->m_units, "");  // the Q record's units are all blanks
    EXPECT_EQ(edit->getTag(), 0);
    // The label's tag is 1, the tag of "Q", taken from its control-tag attribute.
    EXPECT_EQ(label->getTag(), 1);  // bound to its control tag by the editor
}

TEST_F(CustomViews, MetersTakeTheirGeometryAndTheBallisticsOfTheirRecord) {
    auto* inverted = at<CVuMeterZK>(8);
    auto* reversedMarkers = at<CVuMeterZK>(9);
    auto* led = at<CVuMeterZK>(10);
    ASSERT_TRUE(inverted && reversedMarkers && led);
    EXPECT_TRUE(inverted->m_analog && inverted->m_inverted);
    // "_H100_Z40" gives an image height of 100 and zero frame 40. num-led="80" gives the frame
    // count.
    EXPECT_EQ(inverted->m_imageHeight, 100);
    EXPECT_EQ(inverted->m_zeroFrame, 40);
    EXPECT_EQ(inverted->m_frameCount, 80);
    EXPECT_EQ(inverted->m_detector.m_sampleRate, 20.f);  // "t/Q" has a meter variable
    // "_Z" before "_H" keeps the defaults; "Fc" has no meter variable: no analog ballistics.
    EXPECT_EQ(reversedMarkers->m_imageHeight, 65);
    EXPECT_EQ(reversedMarkers->m_zeroFrame, 52);
    // The detector keeps 44100 because no ballistics are applied to this meter.
    EXPECT_EQ(reversedMarkers->m_detector.m_sampleRate, 44100.f);
    // An LED meter takes any record of its name.
    EXPECT_FALSE(led->m_analog || led->m_inverted);
    // The same "Fc" record that gives the analog meter nothing gives this LED meter a detector
    // rate of 20.
    EXPECT_EQ(led->m_detector.m_sampleRate, 20.f);
    EXPECT_EQ(led->getNbLed(), 16);
}

TEST_F(CustomViews, OtherNamesReachThePlugInWithTheirAttributes) {
    // Only create-custom-view messages are kept, in the order the plug-in received them. That is
    // template order.
    std::vector<SeenMessage> custom;
    for (const SeenMessage& m : fixture.plugIn().messages)
        if (m.code == GUI_MSG_CREATE_CUSTOM_VIEW)
            custom.push_back(m);
    // Meters that are no meters (no LEDs, no off bitmap) end at the plug-in too.
    ASSERT_EQ(custom.size(), 3u);
    EXPECT_EQ(custom[0].textA, "InvertedMeterView");
    EXPECT_EQ(custom[1].textA, "MeterView");
    const SeenMessage& spectrum = custom[2];
    EXPECT_EQ(spectrum.textA, "MySpectrum");
    EXPECT_EQ(spectrum.textB, "");
    EXPECT_EQ(spectrum.controlTag, 1);
    // The vector order is left, top, bottom, right. Origin (5,6) plus size (70,80) gives right 75
    // and bottom 86.
    EXPECT_EQ(std::vector<int>({spectrum.left, spectrum.top, spectrum.bottom, spectrum.right}),
              std::vector<int>({5, 6, 86, 75}));
    // Bitmap names reach the plug-in with ".png" appended.
    EXPECT_EQ(spectrum.bitmapName, "spec.png");
    EXPECT_EQ(spectrum.handleBitmapName, "hand.png");
    EXPECT_EQ(spectrum.offBitmapName, "");  // only read without a handle bitmap
    EXPECT_EQ(spectrum.orientation, "vertical");
    EXPECT_TRUE(spectrum.hasBackColor);
    EXPECT_EQ(spectrum.backColor, CColor(0x10, 0x20, 0x30));
    EXPECT_EQ(spectrum.frameWidth, 3);
    EXPECT_EQ(spectrum.roundRectRadius, 4);
    EXPECT_TRUE(spectrum.styleNoFrame);
    EXPECT_FALSE(spectrum.styleRoundRect);
    EXPECT_EQ(spectrum.heightOfOneImage, 12);
    EXPECT_EQ(spectrum.subPixmaps, 5);
    // The plug-in gets the editor, as a control listener, through the record's reserved pointer.
    EXPECT_EQ(spectrum.reservedPointer, static_cast<IControlListener*>(editor));
    // Once the plug-in has answered, the record no longer points at texts that are gone.
    const VSTGUI_VIEW_INFO& record = fixture.processor->m_viewInfo;
    // These fields are checked after the plug-in has answered the last message, which was
    // MySpectrum's.
    EXPECT_STREQ(record.bitmapName, "");
    EXPECT_EQ(record.backColor, nullptr);
    EXPECT_EQ(record.reservedPointer, nullptr);
}

TEST_F(CustomViews, APlugInViewIsInsertedAsItCame) {
    // The editor is detached and then attached again so the template is built anew, this time with
    // the plug-in's `makeView` in place.
    editor->removed();
    CView* made = nullptr;
    fixture.plugIn().makeView = [&](const VSTGUI_VIEW_INFO& info) -> CView* {
        // For every other name the plug-in still makes nothing, so the twelve editor-made views
        // stay as before.
        if (std::string(info.textA) != "MySpectrum")
            return nullptr;
        made = new CView(CRect(info.viewLeft, info.viewTop, info.viewRight, info.viewBottom));
        return made;
    };
    ASSERT_EQ(editor->attachedOffscreen(this), Steinberg::kResultOk);
    auto* root = dynamic_cast<CViewContainer*>(editor->getFrame()->getView(0));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(root->isChild(made));
    // The rect the plug-in built from the record, (5,6)-(75,86), is kept unchanged when the view
    // is inserted.
    EXPECT_EQ(made->getViewSize(), CRect(5, 6, 75, 86));
}

// Only the exact name "VectorJoystick" is the vector kind. Any name with a Joystick or TrackPad
// part followed by "_X<n>_Y<n>" is a pad, and a prefix such as "My" is allowed. Y before X, a
// missing Y, or another base name gives none. Missing digits read as 0, and an X too large for int
// saturates to 2147483647.
TEST(SubControllerNames, PadNamesAndWhatTheyBind) {
    struct Case {
        const char* name;
        SubControllerName::Kind kind;
        int x, y;
    } const cases[] = {
        {"VectorJoystick", SubControllerName::kVectorJoystick, 0, 0},
        {"Joystick_X3_Y4", SubControllerName::kPad, 3, 4},
        {"MyJoystick_X10_Y11", SubControllerName::kPad, 10, 11},
        {"VectorJoystick_X1_Y2", SubControllerName::kPad, 1, 2},
        {"TrackPad_X5_Y6", SubControllerName::kPad, 5, 6},
        {"Joystick_Y4_X3", SubControllerName::kNone, 0, 0},
        {"Joystick_Y4_X3TrackPad_", SubControllerName::kNone, 0, 0},
        {"TrackPad_X2", SubControllerName::kNone, 0, 0},
        {"Joystick_X_Y", SubControllerName::kPad, 0, 0},
        {"Joystick_X99999999999_Y1", SubControllerName::kPad, 2147483647, 1},
        {"Pad_X1_Y2", SubControllerName::kNone, 0, 0},
        {"", SubControllerName::kNone, 0, 0},
    };
    for (const Case& c : cases) {
        const SubControllerName parsed = parseSubControllerName(c.name);
        EXPECT_EQ(parsed.kind, c.kind) << c.name;
        if (c.kind == SubControllerName::kPad) {
            EXPECT_EQ(parsed.xID, c.x) << c.name;
            EXPECT_EQ(parsed.yID, c.y) << c.name;
        }
    }
    // A null name is accepted and gives none.
    EXPECT_EQ(parseSubControllerName(nullptr).kind, SubControllerName::kNone);
}

// Pad controllers are made only when both ids name existing parameters. X 999 and X -1 are
// refused, and so is the Y-before-X order.
TEST(SubControllerNames, ControllersExistOnlyOverExistingParameters) {
    ProcessorFixture fixture;
    CSockEditorDelegate delegate(fixture.processor);
    struct Case {
        const char* name;
        bool made;
    } const cases[] = {{"VectorJoystick", true}, {"Joystick_X0_Y1", true}, {"TrackPad_X2_Y3", true},
                       {"Joystick_X999_Y4", false}, {"Joystick_X-1_Y2", false}, {"Joystick_Y1_X0", false}};
    for (const Case& c : cases) {
        std::unique_ptr<IController> controller(delegate.createSubController(c.name, nullptr, nullptr));
        EXPECT_EQ(controller != nullptr, c.made) << c.name;
    }
    // Without a processor, neither sub-controllers nor custom views are made.
    CSockEditorDelegate withoutProcessor(nullptr);
    EXPECT_EQ(withoutProcessor.createSubController("VectorJoystick", nullptr, nullptr), nullptr);
    EXPECT_EQ(withoutProcessor.createCustomView("TrackPad", UIAttributes(), nullptr, nullptr), nullptr);
}

TEST(PlugInViews, GeometryBeyondTheRecordsRangeIsSaturated) {
    ProcessorFixture fixture;
    CSockEditorDelegate delegate(fixture.processor);
    UIAttributes attributes;
    // Coordinates beyond the int range are saturated when copied into the message record, not
    // wrapped.
    attributes.setAttribute("origin", "99999999999999999999, -99999999999999999999");
    attributes.setAttribute("size", "5, 5");
    attributes.setAttribute("background-offset", "3, 99999999999");
    // The fixture's plug-in makes no view for MySpectrum, so the delegate returns null even though
    // the message was sent.
    EXPECT_EQ(delegate.createCustomView("MySpectrum", attributes, nullptr, nullptr), nullptr);
    const SeenMessage& seen = fixture.plugIn().messages.back();
    EXPECT_EQ(seen.textA, "MySpectrum");
    EXPECT_EQ(seen.left, INT32_MAX);
    EXPECT_EQ(seen.top, INT32_MIN);
    // The y offset 99999999999 exceeds INT32_MAX, so it saturates in the record that stays on the
    // processor.
    EXPECT_EQ(fixture.processor->m_viewInfo.backgroundOffsetY, INT32_MAX);
}

TEST(KnobMode, ThePlugInsChoiceOrTheHosts) {
    struct Case {
        uint32_t mode;
        Steinberg::int32 host;
        int32 expected;
    } const cases[] = {{0, 2, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 0}, {3, 1, 1}, {3, 7, 2}, {3, -1, 2}, {5, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(effectiveKnobMode(c.mode, c.host), c.expected) << c.mode << " " << c.host;
}

// Parsing succeeds only with "_H" followed later by "_Z". Missing digits read as 0.
TEST(AnalogMeterNames, FilmStripGeometryOrTheDefaults) {
    struct Case {
        const char* name;
        bool parsed;
        double height, zero;
    } const cases[] = {{"AnalogMeterView_H65_Z52", true, 65, 52}, {"InvertedAnalogMeterView_H100_Z40", true, 100, 40},
                       {"AnalogMeterView_Z52_H65", false, 0, 0},  {"AnalogMeterView_H65", false, 0, 0},
                       {"AnalogMeterView", false, 0, 0},          {"AnalogMeterView_H_Z", true, 0, 0}};
    for (const Case& c : cases) {
        double height = -1;
        double zero = -1;
        EXPECT_EQ(parseAnalogMeterName(c.name, height, zero), c.parsed) << c.name;
        // When parsing fails, the outputs keep their -1 starting values, so a caller's defaults
        // survive.
        EXPECT_EQ(height, c.parsed ? c.height : -1) << c.name;
        EXPECT_EQ(zero, c.parsed ? c.zero : -1) << c.name;
    }
    char blanks[] = " \t  ";
    // Trailing spaces and tabs are cut in place, so a string of only blanks becomes empty.
    trimTrailingBlanks(blanks);
    EXPECT_STREQ(blanks, "");
    char units[] = " ms \t";
    trimTrailingBlanks(units);
    EXPECT_STREQ(units, " ms");
}

} // namespace
