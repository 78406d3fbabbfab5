// The editor opened in a real X11 window under Xvfb, driven with XTest as a user would: a
// click on SAVE opens the save-preset dialog, a click on its name field gives it the keys
// with its text selected, and typed letters replace the name.

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RequiredTool.h"
#include "X11TestHost.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorTestSupport.h"
#include "sdk/vst3/LinuxRunLoop.h"
#include "sdk/vstgui/X11Frame.h"
#include "widgets/TQGUITextField.h"

// fontconfig keeps its caches for the life of the process.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace editor_test {
namespace {

constexpr int kWidth = 1026;
constexpr int kHeight = 504;

CPoint middleOf(const CView* view)
{
    const CRect r = frameRectOf(view);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(EditorInX11Window, TypedNameReachesTheSavePresetDialog)
{
    const std::string problem = x11test::startVirtualDisplay();
    VANTREL_REQUIRE_TOOL(problem.empty(), problem);
    setUpEnvironment();  // pictures, and the user folders in a temporary home
    X11::installPlatformFrame();
    x11test::TestHost host(kWidth, kHeight);
    ASSERT_TRUE(host.ok());
    Steinberg::recordRunLoopForParent(host.parent(), &host);

    StereoDelayTQSock plugIn;
    plugIn.m_sampleRate = 48000;
    plugIn.prepareForPlay();
    EchoingConnector connector(plugIn);
    VSTGUI_VIEW_INFO query;
    query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
    plugIn.showGUI(&query);
    auto* editor = static_cast<RavoziDerirOZOZAZ*>(plugIn.m_editor);
    ASSERT_NE(editor, nullptr);
    VSTGUI_VIEW_INFO open;
    open.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    open.parentWindow = host.parent();
    open.platformType = kX11EmbedWindowID;
    open.parameterConnector = &connector;
    plugIn.showGUI(&open);
    ASSERT_NE(X11::getWindowId(editor->getFrame()), 0u);
    ASSERT_TRUE(host.runUntil([&] { return host.capture().pixel(kWidth / 2, kHeight / 2) != 0; }));

    auto* dialog = static_cast<DelaySavePresetDlg*>(editor->m_savePresetDialog);
    ASSERT_FALSE(dialog->isVisible());
    const CPoint save = middleOf(editor->m_saveButton);
    ASSERT_TRUE(
        host.clickAndWait(static_cast<int>(save.x), static_cast<int>(save.y), [&] { return dialog->isVisible(); }));
    ASSERT_TRUE(host.runTimerRounds(2));  // the dialog is drawn

    // The click selects the placeholder "name": the typed letters replace it.
    TQGUITextEdit* name = dialog->m_nameEdit;
    ASSERT_STREQ(name->getText(), "name");
    const CPoint field = middleOf(name);
    ASSERT_TRUE(host.clickAndWait(static_cast<int>(field.x), static_cast<int>(field.y),
                                  [&] { return editor->getFrame()->getFocusView() == name; }));
    host.typeText("Dusk");
    ASSERT_TRUE(host.runUntil([&] { return name->getEditText() == "Dusk"; })) << "typed: " << name->getEditText();
    host.settledCapture().savePNG(x11test::capturePath("editor-save-preset-typed"));
    // A second click, at the field's left end, puts the caret before the first letter.
    const CRect fieldRect = frameRectOf(name);
    ASSERT_TRUE(host.clickAndWait(static_cast<int>(fieldRect.left) + 1, static_cast<int>(field.y),
                                  [&] { return name->getCaret() == 0; }));
    EXPECT_EQ(name->getSelectionAnchor(), 0u);
    EXPECT_EQ(name->getEditText(), "Dusk");
    host.tapKey(XK_Return);  // ends the editing: the typed text becomes the field's text
    ASSERT_TRUE(host.runUntil([&] { return editor->getFrame()->getFocusView() != name; }));
    EXPECT_EQ(std::string(name->getText()), "Dusk");

    VSTGUI_VIEW_INFO close;
    close.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
    plugIn.showGUI(&close);
    Steinberg::forgetRunLoopForParent(host.parent());
}

}  // namespace
}  // namespace editor_test
