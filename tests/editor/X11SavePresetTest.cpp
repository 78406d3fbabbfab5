// The editor opened in a real X11 window under Xvfb, driven with XTest as a user would: a
// click on SAVE opens the save-preset dialog, a click on its name field gives it the keys
// with its text selected, and typed letters replace the name. Quick series of presses (double
// and triple clicks, timed by the server as the window system times them) answer no message
// box they did not begin on, whatever their buttons, and a triple click in the name field
// selects the whole name. Presses sent with chosen times show where a series ends. A name
// longer than the field scrolls to show where the user types. While a message box is up
// nothing else in the window takes a press; the resize menu opens on the size in use and
// its highlight follows the pointer. The preset browser shows the folder it has selected, a
// preset that fits never scrolls out of its pane, and the plain wheel scrolls a grid that only
// scrolls sideways.

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RequiredTool.h"
#include "X11TestHost.h"
#include "editor/DelayGenericDialog.h"
#include "editor/DelayPresetsDialog.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorFileSupport.h"
#include "editor/EditorTestSupport.h"
#include "sdk/vst3/LinuxRunLoop.h"
#include "sdk/vstgui/X11Frame.h"
#include "widgets/TQGUITextField.h"

// fontconfig keeps its caches for the life of the process.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace editor_test {
namespace {

CPoint middleOf(const CView* view)
{
    const CRect r = frameRectOf(view);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool isShown(const CView* view) { return view && view->isVisible() && view->getAlphaValue() > 0; }

CControl* controlWithTag(CViewContainer* container, int tag)
{
    return findControl(container, [tag](CControl* control) { return control->getTag() == tag; });
}

// The visible control inside `container` whose rectangle holds the frame point `p`.
CControl* controlAt(CViewContainer* container, const CPoint& p)
{
    return findControl(container, [&p](CControl* control) { return frameRectOf(control).pointInside(p); });
}

// The text a field being edited has selected.
std::string selectedText(const CTextEdit* field)
{
    const size_t from = std::min(field->getSelectionAnchor(), field->getCaret());
    const size_t to = std::max(field->getSelectionAnchor(), field->getCaret());
    return field->getEditText().substr(from, to - from);
}

// Sees every press before the editor does, with the flag the window system gave it.
class PressRecorder : public IMouseObserver {
public:
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState& buttons) override
    {
        continuesSeries.push_back(buttons.isDoubleClick());
        return kMouseEventNotHandled;
    }
    // Whether the presses were one quick series: the first starts it, each later one continues it.
    bool oneSeries() const
    {
        for (size_t i = 0; i < continuesSeries.size(); ++i)
            if (continuesSeries[i] != (i > 0))
                return false;
        return true;
    }
    std::vector<bool> continuesSeries;
};

// Sends the window a press or release with `time` in place of the server's clock, so a test
// chooses where a quick series ends instead of waiting for it.
void sendButtonEvent(xcb_connection_t* connection, xcb_window_t window, uint8_t type, const CPoint& where,
                     uint32_t time)
{
    xcb_button_press_event_t event{};
    event.response_type = type;
    event.detail = 1;
    event.time = time;
    event.event = window;
    event.event_x = static_cast<int16_t>(where.x);
    event.event_y = static_cast<int16_t>(where.y);
    event.same_screen = 1;
    // Sent to no event mask, it goes to the client that made the window: the editor's.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// The product editor open in a host window of its size at `scale`, with the plug-in behind it.
class X11Editor {
public:
    // The host window is as large as `largestScale` needs, for a window that grows.
    explicit X11Editor(float scale, float largestScale = 0.f)
        : host(static_cast<int>(1710 * std::max(scale, largestScale)),
               static_cast<int>(std::max(scale, largestScale) * 840)),
          m_connector(plugIn)
    {
        if (!host.ok())
            return;
        X11::installPlatformFrame();
        Steinberg::recordRunLoopForParent(host.parent(), &host);
        plugIn.m_sampleRate = 48000;
        plugIn.prepareForPlay();
        plugIn.m_guiScale = scale;
        VSTGUI_VIEW_INFO query;
        query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
        plugIn.showGUI(&query);
        m_editor = static_cast<RavoziDerirOZOZAZ*>(plugIn.m_editor);
        VSTGUI_VIEW_INFO open;
        open.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
        open.parentWindow = host.parent();
        open.platformType = kX11EmbedWindowID;
        open.parameterConnector = &m_connector;
        plugIn.showGUI(&open);
    }
    ~X11Editor()
    {
        VSTGUI_VIEW_INFO close;
        close.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
        plugIn.showGUI(&close);
        Steinberg::forgetRunLoopForParent(host.parent());
    }

    // Whether the window is open and drawn.
    bool shown()
    {
        return m_editor && X11::getWindowId(m_editor->getFrame()) != 0 &&
               host.runUntil([&] { return host.capture().pixel(host.capture().width() / 2, 10) != 0; });
    }
    RavoziDerirOZOZAZ& editor() { return *m_editor; }
    CFrame* frame() { return m_editor->getFrame(); }
    // Lets `recorder` see every press before the editor does.
    void record(PressRecorder& recorder)
    {
        frame()->unregisterMouseObserver(m_editor);
        frame()->registerMouseObserver(&recorder);
        frame()->registerMouseObserver(m_editor);
    }
    // Clicks the middle of `view` and runs the loop until `done`.
    bool clickAndWait(const CView* view, const std::function<bool()>& done)
    {
        const CPoint p = middleOf(view);
        return host.clickAndWait(static_cast<int>(p.x), static_cast<int>(p.y), done);
    }

    // Clicks `field` and runs the loop until its typing reaches it.
    bool clickToType(TQGUITextEdit* field)
    {
        return clickAndWait(field, [&] { return frame()->getFocusView() == field; }) &&
               host.waitForKeyboardIn(X11::getWindowId(frame()));
    }
    // Clicks SAVE and runs the loop until the save-preset dialog is up; null when it never came.
    DelaySavePresetDlg* openSaveDialog()
    {
        if (!clickAndWait(m_editor->m_saveButton, [&] { return isShown(m_editor->m_savePresetDialog); }))
            return nullptr;
        return m_editor->savePresetDialog();
    }

    x11test::TestHost host;
    StereoDelayTQSock plugIn;

private:
    EchoingConnector m_connector;
    RavoziDerirOZOZAZ* m_editor = nullptr;
};

class EditorInX11Window : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = x11test::startVirtualDisplay();
        VANTREL_REQUIRE_TOOL(problem.empty(), problem);
        setUpEnvironment();  // pictures, and the user folders in a temporary home
        home = std::make_unique<editortest::TempHome>();
    }
    std::string userFolder() const { return home->presetsRoot() + "User/"; }

