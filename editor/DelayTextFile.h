#pragma once
// Replacing a text file the user keeps (a preset, the preferences) only once its new text is
// completely on disk: a temporary file beside the file, then a rename over it. Reading goes
// through ReadRegularFile (sdk/vstgui/RegularFileReader.h).
//
// The file's real folder is checked by path once, then opened one name at a time without
// following a link, and everything after (the target's check, the temporary file, the rename,
// the clean-up) works through that one descriptor. A folder swapped for a link after the
// check (a shared or synchronised preset tree) is never entered: the save fails. A folder
// moved away once it is open keeps taking the save: the file lands in the folder that was
// checked, wherever it now lies, and never in what took its place.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {
namespace DelayTextFile {

enum class WriteResult {
    Written,
    Refused,   // the folder does not let this user replace the file there, or the write failed
    DiskFull,  // the disk or the user's quota is full
    InTheWay,  // outside the trusted folder, a file the rule does not accept is in the way
    NotAFile,  // a folder, FIFO, device or socket stands in the file's place
    LinkOut,   // the file is a link that leads out of the folders allowed
    ReadOnly,  // the file is one this user may not write
    Locked,        // the file is append-only or immutable: no one may replace it
    FolderLocked,  // the folder is append-only or immutable: no file can be put in place there
    ReadOnlyDisk,  // the folder lies on a file system mounted read-only: nothing can be written there
};

// Which existing files a save may replace. A folder a save may write into can be a link out
// of the tree the program keeps (planted by an unpacked archive, say), so that a file of the
// user's own bears the name saved under: inside `trusted` (links resolved) any regular file
// this user may write is replaced, anywhere else only one whose text `accepts` takes, read
// as it stands in the checked folder (a link there is not followed) and no longer than
// `maxBytes`. An empty `trusted` trusts no folder. New files are made alike inside and
// outside.
struct ReplaceRule {
    std::string trusted;
    size_t maxBytes = 0;
    bool (*accepts)(std::string_view text) = nullptr;
};

// Writes `text` to the regular file that `path` finally names: a symbolic link (a dotfile
// manager's way of keeping the file in a repository) is followed, so the link stays and its
// target changes.
//
// A folder on a file system mounted read-only (a read-only bind mount, a share mounted so)
// takes nothing, whatever the modes say (ReadOnlyDisk). Only a regular file this user may
// write is ever replaced: a device, a FIFO, a socket or a
// folder in the file's place stays what it is (NotAFile), a file marked append-only or
// immutable is kept (Locked), and so is a read-only file (ReadOnly). The file's folder must
// not be marked append-only or immutable (FolderLocked: the temporary file could never be
// renamed away), must let this user write into it, and a sticky folder (as /tmp is) only lets
// a file be replaced that this user owns, or that lies in a folder this user owns (Refused):
// what the rename would be refused is refused before anything is made.
// The existing file is never opened, so no reader of it sees an end of file and nothing
// watching it sees a write before the rename. A file that exists keeps its mode; a new one
// gets 0666 less the umask. On any failure nothing is left behind and the file keeps its old
// content.
WriteResult WriteReplacing(const std::string& path, const std::string& text);

// The same, for a file that must lie inside one of `folders` once every link, of the folders
// too, is resolved when the save runs; anywhere else nothing is written (LinkOut when the
// file is a link that leads there). A folder is compared by whole names: "/a/b" does not hold
// "/a/bc/x". An existing file is replaced only as `rule` allows, when given; outside its
// trusted folder that file is opened, for reading only and only once it is known to be a
// regular file, so no FIFO's writer is woken.
WriteResult WriteReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const std::string& text, const ReplaceRule* rule = nullptr);

// What WriteReplacingWithin would find in the way, checked the same way but writing nothing:
// every refusal as it would answer it, Written when nothing stands in the way (the write
// itself may still fail).
WriteResult CheckReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const ReplaceRule* rule);

// Whether anything (file, folder, FIFO, ...) exists where `path` finally leads, readable or
// not: a link to a file not made yet leads to nothing yet, as a save through it makes a new
// file; a link that cannot be followed (a loop) stands there itself.
bool Exists(const std::string& path);

// For tests only: the moments of a save at which a test may act (swap a folder for a link,
// say), with the descriptor concerned. OpenFolder: just before the checked folder is opened
// (no descriptor, -1). CloseTemporary: just before the written temporary file is closed (its
// descriptor). Rename: just before the rename over the file (the folder's descriptor).
enum class SaveStep { OpenFolder, CloseTemporary, Rename };
using SaveStepHook = void (*)(SaveStep step, int descriptor);
// Every later save calls `hook` at each step; nullptr, as in the product, calls nothing.
void SetSaveStepHookForTests(SaveStepHook hook);

}  // namespace DelayTextFile
}  // namespace VSTGUI
