#pragma once
// UTF-8 helpers for text that views store and draw: checking, repairing text that is not
// UTF-8 (legacy single-byte files, cut sequences), stepping over whole characters and
// cutting to a byte bound without splitting a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace VSTGUI {
namespace Utf8 {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool isValid(std::string_view text);

// `text` with every well-formed sequence kept and every other byte read as a
// Windows-1252 character (the usual legacy encoding of hand-edited text files), so the
// result is always valid UTF-8 and nothing is silently dropped.
std::string repaired(std::string_view text);

// The characters of `text` as repaired() shows them, one code point each.
std::u32string characters(std::string_view text);

// Appends the encoding of `codePoint`; false (nothing appended) for a surrogate or a value
// above U+10FFFF.
bool append(std::string& out, char32_t codePoint);

// Byte offsets of the previous and the next character start around `at` (clamped to the
// text); continuation bytes are skipped as a whole.
size_t previousCharStart(std::string_view text, size_t at);
size_t nextCharStart(std::string_view text, size_t at);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
std::string truncated(std::string_view text, size_t maxBytes);

}  // namespace Utf8
}  // namespace VSTGUI
