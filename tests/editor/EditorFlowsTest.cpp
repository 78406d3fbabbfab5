// The editor's buttons and dialogs end to end, headless, with the plug-in behind it: saving
// presets (whole file text, overwrite question, bad names, a folder that refuses writes),
// loading them (round trip, damaged files with their message and the exact parameter
// calls), A/B, the options with the preferences file read by a new editor, and resizing
// through the menu.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "editor/DelayGenericDialog.h"
#include "editor/DelayOptionsDialog.h"
#include "editor/DelayPreferences.h"
#include "editor/DelayPresetsDialog.h"
#include "editor/DelaySavePresetDlg.h"
#include "editor/EditorFileSupport.h"
#include "editor/EditorTestSupport.h"
#include "FifoWatchdog.h"
#include "RequiredTool.h"
#include "sdk/vstgui/TextControls.h"
#include "widgets/TQGUITextField.h"

using namespace VSTGUI;
using editor_test::OpenEditor;
using editortest::isLink;

namespace {

class EditorFlows : public testing::Test {
protected:
    void SetUp() override {
        editor_test::setUpEnvironment();
        home = std::make_unique<editortest::TempHome>();
    }
    void TearDown() override {
        window.reset();
        home.reset();
    }
    void open(double keptScale = 0.0) {
        window.reset();
        window = std::make_unique<OpenEditor>(keptScale);
    }
    RavoziDerirOZOZAZ& editor() { return window->editor(); }
    CFrame* frame() { return editor().getFrame(); }

    // A press at the middle of the first visible control with `tag` inside `container`.
    void click(CViewContainer* container, int tag) {
        CControl* control = find(container, tag);
        ASSERT_NE(control, nullptr) << "no visible control with tag " << tag;
        CPoint p = control->getViewSize().getCenter();
        control->localToFrame(p);
        frame()->onMouseDown(p, kLButton);
        frame()->onMouseUp(p, kLButton);
    }
    // A press on the letter 'A' or 'B' of the A/B button (A on its left half, B on its right).
    void pressAB(char letter) {
        const CRect box = editor_test::frameRectOf(editor().m_abButton);
        CPoint p(box.left + box.getWidth() * (letter == 'A' ? 0.25 : 0.75), box.getCenter().y);
        frame()->onMouseDown(p, kLButton);
        frame()->onMouseUp(p, kLButton);
    }
    static CControl* find(CViewContainer* container, int tag) {
        return editor_test::findControl(container, [tag](CControl* control) { return control->getTag() == tag; });
    }
    // Types `text` over a field's text (the placeholder, say) and leaves the field being edited.
    void typeWithoutEnter(CTextEdit* field, const std::string& text) {
        CPoint p = field->getViewSize().getCenter();
        field->localToFrame(p);
        frame()->onMouseDown(p, kLButton);
        VstKeyCode selectAll;
        selectAll.character = 'a';
        selectAll.modifier = MODIFIER_CONTROL;
        frame()->onKeyDown(selectAll);
        for (char c : text) {
            VstKeyCode code;
            code.character = static_cast<unsigned char>(c);
            frame()->onKeyDown(code);
        }
    }
    // Types into the field and leaves it, as a press elsewhere does (Return in the name or the
    // author field would press Save).
    void type(CTextEdit* field, const std::string& text) {
        typeWithoutEnter(field, text);
        frame()->setFocusView(nullptr);
    }
    // Fills the save dialog and presses its Save button.
    void saveAs(const std::string& name, const std::string& author = "Ann", const std::string& description = "Dark") {
        if (!isShown(editor().m_savePresetDialog))
            click(frame(), TAG_SAVE_BUTTON);
        DelaySavePresetDlg* save = editor().savePresetDialog();
        save->PopulateFields(name, author, description);
        click(save, TAG_SAVE_DIALOG_SAVE);
    }
    // Scrolls the folder `name` of the preset browser's folder list into sight, as a user
    // would, and clicks it.
    void pickFolder(const std::string& name) {
        DelayPresetsDialog* presets = editor().presetsDialog();
        const auto& names = presets->m_folderNames;
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << "no folder " << name;
        // As a user scrolls the list to a folder out of sight.
        presets->m_folderBrowser->makeRowVisible(int(found - names.begin()));
        clickCell(presets->m_folderBrowser, int(found - names.begin()), 0);
    }
    // Clicks the preset `name` in the preset browser's grid (filled column by column).
    void pickPreset(const std::string& name) {
        DelayPresetsDialog* presets = editor().presetsDialog();
        const auto& names = presets->m_presetNames;
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << "no preset " << testing::PrintToString(name);
        const int k = int(found - names.begin());
        clickCell(presets->m_presetsBrowser, k % 9, k / 9);
    }
    void clickCell(CDataBrowser* browser, int row, int column) {
        CPoint p = browser->getCellBounds(row, column).getCenter();
        browser->localToFrame(p);
        frame()->onMouseDown(p, kLButton);
        frame()->onMouseUp(p, kLButton);
    }
    // Whether the message box is up with `title`: a title left from an earlier box does not count.
    bool asks(const std::string& title) { return isShown(editor().m_genericDialog) && messageTitle() == title; }
    static bool isShown(const CView* view) { return view && view->isVisible() && view->getAlphaValue() > 0; }
    bool greyedOut() { return isShown(window->panel().m_greyOut); }
    std::string messageTitle() { return editor().genericDialog()->m_titleLabel->getText(); }
    std::string messageBody() { return editor().genericDialog()->m_bodyField->getText(); }
    std::string userFolder() const { return home->presetsRoot() + "User/"; }
    // What the host heard since the last clear: 'b' begin, 'v' value, 'e' end, by index.
    std::vector<std::tuple<char, int, float>> heard() {
        std::vector<std::tuple<char, int, float>> calls;
        for (const auto& call : window->connector().calls)
            calls.emplace_back(call.kind, call.index, call.kind == 'v' ? call.value : 0.f);
        return calls;
    }
    // One gesture of the host's: begin, the value, end.
    static std::vector<std::tuple<char, int, float>> gesture(int index, float value) {
        return {{'b', index, 0.f}, {'v', index, value}, {'e', index, 0.f}};
    }
    // The preset the browser marks and its description pane's text, as the PRESETS button
    // shows them (and closes them again).
    std::pair<std::string, std::string> browserShows() {
        click(frame(), TAG_PRESETS_BUTTON);
        DelayPresetsDialog* presets = editor().presetsDialog();
        const int selected = presets->m_presetsDelegate->m_selectedCell;
        const std::string marked =
            selected >= 0 && selected < int(presets->m_presetNames.size()) ? presets->m_presetNames[selected] : "";
        const std::string pane = presets->m_descriptionField->getText();
        click(frame(), TAG_PRESETS_BUTTON);
        return {marked, pane};
    }
    // The values sent to the host since the last clear, as (index, value).
    std::vector<std::pair<int, float>> sentValues() {
        std::vector<std::pair<int, float>> values;
        for (const auto& call : window->connector().calls)
            if (call.kind == 'v')
                values.emplace_back(call.index, call.value);
        return values;
    }

    std::unique_ptr<editortest::TempHome> home;
    std::unique_ptr<OpenEditor> window;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(EditorFlows, SaveWritesTheWholePresetAndNamesTheWindow) {
    open();
    window->hostSets(0, 0.25f);
    window->hostSets(1, 1.f);
    click(frame(), TAG_SAVE_BUTTON);
    EXPECT_TRUE(isShown(editor().m_savePresetDialog));
    EXPECT_TRUE(greyedOut());
    DelaySavePresetDlg* save = editor().savePresetDialog();
    type(save->m_nameEdit, "Warm");
    type(save->m_authorEdit, "Ann");
    save->m_descriptionEdit->setText("Dark\nline");  // a line break cannot split the file
    click(save, TAG_SAVE_DIALOG_SAVE);

    EXPECT_FALSE(isShown(editor().m_savePresetDialog));
    EXPECT_FALSE(greyedOut());
    EXPECT_EQ(editor().m_presetName, "Warm");
    EXPECT_EQ(window->plugIn().PresetName(), "Warm");
    EXPECT_STREQ(editor().m_scoreboard->m_primaryLabel->getText(), "Warm");

    const std::vector<std::string> lines = linesOf(editortest::readFile(userFolder() + "Warm.txt"));
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0], "Author:Ann");
    EXPECT_EQ(lines[1], "Description:Dark line");
    int previousID = -1;
    for (size_t i = 2; i < lines.size(); ++i) {
        const size_t first = lines[i].find(':');
        const size_t last = lines[i].rfind(':');
        ASSERT_NE(first, last) << lines[i];
        const int id = std::stoi(lines[i].substr(first + 1, last - first - 1));
        EXPECT_GT(id, previousID) << "ascending control IDs";
        previousID = id;
        EXPECT_EQ(lines[i].substr(0, first),
                  std::string(window->plugIn().getUICtrlByControlID(static_cast<uint32_t>(id))->name));
    }
    EXPECT_EQ(lines[2], std::string(window->plugIn().getUICtrlByControlID(0)->name) + ":0:0.25");
    EXPECT_EQ(lines[3], std::string(window->plugIn().getUICtrlByControlID(1)->name) + ":1:1");
}

// The dialog's words are hints: a fresh Save asks for a name, a save with only a name typed
// writes an empty author and description, and a preset loaded with an empty author shows the
// author's hint again.
TEST_F(EditorFlows, TheSaveDialogsHintsAreNeverSaved) {
    open();
    click(frame(), TAG_SAVE_BUTTON);
    click(editor().savePresetDialog(), TAG_SAVE_DIALOG_SAVE);
    EXPECT_TRUE(asks("Cannot Save"));
    EXPECT_EQ(messageBody(), "Please enter a name for this preset.");
    EXPECT_FALSE(std::filesystem::exists(userFolder() + "name.txt"));
    click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);

    DelaySavePresetDlg* save = editor().savePresetDialog();
    type(save->m_nameEdit, "Bare");
    click(save, TAG_SAVE_DIALOG_SAVE);
    const std::vector<std::string> lines = linesOf(editortest::readFile(userFolder() + "Bare.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Author:");
    EXPECT_EQ(lines[1], "Description:");

    click(frame(), TAG_PRESETS_BUTTON);
    pickPreset("Bare");
    EXPECT_STREQ(save->m_authorEdit->getText(), "");
    EXPECT_EQ(save->m_authorEdit->getPlaceholder(), "author");
}

TEST_F(EditorFlows, SavedPresetLoadsBackThroughTheBrowser) {
    open();
    // Untapered controls: the connector double echoes positions linearly, as the plug-in reads them.
    const std::vector<std::pair<int, float>> settings = {{0, 0.25f}, {2, 0.7f}, {13, 0.6f}, {38, 0.123456f}};
    for (const auto& [id, position] : settings)
        window->hostSets(id, position);
    const auto plainOf = [&](int id) {
        return window->plugIn().getParameterValue(static_cast<uint32_t>(window->indexOf(id)));
    };
    std::vector<float> saved;
    for (const auto& setting : settings)
        saved.push_back(plainOf(setting.first));
    saveAs("Round", "Ann", "Dark");
    for (const auto& setting : settings)
        window->hostSets(setting.first, 0.f);

    click(frame(), TAG_PRESETS_BUTTON);
    DelayPresetsDialog* presets = editor().presetsDialog();
    ASSERT_TRUE(isShown(presets));
    ASSERT_EQ(presets->m_presetNames, std::vector<std::string>{"Round"});
    window->connector().calls.clear();
    CDataBrowser* grid = presets->m_presetsBrowser;
    CPoint p = grid->getCellBounds(0, 0).getCenter();
    grid->localToFrame(p);
    frame()->onMouseDown(p, kLButton);

    // Only the four controls set back to 0 change: each comes in a gesture of its own.
    std::vector<int> changed;
    for (const auto& [id, position] : settings)
        changed.push_back(window->indexOf(id));
    std::sort(changed.begin(), changed.end());
    std::vector<int> sent;
    for (const auto& [index, value] : sentValues())
        sent.push_back(index);
    EXPECT_EQ(sent, changed);
    EXPECT_EQ(window->connector().calls.size(), 3 * changed.size());
    for (size_t i = 0; i < settings.size(); ++i)
        EXPECT_NEAR(plainOf(settings[i].first), saved[i], 1e-4 * std::max(1.f, std::fabs(saved[i])))
            << "control " << settings[i].first;
    EXPECT_EQ(editor().m_presetName, "Round");
    EXPECT_STREQ(presets->m_descriptionField->getText(), "Dark\n\n\nAnn");
    EXPECT_STREQ(editor().savePresetDialog()->m_authorEdit->getText(), "Ann");
    EXPECT_STREQ(editor().savePresetDialog()->m_nameEdit->getText(), "Round");
}

TEST_F(EditorFlows, OverwriteAsksAndCancelKeepsTheOldFile) {
    open();
    saveAs("Warm", "first");
    const std::string first = editortest::readFile(userFolder() + "Warm.txt");

    saveAs("Warm", "second");
    EXPECT_TRUE(isShown(editor().m_genericDialog));
    EXPECT_EQ(messageTitle(), "Overwrite Preset?");
    EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(),
                 "This preset name already exists. \nAre you sure you want to overwrite it?");
    click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);  // Cancel
    EXPECT_FALSE(isShown(editor().m_genericDialog));
    EXPECT_TRUE(isShown(editor().m_savePresetDialog));
    EXPECT_TRUE(greyedOut());
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), first);

    click(editor().savePresetDialog(), TAG_SAVE_DIALOG_SAVE);
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    EXPECT_FALSE(isShown(editor().m_genericDialog));
    EXPECT_FALSE(isShown(editor().m_savePresetDialog));
    EXPECT_FALSE(greyedOut());
    EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "Warm.txt"))[0], "Author:second");
}

