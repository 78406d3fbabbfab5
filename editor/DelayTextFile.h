#pragma once
// Whole-file text reading with a size bound, and replacing a file only once its new text
// is completely on disk (a temporary file in the same folder, then a rename).

#include <optional>
#include <string>

namespace VSTGUI {
namespace DelayTextFile {

// The file's bytes; nothing when it cannot be opened or read, is not a regular file, or
// holds more than `maxBytes` bytes. A FIFO is refused without waiting for its writer.
std::optional<std::string> Read(const std::string& path, size_t maxBytes);

// Writes `text` to a temporary file of a short name in the folder of `path`, flushes it,
// gives it mode 0644 and renames it over `path`.
// On any failure the temporary file is removed, `path` keeps its old content and the
// answer is false.
bool WriteReplacing(const std::string& path, const std::string& text);

// Whether anything (file, folder, link) exists at `path`, readable or not.
bool Exists(const std::string& path);

}  // namespace DelayTextFile
}  // namespace VSTGUI
