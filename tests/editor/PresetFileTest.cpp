// Preset files: the exact text written, reading hand-edited and damaged files, names that
// must not leave the preset folder, failed saves, folder listings and the A/B snapshots.

#include "editor/DelayABComparison.h"
#include "editor/DelayPresetFile.h"
#include "editor/DelayPresetFlow.h"
#include "editor/DelayPresetInUse.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <functional>
#include <filesystem>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "editor/DelayPreferences.h"
#include "editor/DelayTextFile.h"
#include "editor/EditorFileSupport.h"
#include "FifoWatchdog.h"
#include "OpenDescriptors.h"
#include "RequiredTool.h"

using namespace VSTGUI;
using editortest::TempHome;

namespace VSTGUI {
// Failures name the status instead of showing its bytes.
void PrintTo(DelayPresetStatus status, std::ostream* out) {
    *out << (status == DelayPresetStatus::Ok ? "Ok" : DelayPresetFile::ErrorBody(status));
}
void PrintTo(const DelayPresetPosition& position, std::ostream* out) {
    *out << position.controlID << ':' << position.position;
}
}  // namespace VSTGUI

namespace {

const std::vector<DelayPresetControl> kControls = {
    {"Delay Left", 0, 0.25}, {"Input", 1, 1.0}, {"Left Sync Note", 22, 0.123456789}, {"Mod Power", 48, 0.00001}};

const char* const kControlsText =
    "Delay Left:0:0.25\n"
    "Input:1:1\n"
    "Left Sync Note:22:0.123457\n"
    "Mod Power:48:1e-05\n";

TEST(PresetFormat, WritesHeaderLinesAndOneLinePerControl) {
    EXPECT_EQ(DelayPresetFile::Format("Ann", "Dark and wide", kControls),
              std::string("Author:Ann\nDescription:Dark and wide\n") + kControlsText);
}

TEST(PresetFormat, LineBreaksInAuthorAndDescriptionCannotSplitTheFile) {
    const std::string text = DelayPresetFile::Format("A\nB", "Ratio 3:1\r\nsecond\tline", kControls);
    EXPECT_EQ(text.substr(0, text.find("Delay Left")), "Author:A B\nDescription:Ratio 3:1  second line\n");
    DelayPreset preset;
    ASSERT_EQ(DelayPresetFile::Parse(text, preset), DelayPresetStatus::Ok);
    EXPECT_EQ(preset.positions.size(), kControls.size());  // no control line came from the description
}

TEST(PresetFormat, NumbersReadAndWriteTheSameInACommaLocale) {
    editortest::CommaLocale locale;
    if (!locale.available()) {
        if (editortest::inCI())
            FAIL() << "localedef could not build de_DE.UTF-8 (package locales)";
        GTEST_SKIP() << "no comma-decimal locale";
    }
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    EXPECT_EQ(DelayPresetFile::Format("", "", kControls), std::string("Author:\nDescription:\n") + kControlsText);
    DelayPreset preset;
    ASSERT_EQ(DelayPresetFile::Parse("Author:\nDescription:\nX:0:0.25\nY:1:1e-05\n", preset), DelayPresetStatus::Ok);
    EXPECT_EQ(preset.positions, (std::vector<DelayPresetPosition>{{0, 0.25f}, {1, 1e-05f}}));
}

TEST(PresetFormat, SavedPositionsComeBackWithinFloatPrecision) {
    std::vector<DelayPresetControl> controls;
    for (int id = 0; id < 49; id += 3)
        controls.push_back({"C", id, std::fmod(id * 0.37, 1.0)});
    DelayPreset preset;
    ASSERT_EQ(DelayPresetFile::Parse(DelayPresetFile::Format("a", "d", controls), preset), DelayPresetStatus::Ok);
    ASSERT_EQ(preset.positions.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(preset.positions[i].controlID, controls[i].controlID);
        EXPECT_NEAR(preset.positions[i].position, controls[i].position, 5e-7);
    }
}

struct ParseCase {
    const char* what;
    std::string text;
    DelayPresetStatus status;
    std::string author;
    std::string description;
    std::vector<DelayPresetPosition> positions;
};

TEST(PresetParse, HandEditedAndDamagedFiles) {
    const std::string head = "Author:Ann\nDescription:Dark\n";
    const std::vector<ParseCase> cases = {
        {"empty file", "", DelayPresetStatus::MissingAuthor, "", "", {}},
        {"no author line", "Description:Dark\nX:0:0.5\n", DelayPresetStatus::MissingAuthor, "", "", {}},
        {"no description line", "Author:Ann\nX:0:0.5\n", DelayPresetStatus::MissingDescription, "Ann", "", {}},
        {"only the author line", "Author:Ann", DelayPresetStatus::MissingDescription, "Ann", "", {}},
        {"keyword not at the start", "xAuthor:Ann\nDescription:D\n", DelayPresetStatus::Ok, ":Ann", "D", {}},
        {"CRLF line ends", "Author:Ann\r\nDescription:Dark\r\nX:0:0.25\r\n", DelayPresetStatus::Ok, "Ann", "Dark",
         {{0, 0.25f}}},
        {"legacy encoding", "Author:Ren\xe9\nDescription:\x93Warm\x94\n", DelayPresetStatus::Ok,
         "Ren\xc3\xa9", "\xe2\x80\x9cWarm\xe2\x80\x9d", {}},
        {"one colon means control 0", head + "2:0.5\n", DelayPresetStatus::Ok, "Ann", "Dark", {{0, 0.5f}}},
        {"file order kept", head + "A:5:0.1\nB:3:0.2\nC:5:0.3\n", DelayPresetStatus::Ok, "Ann", "Dark",
         {{5, 0.1f}, {3, 0.2f}, {5, 0.3f}}},
        {"unknown ID passed on", head + "X:99:0.5\n", DelayPresetStatus::Ok, "Ann", "Dark", {{99, 0.5f}}},
        {"blanks around numbers", head + "X: 7 : 0.5\n", DelayPresetStatus::Ok, "Ann", "Dark", {{7, 0.5f}}},
        {"plus signs as atof reads them", head + "X:1:+0.5\nY:2: +0.25\n", DelayPresetStatus::Ok, "Ann", "Dark",
         {{1, 0.5f}, {2, 0.25f}}},
        {"positions clamped", head + "X:1:-0.5\nY:2:1.5\nZ:3:1e400\n", DelayPresetStatus::Ok, "Ann", "Dark",
         {{1, 0.f}, {2, 1.f}}},
        {"non-finite and text dropped", head + "X:1:nan\nY:2:inf\nZ:3:abc\nW:4:\n", DelayPresetStatus::Ok, "Ann",
         "Dark", {}},
        {"ID too large dropped", head + "X:99999999999:0.5\nY:-99999999999:0.5\n", DelayPresetStatus::Ok, "Ann",
         "Dark", {}},
        {"lines without colon skipped", head + "garbage\n\nX:4:0.75\n", DelayPresetStatus::Ok, "Ann", "Dark",
         {{4, 0.75f}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        DelayPreset preset;
        EXPECT_EQ(DelayPresetFile::Parse(c.text, preset), c.status);
        EXPECT_EQ(preset.author, c.author);
        EXPECT_EQ(preset.description, c.description);
        EXPECT_EQ(preset.positions, c.positions);
    }
}

struct NameCase {
    std::string name;
    bool savable;   // may be typed to save a new preset
    bool loadable;  // names one file of the folder: listed, loaded, saved again when loaded
};

TEST(PresetNames, NamesThatWouldLeaveTheFolderAreRefused) {
    const std::vector<NameCase> cases = {
        {"Warm", true, true},
        {"a.b", true, true},
        {"..x", true, true},
        {"...", false, true},
        {"Caf\xc3\xa9 #1", true, true},
        {std::string(251, 'a'), true, true},
        {"a\\b", false, true},
        {"Caf\xe9", false, true},
        {"\xff\xfe", false, true},
        {"", false, false},
        {" ", false, false},
        {"\xc2\xa0", false, false},                       // no-break space
        {"\xe2\x80\x80 \xe2\x80\x8b", false, false},        // U+2000, a space, U+200B
        {"\xe3\x80\x80\xef\xbb\xbf", false, false},        // ideographic space, U+FEFF
        {"\xa0", false, false},                           // a legacy no-break space: shows as one
        {"a\xc2\xa0" "b", true, true},
        {"..", false, false},
        {".", false, false},
        {"../x", false, false},
        {"../../x", false, false},
        {"a/b", false, false},
        {"/abs", false, false},
        {"a\nb", false, false},
        {"tab\there", false, false},
        {std::string("nul\0x", 5), false, false},
        {std::string(252, 'a'), false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(DelayPresetFile::IsSavableName(c.name), c.savable);
        EXPECT_EQ(DelayPresetFile::IsLoadableName(c.name), c.loadable);
        EXPECT_EQ(DelayPresetFile::PathFor("/p/", c.name), c.loadable ? "/p/" + c.name + ".txt" : "");
    }
    EXPECT_EQ(DelayPresetFile::PathFor("", "Warm"), "");
}

class PresetFolderTest : public ::testing::Test {
protected:
    std::string userFolder() const { return home.presetsRoot() + "User/"; }
    TempHome home;
};

// The preset flow without a window: a new name is written at once and becomes the preset in
// use; a name whose file exists is asked about, and OK writes what was asked about (marked
// changed when other positions play by then); Cancel forgets it; a folder removed while the
// question was up sends the save to the folder saves go to now; a load makes its preset the one
// in use; what a save would refuse is told at once.
TEST_F(PresetFolderTest, ThePresetFlowSavesAsksOverwritesAndLoads) {
    using Next = DelayPresetFlow::Next;
    DelayPresetFlow::Positions playing;  // what is written plays
    for (const DelayPresetControl& control : kControls)
        playing[control.controlID] = control.position;
    DelayPresetFlow::Positions otherPlaying = playing;
    otherPlaying[0] = 0.5;
    const DelayPresetFlow::Content content{"Ann", "Dark", kControls};
    DelayPresetFlow flow;
    DelayPresetInUse inUse;
    EXPECT_EQ(flow.Save(userFolder(), "Warm", content, playing, inUse).next, Next::Saved);
    EXPECT_TRUE(std::filesystem::exists(userFolder() + "Warm.txt"));
    EXPECT_EQ(inUse.Name(), "Warm");
    EXPECT_EQ(inUse.folder(), userFolder());
    EXPECT_EQ(inUse.author(), "Ann");
    EXPECT_EQ(inUse.description(), "Dark");

    DelayPresetFlow::Content later = content;
    later.author = "Bob";
    EXPECT_EQ(flow.Save(userFolder(), "Warm", later, playing, inUse).next, Next::AskToOverwrite);
    ASSERT_NE(flow.Question(), nullptr);
    EXPECT_EQ(flow.Question()->fileName, "Warm");
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").rfind("Author:Ann", 0), 0u) << "replaced unasked";
    flow.Forget();
    EXPECT_EQ(flow.Question(), nullptr);

    ASSERT_EQ(flow.Save(userFolder(), "Warm", later, playing, inUse).next, Next::AskToOverwrite);
    EXPECT_EQ(flow.Overwrite(false, userFolder(), otherPlaying, inUse).next, Next::Saved);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").rfind("Author:Bob", 0), 0u);
    EXPECT_EQ(inUse.Name(), "Warm*") << "other positions play than were written";
    EXPECT_EQ(inUse.author(), "Bob");

    // The question's folder removed while it was up: the save goes where saves go now.
    const std::string other = home.presetsRoot() + "Other/";
    editortest::makeFolder(other);
    editortest::writeFile(other + "Cold.txt", "Author:\nDescription:\n");
    ASSERT_EQ(flow.Save(other, "Cold", content, playing, inUse).next, Next::AskToOverwrite);
    std::filesystem::remove_all(other);
    EXPECT_EQ(flow.Overwrite(true, userFolder(), playing, inUse).next, Next::Saved);
    EXPECT_TRUE(std::filesystem::exists(userFolder() + "Cold.txt"));
    EXPECT_FALSE(std::filesystem::exists(other)) << "the removed folder was made again";
    EXPECT_EQ(inUse.Name(), "Cold");

    DelayPreset preset;
    EXPECT_EQ(flow.Load(userFolder(), "Warm", "Warm", preset, inUse), DelayPresetStatus::Ok);
    EXPECT_EQ(preset.author, "Bob");
    EXPECT_EQ(inUse.Name(), "Warm");
    EXPECT_EQ(flow.Load(userFolder(), "Gone", "Gone", preset, inUse), DelayPresetStatus::CannotOpen);
    EXPECT_EQ(inUse.Name(), "Warm") << "a failed load changed the preset in use";

    const DelayPresetFlow::Outcome noName = flow.Save(userFolder(), "", content, playing, inUse);
    EXPECT_EQ(noName.next, Next::Refused);
    EXPECT_EQ(noName.status, DelayPresetStatus::NameMissing);
}

struct SaveNameCase {
    const char* what;
    std::string folder;
    std::string fieldText;
    DelayPresetStatus status;
    std::string fileName;
};

// After "Caf\xe9.txt" (not UTF-8) was loaded from User the field shows "Caf\xc3\xa9"; only
// that text, unchanged, saved into User while that file exists, writes the loaded file. Any
// other text, the same text in another folder, or after the file was renamed, is a new name
// with the usual rules.
TEST_F(PresetFolderTest, TheFieldUnchangedSavesTheLoadedFileInItsFolderWhileItExists) {
    const std::string legacy = "Caf\xe9";
    const std::string shown = "Caf\xc3\xa9";
    const std::string other = home.presetsRoot() + "Other/";
    editortest::writeFile(userFolder() + legacy + ".txt", "Author:\nDescription:\n");
    const std::vector<SaveNameCase> cases = {
        {"field unchanged", userFolder(), shown, DelayPresetStatus::Ok, legacy},
        {"field unchanged in another folder", other, shown, DelayPresetStatus::Ok, shown},
        {"field edited", userFolder(), shown + " 2", DelayPresetStatus::Ok, shown + " 2"},
        {"another name", userFolder(), "Warm", DelayPresetStatus::Ok, "Warm"},
        {"typed name with a backslash", userFolder(), "a\\b", DelayPresetStatus::InvalidName, ""},
        {"typed name leaving the folder", userFolder(), "../x", DelayPresetStatus::InvalidName, ""},
        {"typed name of spaces", userFolder(), "   ", DelayPresetStatus::NameMissing, ""},
        {"typed name of dots", userFolder(), "...", DelayPresetStatus::DotsOnlyName, ""},
        {"typed name of the longest length", userFolder(), std::string(251, 'a'), DelayPresetStatus::Ok,
         std::string(251, 'a')},
        {"typed name too long", userFolder(), std::string(252, 'a'), DelayPresetStatus::NameTooLong, ""},
    };
    DelayPresetInUse saveName;
    saveName.Use(userFolder(), legacy, shown, "", "");
    for (const SaveNameCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fileName;
        EXPECT_EQ(saveName.Resolve(c.folder, c.fieldText, fileName), c.status);
        EXPECT_EQ(fileName, c.fileName);
    }

    // The user renamed the file to UTF-8 meanwhile: the legacy name is not made again.
    ASSERT_EQ(::rename((userFolder() + legacy + ".txt").c_str(), (userFolder() + shown + ".txt").c_str()), 0);
    std::string fileName;
    EXPECT_EQ(saveName.Resolve(userFolder(), shown, fileName), DelayPresetStatus::Ok);
    EXPECT_EQ(fileName, shown);

    DelayPresetInUse nothingLoaded;
    EXPECT_EQ(nothingLoaded.Resolve(userFolder(), shown, fileName), DelayPresetStatus::Ok);
    EXPECT_EQ(fileName, shown);
    EXPECT_EQ(nothingLoaded.Resolve(userFolder(), "", fileName), DelayPresetStatus::NameMissing);
}

// The name the window shows for the preset in use: "Init" before any, the file's name after a
// load or a save, marked with one "*" once what plays changed.
TEST(PresetInUse, TheNameTheWindowShows) {
    DelayPresetInUse inUse;
    EXPECT_EQ(inUse.Name(), "Init");
    inUse.MarkChanged();
    EXPECT_EQ(inUse.Name(), "Init*");
    inUse.Use("/presets/User/", "Warm", "Warm", "Ann", "Dark");
    EXPECT_EQ(inUse.Name(), "Warm");
    inUse.MarkChanged();
    inUse.MarkChanged();
    EXPECT_EQ(inUse.Name(), "Warm*");
    inUse.Use("/presets/User/", "Lead*", "Lead*", "", "");  // a star in the name counts as the mark
    inUse.MarkChanged();
    EXPECT_EQ(inUse.Name(), "Lead*");
}

// A legacy name grown past a file name's length by its conversion saves unchanged; edited,
// it says why it cannot be saved.
TEST_F(PresetFolderTest, ALongLegacyNameSavesUnchangedAndEditedSaysItIsTooLong) {
    const std::string longLegacy(200, '\xe9');
    std::string longShown;  // 400 bytes
    for (int i = 0; i < 200; ++i)
        longShown += "\xc3\xa9";
    editortest::writeFile(userFolder() + longLegacy + ".txt", "Author:\nDescription:\n");
    DelayPresetInUse saveName;
    saveName.Use(userFolder(), longLegacy, longShown, "", "");
    std::string fileName;
    EXPECT_EQ(saveName.Resolve(userFolder(), longShown, fileName), DelayPresetStatus::Ok);
    EXPECT_EQ(fileName, longLegacy);
    EXPECT_EQ(saveName.Resolve(userFolder(), longShown + "x", fileName), DelayPresetStatus::NameTooLong);
    EXPECT_STREQ(DelayPresetFile::ErrorTitle(DelayPresetStatus::NameTooLong), "Cannot Save");
    EXPECT_STREQ(DelayPresetFile::ErrorBody(DelayPresetStatus::NameTooLong),
                 "Unable to save a preset under this name. Please use a shorter name.");
}

TEST_F(PresetFolderTest, SaveCreatesTheFolderAndWritesTheWholeText) {
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "Dark", kControls), DelayPresetStatus::Ok);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"),
              std::string("Author:Ann\nDescription:Dark\n") + kControlsText);
    EXPECT_EQ(editortest::filesUnder(home.path()), std::vector<std::string>{".vst3/presets/Thornquiller/VantrelDelay/User/Warm.txt"});

    DelayPreset preset;
    ASSERT_EQ(DelayPresetFile::Load(userFolder(), "Warm", preset), DelayPresetStatus::Ok);
    EXPECT_EQ(preset.author, "Ann");
    EXPECT_EQ(preset.positions.front(), (DelayPresetPosition{0, 0.25f}));
}

// The name field takes 251 bytes, and "<name>.txt" then fills a folder entry (255 bytes):
// the file is written under a short temporary name, so every such name can be saved.
TEST_F(PresetFolderTest, NamesUpToTheFieldsLengthSaveAndLoad) {
    std::string accented;
    while (accented.size() < 248)
        accented += "\xc3\xa9";  // "é", two bytes
    accented += "abc";
    for (const std::string& name : {std::string(244, 'a'), std::string(245, 'b'), std::string(251, 'c'), accented}) {
        SCOPED_TRACE(name.size());
        ASSERT_EQ(DelayPresetFile::Save(userFolder(), name, "Ann", "", kControls), DelayPresetStatus::Ok);
        EXPECT_EQ(editortest::filesUnder(userFolder()), std::vector<std::string>{name + ".txt"});
        EXPECT_EQ(DelayPresetFile::ListPresets(userFolder()), std::vector<std::string>{name});
        DelayPreset preset;
        EXPECT_EQ(DelayPresetFile::Load(userFolder(), name, preset), DelayPresetStatus::Ok);
        EXPECT_EQ(preset.author, "Ann");
        ::unlink(DelayPresetFile::PathFor(userFolder(), name).c_str());
    }
}

struct NewModeCase {
    unsigned umask;
    const char* mode;
};

// A new preset or preferences file gets 0666 less the umask, as a file any editor makes:
// readable by everyone under the usual umask 022, private under 077. The temporary file it
// is written to is made with that mode at once, never wider.
TEST_F(PresetFolderTest, SavedFilesHaveMode0644UnderTheUsualUmask) {
    const std::vector<NewModeCase> cases = {{022, "0644"}, {027, "0640"}, {077, "0600"}, {0, "0666"}};
    const std::string prefs = DelayPreferences::FilePath();
    for (const NewModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        editortest::ScopedUmask umask(c.umask);
        ::unlink((userFolder() + "Warm.txt").c_str());
        ::unlink(prefs.c_str());
        ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
        EXPECT_EQ(editortest::modeOf(userFolder() + "Warm.txt"), c.mode) << "new preset";
        ASSERT_TRUE(DelayPreferences::Write(prefs, {{4, 9}}));
        EXPECT_EQ(editortest::modeOf(prefs), c.mode) << "new preferences";
    }
}

// A file the user gave a mode keeps it when it is replaced, whatever the umask would give a
// new one (bits the umask takes away, execute bits).
TEST_F(PresetFolderTest, ReplacedFilesKeepTheirMode) {
    editortest::ScopedUmask umask(022);
    const std::string prefs = DelayPreferences::FilePath();
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
    ASSERT_TRUE(DelayPreferences::Write(prefs, {{4, 9}}));
    for (mode_t mode : {0600, 0640, 0664, 0666, 0755}) {
        const std::string octal = editortest::octalMode(mode);
        SCOPED_TRACE(octal);
        ASSERT_EQ(::chmod((userFolder() + "Warm.txt").c_str(), mode), 0);
        ASSERT_EQ(::chmod(prefs.c_str(), mode), 0);
        ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", octal, "", kControls), DelayPresetStatus::Ok);
        ASSERT_TRUE(DelayPreferences::Write(prefs, {{3, int(mode % 5)}}));
        EXPECT_EQ(editortest::modeOf(userFolder() + "Warm.txt"), octal) << "preset";
        EXPECT_EQ(editortest::modeOf(prefs), octal) << "preferences";
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").substr(0, 11), "Author:" + octal);
        EXPECT_EQ(DelayPreferences::Read(prefs)->values.at(3), int(mode % 5));
    }
}

// On a file system that has no modes to set (vfat, some network mounts) saving still works;
// a replaced file then keeps the mode it was made with, which is never wider than the old one.
TEST_F(PresetFolderTest, AFileSystemThatRefusesModesStillSaves) {
    editortest::ScopedUmask umask(022);
    const std::string prefs = DelayPreferences::FilePath();
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    ASSERT_TRUE(DelayPreferences::Write(prefs, {{4, 1}}));
    ASSERT_EQ(::chmod((userFolder() + "Warm.txt").c_str(), 0600), 0);
    const bool saved = editortest::runWhereModesCannotChange([&] {
        return DelayPresetFile::Save(userFolder(), "Warm", "new", "", kControls) == DelayPresetStatus::Ok &&
               DelayPresetFile::Save(userFolder(), "Other", "new", "", kControls) == DelayPresetStatus::Ok &&
               DelayPreferences::Write(prefs, {{4, 2}});
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt").substr(0, 10), "Author:new");
    EXPECT_EQ(editortest::modeOf(userFolder() + "Warm.txt"), "0600");
    EXPECT_EQ(editortest::modeOf(userFolder() + "Other.txt"), "0644");
    EXPECT_EQ(editortest::readFile(prefs), "0:0\n1:0\n2:0\n3:0\n4:2\n");
    EXPECT_EQ(editortest::filesUnder(userFolder()), (std::vector<std::string>{"Other.txt", "Warm.txt"}));
}

// A preset the user made read-only is kept: a rename needs only the folder's rights, so the
// file's own are asked first. The save runs without the right to pass over permissions, as
// any user's would; the same folder still takes a new preset then.
TEST_F(PresetFolderTest, AReadOnlyPresetSaysCannotSaveAndIsKept) {
    const std::string repo = home.presetsRoot() + "Repo/";
    editortest::writeFile(repo + "Linked.txt", "Author:linked\nDescription:\n");
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    ASSERT_EQ(::symlink((repo + "Linked.txt").c_str(), (userFolder() + "Linked.txt").c_str()), 0);
    ASSERT_EQ(::chmod((userFolder() + "Warm.txt").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((repo + "Linked.txt").c_str(), 0444), 0);
    const std::string before = editortest::readFile(userFolder() + "Warm.txt");
    const bool refused = editortest::runWithoutPermissionOverride([&] {
        return DelayPresetFile::Save(userFolder(), "Warm", "new", "", {}) == DelayPresetStatus::ReadOnlyPreset &&
               DelayPresetFile::Save(userFolder(), "Linked", "new", "", {}) == DelayPresetStatus::ReadOnlyPreset &&
               DelayPresetFile::Save(userFolder(), "Other", "new", "", {}) == DelayPresetStatus::Ok;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), before);
    EXPECT_EQ(editortest::modeOf(userFolder() + "Warm.txt"), "0444");
    EXPECT_EQ(editortest::readFile(repo + "Linked.txt"), "Author:linked\nDescription:\n");
    EXPECT_EQ(editortest::entriesOf(userFolder()), (std::vector<std::string>{"Linked.txt", "Other.txt", "Warm.txt"}));
    EXPECT_EQ(editortest::entriesOf(repo), std::vector<std::string>{"Linked.txt"});
}

struct LinkCase {
    const char* name;     // the preset; its file in the preset folder is a link
    std::string link;     // what the link holds
    std::string target;   // the file the save must write, under the home folder; "" when refused
    DelayPresetStatus refused = DelayPresetStatus::LinkOutOfThePresets;  // the answer when refused
};

// Presets kept as links (one preset folder sharing another's preset): the save writes the
// file the link finally names, relative or absolute, through a chain, or makes it when it
// does not exist yet; the link stays. A link that leads out of the presets root (an unpacked
// preset pack may hold one) is refused as such, and a link whose target's folder is missing
// and a loop with "Cannot Save": nothing is written or made. A folder of the root that is a
// link out of it (a folder synchronised elsewhere, or one a pack planted) takes the saves made
// into it, but a link in another folder does not lead through it; nor is a folder beside the
// root whose name merely begins with the root's.
TEST_F(PresetFolderTest, SavingThroughALinkWritesItsTargetOnlyInsideThePresetFolders) {
    const std::string root = home.presetsRoot();
    const std::string shared = root + "Shared/";
    const std::string synced = home.path() + "/sync/";
    const std::string besideRoot = root.substr(0, root.size() - 1) + "2/";
    editortest::makeFolder(userFolder());
    editortest::makeFolder(synced);
    editortest::makeFolder(besideRoot);
    editortest::makeFolder(home.path() + "/.config/autostart");
    ASSERT_EQ(::symlink(synced.c_str(), (root + "Synced").c_str()), 0);  // a preset folder kept elsewhere
    ASSERT_EQ(::symlink("../../../..", (root + "Home").c_str()), 0);     // a pack's link to the home folder
    const std::vector<LinkCase> cases = {
        {"Absolute", shared + "Absolute.txt", "Shared/Absolute.txt"},
        {"Relative", "../Shared/Relative.txt", "Shared/Relative.txt"},
        {"Chain", "../Shared/middle.txt", "Shared/Chain.txt"},
        {"New", "../Shared/New.txt", "Shared/New.txt"},
        {"InSynced", "../Synced/InSynced.txt", ""},
        {"NoFolder", "../Shared/missing/NoFolder.txt", "", DelayPresetStatus::CannotSave},
        {"Loop", "Loop.txt", "", DelayPresetStatus::CannotSave},
        {"OutAbsolute", home.path() + "/.bashrc", ""},
        {"OutRelative", "../../../../../.bashrc", ""},
        {"OutThroughChain", "../Shared/out.txt", ""},
        {"OutDangling", home.path() + "/.config/autostart/evil.desktop", ""},
        {"OutThroughAFolderLink", "../Home/.bashrc", ""},
        {"OutBesideTheRoot", besideRoot + "x.txt", ""},
    };
    for (const char* file : {"Absolute.txt", "Relative.txt", "Chain.txt"})
        editortest::writeFile(shared + file, "old");
    editortest::writeFile(home.path() + "/.bashrc", "# the user's own\n");
    ASSERT_EQ(::symlink("Chain.txt", (shared + "middle.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../../../../../.bashrc", (shared + "out.txt").c_str()), 0);
    ASSERT_EQ(::chmod((shared + "Relative.txt").c_str(), 0640), 0);
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = userFolder() + c.name + ".txt";
        ASSERT_EQ(::symlink(c.link.c_str(), link.c_str()), 0);
        const DelayPresetStatus status = DelayPresetFile::Save(userFolder(), c.name, c.name, "", kControls);
        EXPECT_EQ(status, c.target.empty() ? c.refused : DelayPresetStatus::Ok);
        struct stat info{};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link became a plain file";
        char held[4096] = {};
        ASSERT_GT(::readlink(link.c_str(), held, sizeof held - 1), 0);
        EXPECT_EQ(std::string(held), c.link);
        if (!c.target.empty()) {
            EXPECT_EQ(editortest::readFile(root + c.target), DelayPresetFile::Format(c.name, "", kControls));
        }
    }
    EXPECT_EQ(editortest::modeOf(shared + "Relative.txt"), "0640");
    EXPECT_EQ(editortest::readFile(shared + "middle.txt"), editortest::readFile(shared + "Chain.txt"));
    EXPECT_EQ(editortest::readFile(home.path() + "/.bashrc"), "# the user's own\n");
    // Nothing else was made: no temporary file, no plain file beside a link, no missing folder,
    // nothing where a refused link led.
    EXPECT_EQ(editortest::entriesOf(shared), (std::vector<std::string>{"Absolute.txt", "Chain.txt", "New.txt",
                                                                        "Relative.txt", "middle.txt", "out.txt"}));
    EXPECT_TRUE(editortest::entriesOf(synced).empty());
    EXPECT_TRUE(editortest::entriesOf(besideRoot).empty());
    EXPECT_TRUE(editortest::entriesOf(home.path() + "/.config/autostart").empty());
    EXPECT_EQ(editortest::entriesOf(userFolder()).size(), cases.size());

    // Presets saved straight into the synchronised folder, also through a link there to
    // another of its presets, or to one in the root.
    ASSERT_EQ(DelayPresetFile::Save(root + "Synced/", "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
    EXPECT_EQ(editortest::readFile(synced + "Warm.txt"), DelayPresetFile::Format("Ann", "", kControls));
    ASSERT_EQ(::symlink("Warm.txt", (synced + "Alias.txt").c_str()), 0);
    ASSERT_EQ(::symlink((shared + "Absolute.txt").c_str(), (synced + "Shared.txt").c_str()), 0);
    ASSERT_EQ(DelayPresetFile::Save(root + "Synced/", "Alias", "Bea", "", kControls), DelayPresetStatus::Ok);
    ASSERT_EQ(DelayPresetFile::Save(root + "Synced/", "Shared", "Cy", "", kControls), DelayPresetStatus::Ok);
    EXPECT_EQ(editortest::readFile(synced + "Warm.txt"), DelayPresetFile::Format("Bea", "", kControls));
    EXPECT_EQ(editortest::readFile(shared + "Absolute.txt"), DelayPresetFile::Format("Cy", "", kControls));
    EXPECT_EQ(editortest::entriesOf(synced), (std::vector<std::string>{"Alias.txt", "Shared.txt", "Warm.txt"}));
}

// The temporary file is made in the folder of the file a link leads to, not in the link's:
// the link may sit in a folder this user cannot write, or on another file system, where the
// rename from it would fail.
TEST_F(PresetFolderTest, SavingThroughALinkInAReadOnlyFolderWritesBesideItsTarget) {
    const std::string locked = home.presetsRoot() + "Locked/";
    const std::string prefs = DelayPreferences::FilePath();
    const std::string prefsFolder = prefs.substr(0, prefs.rfind('/') + 1);
    const std::string dotfiles = home.path() + "/dotfiles/";
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", {}), DelayPresetStatus::Ok);
    editortest::writeFile(dotfiles + "Prefs.User.txt", "0:1\n1:1\n2:1\n3:1\n4:1\n");
    editortest::makeFolder(locked);
    editortest::makeFolder(prefsFolder);
    ASSERT_EQ(::symlink("../User/Warm.txt", (locked + "Warm.txt").c_str()), 0);
    ASSERT_EQ(::symlink((dotfiles + "Prefs.User.txt").c_str(), prefs.c_str()), 0);
    ::chmod(locked.c_str(), 0555);
    ::chmod(prefsFolder.c_str(), 0555);
    const bool saved = editortest::runWithoutPermissionOverride([&] {
        return DelayPresetFile::Save(locked, "Warm", "new", "", {}) == DelayPresetStatus::Ok &&
               DelayPreferences::Write(prefs, {{4, 9}});
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), "Author:new\nDescription:\n");
    EXPECT_EQ(editortest::readFile(dotfiles + "Prefs.User.txt"), "0:0\n1:0\n2:0\n3:0\n4:9\n");
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
    EXPECT_EQ(editortest::entriesOf(dotfiles), std::vector<std::string>{"Prefs.User.txt"});
}

struct UnlistableCase {
    const char* what;
    std::string folder;
    unsigned mode;
    bool ownedByAnother;  // its other users' bits then apply to this user
};

// A folder this user may search but not list still takes a save run without the right to
// pass over permissions: the preset folder itself (mode 0333, a drop box), which is opened to
// be worked in, and a folder above the presets root (0711 of another user, or 0311, as shared
// areas often are), which the save only passes through.
TEST_F(PresetFolderTest, AFolderThatCannotBeListedStillTakesASave) {
    const std::string vst3 = home.path() + "/.vst3";
    const std::vector<UnlistableCase> cases = {
        {"the preset folder, 0333", userFolder(), 0333, false},
        {"a folder above the root, 0711 of another user", vst3, 0711, true},
        {"a folder above the root, 0311", vst3, 0311, false},
    };
    const uid_t anotherUser = ::getuid() + 1;
    const gid_t anotherGroup = ::getgid() + 1;
    bool leftOut = false;
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", {}), DelayPresetStatus::Ok);
    for (const UnlistableCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ownedByAnother && ::chown(c.folder.c_str(), anotherUser, anotherGroup) != 0) {
            // Only root may give a folder away.
            if (editortest::inCI())
                ADD_FAILURE() << "cannot give the folder to another user";
            leftOut = true;
            continue;
        }
        ::chmod(c.folder.c_str(), c.mode);
        const bool saved = editortest::runWithoutPermissionOverride(
            [&] { return DelayPresetFile::Save(userFolder(), "Warm", c.what, "", {}) == DelayPresetStatus::Ok; });
        ::chmod(c.folder.c_str(), 0755);
        if (c.ownedByAnother) {
            ASSERT_EQ(::chown(c.folder.c_str(), ::getuid(), ::getgid()), 0);
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"),
                  std::string("Author:") + c.what + "\nDescription:\n");
        EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
    }
    if (leftOut)
        GTEST_SKIP() << "a folder of another user needs root";
}

// A folder swapped by another process at one moment of a save: renamed away (to the name
// plus ".moved", beside it) with a link to an outside folder put in its place.
struct FolderSwap {
    DelayTextFile::SaveStep step;
    std::string folder;   // without a trailing '/'
    std::string outside;  // where the link leads
    bool done = false;
};

FolderSwap* g_folderSwap = nullptr;

void swapTheFolder(DelayTextFile::SaveStep step, int) {
    FolderSwap* swap = g_folderSwap;
    if (!swap || swap->done || step != swap->step)
        return;
    swap->done = true;
    ASSERT_EQ(::rename(swap->folder.c_str(), (swap->folder + ".moved").c_str()), 0);
    ASSERT_EQ(::symlink(swap->outside.c_str(), swap->folder.c_str()), 0);
}

enum class Saved { Preset, Preferences };

struct SwapCase {
    const char* what;
    Saved saved;
    DelayTextFile::SaveStep step;
    int levelsUp;  // 0: the folder saved into is swapped; 1: the folder above it
};

// Another process with write access to the tree (a shared or synchronised folder) swaps the
// folder saved into, or one above it, for a link to an outside folder laid out the same way.
// Just before the folder is opened, the link is refused: "Cannot Save" (preferences: false),
// nothing written. Just before the rename, the save goes on in the folder it checked and
// opened, now under its new name. Either way nothing appears in the outside folder and no
// temporary file is left in the moved folder.
TEST_F(PresetFolderTest, AFolderSwappedForALinkDuringASaveNeverTakesItOutside) {
    using Step = DelayTextFile::SaveStep;
    const std::vector<SwapCase> cases = {
        {"preset folder, before the open", Saved::Preset, Step::OpenFolder, 0},
        {"preset folder, before the rename", Saved::Preset, Step::Rename, 0},
        {"presets root, before the open", Saved::Preset, Step::OpenFolder, 1},
        {"presets root, before the rename", Saved::Preset, Step::Rename, 1},
        {"preferences folder, before the open", Saved::Preferences, Step::OpenFolder, 0},
        {"preferences folder, before the rename", Saved::Preferences, Step::Rename, 0},
        {"folder above the preferences, before the open", Saved::Preferences, Step::OpenFolder, 1},
        {"folder above the preferences, before the rename", Saved::Preferences, Step::Rename, 1},
    };
    const std::string prefs = DelayPreferences::FilePath();
    const std::string outside = home.path() + "/outside";
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home.path() + "/.vst3");
        std::filesystem::remove_all(home.path() + "/.config");
        std::filesystem::remove_all(outside);
        const bool preset = c.saved == Saved::Preset;
        const std::string file = preset ? userFolder() + "Warm.txt" : prefs;
        const std::string savedInto = file.substr(0, file.rfind('/'));
        std::string swapped = savedInto;
        for (int level = 0; level < c.levelsUp; ++level)
            swapped = swapped.substr(0, swapped.rfind('/'));
        const std::string below = savedInto.substr(swapped.size());  // "" or "/User"
        editortest::writeFile(file, "old");
        editortest::makeFolder(outside + below);  // where a save following the link would land

        FolderSwap swap{c.step, swapped, outside};
        g_folderSwap = &swap;
        DelayTextFile::SetSaveStepHookForTests(swapTheFolder);
        const bool written = preset ? DelayPresetFile::Save(userFolder(), "Warm", "new", "", {}) == DelayPresetStatus::Ok
                                    : DelayPreferences::Write(prefs, {{4, 9}});
        DelayTextFile::SetSaveStepHookForTests(nullptr);
        g_folderSwap = nullptr;

        ASSERT_TRUE(swap.done) << "the save never reached the step";
        const bool afterTheOpen = c.step == Step::Rename;
        EXPECT_EQ(written, afterTheOpen);
        EXPECT_TRUE(editortest::filesUnder(outside).empty()) << "written outside";
        const std::string moved = swapped + ".moved" + below + "/";
        const std::string name = file.substr(file.rfind('/') + 1);
        EXPECT_EQ(editortest::entriesOf(moved), std::vector<std::string>{name}) << "a temporary file was left";
        const std::string expected = !afterTheOpen ? "old" : preset ? "Author:new\nDescription:\n" : "0:0\n1:0\n2:0\n3:0\n4:9\n";
        EXPECT_EQ(editortest::readFile(moved + name), expected);
        ::unlink(swapped.c_str());
        std::filesystem::remove_all(swapped + ".moved");
    }
}

// The temporary file is made inside the preset folder, beside the preset: beside the folder
// there is no room for a longer name when the folder's name fills a folder entry, and the
// folder's parent may lie on another file system. A folder of a one-letter name is walked to
// its end like any other: the file lands in it and nowhere else.
TEST_F(PresetFolderTest, SavesIntoFoldersOfEveryNameLengthAndLeavesNothingBehind) {
    const std::string root = home.presetsRoot();
    for (size_t length : {1, 10, 245, 255}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'f');
        const std::string folder = root + name + "/";
        ASSERT_EQ(DelayPresetFile::Save(folder, "Warm", "new", "", kControls), DelayPresetStatus::Ok);
        ASSERT_EQ(DelayPresetFile::Save(folder, "Warm", "again", "", kControls), DelayPresetStatus::Ok);
        EXPECT_EQ(editortest::filesUnder(root), std::vector<std::string>{name + "/Warm.txt"});
        EXPECT_EQ(editortest::readFile(folder + "Warm.txt").substr(0, 12), "Author:again");
        std::filesystem::remove_all(folder);
    }
}

struct OutsideCase {
    const char* what;
    std::string folder;  // the root's folder saved into
    std::string name;
    std::string file;    // the file the save names, out of the root unless said
    DelayPresetStatus status;
};

// A preset pack unpacked by tar turns the empty User/ the browser leaves into a link to the
// home folder (tar removes an empty folder to put a link of the same name in its place), or
// plants a root folder that leads there; users link preset folders to another disk. A save
// into any of them makes new presets and replaces presets, but no file that does not load as a
// preset: the user's notes, or a preset's text past 1 MiB, the most a preset loads. CheckSave
// answers as the save does and writes nothing. Inside the root, a file that is no preset is
// replaced as always.
TEST_F(PresetFolderTest, OutsideTheRootASaveReplacesOnlyAPreset) {
    VANTREL_REQUIRE_TOOL(std::system("tar --version >/dev/null 2>&1") == 0, "tar is not installed");
    const std::string root = home.presetsRoot();
    const std::string homeFolder = home.path() + "/";
    const std::string disk = home.path() + "/disk/";
    const std::string packed = home.path() + "/packed/";
    editortest::makeFolder(userFolder());  // empty, as the browser leaves it
    editortest::makeFolder(packed);
    ASSERT_EQ(::symlink("../../../..", (packed + "User").c_str()), 0);
    ASSERT_TRUE(editortest::packAndUnpackWithTar(packed, {"User"}, root));
    ASSERT_TRUE(editortest::isLink(root + "User")) << "tar kept the folder";
    ASSERT_EQ(::symlink("../../../..", (root + "Home").c_str()), 0);
    editortest::makeFolder(disk);
    ASSERT_EQ(::symlink(disk.c_str(), (root + "Disk").c_str()), 0);
    const std::string notes = "my notes\n";
    const std::string preset = "Author:old\nDescription:\n";
    editortest::writeFile(homeFolder + "notes.txt", notes);
    editortest::writeFile(homeFolder + "Old.txt", preset);
    editortest::writeFile(homeFolder + "Long.txt", preset + std::string(1u << 20, '\n'));
    editortest::writeFile(disk + "notes.txt", notes);
    editortest::writeFile(disk + "Lead.txt", preset);
    editortest::writeFile(root + "Own/notes.txt", notes);
    using Status = DelayPresetStatus;
    const std::string& h = homeFolder;
    const std::vector<OutsideCase> cases = {
        {"User linked home by tar: the user's notes", "User/", "notes", h + "notes.txt", Status::NotAPresetInTheWay},
        {"User linked home by tar: a preset there", "User/", "Old", h + "Old.txt", Status::Ok},
        {"User linked home by tar: a new preset", "User/", "New", h + "New.txt", Status::Ok},
        {"planted Home: the user's notes", "Home/", "notes", h + "notes.txt", Status::NotAPresetInTheWay},
        {"planted Home: a preset's text past 1 MiB", "Home/", "Long", h + "Long.txt", Status::NotAPresetInTheWay},
        {"Disk linked elsewhere: its own preset", "Disk/", "Lead", disk + "Lead.txt", Status::Ok},
        {"Disk linked elsewhere: a new preset", "Disk/", "Fresh", disk + "Fresh.txt", Status::Ok},
        {"Disk linked elsewhere: no preset", "Disk/", "notes", disk + "notes.txt", Status::NotAPresetInTheWay},
        {"a folder inside the root: no preset", "Own/", "notes", root + "Own/notes.txt", Status::Ok},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.file.substr(0, c.file.rfind('/') + 1);
        const std::string before = editortest::readFile(c.file);
        std::vector<std::string> entries = editortest::entriesOf(folder);
        EXPECT_EQ(DelayPresetFile::CheckSave(root + c.folder, c.name), c.status);
        EXPECT_EQ(editortest::readFile(c.file), before);
        EXPECT_EQ(editortest::entriesOf(folder), entries);
        EXPECT_EQ(DelayPresetFile::Save(root + c.folder, c.name, c.name, "", kControls), c.status);
        EXPECT_EQ(editortest::readFile(c.file),
                  c.status == Status::Ok ? DelayPresetFile::Format(c.name, "", kControls) : before);
        if (c.status == Status::Ok && !std::count(entries.begin(), entries.end(), c.name + ".txt")) {
            entries.push_back(c.name + ".txt");
            std::sort(entries.begin(), entries.end());
        }
        EXPECT_EQ(editortest::entriesOf(folder), entries) << "a temporary file was left";
    }
    EXPECT_TRUE(editortest::isLink(root + "User"));
}

// Whatever stands in a preset's place, the check answers what the save then does, both run
// without the right to pass over permissions (or as root of a user namespace), and the save
// writes exactly when it answers Ok: a refused place keeps what it held, and no temporary
// file is left beside it.
TEST_F(PresetFolderTest, TheCheckAnswersWhatTheSaveDoesWhateverStandsInThePlace) {
    std::string leftOut;
    const std::vector<editortest::SavePlace> places = editortest::layOutSavePlaces(home, leftOut);
    if (!leftOut.empty() && editortest::inCI())
        ADD_FAILURE() << "places left out: " << leftOut;
    for (const editortest::SavePlace& place : places) {
        SCOPED_TRACE(place.what);
        const std::string folder = home.presetsRoot() + place.folder + "/";
        const std::string before = editortest::whatIsAt(folder + "Warm.txt");
        const std::vector<std::string> entries = editortest::entriesOf(folder);
        const bool answered = place.run([&] {
            const DelayPresetStatus check = DelayPresetFile::CheckSave(folder, "Warm");
            const DelayPresetStatus save = DelayPresetFile::Save(folder, "Warm", "new", "", kControls);
            EXPECT_EQ(check, place.status);
            EXPECT_EQ(save, place.status);
            return check == place.status && save == place.status;
        });
        EXPECT_TRUE(answered);
        EXPECT_EQ(editortest::whatIsAt(folder + "Warm.txt"),
                  place.status == DelayPresetStatus::Ok ? "file:" + DelayPresetFile::Format("new", "", kControls)
                                                        : before);
        if (place.status != DelayPresetStatus::Ok) {
            EXPECT_EQ(editortest::entriesOf(folder), entries);
        }
    }
    if (!leftOut.empty())
        GTEST_SKIP() << "places left out: " << leftOut;
    // Root, who may act as any file's owner, replaces another user's preset in a sticky folder.
    const std::string sticky = home.presetsRoot() + "Sticky/";
    EXPECT_EQ(DelayPresetFile::CheckSave(sticky, "Warm"), DelayPresetStatus::Ok);
    EXPECT_EQ(DelayPresetFile::Save(sticky, "Warm", "root", "", kControls), DelayPresetStatus::Ok);
}

// Runs the rest of a test in `folder`, as a host started there does, and goes back after.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_before); }

private:
    std::filesystem::path m_before;
};

struct RootLinkCase {
    const char* what;
    int linked;  // which folder of kRootPath is a link to the same folders elsewhere; -1 none
    DelayPresetStatus notes;
};

const std::vector<std::string> kRootPath = {".vst3", "presets", "Thornquiller", "VantrelDelay"};

// Inside the presets root any file may be replaced, but only while neither the root nor a folder
// above it, up to the home folder, is a link: a pack unpacked by the real tar can make the root
// itself a link to the home folder, so that ~/Documents lists as a preset folder. Then a save
// named "todo" there replaces only a preset, never ~/Documents/todo.txt, whichever folder the
// host runs in (here the home folder); presets there, or on another disk the user linked the
// root or a folder above it to, are still saved and replaced.
TEST_F(PresetFolderTest, ARootReachedThroughALinkReplacesOnlyPresets) {
    VANTREL_REQUIRE_TOOL(std::system("tar --version >/dev/null 2>&1") == 0, "tar is not installed");
    const std::vector<RootLinkCase> cases = {
        {"no link", -1, DelayPresetStatus::Ok},
        {"~/.vst3 linked elsewhere", 0, DelayPresetStatus::NotAPresetInTheWay},
        {"presets linked elsewhere", 1, DelayPresetStatus::NotAPresetInTheWay},
        {"Thornquiller linked elsewhere", 2, DelayPresetStatus::NotAPresetInTheWay},
        {"VantrelDelay linked to the home folder by a pack", 3, DelayPresetStatus::NotAPresetInTheWay},
    };
    const std::string h = home.path() + "/";
    const std::string notes = "my list\n";
    const InFolder hostRunsIn(h);
    for (const RootLinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* made : {".vst3", "elsewhere", "Documents", "packed"})
            std::filesystem::remove_all(h + made);
        std::string real = h;  // where the root's folders really lie
        for (int i = 0; i < int(kRootPath.size()); ++i) {
            if (i == c.linked) {
                editortest::makeFolder(real);
                if (i + 1 == int(kRootPath.size())) {  // the pack's link, over the empty folder
                    editortest::makeFolder(real + kRootPath[i]);
                    editortest::makeFolder(h + "packed");
                    ASSERT_EQ(::symlink("../../..", (h + "packed/" + kRootPath[i]).c_str()), 0);
                    ASSERT_TRUE(editortest::packAndUnpackWithTar(h + "packed", {kRootPath[i]}, real));
                    ASSERT_TRUE(editortest::isLink(real + kRootPath[i])) << "tar kept the folder";
                    real = h;
                    break;
                }
                ASSERT_EQ(::symlink((h + "elsewhere").c_str(), (real + kRootPath[i]).c_str()), 0);
                real = h + "elsewhere/";
                continue;
            }
            real += kRootPath[i] + "/";
        }
        const std::string documents = real + "Documents/";
        editortest::writeFile(documents + "todo.txt", notes);
        editortest::writeFile(documents + "Warm.txt", "Author:old\nDescription:\n");
        const std::string folder = home.presetsRoot() + "Documents/";
        ASSERT_EQ(editortest::readFile(folder + "todo.txt"), notes) << "the folder saved into is not Documents";

        EXPECT_EQ(DelayPresetFile::CheckSave(folder, "todo"), c.notes);
        EXPECT_EQ(DelayPresetFile::Save(folder, "todo", "new", "", kControls), c.notes);
        const std::string saved = DelayPresetFile::Format("new", "", kControls);
        EXPECT_EQ(editortest::readFile(documents + "todo.txt"), c.notes == DelayPresetStatus::Ok ? saved : notes);
        for (const char* preset : {"Warm", "Fresh"}) {
            EXPECT_EQ(DelayPresetFile::Save(folder, preset, "new", "", kControls), DelayPresetStatus::Ok) << preset;
            EXPECT_EQ(editortest::readFile(documents + preset + ".txt"), saved) << preset;
        }
    }
}

