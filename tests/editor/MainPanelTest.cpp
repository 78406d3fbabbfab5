// The main panel: its views as built, and the layout it takes from the parameter values
// (output mode, modulation effect and power, LFO sync, delay link and sync, feedback link),
// checked on the views and on pixels of the rendered window.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/DelayHelper.h"
#include "editor/EditorTestSupport.h"
#include "sdk/vstgui/Buttons.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIKnob.h"
#include "widgets/TQGUIKnobContainer.h"
#include "widgets/TQGUISliderContainer.h"

namespace editor_test {
namespace {

class NullListener : public IControlListener {
public:
    void valueChanged(CControl*) override {}
};

// A panel built on its own at a scale, with the product's providers installed.
struct LonePanel {
    explicit LonePanel(float scale)
        : providers(&helper, &helper)
    {
        setUpEnvironment();
        panel = new DelayMainPanel(CRect(0, 120 * scale, 1710 * scale, 120 * scale + 600 * scale), &listener, scale,
                                   map);
    }
    ~LonePanel() { panel->forget(); }

    DelayHelper helper;
    TQGUIHelper::ScopedProviders providers;
    NullListener listener;
    std::map<int, CControl*> map;
    DelayMainPanel* panel;
};

TEST(MainPanel, BuildsFiftyNineViewsWithTheConstructionState)
{
    LonePanel lone(1.f);
    DelayMainPanel& p = *lone.panel;
    ASSERT_EQ(p.getNbViews(), 59);
    EXPECT_EQ(lone.map.size(), 35u);
    EXPECT_EQ(lone.map.count(47), 0u);
    // Hidden at construction: the synced delay knobs, the intensity knob and the grey-out.
    const std::set<const CView*> hidden{p.m_delayLeftSyncedKnob, p.m_delayRightSyncedKnob, p.m_intensityKnob,
                                        p.m_greyOut};
    for (int i = 0; i < p.getNbViews(); ++i)
        EXPECT_EQ(p.getView(i)->isVisible(), hidden.count(p.getView(i)) == 0) << "view " << i;
    // Drawing order: titles first, the grey-out last, the wave view between the LFO pictures.
    EXPECT_EQ(p.getView(58), p.m_greyOut);
    EXPECT_EQ(p.getView(47), p.m_waveView);
    EXPECT_EQ(p.getView(14), p.m_resonanceSlider);
    EXPECT_EQ(p.getView(57), p.m_outputModeSwitch);
    // Places at scale 1.
    EXPECT_EQ(p.m_delayLeftKnob->getViewSize().getTopLeft(), CPoint(24, 160));
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getViewSize().getWidth(), 130);
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getViewSize().getHeight(), 115);
    EXPECT_EQ(p.m_greyOut->getViewSize(), CRect(0, 0, 1710, 600));
    EXPECT_EQ(p.m_greyOut->getAlphaValue(), 0.5f);
    // Knob details: feedback range, arc modes, texts.
    for (int id : {1, 7})
        EXPECT_EQ(static_cast<TQGUIKnob*>(lone.map[id])->getRange(), 240.f);
    EXPECT_NE(static_cast<TQGUIKnob*>(lone.map[0])->getRange(), 240.f);
    const struct {
        int id, arcMode;
    } arcs[] = {{4, 1}, {39, 2}, {37, 2}, {5, 0}, {2, 0}};
    for (const auto& a : arcs)
        EXPECT_EQ(static_cast<TQGUIKnob*>(lone.map[a.id])->m_arcMode, a.arcMode) << a.id;
    auto* sleep = static_cast<TQGUIKnob*>(lone.map[38]);
    EXPECT_STREQ(sleep->m_displayName, "Bypass Threshold");
    EXPECT_STREQ(sleep->m_units, " dB");
    EXPECT_STREQ(p.m_delayLeftLabel->getText(), "L");
}

TEST(MainPanel, GeometryAtThreeQuartersScale)
{
    LonePanel lone(0.75f);
    DelayMainPanel& p = *lone.panel;
    const CRect knob = p.m_delayLeftKnob->getViewSize();
    EXPECT_EQ(knob.getTopLeft(), CPoint(18, 120));
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getWidth(), 97);
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getHeight(), 86);
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getBackground()->getHeight(), 8686);  // 101 frames
    EXPECT_EQ(p.m_waveView->getViewSize(), CRect(881.25, 291.75, 1089, 389.25));
    EXPECT_EQ(p.m_delayRightLabel->getViewSize().getWidth(), 30);
    EXPECT_EQ(p.m_delayRightLabel->getFont()->getSize(), 22.5);
    EXPECT_EQ(p.m_greyOut->getBackground()->getWidth(), 1282);
    EXPECT_EQ(p.m_greyOut->getBackground()->getHeight(), 450);
}