struct BadNameCase {
    const char* name;
    const char* body;
};

// A refused name says what is wrong with it: an empty or blank name (of Unicode spaces too)
// asks for one, a name of dots only says so, and only a name with a slash or backslash is told
// to leave them out.
TEST_F(EditorFlows, BadNamesSayCannotSaveAndWriteNothing) {
    const char* const noName = "Please enter a name for this preset.";
    const char* const dots = "Unable to save a preset under this name. A name of dots only cannot be used.";
    const char* const slashes = "Unable to save a preset under this name. Please use a name without / or \\.";
    const BadNameCase cases[] = {
        {"", noName}, {" ", noName}, {"   ", noName},
        {"\xc2\xa0", noName}, {" \xe2\x80\x83\t\xe2\x80\x8b", noName}, {"\xe3\x80\x80\xef\xbb\xbf", noName},
        {".", dots}, {"..", dots}, {"...", dots},
        {"../x", slashes}, {"../../../../../tmp/x", slashes}, {"a/b", slashes}, {"a\\b", slashes},
    };
    open();
    for (const BadNameCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        saveAs(c.name);
        EXPECT_EQ(messageTitle(), "Cannot Save");
        EXPECT_EQ(messageBody(), c.body);
        EXPECT_TRUE(isShown(editor().m_genericDialog));
        EXPECT_TRUE(isShown(editor().m_savePresetDialog)) << "the user can correct the name";
        EXPECT_EQ(editor().m_presetName, "Init");
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        EXPECT_TRUE(greyedOut());
    }
    EXPECT_TRUE(editortest::filesUnder(home->presetsRoot()).empty());
    EXPECT_TRUE(editortest::filesUnder(home->path() + "/.vst3").empty());
}

struct RefusalCase {
    const char* what;
    bool folderReadOnly;  // otherwise the preset file itself is read-only
    const char* body;
};

// The step runs without the right to pass over permissions, so the folder's or the file's
// mode refuses it as it refuses any user; it keeps its user, so the test's own files (the
// pictures the dialogs load) stay readable wherever the checkout lies. Saving under the
// preset's name asks nothing: "Cannot Save" says why at once.
TEST_F(EditorFlows, FolderOrPresetThatRefusesWritesSaysCannotSaveAndLosesNothing) {
    const RefusalCase cases[] = {
        {"read-only folder", true, "Unable to save this preset file. Please check folder permissions."},
        {"read-only preset", false, "Unable to save this preset file. The preset is read-only."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        saveAs("Warm", "first");
        const std::string first = editortest::readFile(userFolder() + "Warm.txt");
        ::chmod((c.folderReadOnly ? userFolder() : userFolder() + "Warm.txt").c_str(), c.folderReadOnly ? 0555 : 0444);
        const bool refused = editortest::runWithoutPermissionOverride([&] {
            saveAs("Warm", "second");
            return asks("Cannot Save") && messageBody() == c.body && isShown(editor().m_savePresetDialog) &&
                   editor().m_presetName == "Warm";
        });
        EXPECT_TRUE(refused);
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), first);
        EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
        ::chmod(userFolder().c_str(), 0755);
        ::unlink((userFolder() + "Warm.txt").c_str());
    }
}

// An unpacked preset pack may hold a link out of the preset folders, listed like any preset.
// Saving under its name asks nothing: "Cannot Save" says the link leads out, the save dialog
// stays open for another name, and the user's file the link leads to is kept, and so is the
// link.
TEST_F(EditorFlows, APlantedLinkOutOfThePresetFoldersIsNeverWritten) {
    const std::string bashrc = home->path() + "/.bashrc";
    editortest::writeFile(bashrc, "# the user's own\n");
    editortest::makeFolder(userFolder());
    ASSERT_EQ(::symlink("../../../../../.bashrc", (userFolder() + "Cool.txt").c_str()), 0);
    open();
    click(frame(), TAG_PRESETS_BUTTON);
    ASSERT_EQ(editor().presetsDialog()->m_presetNames, std::vector<std::string>{"Cool"});
    click(frame(), TAG_PRESETS_BUTTON);
    saveAs("Cool");
    ASSERT_TRUE(asks("Cannot Save")) << messageTitle();
    EXPECT_EQ(messageBody(), "Unable to save this preset file. It is a link that leads out of the preset folders.");
    EXPECT_TRUE(isShown(editor().m_savePresetDialog));
    EXPECT_EQ(editortest::readFile(bashrc), "# the user's own\n");
    struct stat info{};
    ASSERT_EQ(::lstat((userFolder() + "Cool.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Cool.txt"});
    EXPECT_EQ(editor().m_presetName, "Init");
}

struct PackCase {
    const char* what;
    std::string folderLink;  // the pack's "Home", at the top of the presets root
    std::string presetLink;  // the pack's "Pack/Cool.txt"
};

// A preset pack unpacked by tar may hold a folder link at the top of the presets root that
// leads to the home folder or to '/', and a preset link that leads through it (or straight)
// to a file of the user's. The folder link lets no link of another folder out of the root:
// saving the listed preset asks nothing, "Cannot Save" says the link leads out, and the
// user's file is kept.
TEST_F(EditorFlows, APackFolderLinkOutOfTheRootLetsNoPresetLinkOut) {
    VANTREL_REQUIRE_TOOL(std::system("tar --version >/dev/null 2>&1") == 0, "tar is not installed");
    const std::string bashrc = home->path() + "/.bashrc";
    const std::string packed = home->path() + "/packed/";
    const std::vector<PackCase> cases = {
        {"folder link to the home folder", "../../../..", "../Home/.bashrc"},
        {"folder link to /", "/", "../Home" + bashrc},
        {"preset link straight to the file beside the folder link", "../../../..", bashrc},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        editortest::writeFile(bashrc, "# the user's own\n");
        std::filesystem::remove_all(packed);
        std::filesystem::remove_all(home->presetsRoot());
        editortest::makeFolder(packed + "Pack");
        editortest::makeFolder(home->presetsRoot());
        ASSERT_EQ(::symlink(c.folderLink.c_str(), (packed + "Home").c_str()), 0);
        ASSERT_EQ(::symlink(c.presetLink.c_str(), (packed + "Pack/Cool.txt").c_str()), 0);
        ASSERT_TRUE(editortest::packAndUnpackWithTar(packed, {"Home", "Pack"}, home->presetsRoot()));
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("Pack");
        ASSERT_EQ(editor().presetsDialog()->m_presetNames, std::vector<std::string>{"Cool"});
        click(frame(), TAG_PRESETS_BUTTON);
        const std::vector<std::string> homeBefore = editortest::entriesOf(home->path());
        saveAs("Cool");
        EXPECT_TRUE(asks("Cannot Save")) << messageTitle();
        EXPECT_EQ(messageBody(),
                  "Unable to save this preset file. It is a link that leads out of the preset folders.");
        EXPECT_EQ(editortest::readFile(bashrc), "# the user's own\n");
        EXPECT_EQ(editortest::entriesOf(home->path()), homeBefore) << "a temporary file was left";
        EXPECT_EQ(editortest::entriesOf(home->presetsRoot() + "Pack"), std::vector<std::string>{"Cool.txt"});
    }
}

struct OutsideFolderCase {
    const char* what;
    std::string folder;   // the root's folder saved into
    std::string leadsTo;  // the folder it leads to, under the home folder ("" for the home folder)
};

// A preset pack unpacked by tar turns the empty User/ the browser leaves into a link to the
// home folder (tar removes an empty folder to put a link of the same name in its place), or
// plants a root folder that leads there; users link a preset folder to another disk. Saving
// under the name of a file there that is no preset asks nothing: "Cannot Save" says the file is
// in the way, the save dialog stays open for another name, and the file is kept. New presets
// are still saved there, and replaced after the usual question.
TEST_F(EditorFlows, OutsideTheRootAFileThatIsNoPresetIsNeitherOfferedNorReplaced) {
    VANTREL_REQUIRE_TOOL(std::system("tar --version >/dev/null 2>&1") == 0, "tar is not installed");
    const std::string root = home->presetsRoot();
    const std::string packed = home->path() + "/packed/";
    open();
    ASSERT_TRUE(editortest::entriesOf(userFolder()).empty()) << "a fresh account's User/ is empty";
    editortest::makeFolder(packed);
    ASSERT_EQ(::symlink("../../../..", (packed + "User").c_str()), 0);
    ASSERT_TRUE(editortest::packAndUnpackWithTar(packed, {"User"}, root));
    ASSERT_TRUE(isLink(root + "User")) << "tar kept the folder";
    ASSERT_EQ(::symlink("../../../..", (root + "Home").c_str()), 0);
    editortest::makeFolder(home->path() + "/disk");
    ASSERT_EQ(::symlink((home->path() + "/disk").c_str(), (root + "Disk").c_str()), 0);
    const std::vector<OutsideFolderCase> cases = {
        {"User/ linked to the home folder by tar", "User", ""},
        {"a planted root folder linked to the home folder", "Home", ""},
        {"a preset folder linked to another disk", "Disk", "/disk"},
    };
    for (const OutsideFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string outside = home->path() + c.leadsTo + "/";
        editortest::writeFile(outside + "notes.txt", "my notes\n");
        ::unlink((outside + "Warm.txt").c_str());
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder(c.folder);
        click(frame(), TAG_PRESETS_BUTTON);
        const std::vector<std::string> before = editortest::entriesOf(outside);
        const std::string named = editor().m_presetName;

        saveAs("notes");
        EXPECT_TRUE(asks("Cannot Save")) << messageTitle();
        EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(),
                     "Unable to save this preset file. A file of this name that is not a preset is in the way.");
        EXPECT_TRUE(isShown(editor().m_savePresetDialog)) << "the user can pick another name";
        EXPECT_EQ(editortest::readFile(outside + "notes.txt"), "my notes\n");
        EXPECT_EQ(editortest::entriesOf(outside), before) << "a temporary file was left";
        EXPECT_EQ(editor().m_presetName, named);
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);

        saveAs("Warm", "first");
        EXPECT_FALSE(isShown(editor().m_genericDialog)) << messageTitle();
        saveAs("Warm", "second");
        ASSERT_TRUE(asks("Overwrite Preset?"));
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_FALSE(isShown(editor().m_genericDialog)) << messageTitle();
        EXPECT_EQ(linesOf(editortest::readFile(outside + "Warm.txt"))[0], "Author:second");
        std::vector<std::string> after = before;
        after.push_back("Warm.txt");
        std::sort(after.begin(), after.end());
        EXPECT_EQ(editortest::entriesOf(outside), after);
    }
}

// The overwrite question comes only when its OK can write. Whatever the save would refuse is
// told at once, with why, and the save dialog stays open for another name; with nothing in
// the way the preset is saved without a question: a link to a preset not made yet asks
// nothing. Run without the right to pass over permissions, as any user's editor (or as root of
// a user namespace, as a host in a container).
TEST_F(EditorFlows, TheOverwriteQuestionComesExactlyWhenItsOkWrites) {
    std::string leftOut;
    const std::vector<editortest::SavePlace> places = editortest::layOutSavePlaces(*home, leftOut);
    if (!leftOut.empty() && editortest::inCI())
        ADD_FAILURE() << "places left out: " << leftOut;
    open();
    for (const editortest::SavePlace& place : places) {
        SCOPED_TRACE(place.what);
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder(place.folder);
        click(frame(), TAG_PRESETS_BUTTON);
        const std::string file = home->presetsRoot() + place.folder + "/Warm.txt";
        const std::string before = editortest::whatIsAt(file);
        const bool existed = before != "missing";
        const bool writes = place.status == DelayPresetStatus::Ok;
        const bool flowed = place.run([&] {
            saveAs("Warm", "new");
            const bool asked = asks("Overwrite Preset?");
            if (asked)
                click(editor().m_genericDialog, TAG_OVERWRITE_OK);
            const std::string told = asks("Cannot Save") ? messageBody() : "";
            const bool staysOpen = isShown(editor().m_savePresetDialog);
            EXPECT_EQ(asked, existed && writes);
            EXPECT_EQ(told, place.body);
            EXPECT_EQ(staysOpen, !writes) << "the dialog stays open only for another name";
            return asked == (existed && writes) && told == place.body && staysOpen == !writes;
        });
        EXPECT_TRUE(flowed);
        const std::string after = editortest::whatIsAt(file);
        if (writes)
            EXPECT_TRUE(after.starts_with("file:Author:new\n")) << after;
        else
            EXPECT_EQ(after, before);
    }
    if (!leftOut.empty())
        GTEST_SKIP() << "places left out: " << leftOut;
}

struct LinkedRootCase {
    const char* what;
    std::string documents;  // where the root's Documents/ lies, under the home folder
};

