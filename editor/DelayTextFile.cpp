#include "editor/DelayTextFile.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/capability.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "sdk/vstgui/RegularFileReader.h"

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

// A real folder ends with '/', so its last name is compared whole: "/a/b/" does not hold
// "/a/bc/x". No folder (an empty name) holds nothing, though the path "" would resolve to the
// current folder.
bool liesIn(const std::string& realPath, const std::string& folder) {
    if (folder.empty())
        return false;
    const std::optional<std::string> real = realFolder(folder);
    return real && realPath.compare(0, real->size(), *real) == 0;
}

bool liesWithin(const std::string& realPath, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        if (liesIn(realPath, folder))
            return true;
    return false;
}

// Where a path finally leads: its real folder and its name there (where the temporary file
// goes, so that the rename stays on one file system and needs no right on the link's own
// folder).
struct Place {
    std::string folder;  // absolute, links resolved, ends with '/'
    std::string name;
};

// Nothing when the folder is missing, or the place lies outside `within` when given; then
// `refusal` says why.
std::optional<Place> placeOf(const std::string& path, const std::vector<std::string>* within, WriteResult& refusal) {
    refusal = WriteResult::Refused;
    const std::optional<std::string> leadsTo = finalPath(path);
    if (!leadsTo)
        return std::nullopt;
    const std::optional<std::string> folder = realFolder(folderOf(*leadsTo));
    if (!folder)
        return std::nullopt;
    Place place{*folder, nameOf(*leadsTo)};
    if (place.name.empty())
        return std::nullopt;
    if (within && !liesWithin(place.folder + place.name, *within)) {
        if (*leadsTo != path)
            refusal = WriteResult::LinkOut;
        return std::nullopt;
    }
    return place;
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The checked folder `realPath`, opened one name at a time from '/' without following a
// link at any step: a folder, or one above it, swapped for a link since the check is never
// entered, so the descriptor is the folder the check named. The folder itself is opened for
// reading so that it can be flushed; one this user may write but not list, as a path only.
Descriptor openCheckedFolder(const std::string& realPath) {
    Descriptor current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (size_t at = 1; current.valid() && at < realPath.size();) {
        const size_t slash = realPath.find('/', at);
        const std::string name = realPath.substr(at, slash - at);
        at = slash + 1;
        const int flags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const bool last = at >= realPath.size();
        int fd = ::openat(current.get(), name.c_str(), flags | (last ? O_RDONLY : O_PATH));
        if (fd < 0 && last && errno == EACCES)
            fd = ::openat(current.get(), name.c_str(), flags | O_PATH);
        current = Descriptor(fd);
    }
    return current;
}

// The file a save replaces in the open folder: none yet, or a regular file this user may
// write.
struct Replaced {
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Whether `name` in the open `folder` ("" for the folder itself) is marked append-only or
// immutable (chattr +a, +i): then no one, root neither, may rename it away or over it, nor
// (for a folder) take a name out of it. Asked without opening it; a file system that does
// not report these marks has none.
bool isLocked(int folder, const char* name) {
    struct statx info{};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(folder, name, flags, STATX_TYPE, &info) != 0)
        return false;
    return (info.stx_attributes & info.stx_attributes_mask & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// What stands at `name` in the open `folder`, or why a save may not replace it. A rename
// needs only the folder's rights, so a file made read-only would be replaced all the same:
// the file's own rights are asked too, without opening it (an open would wake a FIFO's reader
// or wait for one, and tell file watchers of a write).
std::optional<Replaced> replaceableIn(int folder, const std::string& name, WriteResult& refusal) {
    struct stat info{};
    refusal = WriteResult::Refused;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::optional<Replaced>(Replaced{}) : std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        refusal = WriteResult::NotAFile;
        return std::nullopt;
    }
    // An immutable file would also be told as read-only below; its mark is the real cause.
    if (isLocked(folder, name.c_str())) {
        refusal = WriteResult::Locked;
        return std::nullopt;
    }
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        refusal = WriteResult::ReadOnly;
        return std::nullopt;
    }
    return Replaced{true, info.st_mode, info.st_uid, info.st_gid};
}

// A number read from a file of /proc, or `otherwise`.
unsigned long procNumber(const char* path, unsigned long otherwise) {
    std::FILE* file = std::fopen(path, "re");
    if (!file)
        return otherwise;
    unsigned long value = otherwise;
    if (std::fscanf(file, "%lu", &value) != 1)
        value = otherwise;
    std::fclose(file);
    return value;
}

// Whether the user namespace of this process maps `id`, a user or group id as stat shows it,
// by `mapFile` (/proc/self/uid_map or gid_map: lines of first id inside, first id outside,
// count). The kernel shows an id its namespace does not map as the overflow id
// (`overflowFile`), so that one counts as not mapped unless every id is, as in the first
// namespace. Without /proc the process is taken to be in the first namespace.
bool isMappedId(unsigned long id, const char* mapFile, const char* overflowFile) {
    std::FILE* map = std::fopen(mapFile, "re");
    if (!map)
        return true;
    constexpr unsigned long kEveryId = 4294967295ul;
    bool mapped = false;
    bool everyId = false;
    unsigned long inside = 0, outside = 0, count = 0;
    while (std::fscanf(map, "%lu %lu %lu", &inside, &outside, &count) == 3) {
        everyId = everyId || (inside == 0 && count >= kEveryId);
        mapped = mapped || (id >= inside && id - inside < count);
    }
    std::fclose(map);
    return everyId || (mapped && id != procNumber(overflowFile, 65534));
}

// Whether this process may act as the owner of the file of `owner` and `group` (CAP_FOWNER),
// as the kernel asks it: the right counts only for a file whose owner and group its user
// namespace maps (a host run as root in a container holds it over the container's files,
// never over those of users outside).
bool mayActAsOwnerOf(uid_t owner, gid_t group) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capget, &header, sets) == 0 && (sets[0].effective & (1u << CAP_FOWNER)) != 0 &&
           isMappedId(owner, "/proc/self/uid_map", "/proc/sys/kernel/overflowuid") &&
           isMappedId(group, "/proc/self/gid_map", "/proc/sys/kernel/overflowgid");
}