    std::unique_ptr<editortest::TempHome> home;
};

TEST_F(EditorInX11Window, TypedNameReachesTheSavePresetDialog)
{
    X11Editor window(0.6f);
    ASSERT_TRUE(window.shown());
    RavoziDerirOZOZAZ* editor = &window.editor();
    x11test::TestHost& host = window.host;

    auto* dialog = static_cast<DelaySavePresetDlg*>(editor->m_savePresetDialog);
    ASSERT_FALSE(dialog->isVisible());
    ASSERT_TRUE(window.clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    ASSERT_TRUE(host.runTimerRounds(2));  // the dialog is drawn

    // The field starts empty, showing its hint; the typed letters go in.
    TQGUITextEdit* name = dialog->m_nameEdit;
    ASSERT_STREQ(name->getText(), "");
    const CPoint field = middleOf(name);
    ASSERT_TRUE(window.clickToType(name));
    host.typeText("Dusk");
    ASSERT_TRUE(host.runUntil([&] { return name->getEditText() == "Dusk"; })) << "typed: " << name->getEditText();
    host.settledCapture().savePNG(x11test::capturePath("editor-save-preset-typed"));
    // A second click, at the field's left end, puts the caret before the first letter.
    const CRect fieldRect = frameRectOf(name);
    ASSERT_TRUE(host.clickAndWait(static_cast<int>(fieldRect.left) + 1, static_cast<int>(field.y),
                                  [&] { return name->getCaret() == 0; }));
    EXPECT_EQ(name->getSelectionAnchor(), 0u);
    EXPECT_EQ(name->getEditText(), "Dusk");
    host.tapKey(XK_Return);  // presses Save: the typed text is the field's, and the preset's name
    ASSERT_TRUE(host.runUntil([&] { return !dialog->isVisible(); })) << "Return did not save";
    EXPECT_EQ(std::string(name->getText()), "Dusk");
    EXPECT_EQ(editor->m_presetName, "Dusk");
}

// The save dialog as a desktop dialog, through real keys: it opens with the keys in the name
// field, its text selected; the hints show in grey in the empty fields; typing "Tape Room", Tab,
// "Kim" fills the name and the author, Shift+Tab goes back with the name selected, and with no
// field taking keys goes to the last; Escape and Cancel close the dialog and forget what was
// typed since it opened.
TEST_F(EditorInX11Window, TheSaveDialogOpensForTypingTakesTabAndForgetsTypingOnCancel)
{
    X11Editor window(0.6f);
    ASSERT_TRUE(window.shown());
    RavoziDerirOZOZAZ* editor = &window.editor();
    x11test::TestHost& host = window.host;
    auto* dialog = static_cast<DelaySavePresetDlg*>(editor->m_savePresetDialog);
    ASSERT_TRUE(window.clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    ASSERT_TRUE(host.runTimerRounds(2));
    const x11test::Capture hints = host.settledCapture();
    hints.savePNG(x11test::capturePath("editor-save-preset-hints"));
    // The hint is drawn, dimmer than typed text: some pixels of the name field differ from its
    // background and none is as light as the typed text's colour.
    const CRect field = frameRectOf(dialog->m_nameEdit);
    bool hintDrawn = false;
    for (int y = static_cast<int>(field.top); y < static_cast<int>(field.bottom); ++y)
        for (int x = static_cast<int>(field.left); x < static_cast<int>(field.left) + 60; ++x) {
            const uint32_t pixel = hints.pixel(x, y);
            EXPECT_LT(pixel & 0xff, 185u) << "a hint pixel as light as typed text at " << x << "," << y;
            hintDrawn = hintDrawn || (pixel & 0xff) > 90;
        }
    EXPECT_TRUE(hintDrawn) << "no hint in the empty name field";

    TQGUITextEdit* name = dialog->m_nameEdit;
    CFrame* frame = editor->getFrame();
    const auto focused = [&](CView* field) { return host.runUntil([&] { return frame->getFocusView() == field; }); };
    const auto caption = middleOf(dialog->m_authorEdit);
    const int captionX = static_cast<int>(frameRectOf(dialog).left + 0.2 * dialog->getWidth());

    // It opened ready for typing: the keys go to the name field at once.
    ASSERT_TRUE(focused(name));
    ASSERT_TRUE(host.waitForKeyboardIn(X11::getWindowId(frame)));
    host.typeText("Tape Room");
    host.tapKey(XK_Tab);
    ASSERT_TRUE(focused(dialog->m_authorEdit));
    host.typeText("Kim");
    ASSERT_TRUE(host.runUntil([&] { return dialog->m_authorEdit->getEditText() == "Kim"; }));
    EXPECT_STREQ(name->getText(), "Tape Room");
    host.pressKey(XK_Shift_L);
    host.tapKey(XK_Tab);
    host.releaseKey(XK_Shift_L);
    ASSERT_TRUE(focused(name));
    EXPECT_EQ(name->getSelectionAnchor(), 0u);
    EXPECT_EQ(name->getCaret(), std::string("Tape Room").size());
    EXPECT_STREQ(dialog->m_authorEdit->getText(), "Kim");
    // A press on the captions' side ends the typing; Shift+Tab then goes to the last field.
    ASSERT_TRUE(host.clickAndWait(captionX, static_cast<int>(caption.y), [&] { return !frame->getFocusView(); }));
    host.pressKey(XK_Shift_L);
    host.tapKey(XK_Tab);
    host.releaseKey(XK_Shift_L);
    ASSERT_TRUE(focused(dialog->m_descriptionEdit)) << "Shift+Tab with no field taking keys";
    host.tapKey(XK_Escape);
    ASSERT_TRUE(host.runUntil([&] { return !dialog->isVisible(); })) << "Escape did not close the dialog";
    EXPECT_EQ(editor->m_presetName, "Init") << "Escape saved";
    // Escape forgot the typing: the fields are as the dialog opened.
    EXPECT_STREQ(name->getText(), "");
    EXPECT_STREQ(dialog->m_authorEdit->getText(), "");

    // As after a load: the dialog opens with the loaded name selected, and typing replaces it.
    dialog->PopulateFields("Warm Pad", "Ann", "Dark");
    ASSERT_TRUE(window.clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    ASSERT_TRUE(focused(name));
    ASSERT_TRUE(host.waitForKeyboardIn(X11::getWindowId(frame)));
    EXPECT_EQ(name->getSelectionAnchor(), 0u);
    EXPECT_EQ(name->getCaret(), std::string("Warm Pad").size());
    ASSERT_TRUE(host.runTimerRounds(2));
    host.settledCapture().savePNG(x11test::capturePath("editor-save-preset-opened"));
    host.typeText("Dusk");
    host.tapKey(XK_Tab);
    ASSERT_TRUE(focused(dialog->m_authorEdit));
    host.typeText("Kim");
    ASSERT_TRUE(host.runUntil([&] { return dialog->m_authorEdit->getEditText() == "Kim"; }));
    EXPECT_STREQ(name->getText(), "Dusk");
    // Cancel forgets the typing as Escape does.
    ASSERT_TRUE(window.clickAndWait(controlWithTag(dialog, TAG_SAVE_DIALOG_CANCEL), [&] { return !dialog->isVisible(); }));
    EXPECT_STREQ(name->getText(), "Warm Pad");
    EXPECT_STREQ(dialog->m_authorEdit->getText(), "Ann");
    EXPECT_STREQ(dialog->m_descriptionEdit->getText(), "Dark");
    ASSERT_TRUE(window.clickAndWait(editor->m_saveButton, [&] { return dialog->isVisible(); }));
    ASSERT_TRUE(focused(name));
    EXPECT_EQ(name->getCaret(), std::string("Warm Pad").size()) << "the texts it opened with, selected again";
}

// Names far wider than the name field, typed in full at "100%" and "200%": the field follows
// the caret, so two names that differ only in their last letter look different in it.
TEST_F(EditorInX11Window, ALongTypedNameShowsItsEndInTheNameField)
{
    const std::string start = "Slow tape echo with a warm filter, a gentle wobble and a long tail ";
    for (const float scale : {0.6f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        std::vector<x11test::Capture> shown;
        CRect fieldRect;
        for (const char last : {'A', 'B'}) {
            X11Editor window(scale);
            ASSERT_TRUE(window.shown());
            x11test::TestHost& host = window.host;
            DelaySavePresetDlg* save = window.openSaveDialog();
            ASSERT_NE(save, nullptr);
            TQGUITextEdit* name = save->m_nameEdit;
            ASSERT_TRUE(window.clickToType(name));
            const std::string typed = start + last;
            host.typeText(typed);
            ASSERT_TRUE(host.runUntil([&] { return name->getEditText() == typed; })) << "typed: " << name->getEditText();
            ASSERT_GT(name->getScrollOffset(), 0) << "the name fits the field: the test shows nothing";
            shown.push_back(host.settledCapture());
            ASSERT_TRUE(shown.back().valid());
            shown.back().savePNG(x11test::capturePath("editor-long-name-" + std::string(1, last) + "-at-" +
                                                      std::to_string(int(scale * 10))));
            fieldRect = frameRectOf(name);
        }
        EXPECT_GT(shown[0].countDifferences(shown[1], int(fieldRect.left), int(fieldRect.top), int(fieldRect.right),
                                            int(fieldRect.bottom)),
                  0)
            << "the names' last letters are out of sight";
    }
}

// Quick presses on the save dialog's Save, on a button of the message box or in the name
// field, each case at two sizes. The box's OK lies over Save, and its Cancel over the dialog's
// Cancel: a press of the series that answered the box, or that reached what a box it answered
// uncovered, changes what the case checks, whatever buttons the presses use. Presses sent back
// to back are milliseconds apart by the server's clock; a stalled server may still split them
// into two series, so a case whose presses were not one series is tried again.
TEST_F(EditorInX11Window, AQuickSeriesOfPressesAnswersNoBoxItDidNotBeginOn)
{
    constexpr int kNameField = -1;
    struct Case {
        const char* what;
        const char* name;         // typed in the save dialog; "Warm" exists
        bool raiseFirst;          // one click on Save raises the box, which then stays up a while
        int target;               // the presses go to the box's button with this tag; 0: to Save,
                                  // kNameField: to the save dialog's name field
        const char* buttons;      // one press each, of the X button with that digit
        const char* boxAfter;     // the box's title afterwards; nullptr when it must be gone
        bool saveDialogAfter;     // whether the save dialog is still shown
        const char* warmAfter;    // Warm.txt's first line afterwards
        const char* selectedAfter;  // the name field's selection afterwards; nullptr: not looked at
    };
    const std::vector<Case> cases = {
        {"2 quick presses on Save over a preset", "Warm", false, 0, "11", "Overwrite Preset?", true, "Author:mine",
         nullptr},
        {"3 quick presses on Save over a preset", "Warm", false, 0, "111", "Overwrite Preset?", true, "Author:mine",
         nullptr},
        {"4 quick presses on Save over a preset", "Warm", false, 0, "1111", "Overwrite Preset?", true, "Author:mine",
         nullptr},
        {"a left then a middle press on Save over a preset", "Warm", false, 0, "12", "Overwrite Preset?", true,
         "Author:mine", nullptr},
        {"3 quick presses on Save with a name that cannot be saved", "a/b", false, 0, "111", "Cannot Save", true,
         "Author:mine", nullptr},
        {"a double-click on the question's Cancel", "Warm", true, TAG_GENERIC_DIALOG_CLOSE, "11", nullptr, true,
         "Author:mine", nullptr},
        {"a double-click on Cannot Save's OK", "a/b", true, TAG_GENERIC_DIALOG_CLOSE, "11", nullptr, true,
         "Author:mine", nullptr},
        {"one click on OK once the question has been up a while", "Warm", true, TAG_OVERWRITE_OK, "1", nullptr, false,
         "Author:new", nullptr},
        {"a triple-click in the name field", "Warm Pad", false, kNameField, "111", nullptr, true, "Author:mine",
         "Warm Pad"},
    };
    const std::string mine = "Author:mine\nDescription:\n";
    constexpr int kTries = 5;
    for (const float scale : {0.6f, 1.0f}) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale);
            bool tried = false;
            for (int attempt = 0; attempt < kTries && !tried; ++attempt) {
                editortest::writeFile(userFolder() + "Warm.txt", mine);
                X11Editor window(scale);
                ASSERT_TRUE(window.shown());
                RavoziDerirOZOZAZ& editor = window.editor();
                x11test::TestHost& host = window.host;
                DelaySavePresetDlg* save = window.openSaveDialog();
                ASSERT_NE(save, nullptr);
                save->PopulateFields(c.name, "new", "typed");
                CControl* saveButton = controlWithTag(save, TAG_SAVE_DIALOG_SAVE);
                ASSERT_NE(saveButton, nullptr);
                const auto boxUp = [&] { return isShown(editor.m_genericDialog); };
                if (c.raiseFirst) {
                    ASSERT_TRUE(window.clickAndWait(saveButton, boxUp));
                    // Up a while: whatever comes next starts a series of its own.
                    ASSERT_TRUE(host.runTimerRounds(40));
                }
                CControl* target = c.target == kNameField ? save->m_nameEdit
                                   : c.target           ? controlWithTag(editor.m_genericDialog, c.target)
                                                        : saveButton;
                ASSERT_NE(target, nullptr);
                const CPoint p = middleOf(target);
                // Under the point lie a control of the save dialog and, while it is up, one of the box.
                const auto liesOnBoth = [&] {
                    return controlAt(save, p) && controlAt(editor.m_genericDialog, p);
                };
                if (c.raiseFirst) {
                    ASSERT_TRUE(liesOnBoth());
                }

                PressRecorder recorder;
                window.record(recorder);
                host.movePointer(static_cast<int>(p.x), static_cast<int>(p.y));
                const std::string buttons = c.buttons;
                for (const char button : buttons) {
                    host.pressButton(button - '0');
                    host.releaseButton(button - '0');
                }
                ASSERT_TRUE(host.runUntil([&] { return recorder.continuesSeries.size() == buttons.size(); }));
                if (!recorder.oneSeries())
                    continue;  // the server split the series: try the case again
                tried = true;
                ASSERT_TRUE(host.runTimerRounds(2));  // what the presses did is drawn
                host.settledCapture().savePNG(x11test::capturePath(
                    "editor-series-" + std::to_string(k) + "-at-" + std::to_string(int(scale * 10))));
                if (c.boxAfter) {
                    EXPECT_TRUE(liesOnBoth());
                    EXPECT_TRUE(isShown(editor.m_genericDialog));
                    EXPECT_EQ(std::string(editor.genericDialog()->m_titleLabel->getText()), c.boxAfter);
                } else {
                    EXPECT_FALSE(isShown(editor.m_genericDialog));
                }
                EXPECT_EQ(isShown(editor.m_savePresetDialog), c.saveDialogAfter);
                EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").substr(0, std::string(c.warmAfter).size()),
                          c.warmAfter);
                EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
                if (c.selectedAfter) {
                    EXPECT_TRUE(save->m_nameEdit->isEditingText());
                    EXPECT_EQ(selectedText(save->m_nameEdit), c.selectedAfter);
                }
            }
            EXPECT_TRUE(tried) << "the presses were never taken as one quick series in " << kTries << " tries";
        }
    }
}