// A preset pack unpacked by the real tar can make the presets root itself a link to the home
// folder (`VantrelDelay -> ../../..`, over the empty folder), and the browser then lists
// ~/Documents as a preset folder. A save named "todo" there asks nothing and says a file that
// is no preset is in the way: ~/Documents/todo.txt is kept. Presets there are still replaced
// after the question, and new ones made; so they are in a root the user linked to another
// disk.
TEST_F(EditorFlows, APresetsRootThatIsALinkReplacesOnlyPresets) {
    VANTREL_REQUIRE_TOOL(std::system("tar --version >/dev/null 2>&1") == 0, "tar is not installed");
    const std::string root = home->presetsRoot();
    const std::string rootLink = root.substr(0, root.size() - 1);
    const std::string aboveRoot = rootLink.substr(0, rootLink.rfind('/'));
    const std::vector<LinkedRootCase> cases = {
        {"the root linked to the home folder by a pack", "/Documents/"},
        {"the root linked to another disk by the user", "/disk/presets/Documents/"},
    };
    for (const LinkedRootCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home->path() + "/.vst3");
        if (c.documents == "/Documents/") {
            const std::string packed = home->path() + "/packed/";
            editortest::makeFolder(rootLink);  // empty, as the browser may have left it
            editortest::makeFolder(packed);
            ASSERT_EQ(::symlink("../../..", (packed + "VantrelDelay").c_str()), 0);
            ASSERT_TRUE(editortest::packAndUnpackWithTar(packed, {"VantrelDelay"}, aboveRoot));
            ASSERT_TRUE(isLink(rootLink)) << "tar kept the folder";
        } else {
            editortest::makeFolder(aboveRoot);
            editortest::makeFolder(home->path() + "/disk/presets");
            ASSERT_EQ(::symlink((home->path() + "/disk/presets").c_str(), rootLink.c_str()), 0);
        }
        const std::string documents = home->path() + c.documents;
        editortest::writeFile(documents + "todo.txt", "my list\n");
        editortest::writeFile(documents + "Warm.txt", "Author:old\nDescription:\n");
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("Documents");
        click(frame(), TAG_PRESETS_BUTTON);

        saveAs("todo");
        EXPECT_TRUE(asks("Cannot Save")) << messageTitle();
        EXPECT_EQ(messageBody(),
                  "Unable to save this preset file. A file of this name that is not a preset is in the way.");
        EXPECT_TRUE(isShown(editor().m_savePresetDialog));
        EXPECT_EQ(editortest::readFile(documents + "todo.txt"), "my list\n");
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);

        saveAs("Warm", "new");
        ASSERT_TRUE(asks("Overwrite Preset?")) << messageTitle();
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_FALSE(isShown(editor().m_genericDialog)) << messageTitle();
        EXPECT_EQ(linesOf(editortest::readFile(documents + "Warm.txt")).at(0), "Author:new");
        saveAs("Fresh", "new");
        EXPECT_FALSE(isShown(editor().m_genericDialog)) << messageTitle();
        EXPECT_EQ(linesOf(editortest::readFile(documents + "Fresh.txt")).at(0), "Author:new");
    }
}

// The links users make themselves keep saving: ~/.vst3 linked to another place, a preset
// linked to one in another preset folder, a preset folder linked to another disk, and a link
// there to another of its presets. Every link stays a link.
TEST_F(EditorFlows, LinksUsersMakeThemselvesKeepSaving) {
    const std::string vst3 = home->path() + "/elsewhere/vst3";
    const std::string disk = home->path() + "/disk/";
    editortest::makeFolder(vst3);
    ASSERT_EQ(::symlink(vst3.c_str(), (home->path() + "/.vst3").c_str()), 0);
    const std::string root = home->presetsRoot();
    editortest::writeFile(root + "Factory/Lead.txt", "Author:factory\nDescription:\n");
    editortest::makeFolder(userFolder());
    editortest::makeFolder(disk);
    ASSERT_EQ(::symlink("../Factory/Lead.txt", (userFolder() + "Lead.txt").c_str()), 0);
    ASSERT_EQ(::symlink(disk.c_str(), (root + "Disk").c_str()), 0);
    ASSERT_EQ(::symlink("Warm.txt", (disk + "Alias.txt").c_str()), 0);
    open();
    const auto saveInto = [&](const std::string& folder, const std::string& name, const std::string& author) {
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder(folder);
        click(frame(), TAG_PRESETS_BUTTON);
        saveAs(name, author);
        if (asks("Overwrite Preset?"))
            click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_FALSE(isShown(editor().m_genericDialog)) << folder << "/" << name << ": " << messageTitle();
    };

    saveInto("User", "Lead", "shared");
    EXPECT_EQ(linesOf(editortest::readFile(vst3 + "/presets/Thornquiller/VantrelDelay/Factory/Lead.txt"))[0],
              "Author:shared");
    saveInto("Disk", "Warm", "on disk");
    EXPECT_EQ(linesOf(editortest::readFile(disk + "Warm.txt"))[0], "Author:on disk");
    saveInto("Disk", "Alias", "alias");
    EXPECT_EQ(linesOf(editortest::readFile(disk + "Warm.txt"))[0], "Author:alias");
    EXPECT_EQ(editortest::entriesOf(disk), (std::vector<std::string>{"Alias.txt", "Warm.txt"}));
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Lead.txt"});
    EXPECT_TRUE(isLink(userFolder() + "Lead.txt"));
    EXPECT_TRUE(isLink(disk + "Alias.txt"));
}

struct LegacyNameCase {
    const char* what;
    std::string fileName;  // not UTF-8
    bool lookAlikeExists;  // a UTF-8 file of the name the field shows, beside it
    std::string loadedFrom = "User";
    std::string savedInto = "User";  // another folder also holds a file of that legacy name
};

// A preset whose file name is not UTF-8 ("Caf\xe9.txt", Latin-1) lists, loads and shows as a
// look-alike ("Caf\xc3\xa9"). Saving it again under the name shown, into the folder it was
// loaded from (whichever that is), asks whether to overwrite that very file, then writes it:
// never the look-alike beside it, whether or not a preset of that name exists. In another
// folder the name shown is a new name, even where a file of the same legacy name lies. A
// name grown past a file name's length by the conversion saves unchanged; edited, it says
// why it cannot be saved.
TEST_F(EditorFlows, ANameThatIsNotUtf8AsksAboutAndSavesToItsOwnFile) {
    const std::string lookAlike = "Caf\xc3\xa9";
    const std::vector<LegacyNameCase> cases = {
        {"alone", "Caf\xe9", false},
        {"beside a look-alike", "Caf\xe9", true},
        {"loaded from a second folder", "Caf\xe9", false, "Factory", "Factory"},
        {"both folders hold it, saved into the other", "Caf\xe9", false, "User", "Other"},
        {"grown past a file name by the conversion", std::string(240, '\xe9'), false},
    };
    for (const LegacyNameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string from = home->presetsRoot() + c.loadedFrom + "/";
        const std::string into = home->presetsRoot() + c.savedInto + "/";
        const bool sameFolder = from == into;
        std::filesystem::remove_all(home->presetsRoot());
        editortest::makeFolder(userFolder());
        editortest::writeFile(from + c.fileName + ".txt", "Author:old\nDescription:\n");
        if (!sameFolder)
            editortest::writeFile(into + c.fileName + ".txt", "Author:theirs\nDescription:\n");
        if (c.lookAlikeExists)
            editortest::writeFile(from + lookAlike + ".txt", "Author:other\nDescription:\n");
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder(c.loadedFrom);
        pickPreset(c.fileName);
        ASSERT_EQ(editor().m_presetName, c.fileName);
        ASSERT_FALSE(isShown(editor().m_genericDialog));
        DelaySavePresetDlg* save = editor().savePresetDialog();
        EXPECT_NE(std::string(save->m_nameEdit->getText()), c.fileName) << "the field shows it converted";
        pickFolder(c.savedInto);

        click(frame(), TAG_SAVE_BUTTON);
        type(save->m_authorEdit, "new");
        click(save, TAG_SAVE_DIALOG_SAVE);
        if (!sameFolder) {
            EXPECT_FALSE(asks("Overwrite Preset?")) << "asked about the other folder's legacy file";
            EXPECT_EQ(linesOf(editortest::readFile(into + c.fileName + ".txt"))[0], "Author:theirs");
            EXPECT_EQ(linesOf(editortest::readFile(into + lookAlike + ".txt"))[0], "Author:new");
            EXPECT_EQ(linesOf(editortest::readFile(from + c.fileName + ".txt"))[0], "Author:old");
            continue;
        }
        ASSERT_TRUE(asks("Overwrite Preset?")) << "replaced without a question";
        EXPECT_EQ(linesOf(editortest::readFile(from + c.fileName + ".txt"))[0], "Author:old");
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_FALSE(isShown(editor().m_savePresetDialog));
        EXPECT_EQ(linesOf(editortest::readFile(from + c.fileName + ".txt"))[0], "Author:new");
        EXPECT_EQ(editor().m_presetName, c.fileName);
        EXPECT_EQ(editortest::entriesOf(from).size(), c.lookAlikeExists ? 2u : 1u) << "a look-alike was made";
        if (c.lookAlikeExists) {
            EXPECT_EQ(linesOf(editortest::readFile(from + lookAlike + ".txt"))[0], "Author:other");
        }
    }

    // The long name edited: longer than a file name holds, and said so.
    DelaySavePresetDlg* save = editor().savePresetDialog();
    click(frame(), TAG_SAVE_BUTTON);
    frame()->setFocusView(nullptr);  // the name field opened taking keys: its typing ends
    save->m_nameEdit->setText((std::string(save->m_nameEdit->getText()) + "x").c_str());
    click(save, TAG_SAVE_DIALOG_SAVE);
    ASSERT_TRUE(asks("Cannot Save"));
    EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(),
                 "Unable to save a preset under this name. Please use a shorter name.");
    EXPECT_TRUE(isShown(editor().m_savePresetDialog));
    EXPECT_EQ(editortest::entriesOf(userFolder()).size(), 1u);
}

// The loaded file is the one saved again only in its own folder and while it exists: saved
// into another folder, or after the user renamed it, the field's text is a new name, and an
// existing file of that name is asked about, never a look-alike made beside it.
TEST_F(EditorFlows, ALegacyNameSavedElsewhereOrAfterARenameIsANewName) {
    const std::string legacy = "Caf\xe9";
    const std::string shown = "Caf\xc3\xa9";
    const std::string other = home->presetsRoot() + "Other/";
    editortest::writeFile(userFolder() + legacy + ".txt", "Author:old\nDescription:\n");
    editortest::writeFile(other + shown + ".txt", "Author:other\nDescription:\n");
    open();
    DelaySavePresetDlg* save = editor().savePresetDialog();
    const auto loadLegacyThenSaveFrom = [&](const std::string& folder, const std::string& author) {
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("User");
        pickPreset(legacy);
        pickFolder(folder);
        click(frame(), TAG_SAVE_BUTTON);
        save->m_authorEdit->setText(author.c_str());
        click(save, TAG_SAVE_DIALOG_SAVE);
    };

    loadLegacyThenSaveFrom("Other", "into other");
    ASSERT_TRUE(asks("Overwrite Preset?")) << "Other holds " << shown;
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    EXPECT_EQ(editortest::entriesOf(other), std::vector<std::string>{shown + ".txt"});
    EXPECT_EQ(linesOf(editortest::readFile(other + shown + ".txt"))[0], "Author:into other");
    EXPECT_EQ(linesOf(editortest::readFile(userFolder() + legacy + ".txt"))[0], "Author:old");

    // Loaded, then renamed to UTF-8 behind the editor's back.
    click(frame(), TAG_PRESETS_BUTTON);
    pickFolder("User");
    pickPreset(legacy);
    ASSERT_EQ(::rename((userFolder() + legacy + ".txt").c_str(), (userFolder() + shown + ".txt").c_str()), 0);
    click(frame(), TAG_SAVE_BUTTON);
    save->m_authorEdit->setText("renamed");
    click(save, TAG_SAVE_DIALOG_SAVE);
    ASSERT_TRUE(asks("Overwrite Preset?"));
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{shown + ".txt"});
    EXPECT_EQ(linesOf(editortest::readFile(userFolder() + shown + ".txt"))[0], "Author:renamed");
}

// The overwrite question holds the editor: PRESETS and OPTIONS pressed while it is up open
// nothing, so no other folder can be picked beneath it. Its OK writes the file it asked
// about, whatever name is typed while it is up.
TEST_F(EditorFlows, OverwriteOkWritesTheFileTheQuestionAskedAbout) {
    const std::string other = home->presetsRoot() + "Other/";
    editortest::writeFile(other + "Warm.txt", "Author:other\nDescription:\n");
    open();
    saveAs("Warm", "first");
    ASSERT_EQ(linesOf(editortest::readFile(userFolder() + "Warm.txt"))[0], "Author:first");

    saveAs("Warm", "second");
    ASSERT_TRUE(asks("Overwrite Preset?"));
    click(frame(), TAG_PRESETS_BUTTON);
    click(frame(), TAG_OPTIONS_BUTTON);
    EXPECT_FALSE(isShown(editor().m_presetsDialog));
    EXPECT_FALSE(isShown(editor().m_optionsDialog));
    EXPECT_EQ(editor().m_activeDialog, editor().m_savePresetDialog);
    EXPECT_EQ(editor().presetsDialog()->m_currentFolder, userFolder());
    ASSERT_TRUE(asks("Overwrite Preset?"));
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "Warm.txt"))[0], "Author:second");
    EXPECT_EQ(editortest::readFile(other + "Warm.txt"), "Author:other\nDescription:\n");
    EXPECT_EQ(editortest::entriesOf(other), std::vector<std::string>{"Warm.txt"});
    EXPECT_FALSE(isShown(editor().m_genericDialog));

    // Other picked in the browser: the question is about Other/Warm.txt, and the name typed
    // while it is up changes nothing about that.
    click(frame(), TAG_PRESETS_BUTTON);
    pickFolder("Other");
    ASSERT_EQ(editor().presetsDialog()->m_currentFolder, other);
    saveAs("Warm", "third");
    ASSERT_TRUE(asks("Overwrite Preset?"));
    editor().savePresetDialog()->m_nameEdit->setText("Cold");
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    EXPECT_EQ(linesOf(editortest::readFile(other + "Warm.txt"))[0], "Author:third");
    EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "Warm.txt"))[0], "Author:second");
    EXPECT_EQ(editortest::entriesOf(other), std::vector<std::string>{"Warm.txt"});
    EXPECT_EQ(editor().m_presetName, "Warm");

    // Cancel forgets the question: a later OK of another box cannot write that file.
    saveAs("Warm", "fourth");
    ASSERT_TRUE(asks("Overwrite Preset?"));
    click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
    EXPECT_EQ(linesOf(editortest::readFile(other + "Warm.txt"))[0], "Author:third");
}

