#pragma once
// Where the plug-in keeps the user's files: presets and preferences under the home folder
// that the user database names for the current user (not $HOME, which a host may change).

#include <string>

namespace UserFolders {

// The current user's home folder, without a trailing '/'; empty when it cannot be found.
std::string homeFolder();

// <home>/.vst3/presets/Thornquiller/VantrelDelay/ (with the trailing '/').
std::string presetsFolder();

// <home>/.config/Thornquiller/VantrelDelay/ (with the trailing '/').
std::string preferencesFolder();

// Creates a folder and its missing parents (mode 0755); true when it exists afterwards.
bool createFolder(const std::string& path);

// Tests point every folder above at a temporary home; an empty path restores the real one.
void overrideHome(const std::string& home);

}  // namespace UserFolders