// Clicks on the top bar's PRESETS and OPTIONS, which lie one straight below the other, sent
// 100 ms apart by the times they carry. A click on the other button starts a series of its own
// and reaches that button; a second click on the same button continues the series and reaches
// it too, as the rest of a click on the view that took its first press.
TEST_F(EditorInX11Window, AQuickClickOnTheButtonStraightBelowOrAboveTheLastReachesIt)
{
    enum Button { kPresets, kOptions };
    struct Case {
        const char* what;
        Button first;
        Button second;
        std::vector<bool> continuesSeries;
        Button dialogAfter;  // the dialog shown afterwards: the presets browser or the options
        bool shownAfter;     // false: no dialog is shown
    };
    const std::vector<Case> cases = {
        {"PRESETS, then OPTIONS straight below it", kPresets, kOptions, {false, false}, kOptions, true},
        {"OPTIONS, then PRESETS straight above it", kOptions, kPresets, {false, false}, kPresets, true},
        {"PRESETS twice at one place", kPresets, kPresets, {false, true}, kPresets, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        X11Editor window(0.6f);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        const auto button = [&](Button b) -> CView* {
            return b == kPresets ? editor.m_presetsButton : editor.m_optionsButton;
        };
        const auto dialog = [&](Button b) -> CView* {
            return b == kPresets ? editor.m_presetsDialog : editor.m_optionsDialog;
        };
        ASSERT_EQ(frameRectOf(button(kPresets)).left, frameRectOf(button(kOptions)).left);

        PressRecorder recorder;
        window.record(recorder);
        const xcb_window_t target = X11::getWindowId(window.frame());
        uint32_t time = 5000;
        for (const Button b : {c.first, c.second}) {
            const CRect r = frameRectOf(button(b));
            const CPoint p(r.left + 5, (r.top + r.bottom) / 2);
            sendButtonEvent(window.host.connection(), target, XCB_BUTTON_PRESS, p, time);
            sendButtonEvent(window.host.connection(), target, XCB_BUTTON_RELEASE, p, time);
            time += 100;
        }
        ASSERT_TRUE(window.host.runUntil([&] { return recorder.continuesSeries.size() == 2; }));
        EXPECT_EQ(recorder.continuesSeries, c.continuesSeries);
        EXPECT_EQ(isShown(dialog(c.dialogAfter)), c.shownAfter);
        EXPECT_EQ(editor.m_activeDialog, c.shownAfter ? dialog(c.dialogAfter) : nullptr);
    }
}

// Whether the capture shows `colour` (0xRRGGBB, each channel within 3) somewhere in `area`.
bool captureShows(const x11test::Capture& capture, const CRect& area, const CColor& colour)
{
    const auto near = [](uint32_t value, uint8 wanted) { return std::abs(int(value & 0xff) - int(wanted)) <= 3; };
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
            const uint32_t pixel = capture.pixel(x, y);
            if (near(pixel >> 16, colour.red) && near(pixel >> 8, colour.green) && near(pixel, colour.blue))
                return true;
        }
    return false;
}