// The overwrite question's OK writes what was there when it was asked: the typed author and
// description and every position of that moment. The question holds the editor, but not the
// host, which may change the preset while it is up; the user's presses beneath it change
// nothing. The oracle is a preset saved without a question just before, from the same fields
// and positions. What plays afterwards is then not the file written, and the window's name
// says so.
TEST_F(EditorFlows, OverwriteOkWritesWhatWasThereWhenTheQuestionWasAsked) {
    struct Case {
        const char* what;
        std::function<void()> before;      // before the positions are set
        std::function<void()> whileAsked;  // tries to move control 0 away from 0.25
        bool moves;                        // whether it can
    };
    const std::vector<Case> cases = {
        {"the browser pressed for another preset", [] {},
         [this] {
             click(frame(), TAG_PRESETS_BUTTON);
             EXPECT_FALSE(isShown(editor().m_presetsDialog));
         },
         false},
        {"A/B pressed", [this] {
             window->hostSets(0, 0.6f);
             pressAB('B');  // to B: both sides hold 0.6
         },
         [this] { pressAB('A'); }, false},  // would go back to A and send 0.6
        {"a parameter automated by the host", [] {}, [this] { window->hostSets(0, 0.7f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        home.reset();  // before the next one, which keeps the home it replaces
        home = std::make_unique<editortest::TempHome>();
        const std::string mine = "Author:mine\nDescription:\n";
        const std::string lead = "Author:lead\nDescription:lead's\nDelay Left:0:0.9\n";
        editortest::writeFile(userFolder() + "Warm.txt", mine);
        editortest::writeFile(home->presetsRoot() + "Other/Lead.txt", lead);
        open();
        c.before();
        window->hostSets(0, 0.25f);
        window->hostSets(5, 0.75f);
        saveAs("Probe", "new", "typed");
        const std::string confirmed = editortest::readFile(userFolder() + "Probe.txt");
        ASSERT_EQ(linesOf(confirmed)[2], std::string(window->plugIn().getUICtrlByControlID(0)->name) + ":0:0.25");

        saveAs("Warm", "new", "typed");
        ASSERT_TRUE(asks("Overwrite Preset?"));
        const auto plainOf0 = [&] { return window->plugIn().getParameterValue(uint32_t(window->indexOf(0))); };
        const float asked = plainOf0();
        c.whileAsked();
        ASSERT_EQ(plainOf0() != asked, c.moves);
        ASSERT_TRUE(asks("Overwrite Preset?"));
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);

        EXPECT_FALSE(isShown(editor().m_genericDialog));
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), confirmed);
        EXPECT_EQ(editortest::readFile(home->presetsRoot() + "Other/Lead.txt"), lead);
        // When what plays is not what was written, the name says it is changed, everywhere it shows.
        const std::string name = c.moves ? "Warm*" : "Warm";
        EXPECT_EQ(editor().m_presetName, name);
        EXPECT_EQ(window->plugIn().PresetName(), name);
        EXPECT_EQ(std::string(editor().m_scoreboard->m_primaryLabel->getText()), name);
    }
}

// While the message box is up the panel stays greyed, whatever is pressed on the top bar; once
// it is answered, the grey-out follows the dialog beneath it.
TEST_F(EditorFlows, ThePanelStaysGreyedWhileTheMessageBoxIsUp) {
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"PRESETS pressed twice", [&] {
             click(frame(), TAG_PRESETS_BUTTON);
             click(frame(), TAG_PRESETS_BUTTON);
         }},
        {"the top bar's SAVE", [&] { click(frame(), TAG_SAVE_BUTTON); }},
        {"OPTIONS pressed twice", [&] {
             click(frame(), TAG_OPTIONS_BUTTON);
             click(frame(), TAG_OPTIONS_BUTTON);
         }},
        {"OPTIONS, then the options' Close", [&] {
             click(frame(), TAG_OPTIONS_BUTTON);
             click(editor().optionsDialog(), TAG_OPTIONS_DIALOG_CLOSE);
         }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        window.reset();
        home.reset();  // before the next one, which keeps the home it replaces
        home = std::make_unique<editortest::TempHome>();
        editortest::writeFile(userFolder() + "Warm.txt", "Author:mine\nDescription:\n");
        open();
        saveAs("Warm");
        ASSERT_TRUE(asks("Overwrite Preset?"));
        move();
        EXPECT_TRUE(asks("Overwrite Preset?"));
        EXPECT_TRUE(greyedOut());
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        EXPECT_FALSE(isShown(editor().m_genericDialog));
        EXPECT_TRUE(greyedOut()) << "the save dialog is still open";
        click(editor().savePresetDialog(), TAG_SAVE_DIALOG_CANCEL);
        EXPECT_FALSE(greyedOut()) << "no dialog is left on screen";
    }
}

// Every box holds the editor until it is answered: presses on the top bar, on the panel and
// on the dialog beneath, the wheel and keys change nothing while it is up (no dialog opens or
// closes, nothing reaches the host, the browser neither scrolls nor loads). Answered, it
// leaves nothing holding the window, and neither does a rebuild of the window.
TEST_F(EditorFlows, AMessageBoxAloneTakesInputUntilItIsAnswered) {
    struct Case {
        const char* title;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"Overwrite Preset?", [this] { saveAs("Warm"); }},
        {"Cannot Save", [this] { saveAs("a/b"); }},
        {"Invalid Preset",
         [this] {
             click(frame(), TAG_PRESETS_BUTTON);
             pickPreset("Broken");  // the browser takes the keys with this press
         }},
        {"Vantrel Delay", [this] { click(frame(), TAG_LOGO); }},
    };
    const auto pressOn = [this](const CView* view) {
        CPoint p = editor_test::frameRectOf(view).getCenter();
        frame()->onMouseDown(p, kLButton);
        frame()->onMouseUp(p, kLButton);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        window.reset();
        home.reset();  // before the next one, which keeps the home it replaces
        home = std::make_unique<editortest::TempHome>();
        editortest::writeFile(userFolder() + "Warm.txt", "Author:mine\nDescription:\n");
        editortest::writeFile(userFolder() + "Broken.txt", "no header\n");
        for (int i = 0; i < 30; ++i)  // more folders than the list shows: it can scroll
            editortest::makeFolder(home->presetsRoot() + "Bank " + std::to_string(i));
        open();
        c.raise();
        ASSERT_TRUE(asks(c.title));
        CViewContainer* beneath = editor().m_activeDialog;
        CDataBrowser* folders = editor().presetsDialog()->m_folderBrowser;
        const CPoint scrolled = folders->getScrollOffset();
        const std::string presetName = editor().m_presetName;
        window->connector().calls.clear();

        for (int tag : {TAG_PRESETS_BUTTON, TAG_OPTIONS_BUTTON, TAG_SAVE_BUTTON, TAG_RESIZE_BUTTON, TAG_AB_BUTTON,
                        TAG_LOGO})
            click(frame(), tag);
        pressOn(window->control(47));  // power
        pressOn(window->control(0));   // a knob
        if (isShown(editor().m_presetsDialog))
            pressOn(editor().presetsDialog()->m_presetsBrowser);
        const CPoint overFolders = editor_test::frameRectOf(folders).getCenter();
        for (float distance : {-3.f, 3.f})
            EXPECT_FALSE(frame()->onWheel(overFolders, kMouseWheelAxisY, distance, CButtonState()));
        for (uint8 virt : {VKEY_DOWN, VKEY_END, VKEY_RETURN}) {
            VstKeyCode key;
            key.virt = virt;
            EXPECT_EQ(frame()->onKeyDown(key), -1) << "a key was taken";
        }

        EXPECT_TRUE(asks(c.title));
        EXPECT_EQ(editor().m_activeDialog, beneath);
        for (CView* dialog : {editor().m_presetsDialog, editor().m_optionsDialog, editor().m_savePresetDialog})
            EXPECT_EQ(isShown(dialog), dialog == beneath);
        EXPECT_FALSE(editor().m_resizeMenu->isPopupOpen());
        EXPECT_TRUE(window->connector().calls.empty()) << "something reached the host";
        EXPECT_EQ(editor().m_presetName, presetName);
        EXPECT_EQ(folders->getScrollOffset(), scrolled);
        EXPECT_EQ(frame()->getFocusView(), nullptr);

        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        EXPECT_FALSE(isShown(editor().m_genericDialog));
        EXPECT_EQ(frame()->getModalView(), nullptr);
        click(frame(), TAG_OPTIONS_BUTTON);
        EXPECT_TRUE(isShown(editor().m_optionsDialog)) << "OPTIONS acts again";

        // A rebuild while a box is up leaves nothing holding the new window.
        click(frame(), TAG_LOGO);
        ASSERT_TRUE(asks("Vantrel Delay"));
        editor().m_resizeMenu->setValue(4);
        editor().valueChanged(editor().m_resizeMenu);
        window->tick();
        ASSERT_EQ(editor().m_scale, 0.7f);
        EXPECT_EQ(frame()->getModalView(), nullptr);
        click(frame(), TAG_PRESETS_BUTTON);
        EXPECT_TRUE(isShown(editor().m_presetsDialog)) << "PRESETS acts after the rebuild";
    }
}

// A double-click on Save over an existing file, or on a name that cannot be saved: the first
// press raises the box, whose primary button lies under Save's centre, and the second press
// (flagged as a double-click by the window system) lands there. It must not answer the box:
// the file stays as it was until a fresh click on the button.
TEST_F(EditorFlows, ADoubleClickOnSaveNeverAnswersTheBoxItRaised) {
    struct Case {
        const char* name;
        const char* title;
        int answer;
        const char* authorAfterAnswer;
    };
    const std::string mine = "Author:mine\nDescription:\n";
    for (const Case& c : {Case{"Warm", "Overwrite Preset?", TAG_OVERWRITE_OK, "Author:new"},
                          Case{"a/b", "Cannot Save", TAG_GENERIC_DIALOG_CLOSE, "Author:mine"}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        home.reset();  // before the next one, which keeps the home it replaces
        home = std::make_unique<editortest::TempHome>();
        editortest::writeFile(userFolder() + "Warm.txt", mine);
        open();
        click(frame(), TAG_SAVE_BUTTON);
        DelaySavePresetDlg* save = editor().savePresetDialog();
        save->PopulateFields(c.name, "new", "typed");
        CControl* saveButton = find(save, TAG_SAVE_DIALOG_SAVE);
        ASSERT_NE(saveButton, nullptr);
        CPoint p = saveButton->getViewSize().getCenter();
        saveButton->localToFrame(p);

        frame()->onMouseDown(p, kLButton);
        frame()->onMouseUp(p, kLButton);
        ASSERT_TRUE(asks(c.title));
        CControl* boxButton = find(editor().m_genericDialog, c.answer);
        ASSERT_NE(boxButton, nullptr);
        CPoint local = p;
        boxButton->frameToLocal(local);
        ASSERT_TRUE(boxButton->getViewSize().pointInside(local)) << "the box's button lies under Save's centre";

        CPoint second = p;
        frame()->onMouseDown(second, CButtonState(kLButton | kDoubleClick));
        frame()->onMouseUp(second, kLButton);
        EXPECT_TRUE(asks(c.title));
        EXPECT_TRUE(isShown(editor().m_savePresetDialog));
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), mine);
        EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});

        click(editor().m_genericDialog, c.answer);
        EXPECT_FALSE(isShown(editor().m_genericDialog));
        EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "Warm.txt"))[0], c.authorAfterAnswer);
    }
}

// The rest of a quick series reaches the view that took its first press: the second press of
// a double-click in the name field selects the word under it, and a double press on the B of
// A/B stays on B.
TEST_F(EditorFlows, TheRestOfAQuickSeriesReachesTheViewItsFirstPressTook) {
    open();
    const auto doubleClick = [&](const CView* view) {
        CPoint p = editor_test::frameRectOf(view).getCenter();
        for (const int32_t flags : {0, int32_t(kDoubleClick)}) {
            frame()->onMouseDown(p, CButtonState(kLButton | flags));
            frame()->onMouseUp(p, kLButton);
        }
    };
    doubleClick(editor().m_abButton);  // the middle lies on the B: both presses keep B
    EXPECT_EQ(editor().m_abButton->getValue(), 1.f);

    click(frame(), TAG_SAVE_BUTTON);
    frame()->setFocusView(nullptr);  // the name field opened taking keys: its typing ends
    TQGUITextEdit* name = editor().savePresetDialog()->m_nameEdit;
    name->setText("Warm Pad");
    doubleClick(name);  // the middle of the field lies past the name's end: on its last word
    ASSERT_TRUE(name->isEditingText());
    EXPECT_EQ(name->getSelectionAnchor(), 5u);
    EXPECT_EQ(name->getCaret(), 8u);
}

// A knob turned after a save marks the name in the plug-in too, which keeps it while no window
// is open: the next window shows the name marked, as what plays is no longer the saved preset.
TEST_F(EditorFlows, TheNameAKnobMarksIsTheNameTheNextWindowShows) {
    open();
    saveAs("Warm");
    ASSERT_EQ(window->plugIn().PresetName(), "Warm");
    CPoint knob = editor_test::frameRectOf(window->control(9)).getCenter();  // Diffusion
    frame()->onMouseDown(knob, kLButton);
    CPoint turned(knob.x, knob.y - 30);
    frame()->onMouseMoved(turned, kLButton);
    frame()->onMouseUp(turned, kLButton);
    ASSERT_GT(window->connector().valueCallsFor(window->indexOf(9)), 0) << "the knob did not turn";
    EXPECT_EQ(editor().m_presetName, "Warm*");
    EXPECT_EQ(window->plugIn().PresetName(), "Warm*");

    window->reopen();
    EXPECT_EQ(editor().m_presetName, "Warm*");
    EXPECT_EQ(std::string(editor().m_scoreboard->m_primaryLabel->getText()), "Warm*");
}

