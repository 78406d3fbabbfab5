/*
 * Builds the preset and preferences folder paths below a home folder and creates folders on
 * demand. The home folder comes from an override set by overrideHome or, when that is empty, from
 * the password-database entry for the real user ID. Every path builder returns empty when no home
 * is found, so callers get "" rather than a path from the root.
 */
#include "frame/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace UserFolders {
namespace {

std::string& homeOverride() {
    // One string shared by all callers; empty means no override.
    static std::string home;
    return home;
}

std::string userDatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, and 16384 bytes are used then. Any lookup
    // failure, a missing entry or a null directory gives an empty string.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::string withoutTrailingSlash(std::string path) {
    // A lone "/" is kept: "/home/u//" becomes "/home/u", while "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

constexpr const char* kPresetsBelowHome = "/.vst3/presets/Thornquiller/VantrelDelay/";

std::string underHome(const char* relative) {
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + relative;
}

// Whether any folder of `relative` (names between slashes) below `home` is a link; a missing
// one is none.
bool linkBelow(const std::string& home, const std::string& relative) {
    // The search starts at index 1, so the leading slash is skipped. The first check is home +
    // "/.vst3", then home + "/.vst3/presets", and so on. The trailing slash makes the last check
    // cover the final folder itself.
    for (size_t slash = relative.find('/', 1); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        struct stat info{};
        if (lstat((home + relative.substr(0, slash)).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return true;
    }
    return false;
}

}  // namespace

std::string homeFolder() {
    const std::string& override = homeOverride();
    return withoutTrailingSlash(override.empty() ? userDatabaseHome() : override);
}

std::string presetsFolder() {
    return underHome(kPresetsBelowHome);
}

std::string trustedPresetsFolder() {
    const std::string home = homeFolder();
    return home.empty() || linkBelow(home, kPresetsBelowHome) ? std::string() : home + kPresetsBelowHome;
}

std::string preferencesFolder() {
    return underHome("/.config/Thornquiller/VantrelDelay/");
}

bool createFolder(const std::string& path) {
    if (path.empty())
        return false;
    // Each prefix ending before a slash is made in turn, and the last pass (slash at npos) takes
    // the whole path. EEXIST is also returned when a plain file is in the way, which is why the
    // final stat requires a directory.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void overrideHome(const std::string& home) {
    homeOverride() = home;
}

}  // namespace UserFolders