TEST_F(PresetFolderTest, OverwriteReplacesTheFileAndLeavesNoTemporaryFile) {
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    EXPECT_TRUE(DelayPresetFile::Exists(userFolder(), "Warm"));
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "new", "", {}), DelayPresetStatus::Ok);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), "Author:new\nDescription:\n");
    EXPECT_EQ(editortest::filesUnder(userFolder()), std::vector<std::string>{"Warm.txt"});
}

enum class NodeKind { Fifo, FifoWithReader, Device, Socket, Folder };

struct NodeCase {
    const char* what;
    NodeKind kind;
};

// Something that is not a regular file, made at a path: its kind is checked afterwards, and
// a FIFO's reader (a program holding it open) must have received nothing.
class SpecialNode {
public:
    SpecialNode(const std::string& path, NodeKind kind) : m_path(path) {
        switch (kind) {
        case NodeKind::Fifo:
        case NodeKind::FifoWithReader:
            m_made = ::mkfifo(path.c_str(), 0666) == 0;
            if (m_made && kind == NodeKind::FifoWithReader)
                m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_type = S_IFIFO;
            break;
        case NodeKind::Device:  // the null device's numbers, at a path of the test's own
            m_made = ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
            m_type = S_IFCHR;
            break;
        case NodeKind::Socket: {
            m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            m_made = path.size() < sizeof address.sun_path &&
                     ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            m_type = S_IFSOCK;
            break;
        }
        case NodeKind::Folder:
            m_made = ::mkdir(path.c_str(), 0755) == 0;
            m_type = S_IFDIR;
            break;
        }
    }
    ~SpecialNode() {
        if (m_fd >= 0)
            ::close(m_fd);
        ::remove(m_path.c_str());
    }
    bool made() const { return m_made; }
    bool keptItsKind() const {
        struct stat info{};
        return ::lstat(m_path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == m_type;
    }
    // A FIFO's reader got no byte (other nodes have none).
    bool readerGotNothing() const {
        char byte;
        return m_type != S_IFIFO || m_fd < 0 || ::read(m_fd, &byte, 1) <= 0;
    }

private:
    std::string m_path;
    int m_fd = -1;
    mode_t m_type = 0;
    bool m_made = false;
};

// Only a regular file is ever replaced. A FIFO, a device (a link to /dev/null keeps settings
// from being stored), a socket or a folder in a preset's or the preferences' place stays what
// it was; the save neither waits for a FIFO's other end nor wakes its reader. The preset says
// that something is in the way, the preferences fail silently.
TEST_F(PresetFolderTest, OnlyARegularFileIsEverReplaced) {
    const std::vector<NodeCase> cases = {
        {"FIFO", NodeKind::Fifo},
        {"FIFO held open by a reader", NodeKind::FifoWithReader},
        {"device", NodeKind::Device},
        {"socket", NodeKind::Socket},
        {"folder", NodeKind::Folder},
    };
    const std::string prefs = DelayPreferences::FilePath();
    const std::string scratch = home.path() + "/scratch/";
    editortest::makeFolder(userFolder());
    editortest::makeFolder(scratch);
    editortest::makeFolder(prefs.substr(0, prefs.rfind('/')));
    ASSERT_EQ(::symlink((scratch + "node").c_str(), prefs.c_str()), 0);
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialNode preset(userFolder() + "Warm.txt", c.kind);
        SpecialNode linked(scratch + "node", c.kind);
        if (!preset.made() || !linked.made()) {
            if (c.kind == NodeKind::Device && !editortest::inCI()) {
                std::printf("no device node made here (not root?): %s\n", c.what);
                continue;
            }
            FAIL() << "could not make the node";
        }
        DelayPresetStatus status = DelayPresetStatus::Ok;
        bool written = true;
        EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(userFolder() + "Warm.txt", [&] {
            status = DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls);
        })) << "the preset save waited on the FIFO";
        EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(scratch + "node", [&] {
            written = DelayPreferences::Write(prefs, {{4, 9}});
        })) << "the preferences waited on the FIFO";
        EXPECT_EQ(status, DelayPresetStatus::NotAFileInTheWay);
        EXPECT_FALSE(written);
        EXPECT_TRUE(preset.keptItsKind());
        EXPECT_TRUE(linked.keptItsKind());
        EXPECT_TRUE(preset.readerGotNothing());
        EXPECT_TRUE(linked.readerGotNothing());
        EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
        EXPECT_EQ(editortest::entriesOf(scratch), std::vector<std::string>{"node"});
    }
}

