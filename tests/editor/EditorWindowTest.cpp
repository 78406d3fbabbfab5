// The editor window: sizes per scale, the view tree in z-order, the control map, rebuilds at a
// new scale through the resize menu, and two editors of two plug-in instances at once.

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/DelayPreferences.h"
#include "editor/DelayResource.h"
#include "editor/DelayWindowSize.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIKnob.h"
#include "widgets/TQGUISlider.h"

namespace editor_test {
namespace {

// The window's pixel size for the scale the plug-in kept from an earlier resize (0: none, so
// the default 0.6 of "100%"). The scale is single precision: 0.7 and 0.9 lose a pixel.
TEST(EditorWindow, WindowSizeFollowsTheKeptScale)
{
    const struct {
        double kept;
        int width, height;
    } cases[] = {
        {0.0, 1026, 504}, {0.5f, 855, 420},   {0.6f, 1026, 504}, {0.7f, 1196, 587},
        {0.8f, 1368, 672}, {0.9f, 1538, 755}, {1.0, 1710, 840},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        OpenEditor window(c.kept);
        EXPECT_EQ(window.openInfo().customGUIWidth, c.width);
        EXPECT_EQ(window.openInfo().customGUIHeight, c.height);
        EXPECT_EQ(window.editor().getFrame()->getWidth(), c.width);
        EXPECT_EQ(window.editor().getFrame()->getHeight(), c.height);
    }
}

TEST(EditorWindow, BuildsTheTwentyTwoViewsInDrawingOrder)
{
    OpenEditor window(1.0);
    RavoziDerirOZOZAZ& e = window.editor();
    CFrame* frame = e.getFrame();
    ASSERT_EQ(frame->getNbViews(), 22);
    const CView* expected[] = {e.m_textureTop,    e.m_textureLeft,     e.m_textureRight,   e.m_textureBottom,
                               nullptr /*metal*/, e.m_mainPanel,       nullptr /*logo*/,   nullptr /*logo*/,
                               e.m_outputDisplay, e.m_scoreboard,      e.m_saveButton,     e.m_abButton,
                               e.m_presetsButton, e.m_optionsButton,   e.m_resizeButton,   e.m_powerButton,
                               e.m_savePresetDialog, e.m_optionsDialog, e.m_presetsDialog, e.m_tooltipBar,
                               e.m_genericDialog, e.m_brightnessOverlay};
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        if (expected[i])
            EXPECT_EQ(frame->getView(i), expected[i]);
        else
            EXPECT_NE(frame->getView(i), nullptr);
    }
    EXPECT_FALSE(frame->getView(4)->getMouseEnabled());  // the background picture
    for (int logo : {6, 7})
        EXPECT_EQ(dynamic_cast<CControl*>(frame->getView(logo))->getTag(), TAG_LOGO);
    const struct {
        int tag;
        const CControl* control;
    } tags[] = {{TAG_SAVE_BUTTON, e.m_saveButton},       {TAG_AB_BUTTON, e.m_abButton},
                {TAG_PRESETS_BUTTON, e.m_presetsButton}, {TAG_OPTIONS_BUTTON, e.m_optionsButton},
                {TAG_RESIZE_BUTTON, e.m_resizeButton},   {47, e.m_powerButton}};
    for (const auto& t : tags)
        EXPECT_EQ(t.control->getTag(), t.tag);

    // Places at scale 1 (design pixels), dialogs hidden, the overlay invisible and mouse-blind.
    EXPECT_EQ(e.m_mainPanel->getViewSize(), CRect(0, 120, 1710, 720));
    EXPECT_EQ(e.m_powerButton->getViewSize(), CRect(1585, 7, 1695, 117));
    EXPECT_EQ(e.m_scoreboard->getViewSize(), CRect(550, 20, 1170, 110));
    EXPECT_EQ(e.m_tooltipBar->getViewSize(), CRect(180, 760, 1380, 840));
    EXPECT_EQ(e.m_presetsDialog->getViewSize().left, 100);
    EXPECT_EQ(e.m_presetsDialog->getViewSize().top, 145);
    EXPECT_EQ(e.m_genericDialog->getViewSize().getTopLeft(), CPoint(470, 205.5));
    for (const CView* dialog : {e.m_savePresetDialog, e.m_optionsDialog, e.m_presetsDialog, e.m_genericDialog})
        EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(e.m_brightnessOverlay->getAlphaValue(), 0.f);
    EXPECT_FALSE(e.m_brightnessOverlay->getMouseEnabled());

