// The UI-description editor of the sample filter, opened from the shipped description as a
// host opens it: the view tree, the controls bound to host parameters both ways, the plug-in's
// dependent edits, the GUI messages of opening, ticking, rebuilding and closing, and a render
// of what a user sees.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "generic/FrameworkControls.h"
#include "generic/GenericEditorSupport.h"
#include "generic/Meters.h"
#include "generic/PadControls.h"
#include "generic/VST3EditorZK.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/Timer.h"

namespace {

using namespace generic_test;
using namespace VSTGUI;
using Steinberg::Vst::Sock2VST3::VST3EditorZK;
using Steinberg::Vst::Sock2VST3::createUIDescriptionEditor;

// Walks the view tree depth first, adding each view before its children, so the frame itself comes
// first in the list and sibling order follows the description.
void collect(CView* view, std::vector<CView*>& out) {
    out.push_back(view);
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        for (CView* child : container->getChildren())
            collect(child, out);
}

// A tag of -2 keeps every view of type T. Any other tag keeps only views that are both a T and a
// CControl with that tag, so untagged or non-control views of type T drop out. For example,
// viewsOf<CAnimKnob>(frame, 1) gives just the knob bound to parameter 1.
template <class T>
std::vector<T*> viewsOf(CFrame* frame, int32 tag = -2) {
    std::vector<CView*> all;
    collect(frame, all);
    std::vector<T*> found;
    for (CView* view : all) {
        auto* typed = dynamic_cast<T*>(view);
        auto* control = dynamic_cast<CControl*>(view);
        if (typed && (tag == -2 || (control && control->getTag() == tag)))
            found.push_back(typed);
    }
    return found;
}

// Members are built in declaration order, so the view kit already points at the resource folder
// when the processor is created. They are destroyed in reverse order, after TearDown has already
// released the editor.
class ShippedEditor : public ::testing::Test {
protected:
    void SetUp() override {
        auto* view = createUIDescriptionEditor(fixture.processor);
        ASSERT_NE(view, nullptr);
        // Steps down one base class at a time, from the plug-in view to the editor class under
        // test. Nothing checks that the created view really is a VST3EditorZK.
        editor = static_cast<VST3EditorZK*>(static_cast<VSTGUI::VST3Editor*>(
            static_cast<Steinberg::Vst::EditorView*>(static_cast<Steinberg::CPluginView*>(view))));
        // Opens the editor without a host window. If this or the assertion above fails, `editor`
        // may stay null and TearDown skips it.
        ASSERT_EQ(editor->attachedOffscreen(this), Steinberg::kResultOk);
    }
    void TearDown() override {
        if (editor) {
            editor->removed();
            editor->release();
        }
    }
    CFrame* frame() const { return editor->getFrame(); }