TEST(MainPanel, WithoutPicturesOnlyLabelsAndWaveViewAreBuiltAndEveryOperationIsSafe)
{
    setUpEnvironment();
    const std::string pictures = getResourceFolder();
    const auto empty = std::filesystem::temp_directory_path() / "vantrel-no-pictures";
    std::filesystem::create_directories(empty);
    setResourceFolder(empty.string());
    {
        LonePanel lone(0.6f);
        DelayMainPanel& p = *lone.panel;
        EXPECT_EQ(p.getNbViews(), 5);
        EXPECT_TRUE(lone.map.empty());
        p.UpdateOutputMode(0.5f);
        p.UpdateModulationEffect(0.8f);
        p.UpdateModulationStatus(false);
        p.UpdateModulationRateSync(true);
        p.UpdateDelayLinkAndSyncStatus(true, true, false);
        p.UpdateFeedbackLinkStatus(true);
        p.ReloadColorItems();
        p.SetGreyOut(true);
        p.Update(0.5);
        EXPECT_FALSE(p.m_delayLeftLabel->isVisible());
    }
    setResourceFolder(pictures);
}

TEST(MainPanel, OutputModeShowsTheWidthSliderOnlyForMidSide)
{
    OpenEditor w;
    const struct {
        float value;
        bool width;
    } cases[] = {{0.f, false}, {0.5f, true}, {1.f, false}};
    for (const auto& c : cases) {
        w.hostSets(3, c.value);
        EXPECT_EQ(w.panel().m_widthSlider->isVisible(), c.width) << c.value;
    }
}

TEST(MainPanel, ModulationEffectShowsItsControlsAndMovesDepthAndRate)
{
    OpenEditor w;
    const float s = w.editor().m_scale;
    const struct {
        float value;
        bool cutoff, intensity, resonance, notch;
        double depthX, rateX;
    } cases[] = {
        {0.0f, true, false, true, false, 1248, 1383},   // LPF
        {0.2f, true, false, false, true, 1248, 1383},   // NOTCH
        {0.4f, true, false, true, false, 1248, 1383},   // HPF
        {0.6f, false, true, false, false, 1248, 1383},  // PHASER
        {0.8f, false, false, false, false, 1173, 1323}, // CHORUS
        {1.0f, false, false, false, false, 1173, 1323}, // VOLUME
        {0.0f, true, false, true, false, 1248, 1383},   // back
    };
    DelayMainPanel& p = w.panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        w.hostSets(10, c.value);
        EXPECT_EQ(p.m_cutoffKnob->isVisible(), c.cutoff);
        EXPECT_EQ(p.m_intensityKnob->isVisible(), c.intensity);
        EXPECT_EQ(p.m_resonanceSlider->isVisible(), c.resonance);
        EXPECT_EQ(p.m_notchSlider->isVisible(), c.notch);
        EXPECT_EQ(p.m_lfoDepthKnob->getViewSize().getTopLeft(),
                  CPoint(static_cast<float>(c.depthX) * s, static_cast<float>(153) * s));
        EXPECT_EQ(p.m_lfoRateKnob->getViewSize().left, static_cast<float>(c.rateX) * s);
        EXPECT_EQ(p.m_lfoRateSyncedKnob->getViewSize().left, static_cast<float>(c.rateX) * s);
        EXPECT_FLOAT_EQ(p.m_effectSwitch->getValue(), c.value);
    }
}