    // The resize menu is not part of the tree.
    ASSERT_NE(e.m_resizeMenu, nullptr);
    EXPECT_FALSE(e.m_resizeMenu->isAttached());
    EXPECT_EQ(e.m_resizeMenu->getTag(), TAG_RESIZE_MENU);
    const char* entries[] = {"Resize", "", "75%", "100%", "125%", "150%", "175%", "200%"};
    ASSERT_EQ(e.m_resizeMenu->getNbEntries(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(e.m_resizeMenu->getEntryTitle(i), entries[i]);
    EXPECT_TRUE(e.m_resizeMenu->isSeparator(1));
    EXPECT_EQ(e.m_resizeMenu->getCurrentIndex(), 7) << "the size in use, 200%";
}

TEST(EditorWindow, ControlMapHoldsThePanelsControlsAndPower)
{
    OpenEditor window;
    std::set<int> ids;
    for (const auto& entry : window.editor().m_controlMap)
        ids.insert(entry.first);
    const std::set<int> expected{0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                 19, 21, 22, 23, 24, 29, 30, 31, 32, 34, 36, 37, 38, 39, 45, 46, 47, 48};
    EXPECT_EQ(ids, expected);
    // Knobs and sliders enter their inner control, whose tag is the control ID.
    EXPECT_EQ(window.control(0), window.panel().m_delayLeftKnob->m_knob);
    EXPECT_EQ(window.control(23), window.panel().m_widthSlider->m_slider);
    EXPECT_EQ(window.control(47), window.editor().m_powerButton);
    for (const auto& [id, control] : window.editor().m_controlMap)
        EXPECT_EQ(control->getTag(), id);
}

TEST(EditorWindow, OpeningSendsTheHostNothingAndShowsTheHostsValues)
{
    // A host recording edits hears only what the user does: opening the window is not one.
    OpenEditor window;
    EXPECT_TRUE(window.connector().calls.empty());
    // Each control shows the plug-in's value: Dry / Wet 50 %, delay 1000 of 2000 ms.
    EXPECT_FLOAT_EQ(window.control(2)->getValueNormalized(), 0.5f);
    EXPECT_FLOAT_EQ(window.control(0)->getValueNormalized(), 0.5f);
    EXPECT_FLOAT_EQ(window.control(45)->getValueNormalized(), 1.f);
}

// Chooses `entry` of the resize menu the way a user does: RESIZE pops the menu up, a press on
// the entry's row chooses it.
void chooseResizeEntry(OpenEditor& window, int entry)
{
    RavoziDerirOZOZAZ& e = window.editor();
    e.valueChanged(e.m_resizeButton);
    COptionMenu* menu = e.m_resizeMenu;
    ASSERT_TRUE(menu->isPopupOpen());
    const CRect box = menu->getPopupBox();
    const double row = box.getHeight() / menu->getNbEntries();
    CPoint where(box.left + 5, box.top + (entry + 0.5) * row);
    e.getFrame()->onMouseDown(where, CButtonState(kLButton));
    e.getFrame()->onMouseUp(where, CButtonState(kLButton));
    EXPECT_FALSE(menu->isPopupOpen());
}

int g_hostWidth = 0;
int g_hostHeight = 0;
void recordHostResize(void*, int left, int top, int right, int bottom)
{
    g_hostWidth = right - left;
    g_hostHeight = bottom - top;
}

TEST(EditorWindow, ResizeMenuRebuildsTheWindowOnTheNextTick)
{
    RavoziDerirOZOZAZ::SetHostViewResizer(recordHostResize);
    OpenEditor window;
    window.openInfo().vst3View = nullptr;
    window.editor().m_vst3View = &g_hostWidth;  // any hosting view
    window.tick();
    window.connector().calls.clear();

    chooseResizeEntry(window, 4);  // "125%"
    EXPECT_EQ(window.editor().getFrame()->getWidth(), 1026);  // nothing until the tick
    EXPECT_FLOAT_EQ(static_cast<float>(window.plugIn().m_guiScale), 0.7f);
    window.tick();
    EXPECT_EQ(static_cast<int>(window.editor().getFrame()->getWidth()), 1196);
    EXPECT_EQ(static_cast<int>(window.editor().getFrame()->getHeight()), 587);
    EXPECT_EQ(g_hostWidth, 1196);
    EXPECT_EQ(g_hostHeight, 587);
    EXPECT_EQ(window.editor().getFrame()->getNbViews(), 22);
    // The rebuild sends the host nothing.
    EXPECT_TRUE(window.connector().calls.empty());
    // The knobs of the new tree are built at the new scale: "KNOB_114" at 0.7.
    EXPECT_EQ(window.panel().m_delayRightKnob->m_knob->getWidth(), std::trunc(130.5 * 0.7f));
    window.tick();
    EXPECT_STREQ(window.editor().m_scoreboard->m_primaryLabel->getText(), "Init");

    // The next editor of this plug-in opens at the chosen size.
    window.close();
    OpenEditor reopened(window.plugIn().m_guiScale);
    EXPECT_EQ(reopened.openInfo().customGUIWidth, 1196);
    RavoziDerirOZOZAZ::SetHostViewResizer(nullptr);
}

TEST(EditorWindow, ResizeMenuAnswersTheKeysWhileOpen)
{
    OpenEditor window;
    RavoziDerirOZOZAZ& e = window.editor();
    auto press = [&](uint8 virt) {
        VstKeyCode code;
        code.virt = virt;
        e.getFrame()->onKeyDown(code);
    };
    e.valueChanged(e.m_resizeButton);
    ASSERT_TRUE(e.m_resizeMenu->isPopupOpen());
    press(VKEY_DOWN);
    press(VKEY_ESCAPE);
    EXPECT_FALSE(e.m_resizeMenu->isPopupOpen());
    EXPECT_FALSE(e.m_resizePending);
    // Up to the title at the top, then down over the separator, "75%" and "100%" to "125%".
    e.valueChanged(e.m_resizeButton);
    for (int i = 0; i < 8; ++i)
        press(VKEY_UP);
    for (int i = 0; i < 3; ++i)
        press(VKEY_DOWN);
    press(VKEY_RETURN);
    EXPECT_FALSE(e.m_resizeMenu->isPopupOpen());
    EXPECT_TRUE(e.m_resizePending);
    EXPECT_FLOAT_EQ(static_cast<float>(window.plugIn().m_guiScale), 0.7f);
}

// The menu opens on the size the window has, at every size, after a rebuild at another and
// after its title was chosen (which leaves the menu on the title): Return alone keeps the size.
TEST(EditorWindow, ResizeMenuOpensOnTheSizeInUse)
{
    constexpr int kNothing = -1;
    constexpr int kTitle = 0;
    struct Case {
        double keptScale;  // the plug-in's size when the window opens
        int chooseFirst;   // an entry chosen (and the window rebuilt) before, or kNothing
        int entry;         // the entry of the size in use
    };
    const std::vector<Case> cases = {
        {0.0, kNothing, 3}, {0.5, kNothing, 2}, {0.6, kNothing, 3}, {0.7, kNothing, 4}, {0.8, kNothing, 5},
        {0.9, kNothing, 6}, {1.0, kNothing, 7}, {0.6, 7, 7},        {1.0, 4, 4},        {0.8, kTitle, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opened at " << c.keptScale << ", then entry " << c.chooseFirst);
        OpenEditor window(c.keptScale);
        RavoziDerirOZOZAZ& e = window.editor();
        if (c.chooseFirst != kNothing) {
            chooseResizeEntry(window, c.chooseFirst);
            window.tick();
        }
        const float scale = e.m_scale;
        if (c.chooseFirst != kTitle) {  // a new menu starts on the size in use
            EXPECT_EQ(e.m_resizeMenu->getCurrentIndex(), c.entry);
        }
        e.valueChanged(e.m_resizeButton);
        ASSERT_TRUE(e.m_resizeMenu->isPopupOpen());
        EXPECT_EQ(e.m_resizeMenu->getCurrentIndex(), c.entry);
        VstKeyCode enter;
        enter.virt = VKEY_RETURN;
        e.getFrame()->onKeyDown(enter);
        EXPECT_FALSE(e.m_resizeMenu->isPopupOpen());
        EXPECT_FALSE(e.m_resizePending);
        EXPECT_EQ(e.m_scale, scale);
    }
}

// The menu's size entries are the options' default sizes, "75%" to "200%": each entry's scale
// finds its entry again, and so does a scale that came by another sum of the same size; a
// scale between two sizes or beyond them has none (the menu shows its title).
TEST(EditorWindow, ResizeMenuEntriesAreTheDefaultSizes)
{
    for (int entry = 2; entry <= 7; ++entry) {
        const float scale = DelayWindowSize::ScaleOfMenuEntry(entry);
        EXPECT_EQ(scale, DelayPreferences::ScaleOfDefaultSize(entry - 2));
        EXPECT_EQ(DelayWindowSize::MenuEntryOfScale(scale), entry);
    }
    struct Case {
        float scale;
        int entry;
    };
    const Case cases[] = {
        {0.6f + 0.1f, 4},                      // 0.70000005, one float above 0.7f: "125%"
        {0.3f * 3.0f, 6},                      // "175%"
        {static_cast<float>(1.0 - 1e-7), 7},  // "200%"
        {0.65f, 0}, {0.25f, 0}, {2.0f, 0}, {0.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelayWindowSize::MenuEntryOfScale(c.scale), c.entry) << "scale " << c.scale;
}

// The scale a window opens at: the size kept from the last window, else the options' default
// size, which only a file long enough to be applied, with a value in range, sets.
TEST(WindowSize, TheScaleAWindowOpensAt)
{
    using Parsed = DelayPreferences::Parsed;
    struct Case {
        const char* what;
        double kept;
        std::optional<Parsed> options;
        float opens;
    };
    const std::vector<Case> cases = {
        {"no file, nothing kept", 0.0, std::nullopt, 0.6f},
        {"175% in the file", 0.0, Parsed{{{PREF_DEFAULT_SIZE, 4}}, 5}, 0.9f},
        {"a file too short to apply", 0.0, Parsed{{{PREF_DEFAULT_SIZE, 4}}, 3}, 0.6f},
        {"a file without a usable size", 0.0, Parsed{{}, 5}, 0.6f},
        {"200% kept over 175% in the file", 1.0, Parsed{{{PREF_DEFAULT_SIZE, 4}}, 5}, 1.0f},
        {"a kept size that is no number", std::nan(""), Parsed{{{PREF_DEFAULT_SIZE, 1}}, 5}, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DelayWindowSize::OpeningScale(c.kept, DelayWindowSize::DefaultScaleOf(c.options, 0.6f)), c.opens);
    }
}

// Asking an editor not yet open for its opening scale changes nothing of it.
TEST(WindowSize, AskingTheOpeningScaleChangesNothing)
{
    setUpEnvironment();
    StereoDelayTQSock plugIn;
    RavoziDerirOZOZAZ editor;
    editor.m_prefsPath = "kept";
    editor.m_defaultScale = 0.8f;
    plugIn.m_guiScale = 0.0;
    editor.GetOpeningScale(&plugIn);
    EXPECT_EQ(editor.m_prefsPath, "kept");
    EXPECT_EQ(editor.m_defaultScale, 0.8f);
}

TEST(EditorWindow, ResizeMenuIgnoresItsTitleSeparatorAndAPressOutside)
{
    OpenEditor window;
    RavoziDerirOZOZAZ& e = window.editor();
    for (int entry : {0, 3}) {  // "Resize", and "100%": the scale it has
        SCOPED_TRACE(entry);
        chooseResizeEntry(window, entry);
        EXPECT_FALSE(e.m_resizePending);
    }
    // A press on the separator chooses nothing and leaves the list open.
    e.valueChanged(e.m_resizeButton);
    const CRect box = e.m_resizeMenu->getPopupBox();
    CPoint separator(box.left + 5, box.top + 1.5 * box.getHeight() / 8);
    e.getFrame()->onMouseDown(separator, CButtonState(kLButton));
    EXPECT_TRUE(e.m_resizeMenu->isPopupOpen());
    EXPECT_EQ(e.m_resizeMenu->getCurrentIndex(), 3);
    CPoint outside(e.m_resizeMenu->getPopupBox().right + 50, 5);
    e.getFrame()->onMouseDown(outside, CButtonState(kLButton));
    EXPECT_FALSE(e.m_resizeMenu->isPopupOpen());
    EXPECT_FALSE(e.m_resizePending);
    EXPECT_EQ(window.plugIn().m_guiScale, 0.0);
}

// Two plug-in instances with their editors open at once: each keeps its scale and draws with
// its own colours, also after the other editor is closed and deleted.
TEST(EditorWindow, TwoEditorsKeepTheirOwnScaleAndColours)
{
    const CColor blue(13, 164, 245), red(255, 0, 0);
    auto first = std::make_unique<OpenEditor>(0.0, 0);
    auto second = std::make_unique<OpenEditor>(1.0, 4);
    EXPECT_FLOAT_EQ(first->editor().m_scale, 0.6f);
    EXPECT_FLOAT_EQ(second->editor().m_scale, 1.0f);

    // Turn Dry / Wet fully up in both so its arc runs over the knob's right side.
    first->hostSets(2, 1.f);
    second->hostSets(2, 1.f);
    auto arcIsIn = [](OpenEditor& window, const CColor& colour) {
        const CRect knob = frameRectOf(window.control(2));
        cairo_surface_t* image = window.render();
        const bool found = containsColour(image, knob, colour, 10);
        cairo_surface_destroy(image);
        return found;
    };
    EXPECT_TRUE(arcIsIn(*first, blue));
    EXPECT_FALSE(arcIsIn(*first, red));
    EXPECT_TRUE(arcIsIn(*second, red));

    // The first panel's colour reload, called while the second editor's provider is installed,
    // still takes the first editor's scheme.
    first->panel().ReloadColorItems();
    EXPECT_EQ(first->panel().m_widthSlider->m_slider->m_fillColor, blue);
    EXPECT_TRUE(arcIsIn(*first, blue));
    cairo_surface_t* image = first->render();
    EXPECT_FALSE(containsColour(image, frameRectOf(first->panel().m_modPowerButton), red, 10));
    cairo_surface_destroy(image);

    // A rebuild of the first while the second is open still uses the first's colours.
    first->editor().m_resizePending = true;
    first->tick();
    first->hostSets(2, 1.f);
    EXPECT_TRUE(arcIsIn(*first, blue));

    second.reset();  // closes and deletes the second editor
    EXPECT_EQ(TQGUIHelper::m_colors, static_cast<IThornGUIColors*>(&first->editor().m_helper));
    EXPECT_TRUE(arcIsIn(*first, blue));
    first->saveRender("two_editors_first_after_second_closed");
    first.reset();
    EXPECT_EQ(TQGUIHelper::m_colors, nullptr);
}

TEST(EditorWindow, FailsWithoutParentWindowAndBuildsNothing)
{
    setUpEnvironment();
    StereoDelayTQSock plugIn;
    RavoziDerirOZOZAZ editor;
    VSTGUI_VIEW_INFO info;
    info.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    EXPECT_FALSE(static_cast<IDelayEditor&>(editor).open(&plugIn, &info));
    EXPECT_EQ(editor.getFrame(), nullptr);
    EXPECT_TRUE(editor.m_controlMap.empty());
}

// One window at a time: opening the open editor again through its own interface is refused,
// and the first window stays as it was: the same frame, open in its parent, with its views,
// showing host changes and ticking; it then closes cleanly.
TEST(EditorWindow, OpeningAgainWhileOpenIsRefusedAndKeepsTheOpenWindow)
{
    OpenEditor window;
    RavoziDerirOZOZAZ& editor = window.editor();
    CFrame* frame = editor.getFrame();
    ASSERT_NE(frame, nullptr);
    void* parent = window.openInfo().parentWindow;
    ASSERT_EQ(CFrame::findOpenFrame(parent), frame);
    const int32 views = frame->getNbViews();

    int otherWindow = 0;
    VSTGUI_VIEW_INFO again;
    again.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    again.parentWindow = &otherWindow;
    again.parameterConnector = &window.connector();
    window.connector().calls.clear();
    EXPECT_FALSE(static_cast<IDelayEditor&>(editor).open(&window.plugIn(), &again));

    EXPECT_EQ(editor.getFrame(), frame);
    EXPECT_TRUE(frame->isOpen());
    EXPECT_EQ(CFrame::findOpenFrame(parent), frame);
    EXPECT_EQ(CFrame::findOpenFrame(&otherWindow), nullptr);
    EXPECT_EQ(frame->getNbViews(), views);
    EXPECT_EQ(again.customGUIWidth, 0);
    EXPECT_TRUE(window.connector().calls.empty());  // nothing was rebuilt or pushed

    window.hostSets(2, 0.25f);
    EXPECT_FLOAT_EQ(window.control(2)->getValueNormalized(), 0.25f);
    window.tick(3);
    EXPECT_EQ(editor.getFrame(), frame);

    window.close();
    EXPECT_EQ(window.plugIn().m_editor, nullptr);
    EXPECT_EQ(CFrame::findOpenFrame(parent), nullptr);
}

// A left press with Shift, Ctrl or Alt on a knob or a slider goes on to it (a drag); the editor
// takes every other modifier click, and every one on a button or a switch, doing nothing.
TEST(EditorWindow, ModifierClicksAreTakenButDragsOnKnobsAndSlidersAndSizeChangesAccepted)
{
    OpenEditor window;
    const struct {
        int32 buttons;
        bool dragsKnobsAndSliders;
    } clicks[] = {
        {kLButton | kShift, true},           {kLButton | kControl, true},        {kLButton | kAlt, true},
        {kLButton | kShift | kControl, true}, {kLButton | kApple, false},          {kRButton, false},
        {kRButton | kShift, false},          {kMButton | kShift, false},         {kLButton | kRButton | kShift, false},
    };
    for (const auto& [id, control] : window.editor().m_controlMap) {
        const bool dragged = dynamic_cast<CKnob*>(control) || dynamic_cast<CSlider*>(control);
        for (const auto& click : clicks)
            EXPECT_EQ(window.editor().controlModifierClicked(control, CButtonState(click.buttons)),
                      dragged && click.dragsKnobsAndSliders ? 0 : 1)
                << "control " << id << ", buttons " << click.buttons;
    }
    EXPECT_TRUE(window.editor().beforeSizeChange(CRect(0, 0, 1, 1), CRect(0, 0, 2, 2)));
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// With a hosting view that answers the host's values, a rebuild shows those (read on the main
// thread) rather than the plug-in's variables, and sends nothing.
bool hostValueIsAQuarter(void*, int, float& normalized)
{
    normalized = 0.25f;
    return true;
}

TEST(EditorWindow, RebuildShowsTheHostingViewsValuesWhenItHasThem)
{
    OpenEditor w;
    int view = 0;
    w.editor().m_vst3View = &view;
    RavoziDerirOZOZAZ::SetHostParameterReader(hostValueIsAQuarter);
    w.connector().calls.clear();
    w.editor().m_resizePending = true;
    w.tick();
    RavoziDerirOZOZAZ::SetHostParameterReader(nullptr);
    EXPECT_TRUE(w.connector().calls.empty());
    EXPECT_FLOAT_EQ(w.control(2)->getValueNormalized(), 0.25f);
    EXPECT_FLOAT_EQ(w.control(0)->getValueNormalized(), 0.25f);
}

}  // namespace
}  // namespace editor_test
