#include "editor/DelayTextFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace VSTGUI {
namespace DelayTextFile {
namespace {

// As many links as the kernel follows in one path before it reports a loop.
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path `path` finally names: links followed (a relative one from the link's own folder)
// up to a name that is no link, or that does not exist yet (a link may name a file to be
// made). Nothing for a loop or an unreadable link.
std::optional<std::string> finalPath(std::string path) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info{};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
            return std::nullopt;
        const std::string next(target, static_cast<size_t>(length));
        path = next[0] == '/' ? next : folderOf(path) + next;
    }
    return std::nullopt;
}

// `folder` with every link resolved, ending with '/'; nothing when it does not exist.
std::optional<std::string> realFolder(const std::string& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string resolved(real);
    std::free(real);
    if (resolved.back() != '/')
        resolved += '/';
    return resolved;
}

bool liesWithin(const std::string& realPath, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::optional<std::string> real = realFolder(folder);
        if (real && realPath.compare(0, real->size(), *real) == 0)
            return true;
    }
    return false;
}

// The file a save replaces or makes, in its real folder (where the temporary file goes, so
// that the rename stays on one file system and needs no right on the link's own folder).
struct Target {
    std::string folder;  // ends with '/'
    std::string path;
    bool exists = false;
    mode_t mode = 0;
};

// Where `path` finally leads, when that is a place this user may write: a regular file (or
// no file yet) in an existing folder, inside `within` when given. A rename needs only the
// folder's rights, so a file made read-only would be replaced all the same: the file's own
// rights are asked too, without opening it (an open would wake a FIFO's reader or wait for
// one, and tell file watchers of a write).
std::optional<Target> targetOf(const std::string& path, const std::vector<std::string>* within) {
    const std::optional<std::string> leadsTo = finalPath(path);
    if (!leadsTo)
        return std::nullopt;
    const std::optional<std::string> folder = realFolder(folderOf(*leadsTo));
    if (!folder)
        return std::nullopt;
    Target target{*folder, *folder + nameOf(*leadsTo)};
    if (within && !liesWithin(target.path, *within))
        return std::nullopt;
    struct stat info{};
    if (::lstat(target.path.c_str(), &info) != 0)
        return errno == ENOENT ? std::optional<Target>(target) : std::nullopt;
    if (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return std::nullopt;
    target.exists = true;
    target.mode = info.st_mode;
    return target;
}

// A new file of a short name of its own in `folder`, opened for writing: the file's name
// plus a suffix could pass the 255-byte limit on names. `mode` goes through the umask as for
// any new file.
int createTemporary(const std::string& folder, mode_t mode, std::string& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8] = {};
        if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random)
            random[0] = static_cast<unsigned char>(counter++);  // the loop still tries other names
        name = folder + ".saving-";
        for (unsigned char byte : random)
            name += kLetters[(byte + attempt) % (sizeof kLetters - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

WriteResult failureOf(int error) {
    return error == ENOSPC || error == EDQUOT ? WriteResult::DiskFull : WriteResult::Refused;
}

// Writes the whole text to the open temporary file and puts it on disk; the error of the
// step that failed, or 0.
int writeDurably(int fd, const std::string& text) {
    int error = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Writes `text` to the file `path` leads to, inside one of `within` when given.
WriteResult replace(const std::string& path, const std::string& text, const std::vector<std::string>* within) {
    const std::optional<Target> target = targetOf(path, within);
    if (!target)
        return WriteResult::Refused;
    // The temporary file is made no more open than the file it replaces, before it holds a byte.
    std::string temporary;
    const int fd = createTemporary(target->folder, target->exists ? (target->mode & 0666) : 0666, temporary);
    if (fd < 0)
        return failureOf(errno);
    // The old file's exact mode (bits the umask took away, execute bits); a file system that
    // refuses modes (vfat, some network mounts) keeps what it gave the new file.
    if (target->exists)
        (void)::fchmod(fd, target->mode & 07777);
    int error = writeDurably(fd, text);
    if (error == 0 && ::rename(temporary.c_str(), target->path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failureOf(error);
    }
    return WriteResult::Written;
}

}  // namespace

WriteResult WriteReplacing(const std::string& path, const std::string& text) {
    return replace(path, text, nullptr);
}

WriteResult WriteReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const std::string& text) {
    return replace(path, text, &folders);
}

bool Exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace DelayTextFile
}  // namespace VSTGUI