// Loading keeps a long description whole and a legacy-encoded one grows when it is repaired
// to UTF-8. Saving such a preset again would write a file too long to load: it is refused
// with a message that says so, and the old file is kept.
TEST_F(EditorFlows, APresetThatWouldGrowPastTheLoadLimitIsNotSavedAgain) {
    const std::string text = "Author:Ann\nDescription:" + std::string(600 * 1024, '\xe9') + "\n";
    ASSERT_LT(text.size(), DelayPresetFile::kMaxFileBytes);
    editortest::writeFile(userFolder() + "Big.txt", text);
    open();
    click(frame(), TAG_PRESETS_BUTTON);
    pickPreset("Big");
    ASSERT_FALSE(isShown(editor().m_genericDialog));
    click(frame(), TAG_SAVE_BUTTON);
    click(editor().savePresetDialog(), TAG_SAVE_DIALOG_SAVE);
    ASSERT_TRUE(asks("Overwrite Preset?"));
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    ASSERT_TRUE(asks("Cannot Save"));
    EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(),
                 "Unable to save this preset file. The preset is too long.");
    EXPECT_EQ(editortest::readFile(userFolder() + "Big.txt"), text);
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Big.txt"});
}

// The name field takes 251 bytes, the longest name whose file fits a folder entry; that
// name saves.
TEST_F(EditorFlows, TheLongestNameTheFieldTakesSaves) {
    open();
    click(frame(), TAG_SAVE_BUTTON);
    DelaySavePresetDlg* save = editor().savePresetDialog();
    type(save->m_nameEdit, std::string(260, 'a'));
    ASSERT_EQ(std::string(save->m_nameEdit->getText()), std::string(251, 'a'));
    click(save, TAG_SAVE_DIALOG_SAVE);
    EXPECT_FALSE(isShown(editor().m_genericDialog)) << messageTitle();
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{std::string(251, 'a') + ".txt"});
}

struct DamagedCase {
    const char* what;
    std::string text;  // "" with `missing`: no file at all
    bool missing;
    const char* title;
    const char* body;
    std::vector<std::pair<int, float>> sent;  // (control ID, value)
};

TEST_F(EditorFlows, DamagedPresetsShowTheirMessageAndSendOnlyWhatIsSound) {
    const std::string head = "Author:Ann\nDescription:Dark\n";
    const std::vector<DamagedCase> cases = {
        {"missing file", "", true, "Invalid Preset", "Unable to open this preset file.", {}},
        {"no author", "Description:Dark\nX:0:0.5\n", false, "Invalid Preset",
         "Unable to open this preset file. Missing preset author.", {}},
        {"no description", "Author:Ann\nX:0:0.5\n", false, "Invalid Preset",
         "Unable to open this preset file. Missing preset description.", {}},
        {"empty file", "", false, "Invalid Preset", "Unable to open this preset file. Missing preset author.", {}},
        {"bad numbers", head + "X:0:nan\nX:1:1e400\nX:2:-0.5\nX:99:0.5\nX:3:abc\n2:0.75\n", false, nullptr, nullptr,
         {{0, 0.75f}, {2, 0.f}}},
        {"CRLF", "Author:Ann\r\nDescription:Dark\r\nDelay Left:0:0.25\r\n", false, nullptr, nullptr, {{0, 0.25f}}},
    };
    open();
    click(frame(), TAG_PRESETS_BUTTON);
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.missing)
            editortest::writeFile(userFolder() + "Damaged.txt", c.text);
        else
            std::filesystem::remove(userFolder() + "Damaged.txt");
        editor().ShowGenericDialog(false);
        window->connector().calls.clear();
        editor().LoadPreset("Damaged");
        std::vector<std::pair<int, float>> expected;
        for (const auto& [id, value] : c.sent)
            expected.emplace_back(window->indexOf(id), value);
        EXPECT_EQ(sentValues(), expected);
        EXPECT_EQ(isShown(editor().m_genericDialog), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(messageTitle(), c.title);
            EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(), c.body);
        }
    }
}

// A preferences file linked to /dev/null keeps the options from being stored. Pressing
// OPTIONS (which writes the preferences) leaves such a device as it is: the test makes a
// node of the null device's numbers in a folder of its own, and the same for a FIFO, which
// must not hold the window either.
TEST_F(EditorFlows, OptionsLeaveAPreferencesLinkToADeviceOrFifoAsItIs) {
    const std::string prefs = home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt";
    const std::string scratch = home->path() + "/scratch/";
    editortest::makeFolder(prefs.substr(0, prefs.rfind('/')));
    editortest::makeFolder(scratch);
    ASSERT_EQ(::symlink((scratch + "null").c_str(), prefs.c_str()), 0);
    for (const mode_t type : {mode_t(S_IFCHR), mode_t(S_IFIFO)}) {
        SCOPED_TRACE(type == S_IFCHR ? "device" : "FIFO");
        if (::mknod((scratch + "null").c_str(), type | 0666, type == S_IFCHR ? makedev(1, 3) : 0) != 0) {
            ASSERT_TRUE(type == S_IFCHR && !editortest::inCI()) << "could not make the node";
            continue;  // no device nodes without root
        }
        EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(scratch + "null", [&] {
            open();
            click(frame(), TAG_OPTIONS_BUTTON);
            click(editor().optionsDialog(), TAG_OPTIONS_DIALOG_CLOSE);
        })) << "the editor waited on the FIFO";
        EXPECT_FALSE(isShown(editor().m_optionsDialog));
        struct stat info{};
        ASSERT_EQ(::lstat((scratch + "null").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, type) << "replaced by a plain file";
        EXPECT_EQ(editortest::entriesOf(scratch), std::vector<std::string>{"null"});
        ::unlink((scratch + "null").c_str());
    }
}

// A FIFO waits for a writer when it is opened for reading; in place of the preferences
// file it would stop the window from opening, in place of a listed preset it would stop
// the click. Both are refused as files that cannot be read.
TEST_F(EditorFlows, FifosInPlaceOfPreferencesAndPresetsAreRefusedWithoutWaiting) {
    const std::string prefs = home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt";
    editortest::makeFolder(prefs.substr(0, prefs.rfind('/')));
    ASSERT_EQ(::mkfifo(prefs.c_str(), 0644), 0);
    EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(prefs, [&] { open(); })) << "the window waited on the FIFO";
    EXPECT_EQ(editor().m_scale, 0.6f);

    editortest::writeFile(userFolder() + "Pipe.txt", "Author:Ann\nDescription:Dark\nX:0:0.5\n");
    click(frame(), TAG_PRESETS_BUTTON);
    DelayPresetsDialog* presets = editor().presetsDialog();
    ASSERT_EQ(presets->m_presetNames, std::vector<std::string>{"Pipe"});
    std::filesystem::remove(userFolder() + "Pipe.txt");
    ASSERT_EQ(::mkfifo((userFolder() + "Pipe.txt").c_str(), 0644), 0);
    window->connector().calls.clear();
    CPoint p = presets->m_presetsBrowser->getCellBounds(0, 0).getCenter();
    presets->m_presetsBrowser->localToFrame(p);
    EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(userFolder() + "Pipe.txt",
                                                     [&] { frame()->onMouseDown(p, kLButton); }))
        << "the click waited on the FIFO";
    EXPECT_EQ(messageTitle(), "Invalid Preset");
    EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(), "Unable to open this preset file.");
    EXPECT_TRUE(sentValues().empty());
}

// An author or description longer than its field types is kept whole: taking the focus
// and leaving it without typing does not cut it, and saving again writes the same texts.
TEST_F(EditorFlows, LongLoadedTextsSurviveFocusAndSaveUnchanged) {
    open();
    std::string author;
    std::string description;
    for (int i = 0; author.size() < 3 * DelaySavePresetDlg::kMaxAuthorBytes; ++i)
        author += "Ann " + std::to_string(i) + " ";
    for (int i = 0; description.size() < 3 * DelaySavePresetDlg::kMaxDescriptionBytes; ++i)
        description += "A dark tape echo, part " + std::to_string(i) + ". ";
    saveAs("Long", author, description);
    const std::string first = editortest::readFile(userFolder() + "Long.txt");
    ASSERT_EQ(linesOf(first).at(1), "Description:" + description);

    DelaySavePresetDlg* save = editor().savePresetDialog();
    save->PopulateFields("", "", "");  // the texts now come from the file
    click(frame(), TAG_PRESETS_BUTTON);
    editor().LoadPreset("Long");
    click(frame(), TAG_PRESETS_BUTTON);
    click(frame(), TAG_SAVE_BUTTON);
    ASSERT_TRUE(isShown(editor().m_savePresetDialog));
    ASSERT_EQ(std::string(save->m_descriptionEdit->getText()), description);
    for (CTextEdit* field :
         {static_cast<CTextEdit*>(save->m_authorEdit), static_cast<CTextEdit*>(save->m_descriptionEdit)}) {
        CPoint p = field->getViewSize().getCenter();
        field->localToFrame(p);
        frame()->onMouseDown(p, kLButton);
        ASSERT_TRUE(field->isEditingText());
        frame()->setFocusView(nullptr);
    }
    click(save, TAG_SAVE_DIALOG_SAVE);
    click(editor().m_genericDialog, TAG_OVERWRITE_OK);
    // The header lines are the same; control lines are checked by the round-trip test (the
    // test connector echoes tapered controls linearly, so their positions drift here).
    const std::vector<std::string> before = linesOf(first);
    const std::vector<std::string> after = linesOf(editortest::readFile(userFolder() + "Long.txt"));
    ASSERT_EQ(after.size(), before.size());
    for (size_t line : {0, 1}) {
        EXPECT_EQ(after[line].size(), before[line].size()) << (line ? "description" : "author");
        EXPECT_TRUE(after[line] == before[line]) << (line ? "description" : "author");
    }
}

