#pragma once
// The bundle a test loads keeps the user's files (presets, preferences) under the home folder
// that the user database names for the current user. A test program that links this file
// answers that look-up itself, with a temporary home made for the program and removed when
// it ends: the bundle reads and writes there, never in the real home.

#include <string>

namespace bundle_test {

// The temporary home the bundle sees ("" when it could not be made).
const std::string& temporaryHome();
// The bundle's preset root and preferences file in the temporary home.
std::string presetsRoot();  // ends with '/'
std::string preferencesFile();

}  // namespace bundle_test
