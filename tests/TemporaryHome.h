#pragma once
// Every test program keeps the plug-in's files (presets, preferences) under a temporary home
// folder made for the program and removed when it ends, never in the real home. The program
// answers the user-database lookup of the current user's home itself (its own getpwuid_r,
// exported, so a bundle it loads finds it first), and names the folder in VANTREL_TEST_HOME
// for the programs it runs: the project's tools answer that variable, and the real-host
// harness preloads the module named by VANTREL_HOME_PRELOAD into the host for the same.

#include <string>

namespace test_home {

// The temporary home ("" when it could not be made).
const std::string& temporaryHome();
// The plug-in's preset root and preferences file in the temporary home.
std::string presetsRoot();  // ends with '/'
std::string preferencesFile();

}  // namespace test_home