// Whether the open `folder` lets this process put a new file in place of `replaced`, by the
// kernel's own rules, so that a save refuses up front what its rename would be refused: the
// folder must let it write and search (asked of the kernel, which knows of a read-only mount
// and of the right to pass over permissions), and in a sticky folder a file of another user
// may be replaced only in a folder of this user's own, or with the right to act as that
// file's owner.
bool folderTakesTheSave(int folder, const Replaced& replaced) {
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    struct stat info{};
    if (::fstat(folder, &info) != 0)
        return false;
    const uid_t self = ::geteuid();
    const bool sticky = (info.st_mode & S_ISVTX) != 0;
    return !replaced.exists || !sticky || replaced.owner == self || info.st_uid == self ||
           mayActAsOwnerOf(replaced.owner, replaced.group);
}

// Whether the open `folder` lies on a file system mounted read-only: then every write fails
// with EROFS, though the modes would let this user write.
bool onReadOnlyDisk(int folder) {
    struct statvfs info{};
    return ::fstatvfs(folder, &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

SaveStepHook g_saveStepHook = nullptr;

void reachStep(SaveStep step, int descriptor) {
    if (g_saveStepHook)
        g_saveStepHook(step, descriptor);
}

// A new file of a short name of its own in `folder`, opened for writing: the file's name
// plus a suffix could pass the 255-byte limit on names. `mode` goes through the umask as for
// any new file.
int createTemporary(int folder, mode_t mode, std::string& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8] = {};
        if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random)
            random[0] = static_cast<unsigned char>(counter++);  // the loop still tries other names
        name = ".saving-";
        for (unsigned char byte : random)
            name += kLetters[(byte + attempt) % (sizeof kLetters - 1)];
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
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
    if (error == EROFS)
        return WriteResult::ReadOnlyDisk;
    return error == ENOSPC || error == EDQUOT ? WriteResult::DiskFull : WriteResult::Refused;
}