struct LateFailureCase {
    const char* what;
    std::function<bool(const std::function<bool()>&)> runWhere;  // runs a step where the failure happens
    DelayPresetStatus status;
};

// A save that fails once the temporary file exists (the disk reports an error when the data
// is flushed, the disk or quota fills, the file grows past the size limit, the close reports
// a write that failed late) or when it is made (no space or inode left) reports the failure,
// keeps the old file and leaves no temporary file behind; a full disk says so.
TEST_F(PresetFolderTest, ASaveFailingAfterItsTemporaryFileExistsKeepsTheOldFileAndLeavesNothing) {
    using editortest::runWhereCreatingFilesFails;
    using editortest::runWhereFlushFails;
    const std::vector<LateFailureCase> cases = {
        {"flush fails (EIO)", [](auto step) { return runWhereFlushFails(EIO, step); }, DelayPresetStatus::CannotSave},
        {"disk full at flush", [](auto step) { return runWhereFlushFails(ENOSPC, step); },
         DelayPresetStatus::DiskFull},
        {"quota full at flush", [](auto step) { return runWhereFlushFails(EDQUOT, step); },
         DelayPresetStatus::DiskFull},
        {"file size limit", [](auto step) { return editortest::runWithFileSizeLimit(16, step); },
         DelayPresetStatus::CannotSave},
        {"close reports an error", [](auto step) { return editortest::runWhereClosingTheTemporaryFails(step); },
         DelayPresetStatus::CannotSave},
        {"disk full when the temporary file is made", [](auto step) { return runWhereCreatingFilesFails(ENOSPC, step); },
         DelayPresetStatus::DiskFull},
        {"quota full when the temporary file is made",
         [](auto step) { return runWhereCreatingFilesFails(EDQUOT, step); }, DelayPresetStatus::DiskFull},
    };
    const std::string prefs = DelayPreferences::FilePath();
    const std::string prefsFolder = prefs.substr(0, prefs.rfind('/'));
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    ASSERT_TRUE(DelayPreferences::Write(prefs, {{4, 3}}));
    const std::string before = editortest::readFile(userFolder() + "Warm.txt");
    for (const LateFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool failed = c.runWhere([&] {
            const int descriptors = vantrel_test::openDescriptors();
            return DelayPresetFile::Save(userFolder(), "Warm", "new", "", kControls) == c.status &&
                   DelayPresetFile::Save(userFolder(), "Other", "new", "", kControls) == c.status &&
                   !DelayPreferences::Write(prefs, {{0, 5}, {1, 1}, {2, 1}, {3, 4}, {4, 11}}) &&
                   vantrel_test::openDescriptors() == descriptors;
        });
        EXPECT_TRUE(failed);
        EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), before);
        EXPECT_EQ(editortest::readFile(prefs), "0:0\n1:0\n2:0\n3:0\n4:3\n");
        EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
        EXPECT_EQ(editortest::entriesOf(prefsFolder), std::vector<std::string>{"Prefs.User.txt"});
    }
    EXPECT_STREQ(DelayPresetFile::ErrorTitle(DelayPresetStatus::DiskFull), "Cannot Save");
    EXPECT_STREQ(DelayPresetFile::ErrorBody(DelayPresetStatus::DiskFull),
                 "Unable to save this preset file. The disk is full.");
}