// A folder removed behind the editor's back (in a file manager, say) is checked when the save
// is made, not only when the browser lists: the save goes to "User", made again when that is
// the folder removed, and never makes the removed folder again.
TEST_F(EditorFlows, ASaveNeverBringsBackAFolderTheUserRemoved) {
    const std::string factory = home->presetsRoot() + "Factory/";
    editortest::makeFolder(factory);
    open();
    const auto selected = [&] { return editor().presetsDialog()->m_folderDelegate->SelectedText(); };
    {
        SCOPED_TRACE("the chosen folder removed while the browser is closed");
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("Factory");
        click(frame(), TAG_PRESETS_BUTTON);
        std::filesystem::remove_all(factory);
        saveAs("Warm");
        EXPECT_FALSE(std::filesystem::exists(factory));
        EXPECT_TRUE(std::filesystem::exists(userFolder() + "Warm.txt"));
        click(frame(), TAG_PRESETS_BUTTON);
        EXPECT_EQ(selected(), "User");
        click(frame(), TAG_PRESETS_BUTTON);
    }
    {
        SCOPED_TRACE("\"User\" removed while the editor is open");
        editortest::makeFolder(factory);
        std::filesystem::remove_all(userFolder());
        click(frame(), TAG_PRESETS_BUTTON);
        EXPECT_EQ(selected(), "User");
        EXPECT_EQ(editor().presetsDialog()->m_folderNames, (std::vector<std::string>{"Factory", "User"}));
        click(frame(), TAG_PRESETS_BUTTON);
        saveAs("Cool");
        EXPECT_TRUE(std::filesystem::exists(userFolder() + "Cool.txt"));
        EXPECT_EQ(editortest::entriesOf(factory), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("the folder asked about removed while the question is up");
        editortest::writeFile(factory + "Dark.txt", "Author:\nDescription:\n");
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("Factory");
        click(frame(), TAG_PRESETS_BUTTON);
        saveAs("Dark");
        ASSERT_TRUE(isShown(editor().m_genericDialog));
        std::filesystem::remove_all(factory);
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_FALSE(std::filesystem::exists(factory));
        EXPECT_TRUE(std::filesystem::exists(userFolder() + "Dark.txt"));
    }
}

// An overwrite confirmed after its folder was removed saves into "User" instead, asking again
// when "User" holds the name, and still writes what was there when the question was asked,
// though the host changed a parameter meanwhile. The oracle is a preset saved without a
// question just before, from the same fields and positions.
TEST_F(EditorFlows, AnOverwriteWhoseFolderWasRemovedWritesWhatWasAskedAboutIntoUser) {
    for (const bool userHoldsTheName : {false, true}) {
        SCOPED_TRACE(userHoldsTheName ? "\"User\" holds the name" : "\"User\" does not hold the name");
        window.reset();
        home.reset();
        home = std::make_unique<editortest::TempHome>();
        const std::string factory = home->presetsRoot() + "Factory/";
        editortest::writeFile(factory + "Dark.txt", "Author:factory\nDescription:\n");
        if (userHoldsTheName)
            editortest::writeFile(userFolder() + "Dark.txt", "Author:mine\nDescription:\n");
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder("Factory");
        click(frame(), TAG_PRESETS_BUTTON);
        window->hostSets(0, 0.25f);
        saveAs("Probe", "new", "typed");
        const std::string confirmed = editortest::readFile(factory + "Probe.txt");
        ASSERT_EQ(linesOf(confirmed)[2], std::string(window->plugIn().getUICtrlByControlID(0)->name) + ":0:0.25");

        saveAs("Dark", "new", "typed");
        ASSERT_TRUE(asks("Overwrite Preset?"));
        window->hostSets(0, 0.7f);
        std::filesystem::remove_all(factory);
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        if (userHoldsTheName) {
            ASSERT_TRUE(asks("Overwrite Preset?"));
            window->hostSets(0, 0.8f);
            click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        }
        EXPECT_FALSE(isShown(editor().m_genericDialog));
        EXPECT_FALSE(std::filesystem::exists(factory));
        EXPECT_EQ(editortest::readFile(userFolder() + "Dark.txt"), confirmed);
        EXPECT_EQ(editor().m_presetName, "Dark*");
    }
}

// A preset load reaches the host as the user's edits: each parameter it changes in a gesture of
// its own, none that keeps its value. Loading the preset in use again with nothing changed
// sends nothing, and the rest of a double-click on a preset loads nothing again.
TEST_F(EditorFlows, ALoadSendsWhatChangesEachInItsOwnGesture) {
    open();
    window->hostSets(0, 0.123456789f);  // a file keeps six digits of it
    saveAs("Here");
    window->hostSets(0, 0.9f);
    window->hostSets(2, 0.8f);
    const int delay = window->indexOf(0);
    const int mix = window->indexOf(2);
    auto both = gesture(delay, 0.123457f);
    for (const auto& call : gesture(mix, 0.5f))
        both.push_back(call);

    click(frame(), TAG_PRESETS_BUTTON);
    window->connector().calls.clear();
    pickPreset("Here");
    EXPECT_EQ(heard(), both);
    EXPECT_EQ(editor().m_presetName, "Here");

    window->connector().calls.clear();
    pickPreset("Here");  // the preset in use, nothing changed since
    EXPECT_TRUE(heard().empty());

    // Between the presses of a double-click the host moves a control, which a second load
    // would send back.
    window->hostSets(0, 0.5f);
    window->connector().calls.clear();
    CDataBrowser* grid = editor().presetsDialog()->m_presetsBrowser;
    CPoint cell = grid->getCellBounds(0, 0).getCenter();
    grid->localToFrame(cell);
    frame()->onMouseDown(cell, kLButton);
    frame()->onMouseUp(cell, kLButton);
    window->hostSets(2, 0.1f);
    frame()->onMouseDown(cell, CButtonState(kLButton | kDoubleClick));
    frame()->onMouseUp(cell, kLButton);
    EXPECT_EQ(heard(), gesture(delay, 0.123457f));
}

TEST_F(EditorFlows, ABSendsTheOtherSidesPositions) {
    open();
    const int index = window->indexOf(0);
    const auto sentFor0 = [&] {
        std::vector<float> values;
        for (const auto& [i, value] : sentValues())
            if (i == index)
                values.push_back(value);
        return values;
    };
    window->hostSets(0, 0.1f);
    window->connector().calls.clear();
    pressAB('B');  // to B: nothing sent
    EXPECT_TRUE(window->connector().calls.empty());
    window->hostSets(0, 0.3f);
    window->connector().calls.clear();
    pressAB('A');  // to A: the positions of the first press
    EXPECT_EQ(sentFor0(), std::vector<float>{0.1f});
    window->hostSets(0, 0.5f);
    window->connector().calls.clear();
    pressAB('B');  // to B: the positions of the second press
    EXPECT_EQ(sentFor0(), std::vector<float>{0.3f});
    EXPECT_EQ(editor().m_presetName, "Init");  // A/B never marks the name
}

// The A/B button shows two letters, the lit one the side that sounds: a press on a letter makes
// its side the one in use, and a press on the lit letter changes and sends nothing.
TEST_F(EditorFlows, APressOnALetterOfABMakesItsSideTheOneInUse) {
    open();
    window->hostSets(0, 0.1f);
    window->connector().calls.clear();
    pressAB('A');
    EXPECT_EQ(editor().m_abButton->getValue(), 0.f);
    EXPECT_TRUE(window->connector().calls.empty()) << "a press on the lit A sent something";
    pressAB('B');
    EXPECT_EQ(editor().m_abButton->getValue(), 1.f);
    window->hostSets(0, 0.3f);
    window->connector().calls.clear();
    pressAB('B');
    EXPECT_EQ(editor().m_abButton->getValue(), 1.f);
    EXPECT_TRUE(window->connector().calls.empty()) << "a press on the lit B sent something";
    pressAB('A');
    EXPECT_EQ(editor().m_abButton->getValue(), 0.f);
    EXPECT_FLOAT_EQ(window->control(0)->getValueNormalized(), 0.1f);
}

// A host recording in touch or latch mode takes an A/B switch as edits: each parameter that
// changes comes inside a gesture of its own, and one that keeps its value does not come at all.
TEST_F(EditorFlows, ABSwitchSendsWhatChangesEachInItsOwnGesture) {
    open();
    window->tick();  // the window has settled on the preset name
    pressAB('B');
    window->hostSets(0, 0.3f);
    window->hostSets(2, 0.8f);
    window->connector().calls.clear();
    pressAB('A');  // those two change back, nothing else
    const int delay = window->indexOf(0);
    const int mix = window->indexOf(2);
    const float delayOnA = window->positionOf(0, 1000.0);
    const float mixOnA = window->positionOf(2, 50.0);
    std::vector<std::tuple<char, int, float>> calls;
    for (const auto& call : window->connector().calls)
        calls.emplace_back(call.kind, call.index, call.kind == 'v' ? call.value : 0.f);
    const std::vector<std::tuple<char, int, float>> expected = {
        {'b', delay, 0.f}, {'v', delay, delayOnA}, {'e', delay, 0.f},
        {'b', mix, 0.f},   {'v', mix, mixOnA},     {'e', mix, 0.f}};
    EXPECT_EQ(calls, expected);
    // What the switch changed shows on the scoreboard, held, then fades back to the name.
    EXPECT_EQ(std::string(editor().m_scoreboard->m_primaryLabel->getText()), "50.0 %");
    window->tick(49);
    EXPECT_EQ(std::string(editor().m_scoreboard->m_primaryLabel->getText()), "50.0 %");
    window->tick(21);
    EXPECT_EQ(std::string(editor().m_scoreboard->m_primaryLabel->getText()), "Init");
    EXPECT_EQ(editor().m_scoreboard->m_primaryLabel->getFontColor().alpha, 255);
}

// The host closes the window while a knob is held: the gesture ends with the window, so the host
// never sees a begin without its end, and the next drag begins once.
TEST_F(EditorFlows, AGestureOpenWhenTheWindowClosesEndsWithIt) {
    open();
    const int delay = window->indexOf(0);
    CControl* knob = window->control(0);
    CPoint centre = knob->getViewSize().getCenter();
    knob->localToFrame(centre);
    window->connector().calls.clear();
    frame()->onMouseDown(centre, kLButton);
    ASSERT_EQ(window->connector().calls.size(), 1u);
    EXPECT_EQ(window->connector().calls[0].kind, 'b');
    window->reopen();
    const auto count = [&](char kind) {
        return std::count_if(window->connector().calls.begin(), window->connector().calls.end(),
                             [&](const auto& call) { return call.kind == kind && call.index == delay; });
    };
    EXPECT_EQ(count('b'), 1);
    EXPECT_EQ(count('e'), 1);
}

TEST_F(EditorFlows, OnlyOneDialogAtATimeAndTheAboutBox) {
    open();
    click(frame(), TAG_OPTIONS_BUTTON);
    EXPECT_TRUE(isShown(editor().m_optionsDialog));
    click(frame(), TAG_PRESETS_BUTTON);
    EXPECT_FALSE(isShown(editor().m_optionsDialog));
    EXPECT_TRUE(isShown(editor().m_presetsDialog));
    EXPECT_TRUE(greyedOut());
    click(frame(), TAG_PRESETS_BUTTON);
    EXPECT_FALSE(isShown(editor().m_presetsDialog));
    EXPECT_FALSE(greyedOut());

    click(frame(), TAG_LOGO);
    EXPECT_TRUE(isShown(editor().m_genericDialog));
    EXPECT_EQ(messageTitle(), "Vantrel Delay");
    EXPECT_STREQ(editor().genericDialog()->m_bodyField->getText(), "Vantrel Delay version 1.1.0");
    EXPECT_TRUE(greyedOut());
    click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
    EXPECT_FALSE(isShown(editor().m_genericDialog));
    EXPECT_FALSE(greyedOut());
    window->saveRender("flows-about-closed");
}

TEST_F(EditorFlows, OptionsPersistAndANewEditorAppliesThem) {
    open();
    const std::string prefs = home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt";
    click(frame(), TAG_OPTIONS_BUTTON);
    // Pressing OPTIONS writes the dialog's values; without a file it shows the size in use.
    EXPECT_EQ(editortest::readFile(prefs), "0:1\n1:0\n2:0\n3:0\n4:0\n");
    DelayOptionsDialog* options = editor().optionsDialog();
    click(options, 9);  // swatch 9
    options->UpdateOptionValue(PREF_DEFAULT_SIZE, true);  // "100%" back to "75%"
    options->UpdateOptionValue(PREF_DEFAULT_SIZE, true);  // back to "200%"
    options->UpdateOptionValue(PREF_BRIGHTNESS, false);
    click(options, TAG_OPTIONS_DIALOG_CLOSE);
    EXPECT_FALSE(isShown(editor().m_optionsDialog));
    EXPECT_FALSE(greyedOut());
    EXPECT_EQ(editortest::readFile(prefs), "0:5\n1:0\n2:0\n3:1\n4:9\n");
    EXPECT_EQ(editor().m_scale, 0.6f) << "the default size takes effect at the next opening";

    open();
    EXPECT_EQ(editor().m_scale, 1.0f);
    EXPECT_EQ(frame()->getViewSize().getWidth(), 1710);
    EXPECT_EQ(editor().optionsDialog()->GetPreferences(),
              (std::map<int, int>{{0, 5}, {1, 0}, {2, 0}, {3, 1}, {4, 9}}));
    EXPECT_EQ(editor().m_helper.GetColorIndex(), 9 % 6);
    EXPECT_FLOAT_EQ(editor().m_brightnessOverlay->getAlphaValue(), 0.02f);
    window->saveRender("flows-scheme-9-at-200");
}

struct PrefsCase {
    const char* what;
    const char* file;  // nullptr: no file
    float scale;
    bool tooltips;
    float overlay;
    int scheme;
    const char* fileAfter;  // nullptr: no file
};

TEST_F(EditorFlows, PreferencesFilesAsANewEditorReadsThem) {
    const std::vector<PrefsCase> cases = {
        {"missing", nullptr, 0.6f, true, 0.f, 0, nullptr},
        {"valid", "0:3\n1:1\n2:0\n3:4\n4:8\n", 0.8f, false, 0.08f, 8, "0:3\n1:1\n2:0\n3:4\n4:8\n"},
        {"four lines", "0:5\n1:1\n2:1\n3:4\n", 0.6f, true, 0.f, 0, "0:1\n1:0\n2:0\n3:0\n4:0\n"},
        {"seven lines", "0:2\n1:0\n2:0\n3:1\n4:2\n9:9\n9:9\n", 0.7f, true, 0.02f, 2,
         "0:2\n1:0\n2:0\n3:1\n4:2\n9:9\n9:9\n"},
        {"out of range", "0:99\n1:7\n2:0\n3:1000000\n4:-3\n", 0.6f, true, 0.f, 0,
         "0:99\n1:7\n2:0\n3:1000000\n4:-3\n"},
        {"key text ignored", "7:2\n1:0\n2:0\n3:4:5\n4:0\n", 0.7f, true, 0.08f, 0, "7:2\n1:0\n2:0\n3:4:5\n4:0\n"},
    };
    const std::string prefs = home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt";
    for (const PrefsCase& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        std::filesystem::remove(prefs);
        if (c.file)
            editortest::writeFile(prefs, c.file);
        open();
        EXPECT_EQ(editor().m_scale, c.scale);
        EXPECT_EQ(editor().m_tooltipBar->isVisible(), c.tooltips);
        EXPECT_FLOAT_EQ(editor().m_brightnessOverlay->getAlphaValue(), c.overlay);
        EXPECT_EQ(editor().optionsDialog()->GetPreferences()[PREF_COLOR_SCHEME], c.scheme);
        EXPECT_EQ(std::filesystem::exists(prefs), c.fileAfter != nullptr);
        if (c.fileAfter) {
            EXPECT_EQ(editortest::readFile(prefs), c.fileAfter);
        }
    }
}

TEST_F(EditorFlows, ResizeThroughTheMenu) {
    editortest::writeFile(home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt",
                          "0:5\n1:0\n2:0\n3:0\n4:0\n");
    open(0.6);
    editor().m_resizeMenu->setValue(4);  // "125%"
    editor().valueChanged(editor().m_resizeMenu);
    EXPECT_EQ(editor().m_scale, 0.7f);
    EXPECT_EQ(window->plugIn().m_guiScale, double(0.7f));
    EXPECT_TRUE(editor().m_resizePending);
    window->tick();
    EXPECT_EQ(std::trunc(frame()->getViewSize().getWidth()), 1196);
    EXPECT_EQ(std::trunc(frame()->getViewSize().getHeight()), 587);
    EXPECT_NE(editor().optionsDialog(), nullptr) << "the dialogs are built again";
    editor().m_resizeMenu->setValue(4);
    editor().valueChanged(editor().m_resizeMenu);
    EXPECT_FALSE(editor().m_resizePending) << "the size in use changes nothing";
    for (float value : {0.f, 1.f})  // "Resize" and the separator
    {
        editor().m_resizeMenu->setValue(value);
        editor().valueChanged(editor().m_resizeMenu);
        EXPECT_FALSE(editor().m_resizePending);
    }

    // The plug-in keeps the chosen size for the next opening, whatever the preferences say.
    const double kept = window->plugIn().m_guiScale;
    open(kept);
    EXPECT_EQ(editor().m_scale, 0.7f);
}

}  // namespace

