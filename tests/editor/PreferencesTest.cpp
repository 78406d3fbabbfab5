// The preferences file: reading by line position, values outside their ranges, the exact
// text written, where it lives, and a write that fails.

#include "editor/DelayPreferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "editor/EditorFileSupport.h"
#include "frame/UserFolders.h"

using namespace VSTGUI;

namespace {

// One row of the parse table: the text given, the line count Parse must report, and the values it
// must keep, keyed by the line's position 0 to 4 and not by the text before its colon.
struct PrefsCase {
    const char* what;
    std::string text;
    // Every line is counted, also those past the fifth and a last one without a line break; an
    // empty text counts 0.
    int lineCount;
    // A position missing from the map had a value outside its range and was left out; ranges
    // differ by position, so "1:2" is dropped while "3:4" and "4:11" are kept.
    std::map<int, int> values;
};

// Only the digits right after the first colon are read, so "3:4:5" gives 4; a number too large for
// int is dropped like any other out-of-range value instead of wrapping.
TEST(PreferencesParse, KeysByLinePositionAndOnlyValuesInRange) {
    const std::vector<PrefsCase> cases = {
        {"valid", "0:3\n1:1\n2:0\n3:4\n4:8\n", 5, {{0, 3}, {1, 1}, {2, 0}, {3, 4}, {4, 8}}},
        {"key text ignored", "7:2\nx:1\n:1\n3:2\n0:11\n", 5, {{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 11}}},
        {"text after the first colon", "0:1\n1:0\n2:0\n3:4:5\n4:0\n", 5, {{0, 1}, {1, 0}, {2, 0}, {3, 4}, {4, 0}}},
        {"no colon or digits read 0", "abc\n1:\n2: x\n3:\n4:0", 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"short file", "0:1\n1:1\n2:1\n3:1\n", 4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"empty file", "", 0, {}},
        {"lines after the fifth ignored", "0:1\n1:1\n2:1\n3:1\n4:1\n5:9\n6:9\n", 7,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"out of range left out", "0:6\n1:2\n2:-1\n3:1000000\n4:-3\n", 5, {}},
        {"huge numbers do not overflow", "0:99999999999999999999\n1:-99999999999999999999\n2:0\n3:0\n4:12\n", 5,
         {{2, 0}, {3, 0}}},
        {"CRLF line ends", "0:5\r\n1:1\r\n2:1\r\n3:4\r\n4:11\r\n", 5, {{0, 5}, {1, 1}, {2, 1}, {3, 4}, {4, 11}}},
    };
    for (const PrefsCase& c : cases) {
        // SCOPED_TRACE makes a failing expectation name its case.
        SCOPED_TRACE(c.what);
        const DelayPreferences::Parsed parsed = DelayPreferences::Parse(c.text);
        EXPECT_EQ(parsed.lineCount, c.lineCount);
        EXPECT_EQ(parsed.values, c.values);
    }
}

// Format always writes keys 0 to 4 in order; a key absent from the map, or holding a value outside
// its range, is written as 0, and keys past 4 are left out.
TEST(PreferencesFormat, FiveLinesInKeyOrder) {
    EXPECT_EQ(DelayPreferences::Format({{4, 9}}), "0:0\n1:0\n2:0\n3:0\n4:9\n");
    EXPECT_EQ(DelayPreferences::Format({{0, 1}, {1, 0}, {2, 0}, {3, 2}, {4, 7}}), "0:1\n1:0\n2:0\n3:2\n4:7\n");
    // Values the dialog could never hold are not written.
    EXPECT_EQ(DelayPreferences::Format({{0, 42}, {4, -1}, {9, 1}}), "0:0\n1:0\n2:0\n3:0\n4:0\n");
}

// ScaleOfDefaultSize gives 0.5 + 0.1 × value, so 3 gives 0.8; NearestDefaultSize maps back and
// clamps, 0.1 to 0 and 3.0 to 5.
TEST(PreferencesValues, ScaleAndBrightness) {
    const float scales[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int value = 0; value < 6; ++value) {
        // Exact equality with the double expression cast to float, then the table below within
        // float tolerance.
        EXPECT_EQ(DelayPreferences::ScaleOfDefaultSize(value), static_cast<float>(0.5 + 0.1 * value));
        EXPECT_FLOAT_EQ(DelayPreferences::ScaleOfDefaultSize(value), scales[value]);
        EXPECT_EQ(DelayPreferences::NearestDefaultSize(scales[value]), value);
    }
    EXPECT_EQ(DelayPreferences::NearestDefaultSize(0.1f), 0);
    EXPECT_EQ(DelayPreferences::NearestDefaultSize(3.f), 5);
    EXPECT_FLOAT_EQ(DelayPreferences::BrightnessAlpha(4), 0.08f);
}

// FilePath follows the TempHome's folder; before any write, Read of the missing file gives no
// value at all rather than empty values.
TEST(PreferencesFile, WrittenUnderTheConfigFolderAndReadBack) {
    editortest::TempHome home;
    const std::string path = DelayPreferences::FilePath();
    EXPECT_EQ(path, home.path() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt");
    EXPECT_FALSE(DelayPreferences::Read(path).has_value());

    // The text written always holds all five lines, and reading it back gives the same map.
    ASSERT_TRUE(DelayPreferences::Write(path, {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 9}}));
    EXPECT_EQ(editortest::readFile(path), "0:2\n1:1\n2:0\n3:3\n4:9\n");
    const auto parsed = DelayPreferences::Read(path);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->values, (std::map<int, int>{{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 9}}));
}