// Loading refuses a file over kMaxFileBytes, so a save never writes one: a preset of the
// largest size saves and loads again, one byte more is refused before the old file is touched.
TEST_F(PresetFolderTest, APresetTooLongToLoadAgainIsNotWritten) {
    const size_t header = DelayPresetFile::Format("", "", kControls).size();
    const std::string longest(DelayPresetFile::kMaxFileBytes - header, 'd');
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "", longest, kControls), DelayPresetStatus::Ok);
    const std::string before = editortest::readFile(userFolder() + "Warm.txt");
    EXPECT_EQ(before.size(), DelayPresetFile::kMaxFileBytes);
    DelayPreset preset;
    EXPECT_EQ(DelayPresetFile::Load(userFolder(), "Warm", preset), DelayPresetStatus::Ok);

    EXPECT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "", longest + "d", kControls),
              DelayPresetStatus::PresetTooLong);
    EXPECT_EQ(DelayPresetFile::Save(userFolder(), "New", "a", longest, kControls), DelayPresetStatus::PresetTooLong);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), before);
    EXPECT_EQ(editortest::entriesOf(userFolder()), std::vector<std::string>{"Warm.txt"});
    EXPECT_STREQ(DelayPresetFile::ErrorTitle(DelayPresetStatus::PresetTooLong), "Cannot Save");
    EXPECT_STREQ(DelayPresetFile::ErrorBody(DelayPresetStatus::PresetTooLong),
                 "Unable to save this preset file. The preset is too long.");
}