// Writes the whole text to the open temporary file, puts it on disk and closes it; the error
// of the step that failed, or 0. A network file system may report a failed write only when
// the file is closed.
int writeDurably(int fd, const std::string& text) {
    int error = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
    reachStep(SaveStep::CloseTemporary, fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Whether `rule` lets the existing file at `place`, in the open `folder`, be replaced. Its
// text is read through the folder that was checked, so what is judged is the file the rename
// would replace, never what a link in its place leads to.
bool allowedBy(const ReplaceRule& rule, const Place& place, int folder) {
    if (liesIn(place.folder + place.name, rule.trusted))
        return true;
    const std::optional<std::string> text = ReadRegularFileAt(folder, place.name, rule.maxBytes);
    return text && rule.accepts && rule.accepts(*text);
}

// Writes `text` over `name` in the open `folder`, through a temporary file beside it;
// `replaced` is what replaceableIn found there.
WriteResult replaceIn(int folder, const std::string& name, const Replaced& replaced, const std::string& text) {
    // The temporary file is made no more open than the file it replaces, before it holds a byte.
    std::string temporary;
    const int fd = createTemporary(folder, replaced.exists ? (replaced.mode & 0666) : 0666, temporary);
    if (fd < 0)
        return failureOf(errno);
    // The old file's exact mode (bits the umask took away, execute bits); a file system that
    // refuses modes (vfat, some network mounts) keeps what it gave the new file.
    if (replaced.exists)
        (void)::fchmod(fd, replaced.mode & 07777);
    int error = writeDurably(fd, text);
    if (error == 0) {
        reachStep(SaveStep::Rename, folder);
        if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
            error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return failureOf(error);
    }
    // The rename itself reaches the disk, so a save answered as written survives a power cut.
    // The new text is in place by now: a folder that cannot be flushed (some file systems
    // refuse it) does not turn the save into a failure that would claim the old file stayed.
    (void)::fsync(folder);
    return WriteResult::Written;
}

// Writes `text` to the file `path` leads to, inside one of `within` and under `rule` when
// given. Without a text it only checks, up to the write, so that a caller may ask before
// saving what the save would find, by the very same steps.
WriteResult replace(const std::string& path, const std::string* text, const std::vector<std::string>* within,
                    const ReplaceRule* rule) {
    WriteResult refusal = WriteResult::Refused;
    const std::optional<Place> place = placeOf(path, within, refusal);
    if (!place)
        return refusal;
    reachStep(SaveStep::OpenFolder, -1);
    const Descriptor folder = openCheckedFolder(place->folder);
    if (!folder.valid())
        return WriteResult::Refused;
    // Asked first: on such a disk the file's and the folder's modes would tell a read-only
    // preset or a folder without permission, which the user cannot mend.
    if (onReadOnlyDisk(folder.get()))
        return WriteResult::ReadOnlyDisk;
    const std::optional<Replaced> replaced = replaceableIn(folder.get(), place->name, refusal);
    if (!replaced)
        return refusal;
    if (isLocked(folder.get(), ""))
        return WriteResult::FolderLocked;
    if (!folderTakesTheSave(folder.get(), *replaced))
        return WriteResult::Refused;
    if (replaced->exists && rule && !allowedBy(*rule, *place, folder.get()))
        return WriteResult::InTheWay;
    return text ? replaceIn(folder.get(), place->name, *replaced, *text) : WriteResult::Written;
}

}  // namespace

WriteResult WriteReplacing(const std::string& path, const std::string& text) {
    return replace(path, &text, nullptr, nullptr);
}

WriteResult WriteReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const std::string& text, const ReplaceRule* rule) {
    return replace(path, &text, &folders, rule);
}

WriteResult CheckReplacingWithin(const std::vector<std::string>& folders, const std::string& path,
                                 const ReplaceRule* rule) {
    return replace(path, nullptr, &folders, rule);
}

bool Exists(const std::string& path) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISLNK(info.st_mode))
        return true;
    const std::optional<std::string> leadsTo = finalPath(path);
    return !leadsTo || ::lstat(leadsTo->c_str(), &info) == 0;
}

void SetSaveStepHookForTests(SaveStepHook hook) { g_saveStepHook = hook; }

}  // namespace DelayTextFile
}  // namespace VSTGUI