TEST(MainPanel, ModulationPowerDimsAndSwapsTheDisabledPictures)
{
    OpenEditor w(1.0);
    DelayMainPanel& p = w.panel();
    w.hostSets(48, 1.f);
    const CBitmap* enabledHandle = p.m_resonanceSlider->m_slider->getHandle();
    cairo_surface_t* on = w.render();
    w.hostSets(48, 0.f);
    cairo_surface_t* off = w.render();
    for (CView* v : std::initializer_list<CView*>{p.m_lfoDepthKnob, p.m_lfoRateKnob, p.m_lfoRateSyncedKnob,
                                                  p.m_intensityKnob, p.m_cutoffKnob, p.m_resonanceSlider,
                                                  p.m_notchSlider})
        EXPECT_FLOAT_EQ(v->getAlphaValue(), 0.6f);
    for (CView* v : std::initializer_list<CView*>{p.m_lfoBackgroundDisabled, p.m_effectListDisabled,
                                                  p.m_lfoWaveDisabled, p.m_lfoSyncDisabled})
        EXPECT_TRUE(v->isVisible());
    for (CView* v : std::initializer_list<CView*>{p.m_lfoBackground, p.m_effectListOff, p.m_effectSwitch,
                                                  p.m_lfoWaveOff, p.m_mixPositionSwitch, p.m_lfoWaveSwitch,
                                                  p.m_lfoSyncButton})
        EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(p.m_waveView->m_disabled);
    EXPECT_FALSE(p.m_resonanceSlider->getMouseEnabled());
    const CBitmap* disabledHandle = p.m_resonanceSlider->m_slider->getHandle();
    EXPECT_NE(disabledHandle, enabledHandle);
    EXPECT_EQ(p.m_notchSlider->m_slider->getHandle(), disabledHandle);

    // What a user sees: the modulation knobs' area is darker.
    const CRect knobs = frameRectOf(p.m_lfoDepthKnob);
    EXPECT_LT(meanColour(off, knobs).brightness(), meanColour(on, knobs).brightness() - 5);
    cairo_surface_destroy(on);
    cairo_surface_destroy(off);

    // A new colour scheme keeps the dimmed sliders' disabled handles; the width slider changes.
    const CBitmap* widthHandle = p.m_widthSlider->m_slider->getHandle();
    w.editor().ApplyColorScheme(2);
    EXPECT_EQ(p.m_resonanceSlider->m_slider->getHandle(), disabledHandle);
    EXPECT_NE(p.m_widthSlider->m_slider->getHandle(), widthHandle);
    EXPECT_EQ(p.m_widthSlider->m_slider->m_fillColor, w.editor().m_helper.GetActiveColor(false));

    w.hostSets(48, 1.f);
    EXPECT_FLOAT_EQ(p.m_cutoffKnob->getAlphaValue(), 1.f);
    EXPECT_TRUE(p.m_lfoSyncButton->isVisible());
    EXPECT_FALSE(p.m_lfoSyncDisabled->isVisible());
    EXPECT_TRUE(p.m_resonanceSlider->getMouseEnabled());
}

TEST(MainPanel, LfoSyncSwapsTheRateKnobs)
{
    OpenEditor w;
    w.hostSets(34, 1.f);
    EXPECT_FALSE(w.panel().m_lfoRateKnob->isVisible());
    EXPECT_TRUE(w.panel().m_lfoRateSyncedKnob->isVisible());
    w.hostSets(34, 0.f);
    EXPECT_TRUE(w.panel().m_lfoRateKnob->isVisible());
    EXPECT_FALSE(w.panel().m_lfoRateSyncedKnob->isVisible());
}

TEST(MainPanel, DelayLinkAndSyncShowOneLargeKnobOrTwo)
{
    OpenEditor w(1.0);
    DelayMainPanel& p = w.panel();
    w.hostSets(21, 0.f);
    w.hostSets(31, 1.f);
    w.hostSets(45, 1.f);
    EXPECT_FALSE(p.m_delayLinkDivider->isVisible());
    EXPECT_FALSE(p.m_delayRightKnob->isVisible());
    EXPECT_FALSE(p.m_delayRightSyncedKnob->isVisible());
    EXPECT_FALSE(p.m_syncRightButton->isVisible());
    EXPECT_FALSE(p.m_delayLeftLabel->isVisible());
    EXPECT_TRUE(p.m_delayLeftKnob->isVisible());
    EXPECT_EQ(p.m_delayLeftKnob->getViewSize().getTopLeft(), CPoint(70, 122));
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getWidth(), 180);
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getHeight(), 159);
    EXPECT_STREQ(p.m_delayLeftKnob->m_knob->GetTooltip(), "Controls the delay time.");
    EXPECT_STREQ(p.m_delayLeftKnob->m_knob->m_displayName, "Delay");

    w.hostSets(45, 0.f);
    EXPECT_TRUE(p.m_delayRightSyncedKnob->isVisible());
    EXPECT_FALSE(p.m_delayRightKnob->isVisible());
    EXPECT_TRUE(p.m_delayLinkDivider->isVisible());
    EXPECT_EQ(p.m_delayLeftKnob->getViewSize().getTopLeft(), CPoint(24, 160));
    EXPECT_EQ(p.m_delayLeftKnob->m_knob->getWidth(), 130);
    EXPECT_STREQ(p.m_delayLeftKnob->m_knob->GetTooltip(), "Controls the delay time of the left channel.");
    EXPECT_STREQ(p.m_delayLeftSyncedKnob->m_knob->m_displayName, "Left Delay");

    w.hostSets(21, 1.f);
    EXPECT_FALSE(p.m_delayLeftKnob->isVisible());
    EXPECT_TRUE(p.m_delayLeftSyncedKnob->isVisible());
}