// Every way through saving and loading gives back the descriptors it opened: one lost per
// click would, after about a thousand, stop presets and the host's own files from opening.
TEST_F(PresetFolderTest, SavingAndLoadingKeepNoDescriptorOpen) {
    const std::string prefs = DelayPreferences::FilePath();
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
    ASSERT_EQ(::mkfifo((userFolder() + "Pipe.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("../../../../../outside.txt", (userFolder() + "Out.txt").c_str()), 0);
    editortest::makeFolder(userFolder() + "Folder.txt");
    editortest::writeFile(userFolder() + "Huge.txt", std::string(DelayPresetFile::kMaxFileBytes + 1, 'x'));
    const int before = vantrel_test::openDescriptors();
    for (int round = 0; round < 20; ++round) {
        DelayPreset preset;
        EXPECT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
        EXPECT_TRUE(vantrel_test::runsWithoutWaitingOnFifo(userFolder() + "Pipe.txt", [&] {
            EXPECT_EQ(DelayPresetFile::Save(userFolder(), "Pipe", "Ann", "", kControls),
                      DelayPresetStatus::NotAFileInTheWay);
        }));
        EXPECT_EQ(DelayPresetFile::Save(userFolder(), "Out", "Ann", "", kControls),
                  DelayPresetStatus::LinkOutOfThePresets);
        EXPECT_EQ(DelayPresetFile::Save(userFolder(), "Folder", "Ann", "", kControls),
                  DelayPresetStatus::NotAFileInTheWay);
        EXPECT_EQ(DelayPresetFile::Load(userFolder(), "Warm", preset), DelayPresetStatus::Ok);
        for (const char* refused : {"Missing", "Pipe", "Folder", "Huge"})
            EXPECT_EQ(DelayPresetFile::Load(userFolder(), refused, preset), DelayPresetStatus::CannotOpen) << refused;
        EXPECT_TRUE(DelayPreferences::Write(prefs, {{4, round % 12}}));
        EXPECT_TRUE(DelayPreferences::Read(prefs).has_value());
    }
    EXPECT_EQ(vantrel_test::openDescriptors(), before);
}

TEST_F(PresetFolderTest, BadNamesWriteNothingAnywhere) {
    editortest::makeFolder(userFolder());
    for (const char* name : {"../x", "../../../../x", "a/b", "", "..", "a\nb"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DelayPresetFile::Save(userFolder(), name, "a", "d", kControls), DelayPresetStatus::InvalidName);
        EXPECT_STREQ(DelayPresetFile::ErrorTitle(DelayPresetStatus::InvalidName), "Cannot Save");
    }
    EXPECT_TRUE(editortest::filesUnder(home.path()).empty());
}

TEST_F(PresetFolderTest, FailedSaveKeepsTheOldFile) {
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    const std::string before = editortest::readFile(userFolder() + "Warm.txt");
    const bool refused = editortest::runWithoutWriteAccess(userFolder(), [&] {
        return DelayPresetFile::Save(userFolder(), "Warm", "new", "", {}) == DelayPresetStatus::CannotSave &&
               DelayPresetFile::Save(userFolder(), "Other", "new", "", {}) == DelayPresetStatus::CannotSave;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), before);
    EXPECT_EQ(editortest::filesUnder(userFolder()), std::vector<std::string>{"Warm.txt"});
    EXPECT_STREQ(DelayPresetFile::ErrorBody(DelayPresetStatus::CannotSave),
                 "Unable to save this preset file. Please check folder permissions.");
}

TEST_F(PresetFolderTest, UnreadableFilesGiveTheOpenError) {
    editortest::makeFolder(userFolder() + "Folder.txt");
    editortest::writeFile(userFolder() + "Huge.txt",
                          "Author:a\nDescription:d\n" + std::string(DelayPresetFile::kMaxFileBytes, 'x'));
    for (const char* name : {"Missing", "Folder", "Huge", "../User/Missing"}) {
        DelayPreset preset;
        EXPECT_EQ(DelayPresetFile::Load(userFolder(), name, preset), DelayPresetStatus::CannotOpen) << name;
    }
    EXPECT_STREQ(DelayPresetFile::ErrorBody(DelayPresetStatus::CannotOpen), "Unable to open this preset file.");
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PresetFolderTest, ListingsShowFoldersAndLoadablePresets) {
    const std::string root = home.presetsRoot();
    for (const char* file : {"User/A.txt", "User/B.txt", "User/notes.txt.bak", "User/README", "User/.txt",
                             "User/x.txt.txt", "Factory/F.txt", "loose.txt"})
        editortest::writeFile(root + file, "Author:\nDescription:\n");
    editortest::makeFolder(root + "User/dir.txt");
    ASSERT_EQ(::symlink((root + "User/A.txt").c_str(), (root + "User/Link.txt").c_str()), 0);
    ASSERT_EQ(::symlink((root + "Factory").c_str(), (root + "Linked").c_str()), 0);

    EXPECT_EQ(sorted(DelayPresetFile::ListFolders(root)), (std::vector<std::string>{"Factory", "Linked", "User"}));
    EXPECT_EQ(sorted(DelayPresetFile::ListPresets(root + "User/")),
              (std::vector<std::string>{"A", "B", "Link", "x.txt"}));
    EXPECT_TRUE(DelayPresetFile::ListPresets(root + "Missing/").empty());
    EXPECT_TRUE(DelayPresetFile::ListFolders(root + "Missing/").empty());
}

struct ListedCase {
    std::string name;  // the file is this name + ".txt"
    bool listed;
};

// One rule for the grid and for loading: a listed name loads, a name that is not listed
// does not. Names that would show as nothing or break the cell's line are left out; names
// in a legacy encoding (shown converted) and with a backslash are files like any other.
TEST_F(PresetFolderTest, EveryListedPresetLoadsAndNothingElseDoes) {
    const std::vector<ListedCase> cases = {
        {"Warm", true},
        {"Caf\xe9 legacy", true},
        {"\xff\xfe", true},
        {"back\\slash", true},
        {"...", true},
        {" ", false},
        {"  \t ", false},
        {"\xc2\xa0", false},
        {" \xe2\x80\x82\xe2\x80\x8a ", false},  // en and hair spaces among plain ones
        {"\xe3\x80\x80", false},
        {"\xef\xbb\xbf", false},
        {"\xa0", false},
        {"a\xc2\xa0" "b", true},
        {"line\nbreak", false},
        {"tab\there", false},
        {"return\r", false},
        {"bell\x07", false},
        {"del\x7f", false},
    };
    for (const ListedCase& c : cases)
        editortest::writeFile(userFolder() + c.name + ".txt", "Author:Ann\nDescription:Dark\n");
    const std::vector<std::string> listed = DelayPresetFile::ListPresets(userFolder());
    for (const ListedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.name), c.listed ? 1 : 0);
        DelayPreset preset;
        EXPECT_EQ(DelayPresetFile::Load(userFolder(), c.name, preset),
                  c.listed ? DelayPresetStatus::Ok : DelayPresetStatus::CannotOpen);
    }
    EXPECT_EQ(listed.size(), size_t(std::count_if(cases.begin(), cases.end(), [](auto& c) { return c.listed; })));
}

// A folder name shows in the folder list as a preset name shows in the grid: the names
// left out of the grid are left out of the list.
TEST_F(PresetFolderTest, FoldersListUnderTheRuleOfPresetNames) {
    const std::vector<ListedCase> cases = {
        {"Warm", true},
        {"Caf\xe9 legacy", true},
        {"back\\slash", true},
        {"...", true},
        {std::string(255, 'x'), true},  // as long as a folder name may be
        {" ", false},
        {"  \t ", false},
        {"\xc2\xa0", false},
        {"\xe2\x80\x8b\xe3\x80\x80", false},
        {"\xef\xbb\xbf ", false},
        {"a\xc2\xa0" "b", true},
        {"line\nbreak", false},
        {"tab\there", false},
        {"return\r", false},
        {"del\x7f", false},
    };
    const std::string root = home.presetsRoot();
    for (const ListedCase& c : cases)
        editortest::makeFolder(root + c.name);
    const std::vector<std::string> listed = DelayPresetFile::ListFolders(root);
    for (const ListedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.name), c.listed ? 1 : 0);
    }
}