// The middle of a data browser's cell, in frame coordinates, as the browser is scrolled now.
CPoint cellCentreOf(const CDataBrowser* browser, int32 row, int32 column)
{
    CPoint p = browser->getCellBounds(row, column).getCenter();
    browser->localToFrame(p);
    return p;
}

// The area in frame coordinates in which a data browser shows its cells.
CRect contentAreaOf(const CDataBrowser* browser)
{
    const CRect area = browser->getContentArea();
    CPoint origin = area.getTopLeft();
    browser->localToFrame(origin);
    return CRect(origin, CPoint(area.getWidth(), area.getHeight()));
}

class PresetBrowserInX11Window : public EditorInX11Window {
protected:
    // Chooses the resize menu's entry for `scale` and runs the loop until the window is rebuilt.
    static bool resize(X11Editor& window, float scale)
    {
        RavoziDerirOZOZAZ& editor = window.editor();
        editor.m_resizeMenu->setValue(scale == 1.0f ? 7.f : 3.f);
        editor.valueChanged(editor.m_resizeMenu);
        return window.host.runUntil([&] { return !editor.m_resizePending && editor.m_scale == scale; });
    }
    // Clicks PRESETS and runs the loop until the browser is up.
    static DelayPresetsDialog* openBrowser(X11Editor& window)
    {
        RavoziDerirOZOZAZ& editor = window.editor();
        if (!window.clickAndWait(editor.m_presetsButton, [&] { return isShown(editor.m_presetsDialog); }))
            return nullptr;
        return editor.presetsDialog();
    }
    static const char* sizeName(float scale) { return scale == 1.0f ? "200" : "100"; }
};

