#include "sdk/vstgui/RegularFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace VSTGUI {
namespace {

// Opening a FIFO for reading waits for a writer, forever when none comes: files are opened
// without waiting, and what was opened is looked at before reading (regular files ignore the
// flag).
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Appends the rest of `fd`; false on a read error or when the text would pass `maxBytes`.
bool readAll(int fd, size_t maxBytes, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || text.size() + static_cast<size_t>(n) > maxBytes)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// The whole of the opened `fd` when it is a regular file; closes it.
std::optional<std::string> readOpened(int fd, size_t maxBytes) {
    if (fd < 0)
        return std::nullopt;
    struct stat info{};
    std::string text;
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAll(fd, maxBytes, text);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes) {
    return readOpened(::open(path.c_str(), kReadFlags), maxBytes);
}

std::optional<std::string> ReadRegularFileAt(int folder, const std::string& name, size_t maxBytes) {
    return readOpened(::openat(folder, name.c_str(), kReadFlags | O_NOFOLLOW), maxBytes);
}

}  // namespace VSTGUI