struct ABPress {
    bool toB;
    DelayABComparison::Positions current;
    DelayABComparison::Positions sent;
};

// Each switch stores the positions in use into the side left and sends the entered side's
// positions that differ from them; the first switch to B sends nothing, and a switch to the
// side in use neither stores nor sends.
TEST(ABComparison, WhatEachSwitchSends) {
    DelayABComparison comparison;
    const std::vector<ABPress> presses = {
        {false, {{0, 0.1}, {1, 0.2}}, {}},                      // A while on A
        {true, {{0, 0.1}, {1, 0.2}}, {}},                       // first switch to B: nothing sent
        {false, {{0, 0.3}, {1, 0.2}}, {{0, 0.1}}},              // back to A: only what B changed
        {true, {{0, 0.5}, {1, 0.6}}, {{0, 0.3}, {1, 0.2}}},     // to B: B as it was left
        {true, {{0, 0.9}, {1, 0.9}}, {}},                       // B while on B
        {false, {{0, 0.7}, {1, 0.8}}, {{0, 0.5}, {1, 0.6}}},
        {true, {{0, 0.7}, {1, 0.8}}, {}},                       // B left as A is now: nothing differs
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(comparison.SwitchTo(presses[i].toB, presses[i].current), presses[i].sent);
        EXPECT_EQ(comparison.onB(), presses[i].toB);
    }
    EXPECT_EQ(comparison.a(), (DelayABComparison::Positions{{0, 0.7}, {1, 0.8}}));
    EXPECT_EQ(comparison.b(), (DelayABComparison::Positions{{0, 0.7}, {1, 0.8}}));
}