// 30 folders and "User", more than the list shows: opened at one size and again after a resize
// to the other, the browser shows "User" selected, its highlighted row inside the list.
TEST_F(PresetBrowserInX11Window, TheBrowserShowsTheFolderItHasSelected)
{
    for (int i = 0; i < 30; ++i)
        editortest::makeFolder(home->presetsRoot() + "Bank " + std::to_string(i));
    for (const auto& [first, second] : {std::pair{0.6f, 1.0f}, std::pair{1.0f, 0.6f}}) {
        X11Editor window(first, 1.0f);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        for (const float scale : {first, second}) {
            const std::string what = std::string(sizeName(scale)) + (scale == first ? "-opened" : "-resized");
            SCOPED_TRACE(what);
            if (scale != first) {
                ASSERT_TRUE(window.clickAndWait(editor.m_presetsButton, [&] { return !isShown(editor.m_presetsDialog); }));
                ASSERT_TRUE(resize(window, scale));
            }
            DelayPresetsDialog* presets = openBrowser(window);
            ASSERT_NE(presets, nullptr);
            ASSERT_EQ(presets->m_folderNames.size(), 31u);
            ASSERT_EQ(presets->m_folderDelegate->SelectedText(), "User");
            const x11test::Capture picture = window.host.settledCapture();
            ASSERT_TRUE(picture.valid());
            picture.savePNG(x11test::capturePath("browser-folders-" + what + "-from-" + sizeName(first)));
            // The highlight is drawn in the list, where the selected row lies.
            CDataBrowser* list = presets->m_folderBrowser;
            const CRect listArea = contentAreaOf(list);
            CRect row = list->getCellBounds(presets->m_folderDelegate->m_selectedCell, 0);
            CPoint rowOrigin = row.getTopLeft();
            list->localToFrame(rowOrigin);
            row = CRect(rowOrigin, CPoint(row.getWidth(), row.getHeight()));
            EXPECT_TRUE(row.top >= listArea.top && row.bottom <= listArea.bottom);
            EXPECT_TRUE(captureShows(picture, listArea, editor.m_helper.GetActiveColor(false)));
        }
    }
}