    ResourceFolder resources{generatedResources()};
    ProcessorFixture fixture;
    VST3EditorZK* editor = nullptr;
};

TEST_F(ShippedEditor, BuildsTheTemplateWithEveryKindOfView) {
    EXPECT_EQ(frame()->getWidth(), 600);
    EXPECT_EQ(frame()->getHeight(), 330);
    EXPECT_EQ(viewsOf<CAnimKnob>(frame()).size(), 3u);
    EXPECT_EQ(viewsOf<CTextLabelZK>(frame()).size(), 2u);
    EXPECT_EQ(viewsOf<CTextEditZK>(frame()).size(), 1u);
    EXPECT_EQ(viewsOf<CKickButtonZK>(frame()).size(), 1u);
    ASSERT_EQ(viewsOf<CVuMeterZK>(frame()).size(), 2u);
    const auto pads = viewsOf<CXYPadZK>(frame());
    ASSERT_EQ(pads.size(), 2u);
    // Pads come back in tree order, so the first pad of the description is the plain pad and the
    // second is the joystick.
    EXPECT_FALSE(pads[0]->m_joystickMode);
    EXPECT_TRUE(pads[1]->m_joystickMode);
    // The meter record's ballistics reached both meters (attack 10 ms, release 500 ms at 20/s).
    for (CVuMeterZK* meter : viewsOf<CVuMeterZK>(frame())) {
        EXPECT_EQ(meter->m_detector.m_attackMs, 10.f);
        EXPECT_EQ(meter->m_detector.m_releaseMs, 500.f);
        EXPECT_EQ(meter->m_detector.m_sampleRate, 20.f);
    }
    // Opening the editor must send the plug-in exactly one GUI message and nothing else.
    EXPECT_EQ(fixture.plugIn().codes(), std::vector<uint32_t>{GUI_MSG_EDITOR_OPENED});
}

TEST_F(ShippedEditor, ControlsFollowTheHostAndEditIt) {
    // A host-side change of parameter 0 must reach the knob tagged 0 without any user edit.
    fixture.processor->setParamNormalized(0, 0.25);
    const auto fcKnobs = viewsOf<CAnimKnob>(frame(), 0);
    ASSERT_EQ(fcKnobs.size(), 1u);
    EXPECT_FLOAT_EQ(fcKnobs[0]->getValueNormalized(), 0.25f);
    // The units label shows the parameter's text with the record's units.
    const auto labels = viewsOf<CTextLabelZK>(frame(), 0);
    ASSERT_EQ(labels.size(), 1u);
    const std::string shown = labels[0]->getText();
    EXPECT_NE(shown.find("Hz"), std::string::npos) << shown;

    // Clears the log so that only this knob gesture is compared below.
    fixture.handler.calls.clear();
    CAnimKnob* q = viewsOf<CAnimKnob>(frame(), 1).at(0);
    q->beginEdit();
    q->setValueNormalized(0.5f);
    q->valueChanged();
    q->endEdit();
    // The recording handler writes values with std::to_string, so the expected text is built the
    // same way.
    EXPECT_EQ(fixture.handler.calls,
              (std::vector<std::string>{"begin 1", "perform 1 " + std::to_string(0.5), "end 1"}));
    EXPECT_DOUBLE_EQ(fixture.processor->getParamNormalized(1), 0.5);
}

// With Q as the source, each change of Q asks the plug-in once, with Q's plain value. The answers
// are sent after Q's own edit, in list order: Boost/Cut at a plain 6 becomes normalised 0.75, and
// Fc at a plain 100 becomes 0.0. No beginEdit is called here, so only performs are logged.
TEST_F(ShippedEditor, DependentParametersFollowEachChangeInTheirOrder) {
    EditorFilter& filter = fixture.plugIn();
    filter.dependentSource = CResonantLPF::kQID;
    filter.dependents = {{CResonantLPF::kBoostCutID, 6.0f}, {CResonantLPF::kFcID, 100.0f}};
    fixture.handler.calls.clear();
    CAnimKnob* q = viewsOf<CAnimKnob>(frame(), 1).at(0);
    q->setValueNormalized(1.0f);
    q->valueChanged();
    ASSERT_EQ(filter.dependencyQueries.size(), 1u);
    EXPECT_FLOAT_EQ(filter.dependencyQueries[0].second, 20.0f);  // plain value of Q at the top
    EXPECT_EQ(fixture.handler.calls,
              (std::vector<std::string>{"perform 1 " + std::to_string(1.0), "perform 2 " + std::to_string(0.75),
                                        "perform 0 " + std::to_string(0.0)}));
}

TEST_F(ShippedEditor, TypedTextsEditTheirParameters) {
    CTextEditZK* boost = viewsOf<CTextEditZK>(frame(), 2).at(0);
    fixture.handler.calls.clear();
    boost->setText("6");  // shown as "6 dB", read as 6
    boost->valueChanged();
    EXPECT_EQ(fixture.handler.calls, std::vector<std::string>{"perform 2 " + std::to_string(0.75)});
    ASSERT_EQ(fixture.plugIn().dependencyQueries.size(), 1u);
    EXPECT_FLOAT_EQ(fixture.plugIn().dependencyQueries[0].second, 6.0f);

    // The filter-type field takes a name; "BPF" is expected to land on index 7 of a 0..14 range,
    // that is normalised 7/14.
    CTextEdit* filter = viewsOf<CTextEdit>(frame(), 3).at(0);
    filter->setText("BPF");
    filter->valueChanged();
    EXPECT_DOUBLE_EQ(fixture.processor->getParamNormalized(3), 7.0 / 14.0);
    EXPECT_STREQ(filter->getText(), "BPF");
}

TEST_F(ShippedEditor, UnreadableTextMakesNoEditAndAsksForNoDependents) {
    CTextEditZK* edit = viewsOf<CTextEditZK>(frame(), 2).at(0);
    fixture.handler.calls.clear();
    // Calls the base class's setText so that "loud" reaches valueChanged exactly as typed.
    edit->CTextEdit::setText("loud");
    edit->valueChanged();
    EXPECT_TRUE(fixture.handler.calls.empty());
    EXPECT_TRUE(fixture.plugIn().dependencyQueries.empty());
    // The field shows its parameter again.
    EXPECT_NE(std::string(edit->getText()).find("dB"), std::string::npos) << edit->getText();
}

TEST_F(ShippedEditor, TicksPingAndRebuildsSayOpenedAgain) {
    EditorFilter& filter = fixture.plugIn();
    filter.messages.clear();
    // One idle period fires the editor's timer once: one ping, and part of the frame marked for
    // redraw.
    CVSTGUITimer::advanceTime(VST3EditorZK::kIdleRateMs);
    EXPECT_EQ(filter.codes(), std::vector<uint32_t>{GUI_MSG_TIMER_PING});
    EXPECT_FALSE(frame()->getDirtyRect().isEmpty());

    filter.messages.clear();
    // The rebuild waits for the next tick and happens after that tick's ping, so the plug-in hears
    // "opened" a second time. Both pads are there again afterwards.
    editor->requestRecreateView();
    CVSTGUITimer::advanceTime(VST3EditorZK::kIdleRateMs);
    EXPECT_EQ(filter.codes(), (std::vector<uint32_t>{GUI_MSG_TIMER_PING, GUI_MSG_EDITOR_OPENED}));
    EXPECT_EQ(viewsOf<CXYPadZK>(frame()).size(), 2u);

    filter.messages.clear();
    // Closing sends a single closing message whose first text is empty.
    editor->close();
    EXPECT_EQ(filter.codes(), std::vector<uint32_t>{GUI_MSG_EDITOR_CLOSING});
    EXPECT_EQ(filter.messages[0].textA, "");
}

TEST_F(ShippedEditor, RendersWhatAUserSees) {
    // Parameter 0 is set to its top before rendering. The PNG goes to VANTREL_BINARY_DIR, or to
    // the working folder if it is unset. Only the existence of the image is checked.
    fixture.processor->setParamNormalized(0, 1.0);
    cairo_surface_t* image = frame()->renderToImage();
    ASSERT_NE(image, nullptr);
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    cairo_surface_write_to_png(image, (std::string(binary ? binary : ".") + "/generic_editor.png").c_str());
    cairo_surface_destroy(image);
}

} // namespace
