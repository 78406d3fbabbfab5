// Roads between controls and parameters, the preset name mark, the scoreboard's texts and its
// hold and fade tick by tick, tool tips and the tempo display.

#include <cmath>
#include <functional>
#include <string>

#include "editor/EditorTestSupport.h"
#include "engine/SyncTables.h"
#include "widgets/TQGUIKnob.h"

namespace editor_test {
namespace {

std::string primaryText(OpenEditor& w) { return w.editor().m_scoreboard->m_primaryLabel->getText(); }
std::string secondaryText(OpenEditor& w) { return w.editor().m_scoreboard->m_secondaryLabel->getText(); }
int primaryAlpha(OpenEditor& w) { return w.editor().m_scoreboard->m_primaryLabel->getFontColor().alpha; }
int secondaryAlpha(OpenEditor& w) { return w.editor().m_scoreboard->m_secondaryLabel->getFontColor().alpha; }

// Drags a knob upwards with the mouse through the frame, as a user turns it.
void dragUp(OpenEditor& w, int controlID, double pixels)
{
    const CRect knob = frameRectOf(w.control(controlID));
    CPoint where((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
    CFrame* frame = w.editor().getFrame();
    frame->onMouseDown(where, CButtonState(kLButton));
    CPoint moved(where.x, where.y - pixels);
    frame->onMouseMoved(moved, CButtonState(kLButton));
    frame->onMouseUp(moved, CButtonState(kLButton));
}

TEST(EditorRoads, AKnobTurnReachesTheHostOnceMarksThePresetAndShowsItsValue)
{
    OpenEditor w;
    w.tick();  // settles the scoreboard on the preset name
    EXPECT_EQ(primaryText(w), "Init");
    w.connector().calls.clear();

    dragUp(w, 9, 30);  // Diffusion
    const int index = w.indexOf(9);
    ASSERT_EQ(w.connector().calls.size(), 3u);
    EXPECT_EQ(w.connector().calls[0].kind, 'b');
    EXPECT_EQ(w.connector().calls[1].kind, 'v');
    EXPECT_EQ(w.connector().calls[2].kind, 'e');
    for (const ConnectorCall& call : w.connector().calls)
        EXPECT_EQ(call.index, index);
    const float position = w.connector().calls[1].value;
    EXPECT_GT(position, 0.f);
    EXPECT_FLOAT_EQ(w.control(9)->getValueNormalized(), position);
    // The host's echo reached the plug-in and the scoreboard.
    EXPECT_NEAR(w.plugIn().m_ctrlDiffusionAmount, position * 100, 0.5 + 1e-4);
    EXPECT_EQ(primaryText(w), std::to_string(static_cast<int>(std::ceil(position * 100 - 0.5))) + " %");
    EXPECT_EQ(secondaryText(w), "Diffusion");
    EXPECT_EQ(w.editor().m_presetName, "Init*");
    EXPECT_EQ(w.plugIn().PresetName(), "Init*");

    // A second turn keeps one mark; the press flagged the knob for the next tick.
    dragUp(w, 9, 10);
    EXPECT_EQ(w.editor().m_presetName, "Init*");
    EXPECT_TRUE(static_cast<TQGUIKnob*>(w.control(9))->m_touched);
    w.tick();
    EXPECT_FALSE(static_cast<TQGUIKnob*>(w.control(9))->m_touched);
}

TEST(EditorRoads, ANameWithAStarAnywhereIsNeverMarked)
{
    OpenEditor w;
    w.editor().presetInUse().Use("", "Lead * Warm", "Lead * Warm", "", "");
    dragUp(w, 9, 20);
    EXPECT_EQ(w.editor().m_presetName, "Lead * Warm");
    EXPECT_EQ(w.plugIn().PresetName(), "Lead * Warm");
}

TEST(EditorRoads, EditorButtonsNeitherMarkNorReachTheHost)
{
    OpenEditor w;
    w.connector().calls.clear();
    RavoziDerirOZOZAZ& e = w.editor();
    for (CControl* button : std::initializer_list<CControl*>{e.m_presetsButton, e.m_optionsButton, e.m_saveButton,
                                                             e.m_abButton})
        e.valueChanged(button);
    EXPECT_TRUE(w.connector().calls.empty());
    EXPECT_EQ(e.m_presetName, "Init");
    EXPECT_EQ(w.plugIn().PresetName(), "Init");
}

TEST(EditorRoads, HostChangesSetTheControlsWithoutMarking)
{
    OpenEditor w;
    w.tick();
    w.hostSets(2, 0.25f);
    EXPECT_FLOAT_EQ(w.control(2)->getValueNormalized(), 0.25f);
    EXPECT_EQ(primaryText(w), "25.0 %");
    w.hostSets(47, 0.f);  // power off
    EXPECT_FLOAT_EQ(w.control(47)->getValueNormalized(), 0.f);
    EXPECT_EQ(w.editor().m_presetName, "Init");
    // Host parameters without a record (bypass and the other fixed ones) change nothing.
    const float before = w.control(2)->getValueNormalized();
    w.editor().setGUIControlsWithNormalizedParameter(2056, 0.9f);
    w.editor().setGUIControlsWithNormalizedParameter(StereoDelayTQSock::kParameterCount, 0.9f);
    EXPECT_FLOAT_EQ(w.control(2)->getValueNormalized(), before);
}

TEST(EditorRoads, PositionsBecomeActualValuesWithTheRecordsTaper)
{
    OpenEditor w;
    RavoziDerirOZOZAZ& e = w.editor();
    // "Mod Rate" 0.01..15 Hz, volt/octave: the middle is the geometric middle sqrt(0.01 x 15).
    EXPECT_NEAR(e.setPlugInParameterNormalized(w.indexOf(11), 0.5f), std::sqrt(0.15), 0.005);
    // "Mod Effect" is a list 0..5: ties round downwards.
    EXPECT_EQ(e.setPlugInParameterNormalized(w.indexOf(10), 0.5f), 2.f);
    EXPECT_EQ(e.setPlugInParameterNormalized(w.indexOf(10), 0.51f), 3.f);
    EXPECT_FLOAT_EQ(e.setPlugInParameterNormalized(w.indexOf(2), 0.3f), 30.f);
    // An index without a record gives the position back and sends nothing.
    w.connector().calls.clear();
    EXPECT_EQ(e.setPlugInParameterNormalized(999, 0.3f), 0.3f);
    EXPECT_TRUE(w.connector().calls.empty());
}

// What the scoreboard shows for a host value of each kind of control.
TEST(EditorRoads, ScoreboardTexts)
{
    const struct {
        int controlID;
        double actual;
        const char* text;
        const char* name;
    } cases[] = {
        {11, 2.5, "2.50 Hz", "LFO Rate"},          // two decimals for the rate
        {2, 37.5, "37.5 %", "Dry / Wet"},          // one decimal for other real values
        {39, -3.25, "-3.2 dB", "Output"},          // printf rounds half to even here
        {0, 1234, "1234 ms", "Delay"},            // linked by default: the one "Delay" knob
        {5, 10.4, "Off", "Low Cut"},               // rounds to 10: off
        {5, 10.6, "11 Hz", "Low Cut"},
        {4, 20000, "Off", "High Cut"},
        {4, 19000, "19000 Hz", "High Cut"},
        {38, -120, "Off", "Bypass Threshold"},
        {38, -45.7, "-45 dB", "Bypass Threshold"}, // negative values truncate
        {22, 4, "1/32.", "Delay"},                 // synced: the note label alone
        {32, 12, "1/4", "Right Delay"},
        {24, 3, "2/1", "LFO Rate"},
        {29, 3, "3", "Gate Cycles"},
        {23, 150, "150 %", "Mid-Side Width"},      // sliders
        {17, 2.5, "2.5 ", "Filter Resonance"},
        {36, 1000, "1000 Hz", "Notch Bandwidth"},
    };
    OpenEditor w;
    w.tick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlID);
        SCOPED_TRACE(c.actual);
        w.hostSets(c.controlID, w.positionOf(c.controlID, c.actual));
        EXPECT_EQ(primaryText(w), c.text);
        EXPECT_EQ(secondaryText(w), c.name);
        EXPECT_EQ(primaryAlpha(w), 255);
    }
    // A value that is not a number never reads outside the label tables.
    w.editor().setGUIControlsWithNormalizedParameter(w.indexOf(24), std::nanf(""));
    EXPECT_LE(primaryText(w).size(), 5u);
    w.editor().setGUIControlsWithNormalizedParameter(w.indexOf(23), std::nanf(""));
    w.hostSets(36, w.positionOf(36, 1000));
    // Switches and buttons leave the scoreboard as it was.
    w.hostSets(13, 1.f);
    w.hostSets(48, 1.f);
    EXPECT_EQ(primaryText(w), "1000 Hz");
}

TEST(EditorRoads, SyncAndLinkChangesShowTheDelayControlInUse)
{
    OpenEditor w;
    w.tick();
    w.hostSets(45, 0.f);  // unlink: the scoreboard stays
    w.hostSets(2, 0.5f);
    w.hostSets(45, 0.f);
    EXPECT_EQ(primaryText(w), "50.0 %");
    w.hostSets(31, 1.f);  // right synced: its note value
    EXPECT_EQ(secondaryText(w), "Right Delay");
    EXPECT_EQ(primaryText(w), SyncedDelayLabels[4]);
    w.hostSets(21, 0.f);  // left not synced: milliseconds
    EXPECT_EQ(primaryText(w), "1000 ms");
    w.hostSets(45, 1.f);  // linked: the left control
    EXPECT_EQ(secondaryText(w), "Delay");
}

// The scoreboard's timing after the pointer leaves a control: the value holds 50 ticks (2.5 s),
// fades out over 10, the preset name replaces it and fades in over 9.
TEST(EditorRoads, ScoreboardHoldsThenFadesToThePresetNameTickByTick)
{
    OpenEditor w;
    w.tick();
    w.hostSets(2, 0.5f);
    w.editor().onMouseExited(w.control(2), w.editor().getFrame());
    std::vector<int> alphas;
    std::vector<std::string> texts;
    for (int i = 0; i < 70; ++i) {
        w.tick();
        alphas.push_back(primaryAlpha(w));
        EXPECT_EQ(secondaryAlpha(w), primaryAlpha(w));
        texts.push_back(primaryText(w));
    }
    std::vector<int> expected(50, 255);
    for (int a : {225, 200, 175, 150, 125, 100, 75, 50, 25, 0, 50, 75, 100, 125, 150, 175, 200, 225, 255, 255})
        expected.push_back(a);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(texts[58], "50.0 %");
    EXPECT_EQ(texts[59], "Init");
    EXPECT_EQ(secondaryText(w), "");
}

// A value the host changes (automation) shows, is held and fades back to the preset name as a
// hovered value does once the pointer leaves; the user's own turn of a knob stays while the
// pointer is on it.
TEST(EditorRoads, AValueTheHostChangesFadesBackToThePresetName)
{
    const struct {
        const char* what;
        std::function<void(OpenEditor&)> change;
        bool fades;
    } cases[] = {
        {"the host sets Dry / Wet", [](OpenEditor& w) { w.hostSets(2, 0.25f); }, true},
        {"the user turns Diffusion", [](OpenEditor& w) { dragUp(w, 9, 30); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor w;
        w.tick();
        c.change(w);
        const std::string value = primaryText(w);
        ASSERT_EQ(value.back(), '%');
        w.tick(49);
        EXPECT_EQ(primaryText(w), value);
        EXPECT_EQ(primaryAlpha(w), 255);
        w.tick(21);
        EXPECT_EQ(primaryText(w), c.fades ? w.editor().m_presetName : value);
        EXPECT_EQ(primaryAlpha(w), 255);
    }
}

TEST(EditorRoads, ValuesArrivingWhileTheWindowSettlesAreNotShown)
{
    OpenEditor w;  // the open pushed all 36 values, each echoed back
    EXPECT_EQ(primaryText(w), "Init");
    w.hostSets(2, 0.8f);
    EXPECT_EQ(primaryText(w), "Init");
    w.tick();
    EXPECT_EQ(primaryText(w), "Init");
    EXPECT_EQ(primaryAlpha(w), 255);
    // An edited name kept by the plug-in comes back with the plug-in's next editor.
    w.editor().presetInUse().MarkChanged();
    w.reopen();
    w.tick();
    EXPECT_EQ(primaryText(w), "Init*");
}

TEST(EditorRoads, HoveringShowsToolTipsAndValues)
{
    OpenEditor w;
    w.tick();
    RavoziDerirOZOZAZ& e = w.editor();
    e.onMouseEntered(w.control(38), e.getFrame());
    EXPECT_STREQ(e.m_tooltipBar->getText(),
                 "Bypasses the plugin's processing when both the dry and wet signals have dropped below this "
                 "threshold.");
    EXPECT_EQ(primaryText(w), "Off");
    e.onMouseExited(w.control(38), e.getFrame());
    EXPECT_STREQ(e.m_tooltipBar->getText(), "");
    // A movie button shows its hover frame; an on/off button only its tool tip.
    e.onMouseEntered(e.m_presetsButton, e.getFrame());
    EXPECT_EQ(e.m_presetsButton->getValue(), 1.f);
    EXPECT_STREQ(e.m_tooltipBar->getText(), "Toggle the presets panel.");
    e.onMouseExited(e.m_presetsButton, e.getFrame());
    EXPECT_EQ(e.m_presetsButton->getValue(), 0.f);
    w.hostSets(2, 0.5f);
    e.onMouseEntered(w.control(45), e.getFrame());
    EXPECT_STREQ(e.m_tooltipBar->getText(), "Link / unlink the left and right delay values.");
    EXPECT_EQ(primaryText(w), "50.0 %");

    // Through the frame: the pointer moving onto a knob reports it to the editor.
    const CRect knob = frameRectOf(w.control(9));
    CPoint where((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
    e.getFrame()->onMouseMoved(where, CButtonState());
    EXPECT_STREQ(e.m_tooltipBar->getText(), "Adds reverb diffusion on the wet signal.");
}

TEST(EditorRoads, TempoChangeShowsOnTheTickThenFadesLikeAValue)
{
    OpenEditor w;
    w.tick();
    w.editor().DisplayTempoChange(128);
    EXPECT_EQ(primaryText(w), "128.00");
    EXPECT_EQ(secondaryText(w), "Tempo");
    w.tick(50);
    EXPECT_EQ(primaryAlpha(w), 255);
    w.tick(10);
    EXPECT_EQ(primaryText(w), "Init");
    // Absurd tempos never overflow the text.
    w.editor().DisplayTempoChange(1e300);
    EXPECT_LT(primaryText(w).size(), 20u);
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// The audio thread only publishes a new host tempo; the editor shows it on its next tick.
TEST(EditorRoads, HostTempoFromAudioProcessingShowsOnTheNextTick)
{
    OpenEditor w;
    w.tick();
    std::vector<float> left(64, 0.f), right(64, 0.f), outLeft(64), outRight(64);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    w.plugIn().m_transport.tempo = 128.0;
    w.plugIn().processVSTAudioBuffer(inputs, outputs, 2, 64);
    EXPECT_EQ(primaryText(w), "Init");  // nothing until the tick
    w.tick();
    EXPECT_EQ(primaryText(w), "128.00");
    EXPECT_EQ(secondaryText(w), "Tempo");
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// A new host tempo and a new size chosen in the resize menu, both waiting for the same tick:
// the window is rebuilt at the new size and the tempo shows on the rebuilt scoreboard.
TEST(EditorRoads, TempoArrivingWithAScaleChangeShowsOnTheRebuiltWindow)
{
    OpenEditor w;
    w.tick();
    RavoziDerirOZOZAZ& e = w.editor();
    ASSERT_TRUE(e.m_resizeMenu->popup(e.getFrame(), CPoint(10, 10)));
    ASSERT_TRUE(e.m_resizeMenu->selectEntry(7));  // "200%"
    std::vector<float> left(64, 0.f), right(64, 0.f), outLeft(64), outRight(64);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    w.plugIn().m_transport.tempo = 97.5;
    w.plugIn().processVSTAudioBuffer(inputs, outputs, 2, 64);

    w.tick();
    EXPECT_EQ(e.getFrame()->getWidth(), 1710);
    EXPECT_EQ(primaryText(w), "97.50");
    EXPECT_EQ(secondaryText(w), "Tempo");
    w.tick(10);  // still held, as any tempo change is
    EXPECT_EQ(primaryText(w), "97.50");
    EXPECT_EQ(primaryAlpha(w), 255);
}

CPoint middleOf(OpenEditor& w, int controlID)
{
    const CRect r = frameRectOf(w.control(controlID));
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// What the host heard, as "b v e" (values as 'v'), and whether every call went to `index`.
std::string heard(OpenEditor& w, int index, bool& elsewhere)
{
    std::string kinds;
    elsewhere = false;
    for (const ConnectorCall& call : w.connector().calls) {
        kinds += call.kind;
        elsewhere = elsewhere || call.index != index;
    }
    return kinds;
}

// Each notch of the wheel over a knob or a slider moves it a hundredth of its range, up raising
// it, and reaches the host as one gesture around its value; the scoreboard shows the value as a
// drag does, and the preset name gets its mark. Over a dialog the wheel turns nothing beneath it.
TEST(EditorRoads, EachWheelNotchOverAKnobOrSliderIsOneGestureTheScoreboardShows)
{
    const struct {
        int controlID;
        float notches;
        const char* text;  // of the value after the notches, from its default
        const char* name;
    } cases[] = {
        {2, 1, "51.0 %", "Dry / Wet"},
        {2, -3, "47.0 %", "Dry / Wet"},
        {0, 1, "1020 ms", "Delay"},   // the linked delay knob: 0 to 2000 ms
        {23, 1, "102 %", "Mid-Side Width"},  // a slider: 0 to 200 %
        {23, -2, "96 %", "Mid-Side Width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.controlID) + " by " + std::to_string(c.notches));
        OpenEditor w;
        w.hostSets(3, 0.5f);  // MIDSIDE: the width slider shows
        w.tick();
        w.connector().calls.clear();
        CFrame* frame = w.editor().getFrame();
        const int index = w.indexOf(c.controlID);
        std::string expected;
        for (int i = 0; i < std::abs(c.notches); ++i) {
            frame->onWheel(middleOf(w, c.controlID), kMouseWheelAxisY, c.notches > 0 ? 1.f : -1.f, CButtonState());
            expected += "bve";
        }
        bool elsewhere = false;
        EXPECT_EQ(heard(w, index, elsewhere), expected);
        EXPECT_FALSE(elsewhere);
        w.tick();
        EXPECT_EQ(primaryText(w), c.text);
        EXPECT_EQ(secondaryText(w), c.name);
        EXPECT_EQ(w.editor().m_presetName, "Init*");
    }
}

// Presses and the wheel over a dialog reach nothing it hides; over the message box nothing at
// all; over the greyed panel beside a dialog they reach the control there, as the pointer shows.
TEST(EditorRoads, PressesAndTheWheelOverADialogTurnNothingBeneathIt)
{
    OpenEditor w(1.0);
    RavoziDerirOZOZAZ& e = w.editor();
    CFrame* frame = e.getFrame();
    const auto touch = [&](const CPoint& at) {
        w.connector().calls.clear();
        frame->onWheel(at, kMouseWheelAxisY, 1.f, CButtonState());
        CPoint p = at;
        frame->onMouseDown(p, CButtonState(kLButton));
        CPoint up(at.x, at.y - 30);
        frame->onMouseMoved(up, CButtonState(kLButton));
        frame->onMouseUp(up, CButtonState(kLButton));
        return !w.connector().calls.empty();
    };
    for (const int tag : {TAG_SAVE_BUTTON, TAG_OPTIONS_BUTTON}) {
        SCOPED_TRACE(tag);
        e.CheckForDialogChanges(tag);
        const CRect dialog = frameRectOf(e.m_activeDialog);
        int hidden = 0;
        for (const auto& [id, control] : e.m_controlMap) {
            const CPoint at = middleOf(w, id);
            if (!control->isVisible() || !dialog.pointInside(at))
                continue;
            ++hidden;
            EXPECT_FALSE(touch(at)) << "control " << id << " beneath the dialog";
        }
        EXPECT_GT(hidden, 0);
        EXPECT_TRUE(touch(middleOf(w, 2))) << "Dry / Wet beside the dialog";
        EXPECT_EQ(frame->getViewAt(middleOf(w, 2), true), w.control(2));
        e.CheckForDialogChanges(tag);
    }
    e.ShowGenericDialog(true);
    EXPECT_FALSE(touch(middleOf(w, 2))) << "under the message box";
}

// With Shift or Ctrl held a 40-pixel drag moves a knob or a slider less than half as far as a
// plain drag, and more than nothing, in one gesture; Alt drags as a plain drag does. A press
// with another button or modifier still does nothing.
TEST(EditorRoads, AShiftOrCtrlDragIsFineAndAnAltDragIsPlain)
{
    OpenEditor w;
    w.hostSets(3, 0.5f);  // MIDSIDE: the width slider shows
    CFrame* frame = w.editor().getFrame();
    for (const int id : {2, 23}) {
        SCOPED_TRACE(id);
        const CPoint start = middleOf(w, id);
        const float begin = w.control(id)->getValueNormalized();
        // How far a drag 40 pixels right (and so, for a knob, up the value) moves the value.
        const auto dragged = [&](int32 buttons) {
            w.hostSets(id, begin);
            w.connector().calls.clear();
            CPoint p = start;
            frame->onMouseDown(p, CButtonState(buttons));
            CPoint to(start.x + 40, start.y);
            frame->onMouseMoved(to, CButtonState(buttons));
            frame->onMouseUp(to, CButtonState(buttons));
            return w.control(id)->getValueNormalized() - begin;
        };
        const float plain = dragged(kLButton);
        ASSERT_GT(plain, 0.05f);
        for (const int32 fine : {int32(kShift), int32(kControl)}) {
            const float moved = dragged(kLButton | fine);
            EXPECT_GT(moved, 0.f) << fine;
            EXPECT_LT(moved, plain / 2) << fine;
            bool elsewhere = false;
            EXPECT_EQ(heard(w, w.indexOf(id), elsewhere), "bve") << fine;
            EXPECT_FALSE(elsewhere);
        }
        EXPECT_FLOAT_EQ(dragged(kLButton | kAlt), plain);
        for (const int32 other : {int32(kRButton), int32(kRButton | kShift), int32(kLButton | kApple)}) {
            EXPECT_EQ(dragged(other), 0.f) << other;
            EXPECT_TRUE(w.connector().calls.empty()) << other;
        }
    }
}

}  // namespace
}  // namespace editor_test