namespace {

// Every dialog as the window shows it, at "100%" and "200%", saved for a human to look at
// (editor_renders/ of the build folder); the probes check the grey-out behind each dialog.
TEST_F(EditorFlows, RendersEveryDialogInTheWindow) {
    for (int i = 0; i < 12; ++i)
        editortest::writeFile(userFolder() + "Preset " + std::to_string(i + 1) + ".txt",
                              "Author:Ann\nDescription:A short echo for preset " + std::to_string(i + 1) + "\n");
    editortest::makeFolder(home->presetsRoot() + "Factory");
    for (double scale : {0.6, 1.0}) {
        const std::string size = scale < 0.7 ? "100" : "200";
        open(scale);
        cairo_surface_t* plain = window->render();
        const CRect panelArea = editor_test::frameRectOf(&window->panel());
        const double plainBrightness = editor_test::meanColour(plain, panelArea).brightness();
        cairo_surface_destroy(plain);

        const auto shoot = [&](const std::string& name) {
            window->saveRender("dialog-" + name + "-" + size);
            cairo_surface_t* image = window->render();
            EXPECT_LT(editor_test::meanColour(image, panelArea).brightness(), plainBrightness) << name;
            cairo_surface_destroy(image);
        };
        click(frame(), TAG_SAVE_BUTTON);
        shoot("save");
        saveAs("Preset 1");
        shoot("overwrite");
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        click(editor().savePresetDialog(), TAG_SAVE_DIALOG_CANCEL);
        click(frame(), TAG_OPTIONS_BUTTON);
        shoot("options");
        click(frame(), TAG_PRESETS_BUTTON);
        const auto& names = editor().presetsDialog()->m_presetNames;  // of "User", where the browser opens
        ASSERT_FALSE(names.empty());
        editor().LoadPreset(names[0]);
        shoot("presets");
        click(frame(), TAG_LOGO);
        shoot("about");
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        editortest::writeFile(userFolder() + "Broken.txt", "no header\n");
        editor().LoadPreset("Broken");
        shoot("error");
        click(editor().m_genericDialog, TAG_GENERIC_DIALOG_CLOSE);
        saveAs("Long", "Ann", std::string(DelayPresetFile::kMaxFileBytes, 'd'));
        ASSERT_EQ(messageTitle(), "Cannot Save");
        shoot("cannot-save");
    }
}

}  // namespace

namespace {

// What the user chose stays chosen: the options reach the file however their dialog is left,
// and the A/B comparison, the save dialog's texts and the browser's folder and loaded preset
// outlive a rebuild of the window at a new size and the window itself.
class EditorKeeps : public EditorFlows {
protected:
    std::string prefsPath() const { return home->path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt"; }
    // Chooses entry `entry` of the resize menu; the next tick rebuilds the window.
    void resizeTo(int entry) {
        editor().m_resizeMenu->setValue(static_cast<float>(entry));
        editor().valueChanged(editor().m_resizeMenu);
        window->tick();
    }
    // The ways the window's views go while the plug-in stays: a rebuild at another size, and
    // the host closing the window and opening a new one (a VST 3 view removed and another
    // attached, or a VST 2.4 effEditClose and effEditOpen, both end in these two messages).
    std::vector<std::pair<const char*, std::function<void()>>> leavingTheWindow() {
        return {{"a rebuild at 200%", [this] { resizeTo(7); }},
                {"the host closing the window and opening a new one", [this] { window->reopen(); }}};
    }
    // Picks swatch 9 and one step of brightness, as the options dialog reports them.
    static void chooseOptions(DelayOptionsDialog* options) {
        options->m_swatches[9]->setValue(1.f);
        options->valueChanged(options->m_swatches[9]);
        options->UpdateOptionValue(PREF_BRIGHTNESS, false);
    }
    // Picks swatch `swatch` in the options of this window and closes them.
    void pickColourAndClose(int swatch) {
        click(frame(), TAG_OPTIONS_BUTTON);
        click(editor().optionsDialog(), swatch);
        click(editor().optionsDialog(), TAG_OPTIONS_DIALOG_CLOSE);
    }
    // A press in another window (inside `container` when given).
    static void clickIn(OpenEditor& other, int tag, CViewContainer* container = nullptr) {
        CControl* control = find(container ? container : other.editor().getFrame(), tag);
        ASSERT_NE(control, nullptr) << "no visible control with tag " << tag;
        CPoint p = control->getViewSize().getCenter();
        control->localToFrame(p);
        other.editor().getFrame()->onMouseDown(p, kLButton);
        other.editor().getFrame()->onMouseUp(p, kLButton);
    }
};

// Every option, chosen in the dialog and left each way there is out of it.
TEST_F(EditorKeeps, OptionsChosenReachTheFileHoweverTheirDialogIsLeft) {
    struct Option {
        const char* what;
        int key;
        int value;
        std::function<void(DelayOptionsDialog*)> choose;
    };
    const std::vector<Option> options = {
        {"colour", PREF_COLOR_SCHEME, 9,
         [](DelayOptionsDialog* o) {
             o->m_swatches[9]->setValue(1.f);
             o->valueChanged(o->m_swatches[9]);
         }},
        {"brightness", PREF_BRIGHTNESS, 1, [](DelayOptionsDialog* o) { o->UpdateOptionValue(PREF_BRIGHTNESS, false); }},
        {"default size", PREF_DEFAULT_SIZE, 2,
         [](DelayOptionsDialog* o) { o->UpdateOptionValue(PREF_DEFAULT_SIZE, false); }},
        {"tool tips", PREF_SHOW_TOOLTIPS, 1,
         [](DelayOptionsDialog* o) { o->UpdateOptionValue(PREF_SHOW_TOOLTIPS, false); }},
        {"LFO animation", PREF_SHOW_LFO_ANIMATION, 1,
         [](DelayOptionsDialog* o) { o->UpdateOptionValue(PREF_SHOW_LFO_ANIMATION, false); }},
    };
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"Close", [&] { click(editor().optionsDialog(), TAG_OPTIONS_DIALOG_CLOSE); }},
        {"OPTIONS", [&] { click(frame(), TAG_OPTIONS_BUTTON); }},
        {"PRESETS", [&] { click(frame(), TAG_PRESETS_BUTTON); }},
        {"SAVE", [&] { click(frame(), TAG_SAVE_BUTTON); }},
        {"resize", [&] { resizeTo(4); }},
        {"editor closed by the host", [&] { window->close(); }},
    };
    for (const Option& option : options) {
        // The values of a fresh dialog ("100%", the size a window opens at without a file).
        std::map<int, int> values = {{PREF_DEFAULT_SIZE, 1}, {PREF_SHOW_TOOLTIPS, 0}, {PREF_SHOW_LFO_ANIMATION, 0},
                                     {PREF_BRIGHTNESS, 0}, {PREF_COLOR_SCHEME, 0}};
        values[option.key] = option.value;
        std::string chosen;
        for (const auto& [key, value] : values)
            chosen += std::to_string(key) + ":" + std::to_string(value) + "\n";
        for (const Way& way : ways) {
            SCOPED_TRACE(testing::Message() << option.what << ", left by " << way.what);
            window.reset();
            std::filesystem::remove(prefsPath());
            open();
            click(frame(), TAG_OPTIONS_BUTTON);
            ASSERT_TRUE(isShown(editor().m_optionsDialog));
            option.choose(editor().optionsDialog());
            ASSERT_EQ(editor().optionsDialog()->GetPreferences(), values);
            way.leave();
            EXPECT_EQ(editortest::readFile(prefsPath()), chosen);
        }
    }
}

// The rebuild reads the file again: it must find the colour the user chose, and keep it even
// when the file could not take it.
TEST_F(EditorKeeps, AResizeAppliesTheOptionsChosenNotTheFileBefore) {
    editortest::writeFile(prefsPath(), "0:1\n1:0\n2:0\n3:0\n4:0\n");
    const auto chosenAfterResize = [&] {
        open();
        click(frame(), TAG_OPTIONS_BUTTON);
        chooseOptions(editor().optionsDialog());
        resizeTo(4);
        return editor().m_scale == 0.7f && editor().m_helper.GetColorIndex() == 9 % 6 &&
               editor().optionsDialog()->GetPreferences() ==
                   std::map<int, int>{{0, 1}, {1, 0}, {2, 0}, {3, 1}, {4, 9}} &&
               editor().m_brightnessOverlay->getAlphaValue() == DelayPreferences::BrightnessAlpha(1);
    };
    EXPECT_TRUE(chosenAfterResize()) << "with a file that takes the choice";
    EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:1\n4:9\n");

    editortest::writeFile(prefsPath(), "0:1\n1:0\n2:0\n3:0\n4:0\n");
    const std::string folder = prefsPath().substr(0, prefsPath().rfind('/'));
    EXPECT_TRUE(editortest::runWithoutWriteAccess(folder, chosenAfterResize)) << "with a folder that refuses it";
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:0\n");

    std::filesystem::remove(prefsPath());
    EXPECT_TRUE(editortest::runWithoutWriteAccess(folder, chosenAfterResize)) << "with no file and no way to make one";
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));
}

// Two plug-in instances with both windows open: a window that only looks at its options
// writes nothing older than the file, and one that changes an option writes only that.
TEST_F(EditorKeeps, TwoWindowsKeepEachOthersOptions) {
    open();
    OpenEditor second;
    pickColourAndClose(9);
    ASSERT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:9\n");

    clickIn(second, TAG_OPTIONS_BUTTON);  // only to look
    ASSERT_TRUE(isShown(second.editor().m_optionsDialog));
    EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:9\n");
    clickIn(second, TAG_OPTIONS_BUTTON);
    EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:9\n");

    clickIn(second, TAG_OPTIONS_BUTTON);
    second.editor().optionsDialog()->UpdateOptionValue(PREF_SHOW_TOOLTIPS, false);
    clickIn(second, TAG_OPTIONS_DIALOG_CLOSE);
    EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:1\n2:0\n3:0\n4:9\n");
}

// A choice reaches the file once: after another window chose over it, leaving this window's
// options another way writes nothing of its own again.
TEST_F(EditorKeeps, AChoiceWrittenOnceLeavesAnotherWindowsLaterChoice) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"OPTIONS", [&] { click(frame(), TAG_OPTIONS_BUTTON); }},
        {"resize", [&] { resizeTo(4); }},
    };
    for (const auto& [what, leave] : ways) {
        SCOPED_TRACE(what);
        window.reset();
        std::filesystem::remove(prefsPath());
        open();
        OpenEditor second;
        pickColourAndClose(9);
        ASSERT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:9\n");
        clickIn(second, TAG_OPTIONS_BUTTON);
        clickIn(second, 3, second.editor().optionsDialog());
        clickIn(second, TAG_OPTIONS_DIALOG_CLOSE);
        ASSERT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:3\n");

        leave();
        EXPECT_EQ(editortest::readFile(prefsPath()), "0:1\n1:0\n2:0\n3:0\n4:3\n");
    }
}

// One preset in use: after a save under a new name, the window's name, the browser's mark and
// the next save are the new preset's, also once the window is rebuilt or reopened.
TEST_F(EditorKeeps, ASaveUnderANewNameMakesItThePresetInUseEverywhere) {
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(home->presetsRoot());
        editortest::writeFile(userFolder() + "Fresh.txt", "Author:Ann\nDescription:Cold\n");
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickPreset("Fresh");
        click(frame(), TAG_SAVE_BUTTON);
        DelaySavePresetDlg* save = editor().savePresetDialog();
        type(save->m_nameEdit, "Newer");
        click(save, TAG_SAVE_DIALOG_SAVE);
        ASSERT_TRUE(std::filesystem::exists(userFolder() + "Newer.txt"));
        EXPECT_EQ(editor().m_presetName, "Newer");
        const auto markedInTheBrowser = [&] {
            click(frame(), TAG_PRESETS_BUTTON);
            DelayPresetsDialog* presets = editor().presetsDialog();
            const int selected = presets->m_presetsDelegate->m_selectedCell;
            const std::string name =
                selected >= 0 && selected < int(presets->m_presetNames.size()) ? presets->m_presetNames[selected] : "";
            click(frame(), TAG_PRESETS_BUTTON);
            return name;
        };
        EXPECT_EQ(markedInTheBrowser(), "Newer");

        leave();
        EXPECT_EQ(editor().m_presetName, "Newer");
        EXPECT_EQ(markedInTheBrowser(), "Newer");
        click(frame(), TAG_SAVE_BUTTON);
        EXPECT_STREQ(editor().savePresetDialog()->m_nameEdit->getText(), "Newer");
        click(editor().savePresetDialog(), TAG_SAVE_DIALOG_SAVE);
        EXPECT_TRUE(asks("Overwrite Preset?")) << "the next save is not the new preset's";
        window.reset();
    }
}

// Switched A, B, A, B with a knob changed on each side every time: what each side last held
// outlives the window, and going to A brings A's last value, not B's.
TEST_F(EditorKeeps, EachABSidesLastValueOutlivesTheWindow) {
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        open();
        const int index = window->indexOf(0);
        window->hostSets(0, 0.1f);  // A
        pressAB('B');
        window->hostSets(0, 0.2f);
        pressAB('A');
        window->hostSets(0, 0.3f);
        pressAB('B');
        window->hostSets(0, 0.4f);
        leave();
        window->connector().calls.clear();
        pressAB('A');
        std::vector<float> sent;
        for (const auto& [i, value] : sentValues())
            if (i == index)
                sent.push_back(value);
        EXPECT_EQ(sent, std::vector<float>{0.3f});
        window.reset();
    }
}