TEST(MainPanel, FeedbackLinkShowsOneLargeKnobOrTwo)
{
    OpenEditor w(1.0);
    DelayMainPanel& p = w.panel();
    w.hostSets(46, 1.f);
    for (CView* v : std::initializer_list<CView*>{p.m_feedbackLinkDivider, p.m_feedbackRightKnob,
                                                  p.m_feedbackLeftLabel, p.m_feedbackRightLabel})
        EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(p.m_feedbackLeftKnob->getViewSize().getTopLeft(), CPoint(370, 122));
    EXPECT_STREQ(p.m_feedbackLeftKnob->m_knob->m_displayName, "Feedback");
    w.hostSets(46, 0.f);
    EXPECT_TRUE(p.m_feedbackRightKnob->isVisible());
    EXPECT_EQ(p.m_feedbackLeftKnob->getViewSize().getTopLeft(), CPoint(324, 160));
    EXPECT_STREQ(p.m_feedbackLeftKnob->m_knob->m_displayName, "Left Feedback");
}

TEST(MainPanel, LfoHeadFollowsThePhaseOnlyWhileShown)
{
    OpenEditor w;
    DelayMainPanel& p = w.panel();
    p.Update(0.5);
    EXPECT_DOUBLE_EQ(p.m_waveView->m_position, p.m_waveView->m_pointCount * 0.5);
    p.Update(7.0);  // whatever the audio thread hands over, the head stays on the picture
    EXPECT_DOUBLE_EQ(p.m_waveView->m_position, p.m_waveView->m_pointCount);
    p.ShowLFOWaveView(false);
    p.Update(0.25);
    EXPECT_DOUBLE_EQ(p.m_waveView->m_position, p.m_waveView->m_pointCount);
}

// Pixel probes of the rendered window: the grey-out darkens the panel, a knob's arc reaches
// its value, and the accent colour of the scheme is on screen.
TEST(MainPanel, RenderedPixelsShowGreyOutArcAndAccent)
{
    OpenEditor w(1.0);
    const CColor accent = w.editor().m_helper.GetActiveColor(false);
    const CRect panel = frameRectOf(w.editor().m_mainPanel);
    cairo_surface_t* plain = w.render();
    w.panel().SetGreyOut(true);
    cairo_surface_t* greyed = w.render();
    EXPECT_LT(meanColour(greyed, panel).brightness(), meanColour(plain, panel).brightness() * 0.8);
    cairo_surface_destroy(plain);
    cairo_surface_destroy(greyed);
    w.panel().SetGreyOut(false);

    // Dry / Wet's arc runs clockwise from the lower left: at 25 % it stays in the left half; at
    // 100 % it passes the upper right and reaches the lower right.
    const CRect knob = frameRectOf(w.control(2));
    const CRect lowerRight(knob.left + knob.getWidth() * 0.6, knob.top + knob.getHeight() * 0.45, knob.right,
                           knob.top + knob.getHeight() * 0.85);
    const CRect upperRight(knob.left + knob.getWidth() * 0.6, knob.top, knob.right, knob.top + knob.getHeight() * 0.4);
    w.hostSets(2, 0.25f);
    cairo_surface_t* quarter = w.render();
    w.saveRender("dry_wet_quarter");
    EXPECT_FALSE(containsColour(quarter, lowerRight, accent, 12));
    EXPECT_FALSE(containsColour(quarter, upperRight, accent, 12));
    cairo_surface_destroy(quarter);
    w.hostSets(2, 1.f);
    cairo_surface_t* full = w.render();
    EXPECT_TRUE(containsColour(full, lowerRight, accent, 12));
    EXPECT_TRUE(containsColour(full, upperRight, accent, 12));
    // The scoreboard's text is drawn in the accent colour.
    w.tick();
    cairo_surface_destroy(full);
    cairo_surface_t* named = w.render();
    EXPECT_TRUE(containsColour(named, frameRectOf(w.editor().m_scoreboard), accent, 20));
    cairo_surface_destroy(named);
}