// One preset: the horizontal and the vertical wheel (buttons 4 to 7) either way and a drag
// where a horizontal bar would lie leave it in its pane, and so does an offset set far away.
TEST_F(PresetBrowserInX11Window, APresetThatFitsNeverScrollsOutOfItsPane)
{
    editortest::writeFile(userFolder() + "Only.txt", "Author:\nDescription:\n");
    for (const float scale : {0.6f, 1.0f}) {
        SCOPED_TRACE(sizeName(scale));
        X11Editor window(scale);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        DelayPresetsDialog* presets = openBrowser(window);
        ASSERT_NE(presets, nullptr);
        ASSERT_EQ(presets->m_presetNames, std::vector<std::string>{"Only"});
        CDataBrowser* grid = presets->m_presetsBrowser;
        const CRect pane = contentAreaOf(grid);
        const CPoint cell = cellCentreOf(grid, 0, 0);
        const auto presetInItsPane = [&] {
            const CRect pane = grid->getContentArea();
            const CRect bounds = grid->getCellBounds(0, 0);
            return bounds.left >= pane.left && bounds.right <= pane.right && bounds.top >= pane.top &&
                   bounds.bottom <= pane.bottom;
        };
        // A click on the preset loads it: once it has, every input before it has been handled.
        // Each click lands 10 pixels from the one before, so that none continues a double
        // click (whose rest loads nothing again).
        int clicks = 0;
        const auto clickPresetAndWait = [&] {
            editor.m_presetName = "?";
            const int x = int(cell.x) + (clicks++ % 2 ? 10 : 0);
            return window.host.clickAndWait(x, int(cell.y), [&] { return editor.m_presetName == "Only"; });
        };
        for (const int button : {7, 6, 5, 4}) {
            SCOPED_TRACE(testing::Message() << "wheel button " << button);
            for (int notch = 0; notch < 3; ++notch)
                window.host.click(int(cell.x), int(cell.y), button);
            ASSERT_TRUE(clickPresetAndWait());
            EXPECT_TRUE(presetInItsPane());
        }
        const int barY = int(pane.bottom) - 8;
        window.host.drag(int(pane.left) + 20, barY, int(pane.right) - 20, barY, 8);
        ASSERT_TRUE(clickPresetAndWait());
        EXPECT_TRUE(presetInItsPane()) << "after a drag along the bottom";

        grid->setScrollOffset(CPoint(1e6, 1e6));
        EXPECT_TRUE(presetInItsPane()) << "after a far offset";
        const x11test::Capture picture = window.host.settledCapture();
        ASSERT_TRUE(picture.valid());
        picture.savePNG(x11test::capturePath(std::string("browser-one-preset-") + sizeName(scale)));
        // The loaded preset's highlighted cell shows inside the pane.
        EXPECT_TRUE(captureShows(picture, pane, editor.m_helper.GetActiveColor(false)));
    }
}

