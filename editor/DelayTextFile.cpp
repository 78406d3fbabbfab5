#include "editor/DelayTextFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// A rename needs only the folder's rights, so a file made read-only would be replaced all
// the same: ask for the file itself as writing to it in place would. Nothing to ask of a
// file that does not exist yet.
bool mayReplace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT;
    ::close(fd);
    return true;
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
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteReplacing(const std::string& path, const std::string& text) {
    const std::optional<std::string> target = finalPath(path);
    if (!target || !mayReplace(*target))
        return false;
    struct stat old{};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    // The temporary file is made no more open than the file it replaces, before it holds a byte.
    const mode_t mode = replacing ? (old.st_mode & 0666) : 0666;
    std::string temporary;
    const int fd = createTemporary(folderOf(*target), mode, temporary);
    if (fd < 0)
        return false;
    // The old file's exact mode (bits the umask took away, execute bits); a file system that
    // refuses modes (vfat, some network mounts) keeps what it gave the new file.
    if (replacing)
        (void)::fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target->c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool Exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace DelayTextFile
}  // namespace VSTGUI
