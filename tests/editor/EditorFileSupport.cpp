#include "editor/EditorFileSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "editor/DelayTextFile.h"
#include "frame/UserFolders.h"

namespace fs = std::filesystem;

namespace editortest {

TempHome::TempHome() : m_previousHome(UserFolders::homeFolder()) {
    std::string pattern = (fs::temp_directory_path() / "vantrel-home-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    ::chmod(m_path.c_str(), 0755);
    UserFolders::overrideHome(m_path);
}

namespace {

// Changes the append-only and immutable attributes of `path` (a link is left as it is): adds
// `add`, then takes `remove` away.
bool changeFileAttributes(const std::string& path, int add, int remove) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool changed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (changed && ((flags | add) & ~remove) != flags) {
        flags = (flags | add) & ~remove;
        changed = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return changed;
}

// Takes the append-only and immutable attributes off `folder` and everything under it, so
// that it can be removed; only what shows them is opened.
void unlockTree(const std::string& folder) {
    constexpr int kLocks = FS_APPEND_FL | FS_IMMUTABLE_FL;
    const auto unlock = [](const fs::path& path) {
        struct statx info{};
        if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &info) == 0 &&
            (info.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0)
            changeFileAttributes(path, 0, kLocks);
    };
    std::error_code ignored;
    unlock(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        unlock(entry.path());
}

}  // namespace

bool addFileAttribute(const std::string& path, int flag) { return changeFileAttributes(path, flag, 0); }

TempHome::~TempHome() {
    UserFolders::overrideHome(m_previousHome);
    unlockTree(m_path);
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        if (entry.is_directory(ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string TempHome::presetsRoot() const { return UserFolders::presetsFolder(); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void makeFolder(const std::string& path) { fs::create_directories(path); }

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored))
            files.push_back(fs::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isLink(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string whatIsAt(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return "missing";
    if (S_ISREG(info.st_mode))
        return "file:" + readFile(path);
    return S_ISDIR(info.st_mode) ? "folder" : S_ISFIFO(info.st_mode) ? "fifo" : "other";
}

bool giveToAnotherUser(const std::string& path) {
    constexpr uid_t kNobody = 65534;
    return ::lchown(path.c_str(), kNobody, kNobody) == 0;
}

std::vector<SavePlace> layOutSavePlaces(const TempHome& home, std::string& leftOut) {
    using Status = VSTGUI::DelayPresetStatus;
    const std::string root = home.presetsRoot();
    const std::string preset = "Author:old\nDescription:\n";
    const std::string permissions = "Unable to save this preset file. Please check folder permissions.";
    std::vector<SavePlace> places = {
        {"nothing", "Empty", Status::Ok, ""},
        {"a preset", "Plain", Status::Ok, ""},
        {"a read-only preset", "ReadOnly", Status::ReadOnlyPreset,
         "Unable to save this preset file. The preset is read-only."},
        {"a folder", "Folder", Status::NotAFileInTheWay,
         "Unable to save this preset file. A folder or other item of this name is in the way."},
        {"a FIFO", "Fifo", Status::NotAFileInTheWay,
         "Unable to save this preset file. A folder or other item of this name is in the way."},
        {"a link out of the preset folders", "LinkOut", Status::LinkOutOfThePresets,
         "Unable to save this preset file. It is a link that leads out of the preset folders."},
        {"a file that is no preset, out of the root", "Documents", Status::NotAPresetInTheWay,
         "Unable to save this preset file. A file of this name that is not a preset is in the way."},
        {"a preset in a folder this user may not write", "Locked", Status::CannotSave, permissions},
        {"a link inside the preset folders to a preset not made yet", "Dangling", Status::Ok, ""},
    };
    makeFolder(root + "Empty");
    writeFile(root + "Plain/Warm.txt", preset);
    writeFile(root + "ReadOnly/Warm.txt", preset);
    ::chmod((root + "ReadOnly/Warm.txt").c_str(), 0444);
    makeFolder(root + "Folder/Warm.txt");
    makeFolder(root + "Fifo");
    ::mkfifo((root + "Fifo/Warm.txt").c_str(), 0644);
    writeFile(home.path() + "/.bashrc", "# the user's own\n");
    makeFolder(root + "LinkOut");
    ::symlink("../../../../../.bashrc", (root + "LinkOut/Warm.txt").c_str());
    writeFile(home.path() + "/Documents/Warm.txt", "my notes\n");
    ::symlink("../../../../Documents", (root + "Documents").c_str());
    makeFolder(root + "Dangling");
    ::symlink("Made.txt", (root + "Dangling/Warm.txt").c_str());
    writeFile(root + "Locked/Warm.txt", preset);
    ::chmod((root + "Locked").c_str(), 0555);

    // Another user's folder that this user may read but not write, reached through a preset
    // folder linked to it, and sticky folders (as /tmp is) of another user: there only a file
    // of this user's own may be replaced. Each file would let this user write it.
    const std::string theirs = home.path() + "/theirs/";
    writeFile(theirs + "Warm.txt", preset);
    ::chmod((theirs + "Warm.txt").c_str(), 0666);
    ::symlink(theirs.c_str(), (root + "Theirs").c_str());
    writeFile(root + "Sticky/Warm.txt", preset);
    ::chmod((root + "Sticky/Warm.txt").c_str(), 0666);
    writeFile(root + "StickyMine/Warm.txt", preset);
    if (giveToAnotherUser(theirs) && giveToAnotherUser(theirs + "Warm.txt") && giveToAnotherUser(root + "Sticky") &&
        giveToAnotherUser(root + "Sticky/Warm.txt") && giveToAnotherUser(root + "StickyMine")) {
        ::chmod((root + "Sticky").c_str(), 01777);
        ::chmod((root + "StickyMine").c_str(), 01777);
        places.push_back({"another user's folder, linked", "Theirs", Status::CannotSave, permissions});
        places.push_back({"another user's preset in a sticky folder", "Sticky", Status::CannotSave, permissions});
        places.push_back({"this user's preset in another user's sticky folder", "StickyMine", Status::Ok, ""});
        // As root of a user namespace, the right to act as any file's owner covers only owners
        // mapped into it; nobody is not.
        if (canEnterUserNamespace()) {
            places.push_back({"another user's preset in a sticky folder, as root of a user namespace", "Sticky",
                              Status::CannotSave, permissions, runAsRootOfAUserNamespace});
            places.push_back({"this user's preset in another user's sticky folder, as root of a user namespace",
                              "StickyMine", Status::Ok, "", runAsRootOfAUserNamespace});
            places.push_back({"another user's preset in a sticky folder, as root of a container with a nobody "
                              "of its own",
                              "Sticky", Status::CannotSave, permissions, runAsRootOfAContainer});
        } else {
            leftOut += "the kernel allows no user namespace; ";
        }
    } else {
        leftOut += "another user's files need root; ";
    }

    // Attributes an administrator sets with chattr, which hold against every user: nothing
    // replaces or renames an append-only or immutable file, nor takes a name out of such a
    // folder, so no save can put its temporary file in place there.
    const std::string lockedPreset = "Unable to save this preset file. The preset is marked append-only or immutable.";
    const std::string lockedFolder = "Unable to save this preset file. The folder is marked append-only or immutable.";
    const SavePlace lockedPlaces[] = {
        {"an append-only preset", "AppendOnly", Status::LockedPreset, lockedPreset},
        {"an immutable preset", "Immutable", Status::LockedPreset, lockedPreset},
        {"a preset in an append-only folder", "AppendOnlyFolder", Status::LockedFolder, lockedFolder},
        {"a new preset in an append-only folder", "AppendOnlyEmpty", Status::LockedFolder, lockedFolder},
        {"a preset in an immutable folder", "ImmutableFolder", Status::LockedFolder, lockedFolder},
    };
    for (const char* folder : {"AppendOnly", "Immutable", "AppendOnlyFolder", "ImmutableFolder"})
        writeFile(root + folder + "/Warm.txt", preset);
    makeFolder(root + "AppendOnlyEmpty");
    if (addFileAttribute(root + "AppendOnly/Warm.txt", FS_APPEND_FL) &&
        addFileAttribute(root + "Immutable/Warm.txt", FS_IMMUTABLE_FL) &&
        addFileAttribute(root + "AppendOnlyFolder", FS_APPEND_FL) &&
        addFileAttribute(root + "AppendOnlyEmpty", FS_APPEND_FL) &&
        addFileAttribute(root + "ImmutableFolder", FS_IMMUTABLE_FL))
        places.insert(places.end(), std::begin(lockedPlaces), std::end(lockedPlaces));
    else
        leftOut += "append-only and immutable files need root and a file system that has them; ";

    // A disk mounted read-only (a read-only bind mount, a synchronised share mounted so): the
    // modes would let the user write, the disk takes nothing.
    const std::string readOnlyDisk = "Unable to save this preset file. The disk is read-only.";
    writeFile(root + "ReadOnlyDisk/Warm.txt", preset);
    makeFolder(root + "ReadOnlyDiskEmpty");
    if (canMountReadOnly()) {
        places.push_back({"a preset on a read-only disk", "ReadOnlyDisk", Status::ReadOnlyDisk, readOnlyDisk,
                          runOnAReadOnlyDisk});
        places.push_back({"a new preset on a read-only disk", "ReadOnlyDiskEmpty", Status::ReadOnlyDisk,
                          readOnlyDisk, runOnAReadOnlyDisk});
    } else {
        leftOut += "a read-only mount needs root; ";
    }
    return places;
}

namespace {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

bool packAndUnpackWithTar(const std::string& folder, const std::vector<std::string>& names, const std::string& into) {
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string tarball = shellQuoted(base + ".tar");
    std::string pack = "tar -cf " + tarball + " -C " + shellQuoted(base);
    for (const std::string& name : names)
        pack += " " + shellQuoted(name);
    return std::system(pack.c_str()) == 0 &&
           std::system(("tar -xf " + tarball + " -C " + shellQuoted(into)).c_str()) == 0;
}

namespace {

// Takes the three rights out of this process's effective, permitted and inheritable sets, so
// that nothing it runs can take them back, and checks that they are gone.
bool givePermissionOverrideUp() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return false;
    uint32_t rights = 0;
    for (int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        rights |= 1u << right;  // all three lie in the first 32 rights
    sets[0].effective &= ~rights;
    sets[0].permitted &= ~rights;
    sets[0].inheritable &= ~rights;
    if (::syscall(SYS_capset, &header, sets) != 0)
        return false;
    __user_cap_data_struct now[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capget, &header, now) == 0 && (now[0].effective & rights) == 0 &&
           (now[0].permitted & rights) == 0;
}

// Installs `program` as this process's system call filter, for good.
bool installFilter(std::vector<sock_filter>& program) {
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

// Makes every one of `calls` of this process fail with `error`. The filter answers by system
// call number alone: the tests run on the architecture they were built for.
bool refuseCalls(const std::vector<long>& calls, int error) {
    std::vector<sock_filter> program = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (long call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return installFilter(program);
}

bool refuseModeChanges() {
    std::vector<long> calls = {SYS_chmod, SYS_fchmod, SYS_fchmodat};
#ifdef SYS_fchmodat2
    calls.push_back(SYS_fchmodat2);
#endif
    return refuseCalls(calls, EPERM) && ::fchmod(-1, 0644) != 0 && errno == EPERM;  // without the filter: EBADF
}

// Runs `step` in a child process after `prepare`; the child's exit code carries the answer.
bool runInChild(const std::function<bool()>& prepare, const std::function<bool()>& step) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool ok = prepare() && step();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool runWithoutPermissionOverride(const std::function<bool()>& step) {
    return runInChild(givePermissionOverrideUp, step);
}

namespace {

// Enters a mount namespace of this process's own, whose mounts no longer share anything with
// the ones outside, and mounts the presets root over itself read-only there.
bool mountThePresetsReadOnly() {
    const std::string root = UserFolders::presetsFolder();
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace

bool runOnAReadOnlyDisk(const std::function<bool()>& step) {
    return runInChild([] { return mountThePresetsReadOnly() && givePermissionOverrideUp(); }, step);
}

bool canMountReadOnly() {
    return runOnAReadOnlyDisk([] { return true; });
}

namespace {

bool writeProcFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Runs `step` in a child process that enters a user namespace of its own, whose ids this
// process maps from outside: this user and group to root, and `moreIds` ("inside outside
// count" lines) besides, as a container's runtime does.
bool runInUserNamespace(const std::string& moreIds, const std::function<bool()>& step) {
    int entered[2] = {-1, -1};
    int mapped[2] = {-1, -1};
    if (::pipe2(entered, O_CLOEXEC) != 0 || ::pipe2(mapped, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        char ok = ::unshare(CLONE_NEWUSER) == 0;
        const bool ran = ::write(entered[1], &ok, 1) == 1 && ok && ::read(mapped[0], &ok, 1) == 1 && ok &&
                         ::geteuid() == 0 && step();
        ::_exit(ran ? 0 : 1);
    }
    char ok = 0;
    const std::string proc = "/proc/" + std::to_string(child) + "/";
    if (child > 0 && ::read(entered[0], &ok, 1) == 1 && ok)
        ok = writeProcFile(proc + "setgroups", "deny") &&
             writeProcFile(proc + "uid_map", "0 " + std::to_string(::geteuid()) + " 1\n" + moreIds) &&
             writeProcFile(proc + "gid_map", "0 " + std::to_string(::getegid()) + " 1\n" + moreIds);
    const bool told = child > 0 && ::write(mapped[1], &ok, 1) == 1;
    for (int fd : {entered[0], entered[1], mapped[0], mapped[1]})
        ::close(fd);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return told && ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool runAsRootOfAUserNamespace(const std::function<bool()>& step) { return runInUserNamespace("", step); }

bool runAsRootOfAContainer(const std::function<bool()>& step) {
    // An unused id outside; inside it takes the number the kernel shows an id it does not map as.
    return runInUserNamespace("65534 1000065534 1\n", step);
}

bool canEnterUserNamespace() {
    return runAsRootOfAUserNamespace([] { return true; });
}

bool runWhereModesCannotChange(const std::function<bool()>& step) { return runInChild(refuseModeChanges, step); }

bool runWhereFlushFails(int error, const std::function<bool()>& step) {
    const auto prepare = [error] {
        return refuseCalls({SYS_fsync, SYS_fdatasync}, error) && ::fsync(-1) != 0 && errno == error;
    };
    return runInChild(prepare, step);
}

namespace {

// Appends to a filter program: `call` answers `answer` when its argument `flagsArgument` holds
// O_CREAT (-1: always), and is allowed otherwise; any other call goes on to what follows.
void answerCreating(std::vector<sock_filter>& program, long call, int flagsArgument, uint32_t answer) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the flags are read as the low word");
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    if (flagsArgument < 0) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
        return;
    }
    const uint32_t flags = static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * flagsArgument);
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 4));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, answer));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
}

// Makes every open, openat and creat that would create a file fail with `error`; opens
// without O_CREAT pass. openat2 hides its flags from the filter and answers "not there", so
// a caller falls back to openat.
bool refuseCreatingFiles(int error) {
    const uint32_t refuse = SECCOMP_RET_ERRNO | static_cast<uint32_t>(error);
    std::vector<sock_filter> program;
    answerCreating(program, SYS_openat, 2, refuse);
#ifdef SYS_open
    answerCreating(program, SYS_open, 1, refuse);
    answerCreating(program, SYS_creat, -1, refuse);
#endif
#ifdef SYS_openat2
    answerCreating(program, SYS_openat2, -1, SECCOMP_RET_ERRNO | ENOSYS);
#endif
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return installFilter(program);
}

void closeTheTemporaryUnderneath(VSTGUI::DelayTextFile::SaveStep step, int descriptor) {
    if (step == VSTGUI::DelayTextFile::SaveStep::CloseTemporary)
        ::close(descriptor);
}

}  // namespace

bool runWhereCreatingFilesFails(int error, const std::function<bool()>& step) {
    const auto prepare = [error] {
        // Without the filter, creating a folder's name as a file answers EISDIR.
        return refuseCreatingFiles(error) && ::open("/", O_RDONLY | O_CREAT | O_CLOEXEC, 0600) < 0 &&
               errno == error;
    };
    return runInChild(prepare, step);
}

bool runWhereClosingTheTemporaryFails(const std::function<bool()>& step) {
    const auto prepare = [] {
        VSTGUI::DelayTextFile::SetSaveStepHookForTests(closeTheTemporaryUnderneath);
        return true;
    };
    return runInChild(prepare, step);
}

bool runWithFileSizeLimit(size_t bytes, const std::function<bool()>& step) {
    const auto prepare = [bytes] {
        const rlimit limit{bytes, bytes};
        return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    return runInChild(prepare, step);
}

bool runWithoutWriteAccess(const std::string& folder, const std::function<bool()>& step) {
    ::chmod(folder.c_str(), 0555);
    return runWithoutPermissionOverride(step);
}

ScopedUmask::ScopedUmask(unsigned mask) : m_previous(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() { ::umask(static_cast<mode_t>(m_previous)); }

std::string octalMode(unsigned mode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", mode & 07777);
    return octal;
}

std::string modeOf(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? octalMode(info.st_mode) : std::string();
}

CommaLocale::CommaLocale() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-locale-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    m_folder = pattern;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + m_folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return;
    ::setenv("LOCPATH", m_folder.c_str(), 1);
    m_available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    std::error_code ignored;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ignored);
}

bool inCI() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace editortest