// A folder of 300 presets fills far more columns than the pane shows and no more rows: 30
// notches of the plain wheel (button 5) over the grid scroll it sideways, so a click where the
// first preset was loads one from a later column.
TEST_F(PresetBrowserInX11Window, ThePlainWheelScrollsAFolderOfManyPresetsSideways)
{
    for (int i = 1; i <= 300; ++i)
        editortest::writeFile(userFolder() + "Preset " + std::to_string(i) + ".txt", "Author:\nDescription:\n");
    for (const float scale : {0.6f, 1.0f}) {
        SCOPED_TRACE(sizeName(scale));
        X11Editor window(scale);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        DelayPresetsDialog* presets = openBrowser(window);
        ASSERT_NE(presets, nullptr);
        ASSERT_EQ(presets->m_presetNames.size(), 300u);
        CDataBrowser* grid = presets->m_presetsBrowser;
        const CPoint cell = cellCentreOf(grid, 0, 0);
        for (int notch = 0; notch < 30; ++notch)
            window.host.click(int(cell.x), int(cell.y), 5);
        // A click on a preset loads it: once it has, the notches before it have been handled.
        editor.m_presetName = "?";
        ASSERT_TRUE(window.host.clickAndWait(int(cell.x), int(cell.y), [&] { return editor.m_presetName != "?"; }));
        EXPECT_GT(grid->getScrollOffset().x, 0);
        EXPECT_EQ(grid->getScrollOffset().y, 0);
        const auto loaded = std::find(presets->m_presetNames.begin(), presets->m_presetNames.end(), editor.m_presetName);
        ASSERT_NE(loaded, presets->m_presetNames.end());
        EXPECT_GE(loaded - presets->m_presetNames.begin(), DelayDataBrowserPresets::kRows)
            << "the click still lands in the first column: " << editor.m_presetName;
        window.host.settledCapture().savePNG(x11test::capturePath(std::string("browser-wheel-sideways-") + sizeName(scale)));
    }
}