// Each side holds its preset and the save dialog's texts for it: the first switch to B starts B
// with A's, and from then on a switch brings the entered side's preset into use.
TEST(ABComparison, EachSideHoldsItsPreset) {
    DelayABComparison comparison;
    comparison.InUse().preset.Use("/presets/User/", "Old", "Old", "Ann", "Dark");
    comparison.InUse().saveTexts = {"Old", "Ann", "typed on A"};
    comparison.SwitchTo(true, {{0, 0.1}});
    EXPECT_EQ(comparison.InUse().preset.Name(), "Old");
    EXPECT_EQ(comparison.InUse().saveTexts.description, "typed on A");
    comparison.InUse().preset.Use("/presets/Other/", "New", "New", "Bob", "Light");
    comparison.InUse().saveTexts = {"New", "Bob", "Light"};
    comparison.InUse().preset.MarkChanged();

    comparison.SwitchTo(false, {{0, 0.2}});
    EXPECT_EQ(comparison.InUse().preset.Name(), "Old");
    EXPECT_EQ(comparison.InUse().preset.folder(), "/presets/User/");
    EXPECT_EQ(comparison.InUse().saveTexts.description, "typed on A");
    comparison.SwitchTo(true, {{0, 0.1}});
    EXPECT_EQ(comparison.InUse().preset.Name(), "New*");
    EXPECT_EQ(comparison.InUse().saveTexts.author, "Bob");
}

struct PositionsCase {
    const char* what;
    double wanted;
    std::optional<double> now;  // none: the control holds no position yet
    bool sent;
};

// What bringing a position into use sends: nothing for a position the control holds already,
// also as a preset file's six significant digits give it back.
TEST(Positions, OnlyThoseThatChangeAreSent) {
    const std::vector<PositionsCase> cases = {
        {"the same", 0.25, 0.25, false},
        {"as a file gives back what was saved", 0.123457, 0.12345678, false},
        {"as a file gives back a small one", 1.23457e-05, 1.2345678e-05, false},
        {"two millionths apart", 0.5, 0.500002, true},
        {"a step of a knob apart", 0.5, 0.51, true},
        {"not held yet", 0.5, std::nullopt, true},
    };
    for (const PositionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        DelayPositions now;
        if (c.now)
            now[7] = *c.now;
        const DelayPositions expected = c.sent ? DelayPositions{{7, c.wanted}} : DelayPositions{};
        EXPECT_EQ(DelayPositionsToSend({{7, c.wanted}}, now), expected);
    }
}

}  // namespace
