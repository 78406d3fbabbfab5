#pragma once
// Reading a whole file that the program depends on (a description, a preset, a settings
// file) without ever waiting and without holding more than a bound in memory.

#include <cstddef>
#include <optional>
#include <string>

namespace VSTGUI {

// The bytes of the regular file at `path`; nothing when it cannot be opened or read, is not
// a regular file (a folder, a FIFO, a device, a socket) or holds more than `maxBytes` bytes.
// A FIFO is refused without waiting for its writer.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes);

// The same for the entry `name` of the open folder `folder`, as it stands there: a link in
// its place is not followed and gives nothing, so the file read is the one in that folder.
std::optional<std::string> ReadRegularFileAt(int folder, const std::string& name, size_t maxBytes);

}  // namespace VSTGUI