// With "Overwrite Preset?" up, presses on every button of the top bar and on the logo change
// nothing: the browser cannot be opened to pick another folder under the question. Its OK
// then replaces the preset it asked about, and nothing lands in the other folder.
TEST_F(EditorInX11Window, AQuestionHoldsTheWindowUntilItIsAnswered)
{
    const std::string other = home->presetsRoot() + "Other/";
    editortest::makeFolder(other);
    for (const float scale : {0.6f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "at scale " << scale);
        const std::string size = scale < 0.7f ? "100" : "200";
        editortest::writeFile(userFolder() + "Warm.txt", "Author:mine\nDescription:\n");
        X11Editor window(scale);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        x11test::TestHost& host = window.host;
        DelaySavePresetDlg* save = window.openSaveDialog();
        ASSERT_NE(save, nullptr);
        save->PopulateFields("Warm", "new", "typed");
        ASSERT_TRUE(window.clickAndWait(controlWithTag(save, TAG_SAVE_DIALOG_SAVE),
                                        [&] { return isShown(editor.m_genericDialog); }));
        ASSERT_EQ(std::string(editor.genericDialog()->m_titleLabel->getText()), "Overwrite Preset?");
        const float abSide = editor.m_abButton->getValue();

        for (const CView* beneath : std::initializer_list<const CView*>{
                 editor.m_presetsButton, editor.m_optionsButton, editor.m_resizeButton, editor.m_abButton,
                 editor.m_saveButton}) {
            const CPoint p = middleOf(beneath);
            host.click(static_cast<int>(p.x), static_cast<int>(p.y));
        }
        host.click(5, 5);  // the product logo
        // Input is handled in order: once OK shows the pointer over it, every press was handled.
        CControl* ok = controlWithTag(editor.m_genericDialog, TAG_OVERWRITE_OK);
        ASSERT_NE(ok, nullptr);
        const CPoint okMiddle = middleOf(ok);
        host.movePointer(static_cast<int>(okMiddle.x), static_cast<int>(okMiddle.y));
        ASSERT_TRUE(host.runUntil([&] { return ok->getValue() == 1.f; }));
        ASSERT_TRUE(host.runTimerRounds(2));
        host.settledCapture().savePNG(x11test::capturePath("editor-question-pressed-beneath-" + size));
        EXPECT_EQ(std::string(editor.genericDialog()->m_titleLabel->getText()), "Overwrite Preset?");
        EXPECT_FALSE(isShown(editor.m_presetsDialog));
        EXPECT_FALSE(isShown(editor.m_optionsDialog));
        EXPECT_EQ(editor.m_activeDialog, editor.m_savePresetDialog);
        EXPECT_FALSE(editor.m_resizeMenu->isPopupOpen());
        EXPECT_EQ(editor.m_abButton->getValue(), abSide);
        EXPECT_EQ(editor.m_presetsButton->getValue(), 0.f) << "PRESETS shows the pointer beneath the box";

        ASSERT_TRUE(window.clickAndWait(ok, [&] { return !isShown(editor.m_genericDialog); }));
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").substr(0, 10), "Author:new");
        EXPECT_TRUE(editortest::entriesOf(other).empty());
        EXPECT_FALSE(isShown(editor.m_savePresetDialog));
        // Answered, the window takes presses again.
        ASSERT_TRUE(window.clickAndWait(editor.m_presetsButton, [&] { return isShown(editor.m_presetsDialog); }));
        ASSERT_TRUE(host.runTimerRounds(2));
        host.settledCapture().savePNG(x11test::capturePath("editor-question-answered-" + size));
    }
}

// The resize menu at "100%" and "200%": it opens with the size in use highlighted, Return
// alone keeps that size, and the highlight follows the pointer. The highlighted row is read
// from the window's pixels, at the left end of each row, where no title is drawn.
TEST_F(EditorInX11Window, TheResizeMenuOpensOnTheSizeInUseAndFollowsThePointer)
{
    constexpr uint32_t kHighlight = 0x505050;  // the menu's highlight colour, opaque
    struct Case {
        float scale;
        const char* size;
        int entry;   // the entry of the size in use
        int target;  // an entry the pointer then moves over
    };
    for (const Case& c : {Case{0.6f, "100", 3, 6}, Case{1.0f, "200", 7, 2}}) {
        SCOPED_TRACE(c.size);
        X11Editor window(c.scale);
        ASSERT_TRUE(window.shown());
        RavoziDerirOZOZAZ& editor = window.editor();
        x11test::TestHost& host = window.host;
        COptionMenu* menu = editor.m_resizeMenu;
        const auto rowMiddle = [&](int entry) {
            const CRect box = menu->getPopupBox();
            const CCoord row = box.getHeight() / menu->getNbEntries();
            return CPoint(box.left + 3, box.top + (entry + 0.5) * row);
        };
        // The one entry drawn highlighted; -1 for none or more than one.
        const auto highlighted = [&] {
            const x11test::Capture shot = host.capture();
            int found = -1;
            for (int entry = 0; entry < menu->getNbEntries(); ++entry) {
                const CPoint p = rowMiddle(entry);
                if (shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) == kHighlight)
                    found = found < 0 ? entry : -2;
            }
            return found < 0 ? -1 : found;
        };
        const auto open = [&] {
            return window.clickAndWait(editor.m_resizeButton, [&] { return menu->isPopupOpen(); });
        };

        ASSERT_TRUE(open());
        ASSERT_TRUE(host.runUntil([&] { return highlighted() == c.entry; })) << "drawn: " << highlighted();
        host.settledCapture().savePNG(x11test::capturePath(std::string("editor-resize-menu-open-") + c.size));
        ASSERT_TRUE(host.waitForKeyboardIn(X11::getWindowId(window.frame())));
        host.tapKey(XK_Return);
        ASSERT_TRUE(host.runUntil([&] { return !menu->isPopupOpen(); }));
        EXPECT_FALSE(editor.m_resizePending);
        EXPECT_EQ(editor.m_scale, c.scale);

        ASSERT_TRUE(open());
        const CPoint over = rowMiddle(c.target);
        host.movePointer(static_cast<int>(over.x) + 10, static_cast<int>(over.y));
        ASSERT_TRUE(host.runUntil([&] { return highlighted() == c.target; })) << "drawn: " << highlighted();
        host.settledCapture().savePNG(x11test::capturePath(std::string("editor-resize-menu-pointed-") + c.size));
        host.tapKey(XK_Escape);
        ASSERT_TRUE(host.runUntil([&] { return !menu->isPopupOpen(); }));
        EXPECT_FALSE(editor.m_resizePending);
    }
}

}  // namespace
}  // namespace editor_test
