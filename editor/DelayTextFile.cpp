#include "editor/DelayTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace VSTGUI {
namespace DelayTextFile {
namespace {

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

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
    // Opening a FIFO for reading waits for a writer, forever when none comes: open without
    // waiting and look at what was opened before reading (regular files ignore the flag).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info{};
    std::optional<std::string> result;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string text;
        char buffer[4096];
        bool failed = false;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || text.size() + static_cast<size_t>(n) > maxBytes) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        if (!failed)
            result = std::move(text);
    }
    ::close(fd);
    return result;
}

bool WriteReplacing(const std::string& path, const std::string& text) {
    // A short name of its own in the same folder: the file's name plus a suffix could pass
    // the 255-byte limit on names, and the rename must not cross file systems.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string pattern = folder + ".saving-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.data(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.data());
    return ok;
}

bool Exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace DelayTextFile
}  // namespace VSTGUI
