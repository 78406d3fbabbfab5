// Preset files: the exact text written, reading hand-edited and damaged files, names that
// must not leave the preset folder, failed saves, folder listings and the A/B snapshots.

#include "editor/DelayPresetFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "editor/DelayPreferences.h"
#include "editor/EditorFileSupport.h"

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

TEST(PresetNames, NamesThatWouldLeaveTheFolderAreRefused) {
    const std::vector<std::string> bad = {"", " ", "..", ".", "../x", "../../x", "a/b", "/abs", "a\\b",
                                          "a\nb", "tab\there", std::string("nul\0x", 5), "\xff\xfe",
                                          std::string(252, 'a')};
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DelayPresetFile::IsValidName(name));
        EXPECT_EQ(DelayPresetFile::PathFor("/p/", name), "");
    }
    for (const std::string& name : {std::string("Warm"), std::string("a.b"), std::string("..x"),
                                    std::string("Caf\xc3\xa9 #1"), std::string(251, 'a')})
        EXPECT_EQ(DelayPresetFile::PathFor("/p/", name), "/p/" + name + ".txt") << name;
}

class PresetFolderTest : public ::testing::Test {
protected:
    std::string userFolder() const { return home.presetsRoot() + "User/"; }
    TempHome home;
};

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

// Saved presets and preferences are readable by everyone, as files made by hand are: the
// temporary file they are written to starts private.
TEST_F(PresetFolderTest, SavedFilesHaveMode0644) {
    const auto modeOf = [](const std::string& path) {
        struct stat info{};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        char octal[8];
        std::snprintf(octal, sizeof octal, "%04o", unsigned(info.st_mode & 07777));
        return std::string(octal);
    };
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Ann", "", kControls), DelayPresetStatus::Ok);
    EXPECT_EQ(modeOf(userFolder() + "Warm.txt"), "0644") << "new preset";
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "Bob", "", kControls), DelayPresetStatus::Ok);
    EXPECT_EQ(modeOf(userFolder() + "Warm.txt"), "0644") << "replaced preset";
    const std::string prefs = DelayPreferences::FilePath();
    ASSERT_TRUE(DelayPreferences::Write(prefs, {{4, 9}}));
    EXPECT_EQ(modeOf(prefs), "0644") << "preferences";
}

TEST_F(PresetFolderTest, OverwriteReplacesTheFileAndLeavesNoTemporaryFile) {
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "old", "", kControls), DelayPresetStatus::Ok);
    EXPECT_TRUE(DelayPresetFile::Exists(userFolder(), "Warm"));
    ASSERT_EQ(DelayPresetFile::Save(userFolder(), "Warm", "new", "", {}), DelayPresetStatus::Ok);
    EXPECT_EQ(editortest::readFile(userFolder() + "Warm.txt"), "Author:new\nDescription:\n");
    EXPECT_EQ(editortest::filesUnder(userFolder()), std::vector<std::string>{"Warm.txt"});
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

struct ABPress {
    bool toB;
    DelayABSnapshots::Positions current;
    DelayABSnapshots::Positions sent;
};

TEST(ABSnapshots, ThreePressSequence) {
    DelayABSnapshots snapshots;
    const std::vector<ABPress> presses = {
        {true, {{0, 0.1}, {1, 0.2}}, {}},                     // first switch to B: nothing sent
        {false, {{0, 0.3}, {1, 0.4}}, {{0, 0.1}, {1, 0.2}}},  // back to A: the first press's positions
        {true, {{0, 0.5}, {1, 0.6}}, {{0, 0.3}, {1, 0.4}}},   // to B: the second press's positions
        {false, {{0, 0.7}, {1, 0.8}}, {{0, 0.5}, {1, 0.6}}},
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(snapshots.Toggle(presses[i].toB, presses[i].current), presses[i].sent);
    }
}

}  // namespace
