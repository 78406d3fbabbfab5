#pragma once
// Where the plug-in keeps the user's files: presets and preferences under the home folder
// that the user database names for the current user (not $HOME, which a host may change).

#include <string>

namespace UserFolders {

// The current user's home folder, without a trailing '/'; empty when it cannot be found.
std::string homeFolder();

// <home>/.vst3/presets/Thornquiller/VantrelDelay/ (with the trailing '/').
std::string presetsFolder();

// presetsFolder() while neither it nor a folder above it, up to the home folder, is a
// symbolic link; empty otherwise. A preset pack unpacked there may make the root, or a folder
// above it, a link that leads anywhere, the home folder included: only a root reached without
// a link is known to hold nothing but presets. The home folder itself may be a link.
std::string trustedPresetsFolder();

// <home>/.config/Thornquiller/VantrelDelay/ (with the trailing '/').
std::string preferencesFolder();

// Creates a folder and its missing parents (mode 0755); true when it exists afterwards.
bool createFolder(const std::string& path);

// Tests point every folder above at a temporary home; an empty path restores the real one.
void overrideHome(const std::string& home);

}  // namespace UserFolders