// runWithoutWriteAccess takes the folder's write right away for the lambda; the old text must stay
// and the folder must hold no temporary file afterwards.
TEST(PreferencesFile, FailedWriteKeepsTheOldFile) {
    editortest::TempHome home;
    const std::string path = DelayPreferences::FilePath();
    ASSERT_TRUE(DelayPreferences::Write(path, {{4, 3}}));
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_TRUE(editortest::runWithoutWriteAccess(folder, [&] { return !DelayPreferences::Write(path, {{4, 5}}); }));
    EXPECT_EQ(editortest::readFile(path), "0:0\n1:0\n2:0\n3:0\n4:3\n");
    EXPECT_EQ(editortest::filesUnder(folder), std::vector<std::string>{"Prefs.User.txt"});
}

// Dotfile managers keep ~/.config files as links into a repository: the link stays, its
// target takes the new text. A link into a folder that does not exist is a silent failure.
TEST(PreferencesFile, ALinkedFileIsWrittenThroughTheLink) {
    editortest::TempHome home;
    const std::string path = DelayPreferences::FilePath();
    const std::string repo = home.path() + "/dotfiles/";
    editortest::writeFile(repo + "Prefs.User.txt", "0:1\n1:1\n2:1\n3:1\n4:1\n");
    editortest::makeFolder(path.substr(0, path.rfind('/')));
    // The link is relative to its own folder: three levels up from VantrelDelay lead back to the
    // home folder, then into dotfiles.
    ASSERT_EQ(::symlink("../../../dotfiles/Prefs.User.txt", path.c_str()), 0);

    ASSERT_TRUE(DelayPreferences::Write(path, {{4, 9}}));
    struct stat info{};
    // lstat does not follow the link, so this checks the link itself survived the write.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link became a plain file";
    EXPECT_EQ(editortest::readFile(repo + "Prefs.User.txt"), "0:0\n1:0\n2:0\n3:0\n4:9\n");
    EXPECT_EQ(DelayPreferences::Read(path)->values.at(4), 9);

    ASSERT_EQ(::unlink(path.c_str()), 0);
    // An absolute link into a folder "gone" that was never made: Write returns false and makes
    // neither the folder nor a file.
    ASSERT_EQ(::symlink((repo + "gone/Prefs.User.txt").c_str(), path.c_str()), 0);
    EXPECT_FALSE(DelayPreferences::Write(path, {{4, 3}}));
    EXPECT_EQ(editortest::filesUnder(repo), std::vector<std::string>{"Prefs.User.txt"});
}

// A preferences file the user made read-only is kept, silently.
TEST(PreferencesFile, AReadOnlyFileIsKept) {
    editortest::TempHome home;
    const std::string path = DelayPreferences::FilePath();
    ASSERT_TRUE(DelayPreferences::Write(path, {{4, 3}}));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Run without the power to pass over permissions, so a root test run still meets the 0444
    // refusal; the file keeps its text and mode.
    EXPECT_TRUE(editortest::runWithoutPermissionOverride([&] { return !DelayPreferences::Write(path, {{4, 5}}); }));
    EXPECT_EQ(editortest::readFile(path), "0:0\n1:0\n2:0\n3:0\n4:3\n");
    EXPECT_EQ(editortest::modeOf(path), "0444");
}

// An empty path reads as no file, and a write to it returns false.
TEST(PreferencesFile, WithoutAHomeNothingIsReadOrWritten) {
    EXPECT_FALSE(DelayPreferences::Read("").has_value());
    EXPECT_FALSE(DelayPreferences::Write("", {{0, 1}}));
}

}  // namespace
