#pragma once
// Replacing a text file the user keeps (a preset, the preferences) only once its new text is
// completely on disk: a temporary file beside the file, then a rename over it. Reading goes
// through ReadRegularFile (sdk/vstgui/RegularFileReader.h).

#include <string>

namespace VSTGUI {
namespace DelayTextFile {

// Writes `text` to the file that `path` finally names: a symbolic link (a dotfile manager's
// way of keeping the file in a repository) is followed, so the link stays and its target
// changes. A file that exists keeps its mode; a new one gets 0666 less the umask. A file this
// user may not open for writing (a read-only preset) is left alone. On any failure nothing
// is left behind, the file keeps its old content and the answer is false.
bool WriteReplacing(const std::string& path, const std::string& text);

// Whether anything (file, folder, link) exists at `path`, readable or not.
bool Exists(const std::string& path);

}  // namespace DelayTextFile
}  // namespace VSTGUI