// Every control of the panel, found by its drawing position and its place at scale 1, drives
// the parameter the user expects there: its tag names that parameter in the plug-in's own
// parameter table, and the editor's control map finds the control under that tag.
TEST(MainPanel, EachControlDrivesTheParameterOfItsPlace)
{
    const struct {
        int z;
        CPoint place;
        const char* parameter;
    } controls[] = {
        {14, {1222, 305}, "Mod Resonance"}, {15, {1222, 305}, "Mod Notch"},
        {16, {65, 350}, "MS Width"},        {17, {22, 110}, "Sync Left"},
        {18, {165, 110}, "Sync Right"},     {19, {1451, 106}, "LFO Sync"},
        {21, {113, 296}, "Link Delay"},     {22, {414, 296}, "Link FB"},
        {23, {24, 160}, "Delay Left"},      {24, {24, 160}, "Delay L Synced"},
        {25, {166, 160}, "Delay Right"},    {26, {166, 160}, "Delay R Synced"},
        {27, {324, 160}, "FB Left"},        {28, {466, 160}, "FB Right"},
        {29, {626, 111}, "Diffusion"},      {30, {770, 111}, "Overdrive"},
        {31, {697, 279}, "Ducking"},        {32, {626, 429}, "Reverse"},
        {33, {770, 429}, "Gate"},           {34, {1113, 153}, "Mod Cutoff"},
        {35, {1113, 153}, "Mod Intensity"}, {36, {1248, 153}, "Mod Depth"},
        {37, {1383, 153}, "Mod Rate"},      {38, {1383, 153}, "Mod Synced Rate"},
        {39, {322, 429}, "Low Cut"},        {40, {462, 429}, "High Cut"},
        {41, {1562, 50}, "Dry / Wet"},      {42, {1562, 183}, "Output Gain"},
        {43, {1562, 316}, "Input Gain"},    {44, {1562, 449}, "Sleep"},
        {50, {1174, 517}, "LFO Wave"},      {53, {920, 114}, "Mod Mix"},
        {54, {920, 217}, "Mod Effect"},     {55, {1283, 77}, "Mod Power"},
        {57, {18, 441}, "Output Mode"},
    };
    LonePanel lone(1.f);
    StereoDelayTQSock plugIn;
    std::set<int> tags;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.parameter);
        CView* view = lone.panel->getView(c.z);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewSize().getTopLeft(), c.place);
        // Knobs and sliders report through the control inside their container.
        CControl* control = dynamic_cast<CControl*>(view);
        if (auto* knob = dynamic_cast<TQGUIKnobContainer*>(view))
            control = knob->m_knob;
        else if (auto* slider = dynamic_cast<TQGUISliderContainer*>(view))
            control = slider->m_slider;
        ASSERT_NE(control, nullptr);
        const CUICtrl* record = plugIn.getUICtrlByControlID(static_cast<uint32_t>(control->getTag()));
        ASSERT_NE(record, nullptr) << "tag " << control->getTag();
        EXPECT_STREQ(record->name, c.parameter);
        EXPECT_EQ(lone.map[control->getTag()], control);
        tags.insert(control->getTag());
    }
    EXPECT_EQ(tags.size(), lone.map.size());  // no control left out, none driving a parameter twice
}

// The panel's child that holds `control` (the control itself, or its knob or slider container).
int placeInPanel(DelayMainPanel& panel, CControl* control)
{
    for (int z = 0; z < panel.getNbViews(); ++z)
        if (panel.getView(z) == control || panel.getView(z) == control->getParentView())
            return z;
    return -1;
}

