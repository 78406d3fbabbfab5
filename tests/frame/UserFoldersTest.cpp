/*
 * Checks the home folder that UserFolders reports and the folders built from it, both under an
 * override and for the real user. It also checks that folder creation succeeds again on an
 * existing folder and fails beneath a plain file.
 */
#include "frame/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

TEST(UserFolders, FoldersFollowTheOverriddenHome) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "vantrel-home-test";
    // Removes anything left by an earlier run, so createFolder starts from a folder that is
    // missing.
    std::filesystem::remove_all(home);
    // The override is given with a trailing slash, yet homeFolder is expected without one, while
    // the derived folders end in a slash.
    UserFolders::overrideHome(home.string() + "/");
    EXPECT_EQ(UserFolders::homeFolder(), home.string());
    EXPECT_EQ(UserFolders::presetsFolder(), home.string() + "/.vst3/presets/Thornquiller/VantrelDelay/");
    EXPECT_EQ(UserFolders::preferencesFolder(), home.string() + "/.config/Thornquiller/VantrelDelay/");

    EXPECT_TRUE(UserFolders::createFolder(UserFolders::preferencesFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(UserFolders::preferencesFolder()));
    EXPECT_TRUE(UserFolders::createFolder(UserFolders::preferencesFolder()));  // already there

    // The override is reset with an empty string before the tree is removed, because the next test
    // compares against the real home.
    UserFolders::overrideHome("");
    std::filesystem::remove_all(home);
}

TEST(UserFolders, RealHomeComesFromTheUserDatabaseNotTheEnvironment) {
    const char* saved = std::getenv("HOME");
    const std::string before = UserFolders::homeFolder();
    setenv("HOME", "/nonexistent-home", 1);
    // HOME is changed after the first read, yet the result must stay the same.
    EXPECT_EQ(UserFolders::homeFolder(), before);
    EXPECT_NE(before, "/nonexistent-home");
    if (saved)
        setenv("HOME", saved, 1);
}

TEST(UserFolders, CreatingUnderAFileFails) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vantrel-not-a-folder";
    { FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // The parent path is a regular file, so no folder can be made beneath it and createFolder must
    // report false.
    EXPECT_FALSE(UserFolders::createFolder(file.string() + "/sub"));
    std::filesystem::remove(file);
}
