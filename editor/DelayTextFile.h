#pragma once
// Replacing a text file the user keeps (a preset, the preferences) only once its new text is
// completely on disk: a temporary file beside the file, then a rename over it. Reading goes
// through ReadRegularFile (sdk/vstgui/RegularFileReader.h).

#include <string>
#include <vector>

namespace VSTGUI {
namespace DelayTextFile {

enum class WriteResult {
    Written,
    Refused,   // not a file this user may replace there, or the write failed
    DiskFull,  // the disk or the user's quota is full
};

// Writes `text` to the regular file that `path` finally names: a symbolic link (a dotfile
// manager's way of keeping the file in a repository) is followed, so the link stays and its
// target changes.
//
// Only a regular file this user may write is ever replaced: a device, a FIFO, a socket or a
// folder in the file's place stays what it is, and a read-only file is kept. The existing
// file is never opened, so no reader of it sees an end of file and nothing watching it sees
// a write before the rename. A file that exists keeps its mode; a new one gets 0666 less the
// umask. On any failure nothing is left behind and the file keeps its old content.
WriteResult WriteReplacing(const std::string& path, const std::string& text);

// The same, for a file that must lie inside one of `folders` once every link, of the folders
// too, is resolved; anywhere else nothing is written.
WriteResult WriteReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const std::string& text);

// Whether anything (file, folder, link) exists at `path`, readable or not.
bool Exists(const std::string& path);

}  // namespace DelayTextFile
}  // namespace VSTGUI