// Both A/B sides and the side in use outlive a rebuild at a new size and the host closing the
// window and opening a new one: the button shows B, whose positions sound, and going back to A
// sends A's.
TEST_F(EditorKeeps, TheABComparisonOutlivesARebuildAndTheWindow) {
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        open();
        const int index = window->indexOf(0);
        window->hostSets(0, 0.1f);
        pressAB('B');
        window->hostSets(0, 0.3f);
        leave();
        EXPECT_EQ(editor().m_abButton->getValue(), 1.f) << "the new button shows B";

        window->connector().calls.clear();
        pressAB('A');
        EXPECT_EQ(editor().m_abButton->getValue(), 0.f);
        std::vector<float> sent;
        for (const auto& [i, value] : sentValues())
            if (i == index)
                sent.push_back(value);
        EXPECT_EQ(sent, std::vector<float>{0.1f});
        EXPECT_FLOAT_EQ(static_cast<float>(editor().comparison().a().at(0)), 0.1f);
        EXPECT_FLOAT_EQ(static_cast<float>(editor().comparison().b().at(0)), 0.3f);
    }
}

// The browser opens on "User", where saves go, and keeps the folder the user clicked by its
// name: folders added beside it, reopening the browser and rebuilding the window never move
// the saves to a neighbour; once it is gone, "User" is selected again.
// The browser's pane describes the preset its grid marks: none before a load ("N/A"), the
// preset saved, the preset loaded, none in another folder that holds a preset of the same name;
// the same after a rebuild and after the host reopens the window.
TEST_F(EditorKeeps, TheBrowserDescribesThePresetItMarks) {
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(home->presetsRoot());
        editortest::writeFile(userFolder() + "Cold.txt", "Author:Bob\nDescription:Light\n");
        editortest::writeFile(home->presetsRoot() + "Factory/Cold.txt", "Author:Eve\nDescription:Other\n");
        open();
        using Shown = std::pair<std::string, std::string>;
        EXPECT_EQ(browserShows(), (Shown{"", "N/A"}));
        saveAs("Warm", "Ann", "Dark");
        EXPECT_EQ(browserShows(), (Shown{"Warm", "Dark\n\n\nAnn"}));
        leave();
        EXPECT_EQ(browserShows(), (Shown{"Warm", "Dark\n\n\nAnn"}));

        click(frame(), TAG_PRESETS_BUTTON);
        pickPreset("Cold");
        EXPECT_EQ(std::string(editor().presetsDialog()->m_descriptionField->getText()), "Light\n\n\nBob");
        pickFolder("Factory");  // its Cold is another preset
        EXPECT_EQ(editor().presetsDialog()->m_presetsDelegate->m_selectedCell, DelayDataBrowserPresets::kNoCell);
        EXPECT_EQ(std::string(editor().presetsDialog()->m_descriptionField->getText()), "N/A");
        pickFolder("User");
        click(frame(), TAG_PRESETS_BUTTON);
        leave();
        EXPECT_EQ(browserShows(), (Shown{"Cold", "Light\n\n\nBob"}));
        window.reset();
    }
}

// Each side of A/B holds its preset: Old loaded on A, New on B, back on A the window names Old,
// the browser marks and describes it and the save dialog offers its texts, also after a
// rebuild and after the host reopens the window; a save from there overwrites Old with A's
// settings, and B brings New back.
TEST_F(EditorKeeps, EachABSideHoldsItsPreset) {
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(home->presetsRoot());
        editortest::writeFile(userFolder() + "Old.txt", "Author:Ann\nDescription:Dark\nDelay Left:0:0.2\n");
        editortest::writeFile(userFolder() + "New.txt", "Author:Bob\nDescription:Light\nDelay Left:0:0.7\n");
        open();
        const auto load = [&](const std::string& name) {
            click(frame(), TAG_PRESETS_BUTTON);
            pickPreset(name);
            click(frame(), TAG_PRESETS_BUTTON);
        };
        const auto inUseShows = [&](const std::string& name, const std::string& author, const std::string& pane) {
            EXPECT_EQ(editor().m_presetName, name);
            EXPECT_EQ(window->plugIn().PresetName(), name);
            EXPECT_EQ(browserShows(), (std::pair<std::string, std::string>{name, pane}));
            click(frame(), TAG_SAVE_BUTTON);
            DelaySavePresetDlg* save = editor().savePresetDialog();
            EXPECT_STREQ(save->m_nameEdit->getText(), name.c_str());
            EXPECT_STREQ(save->m_authorEdit->getText(), author.c_str());
            click(frame(), TAG_SAVE_BUTTON);
        };
        load("Old");
        pressAB('B');
        load("New");
        pressAB('A');
        inUseShows("Old", "Ann", "Dark\n\n\nAnn");
        leave();
        inUseShows("Old", "Ann", "Dark\n\n\nAnn");

        click(frame(), TAG_SAVE_BUTTON);
        click(editor().savePresetDialog(), TAG_SAVE_DIALOG_SAVE);
        ASSERT_TRUE(asks("Overwrite Preset?"));
        ASSERT_NE(editor().m_presetFlow.Question(), nullptr);
        EXPECT_EQ(editor().m_presetFlow.Question()->fileName, "Old");
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "Old.txt")).at(2), "Delay Left:0:0.2");
        EXPECT_EQ(linesOf(editortest::readFile(userFolder() + "New.txt")).at(0), "Author:Bob");

        pressAB('B');
        inUseShows("New", "Bob", "Light\n\n\nBob");
        window.reset();
    }
}

TEST_F(EditorKeeps, TheBrowserKeepsTheClickedFolderByName) {
    editortest::makeFolder(home->presetsRoot() + "Ambient");
    open();
    const auto toggleBrowser = [&] { click(frame(), TAG_PRESETS_BUTTON); };
    const auto selected = [&] { return editor().presetsDialog()->m_folderDelegate->SelectedText(); };
    const auto savedIn = [&](const std::string& name) {
        saveAs(name);
        for (const char* folder : {"Aaa", "Ambient", "User"})
            if (std::filesystem::exists(home->presetsRoot() + folder + "/" + name + ".txt"))
                return std::string(folder);
        return std::string("nowhere");
    };

    toggleBrowser();
    ASSERT_EQ(editor().presetsDialog()->m_folderNames, (std::vector<std::string>{"Ambient", "User"}));
    EXPECT_EQ(selected(), "User");
    toggleBrowser();
    EXPECT_EQ(savedIn("First"), "User");

    toggleBrowser();
    pickFolder("Ambient");
    toggleBrowser();
    editortest::makeFolder(home->presetsRoot() + "Aaa");
    toggleBrowser();
    EXPECT_EQ(selected(), "Ambient");
    toggleBrowser();
    resizeTo(4);  // "125%"
    EXPECT_EQ(savedIn("Second"), "Ambient");
    toggleBrowser();
    EXPECT_EQ(selected(), "Ambient");
    toggleBrowser();

    std::filesystem::remove_all(home->presetsRoot() + "Ambient");
    toggleBrowser();
    EXPECT_EQ(selected(), "User");
    toggleBrowser();
    EXPECT_EQ(savedIn("Third"), "User");
}

// More folders than the list shows ("User" after "Bank 29"): whenever the browser lists them
// (opening, after a resize, after the chosen folder is gone) the selected folder's row is in
// sight, by the least scroll; a scroll of the user's that shows it stays as it is.
TEST_F(EditorKeeps, TheBrowserShowsTheFolderItHasSelected) {
    for (int i = 0; i < 30; ++i)
        editortest::makeFolder(home->presetsRoot() + "Bank " + std::to_string(i));
    open();
    const auto toggleBrowser = [&] { click(frame(), TAG_PRESETS_BUTTON); };
    const auto selected = [&] { return editor().presetsDialog()->m_folderDelegate->SelectedText(); };
    const auto selectedRowInSight = [&] {
        DelayPresetsDialog* presets = editor().presetsDialog();
        const CRect list = presets->m_folderBrowser->getContentArea();
        const CRect row = presets->m_folderBrowser->getCellBounds(presets->m_folderDelegate->m_selectedCell, 0);
        return row.top >= list.top && row.bottom <= list.bottom;
    };
    const auto listAtTop = [&] {
        CDataBrowser* list = editor().presetsDialog()->m_folderBrowser;
        CPoint p = list->getViewSize().getCenter();
        list->localToFrame(p);
        frame()->onWheel(p, kMouseWheelAxisY, 100, CButtonState());
        return list->getScrollOffset().y == 0;
    };

    toggleBrowser();
    ASSERT_EQ(editor().presetsDialog()->m_folderNames.size(), 31u);
    EXPECT_EQ(selected(), "User");
    EXPECT_TRUE(selectedRowInSight()) << "on opening at 100%";
    toggleBrowser();
    resizeTo(7);  // "200%"
    toggleBrowser();
    EXPECT_EQ(selected(), "User");
    EXPECT_TRUE(selectedRowInSight()) << "after a resize";

    ASSERT_TRUE(listAtTop());
    pickFolder("Bank 3");
    toggleBrowser();
    toggleBrowser();
    EXPECT_EQ(selected(), "Bank 3");
    EXPECT_EQ(editor().presetsDialog()->m_folderBrowser->getScrollOffset().y, 0) << "the user's scroll is kept";

    toggleBrowser();
    std::filesystem::remove_all(home->presetsRoot() + "Bank 3");
    toggleBrowser();
    EXPECT_EQ(selected(), "User");
    EXPECT_TRUE(selectedRowInSight()) << "when the chosen folder is gone";
}

// The browser's folder is the plug-in's: a host that closes the window and opens a new one
// finds it selected, and saves go there.
TEST_F(EditorKeeps, TheFolderPickedOutlivesTheWindow) {
    for (const char* folder : {"Factory", "Vintage"})
        editortest::makeFolder(home->presetsRoot() + folder);
    open();
    click(frame(), TAG_PRESETS_BUTTON);
    pickFolder("Vintage");
    click(frame(), TAG_PRESETS_BUTTON);

    window->reopen();
    saveAs("Warm");
    EXPECT_TRUE(std::filesystem::exists(home->presetsRoot() + "Vintage/Warm.txt"));
    EXPECT_FALSE(std::filesystem::exists(userFolder() + "Warm.txt"));
    click(frame(), TAG_PRESETS_BUTTON);
    EXPECT_EQ(editor().presetsDialog()->m_folderDelegate->SelectedText(), "Vintage");
    EXPECT_EQ(editor().presetsDialog()->m_presetNames, std::vector<std::string>{"Warm"});
}

// The save dialog's texts (loaded, typed, and still being typed), the browser's folder and its
// loaded preset, selected in the grid with its description beside it, outlive a rebuild at a
// new size and the host closing the window and opening a new one; a save under the name shown
// then writes the loaded preset's own file, though its name is not UTF-8.
TEST_F(EditorKeeps, TheSaveDialogsTextsAndTheBrowserOutliveARebuildAndTheWindow) {
    const std::string legacy = "Caf\xe9";       // the file's name, in a legacy encoding
    const std::string shown = "Caf\xc3\xa9";   // as the name field shows it
    // Not "User", so that a browser starting afresh shows another folder.
    const std::string picked = "Vintage";
    const std::string pickedFolder = home->presetsRoot() + picked + "/";
    for (const auto& [what, leave] : leavingTheWindow()) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(home->presetsRoot());
        editortest::makeFolder(home->presetsRoot() + "Factory");
        // The loaded preset is the grid's second cell: a highlight left on the first is no proof.
        editortest::writeFile(pickedFolder + "Aaa.txt", "Author:Eve\nDescription:Light\n");
        editortest::writeFile(pickedFolder + legacy + ".txt", "Author:Ann\nDescription:Dark\n");
        open();
        click(frame(), TAG_PRESETS_BUTTON);
        pickFolder(picked);
        pickPreset(legacy);
        const std::string description = editor().presetsDialog()->m_descriptionField->getText();
        ASSERT_EQ(description, "Dark\n\n\nAnn");
        click(frame(), TAG_SAVE_BUTTON);
        DelaySavePresetDlg* save = editor().savePresetDialog();
        ASSERT_STREQ(save->m_nameEdit->getText(), shown.c_str());
        type(save->m_authorEdit, "Bob");
        typeWithoutEnter(save->m_descriptionEdit, "Darker");  // still being typed when the window goes
        ASSERT_TRUE(save->m_descriptionEdit->isEditingText());

        leave();
        save = editor().savePresetDialog();
        DelayPresetsDialog* presets = editor().presetsDialog();
        EXPECT_STREQ(save->m_nameEdit->getText(), shown.c_str());
        EXPECT_STREQ(save->m_authorEdit->getText(), "Bob");
        EXPECT_STREQ(save->m_descriptionEdit->getText(), "Darker");
        EXPECT_EQ(presets->m_currentFolder, pickedFolder);

        click(frame(), TAG_PRESETS_BUTTON);  // lists the folder it showed before, the loaded preset selected
        EXPECT_EQ(presets->m_folderDelegate->SelectedText(), picked);
        ASSERT_EQ(presets->m_presetNames, (std::vector<std::string>{"Aaa", legacy}));
        EXPECT_EQ(presets->m_presetsDelegate->m_selectedCell, 1);
        EXPECT_EQ(std::string(presets->m_descriptionField->getText()), description);
        click(frame(), TAG_SAVE_BUTTON);
        click(save, TAG_SAVE_DIALOG_SAVE);  // the loaded preset's own file, in its own folder
        ASSERT_TRUE(asks("Overwrite Preset?"));
        click(editor().m_genericDialog, TAG_OVERWRITE_OK);
        const std::vector<std::string> lines = linesOf(editortest::readFile(pickedFolder + legacy + ".txt"));
        EXPECT_EQ(lines.at(0), "Author:Bob");
        EXPECT_EQ(lines.at(1), "Description:Darker");
        EXPECT_EQ(editortest::entriesOf(pickedFolder), (std::vector<std::string>{"Aaa.txt", legacy + ".txt"}));
        EXPECT_TRUE(editortest::entriesOf(userFolder()).empty()) << "saved elsewhere";
    }
}

}  // namespace