// The rectangles of the views that take input and lie over `control` in the panel: later in
// its drawing order, shown, and overlapping the control's rectangle.
std::vector<CRect> neighboursOver(DelayMainPanel& panel, CControl* control)
{
    std::vector<CRect> over;
    const CRect own = frameRectOf(control);
    for (int z = placeInPanel(panel, control) + 1; z < panel.getNbViews(); ++z) {
        CView* view = panel.getView(z);
        const bool takesInput = dynamic_cast<CControl*>(view) || dynamic_cast<CViewContainer*>(view);
        if (view->isVisible() && view->getMouseEnabled() && takesInput && frameRectOf(view).rectOverlap(own))
            over.push_back(frameRectOf(view));
    }
    return over;
}

// A press on any pixel that shows a control's state (its light, its word, its frame) reaches
// that control and begins no gesture elsewhere, and the pointer there shows that control: for
// every on/off button of the panel, and every other control a neighbour's rectangle lies over
// (the sync buttons under the delay knobs, the LFO sync button under the rate knob), found by
// geometry in the layouts that put knobs over them, at "100%" and "200%".
TEST(MainPanel, APressWhereAControlShowsItsStateReachesThatControl)
{
    // Link Delay, Link FB, Mod Power, Mod Effect, LFO Sync.
    const struct Layout {
        const char* name;
        std::vector<std::pair<int, float>> values;
    } layouts[] = {
        {"delay and feedback linked, modulation off", {{45, 1.f}, {46, 1.f}, {48, 0.f}, {10, 0.f}, {34, 0.f}}},
        {"unlinked, modulation on", {{45, 0.f}, {46, 0.f}, {48, 1.f}, {10, 0.f}, {34, 0.f}}},
        {"chorus with the LFO rate synced", {{45, 1.f}, {46, 1.f}, {48, 1.f}, {10, 0.8f}, {34, 1.f}}},
    };
    std::set<int> overlapped;
    for (const float scale : {0.6f, 1.0f}) {
        OpenEditor w(scale);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(layout.name) + " at " + std::to_string(scale));
            for (const auto& [id, value] : layout.values)
                w.hostSets(id, value);
            CFrame* frame = w.editor().getFrame();
            for (const auto& [id, control] : w.editor().m_controlMap) {
                if (!control->isVisible() || !control->getParentView()->isVisible() || id == 47)
                    continue;
                const std::vector<CRect> over = neighboursOver(w.panel(), control);
                const bool onOff = dynamic_cast<COnOffButton*>(control) != nullptr;
                if (!onOff && over.empty())
                    continue;
                if (!over.empty())
                    overlapped.insert(id);
                SCOPED_TRACE("control " + std::to_string(id));
                const float start = control->getValue();
                const std::vector<CPoint> shown = pixelsShowingState(frame, control, start < 0.5f ? 1.f : 0.f);
                ASSERT_FALSE(shown.empty());
                // Every pixel under a neighbour's rectangle is contested; a spread of them, and of the
                // others, is pressed.
                std::vector<CPoint> contested, clear;
                for (const CPoint& p : shown)
                    (std::any_of(over.begin(), over.end(), [&](const CRect& r) { return r.pointInside(p); })
                         ? contested
                         : clear)
                        .push_back(p);
                std::vector<CPoint> pressed = spread(contested, 8);
                for (const CPoint& p : spread(clear, 4))
                    pressed.push_back(p);
                for (const CPoint& pixel : pressed) {
                    CPoint at(pixel.x + 0.5, pixel.y + 0.5);
                    SCOPED_TRACE("pixel " + std::to_string(int(pixel.x)) + "," + std::to_string(int(pixel.y)));
                    EXPECT_EQ(frame->getViewAt(at, true), control) << "the pointer shows another view";
                    const float before = control->getValue();
                    w.connector().calls.clear();
                    frame->onMouseDown(at, CButtonState(kLButton));
                    frame->onMouseUp(at, CButtonState(kLButton));
                    std::string gestures;
                    for (const ConnectorCall& call : w.connector().calls)
                        if (call.kind != 'v')
                            gestures += std::string(1, call.kind) + (call.index == w.indexOf(id) ? "" : "?");
                    EXPECT_EQ(gestures, "be") << "one gesture on the control, none elsewhere ('?')";
                    if (onOff) {
                        EXPECT_NE(control->getValue(), before) << "the button did not toggle";
                    }
                }
                if (control->getValue() != start)
                    w.hostSets(id, start);
            }
        }
    }
    // The geometry found the controls that lie under a neighbour.
    for (const int id : {21, 31, 34})
        EXPECT_TRUE(overlapped.count(id)) << "control " << id << " was never found under a neighbour";
}

}  // namespace
}  // namespace editor_test
