#pragma once
// Test support for the editor's files: a temporary home folder that the user folders point
// at, file helpers, the umask, and running a step without the right to pass over file
// permissions (so that a folder or file without write permission refuses writes even when
// the tests run as root).

#include <functional>
#include <string>
#include <vector>

#include "editor/DelayPresetFile.h"

namespace editortest {

// A fresh folder under the system's temporary folder, used as the user's home while the
// object lives; removed with its content afterwards, when the home in use before comes back.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_path; }
    std::string presetsRoot() const;  // ends with '/'

private:
    std::string m_previousHome;
    std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
void makeFolder(const std::string& path);
// Every regular file under `folder`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& folder);
// The names of `folder`'s own entries of any kind (files, links, folders), sorted.
std::vector<std::string> entriesOf(const std::string& folder);
// Whether `path` itself is a symbolic link.
bool isLink(const std::string& path);
// What `path` finally names, links followed, told without opening anything but a regular
// file: "missing", "file:" and its text, or the kind of what stands there ("folder", "fifo",
// "other").
std::string whatIsAt(const std::string& path);

// Gives `path` to another user (nobody's user and group), as only root may; false otherwise.
bool giveToAnotherUser(const std::string& path);

// Runs `step` in a child process that keeps this user but gives up the rights to pass over
// file permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so that permission
// bits refuse root as they refuse anyone, while the test's own files (the checkout, the
// build, the temporary home) stay open to it as their owner, wherever the checkout lies.
// Answers the step's result; false when the rights could not be given up.
bool runWithoutPermissionOverride(const std::function<bool()>& step);

// Runs `step` in a child process that enters a user namespace of its own as its root, this
// user mapped to it and no other, as a host run as root in a container: it holds every right
// there, but the kernel grants the rights over a file only where the file's owner is mapped.
// False when the kernel allows no user namespace here (canEnterUserNamespace).
bool runAsRootOfAUserNamespace(const std::function<bool()>& step);
bool canEnterUserNamespace();
// The same in a namespace that also maps an id of its own to the number the kernel shows for
// ids it does not map (65534, nobody's), as a container with a whole range of ids does: there
// a file of the outside nobody and one of the container's nobody show the same owner.
bool runAsRootOfAContainer(const std::function<bool()>& step);

// Runs `step` in a child process that sees the presets root of the home in use as a read-only
// bind mount, in a mount namespace of its own (nothing outside sees the mount), and that gives
// up the right to pass over permissions: the modes would let it write, the disk does not.
// False when no mount namespace can be made here (canMountReadOnly: it needs root).
bool runOnAReadOnlyDisk(const std::function<bool()>& step);
bool canMountReadOnly();

// What can stand in the place of the preset file a save comes to, each in a folder of the
// presets root of its own, saved into under the name "Warm".
struct SavePlace {
    const char* what;
    std::string folder;                // the presets root's folder saved into
    VSTGUI::DelayPresetStatus status;  // what the save answers, run by `run`, and what its
                                       // check answers before it
    std::string body;                  // the message that says why; "" when the save writes
    bool (*run)(const std::function<bool()>& step) = runWithoutPermissionOverride;
};

// Lays every SavePlace out in the presets root of `home` (and in folders beside it, where one
// is a link) and answers them. Places this machine cannot lay out are left out, and `leftOut`
// says which and why: another user's files where files cannot be given away (not root),
// append-only and immutable ones where the file system or the user cannot set those
// attributes, the places seen as root of a user namespace where the kernel allows none, and
// those on a read-only disk where no mount namespace can be made (not root).
std::vector<SavePlace> layOutSavePlaces(const TempHome& home, std::string& leftOut);

// Sets the file attribute `flag` (FS_APPEND_FL, FS_IMMUTABLE_FL) on `path`, as an
// administrator's chattr does; false where the file system or the user cannot. A TempHome
// takes these attributes off everything under it before it removes its folder.
bool addFileAttribute(const std::string& path, int flag);

// Packs the entries `names` of `folder` with the real tar, beside it as `folder` + ".tar",
// and unpacks that into `into`, as a user unpacks a preset pack: links are packed as links
// and unpacked the way tar does it. False when tar fails.
bool packAndUnpackWithTar(const std::string& folder, const std::vector<std::string>& names, const std::string& into);

// The same after making `folder` readable but not writable.
bool runWithoutWriteAccess(const std::string& folder, const std::function<bool()>& step);

// Runs `step` in a child process whose every change of a file's mode (chmod, fchmod,
// fchmodat) fails with EPERM, as on a file system that has no modes to change (vfat, some
// network mounts). Answers the step's result; false when the refusal could not be set up.
bool runWhereModesCannotChange(const std::function<bool()>& step);

// Runs `step` in a child process whose every fsync and fdatasync fails with `error`: EIO as a
// failing disk reports it, ENOSPC or EDQUOT as file systems that take space only when the
// data reaches the disk (network mounts, thin provisioning) report a full disk or quota.
bool runWhereFlushFails(int error, const std::function<bool()>& step);

// Runs `step` in a child process whose every creation of a file (an open with O_CREAT, creat)
// fails with `error`: ENOSPC or EDQUOT as a disk or quota that has no inode or block left
// reports it, before a byte is written.
bool runWhereCreatingFilesFails(int error, const std::function<bool()>& step);

// Runs `step` in a child process where closing a save's written temporary file reports an
// error, as a network file system reports a write that failed late: the descriptor is closed
// underneath the save (DelayTextFile's test hook), so its own close answers EBADF.
bool runWhereClosingTheTemporaryFails(const std::function<bool()>& step);

// Runs `step` in a child process that may write files of at most `bytes` bytes
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that a longer write fails with EFBIG instead of
// ending the process): a write that fails after the file was made.
bool runWithFileSizeLimit(size_t bytes, const std::function<bool()>& step);

// Sets the process's umask while it lives.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned m_previous;
};

// Permission bits in octal, as "0644".
std::string octalMode(unsigned mode);
// The permission bits of `path` (links followed) in octal; "" when it is missing.
std::string modeOf(const std::string& path);

// Makes a comma-decimal locale the process's C locale while it lives, generated into a
// temporary folder; `available()` is false when no such locale could be made.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    bool available() const { return m_available; }

private:
    std::string m_folder;
    bool m_available = false;
};

// True when tools must be present (CI); a missing tool then fails instead of skipping.
bool inCI();

}  // namespace editortest
