/*
 * Checks, repairs, decodes, encodes and walks UTF-8 text held in std::string_view. sequenceLength
 * is the one validator: isValid, repaired and characters all walk the text with it and treat a
 * zero result as one stray byte. Each stray byte is read as a Windows-1252 character, so every
 * input byte becomes output and repaired always yields valid UTF-8. The stepping and truncation
 * helpers only look at continuation bits and do not validate.
 */
#include "sdk/vstgui/Utf8Text.h"

#include <algorithm>
#include <array>

namespace VSTGUI {
namespace Utf8 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed sequence that starts at `at`, or 0 when it is not one.
size_t sequenceLength(std::string_view text, size_t at) {
    // A lead byte of 0x80 to 0xBF (a continuation) or 0xF8 and above matches no branch below and
    // returns 0.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Checked before reading continuation bytes, so a sequence cut off by the end of the text
    // counts as ill-formed and nothing past the end is read.
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte))
            return 0;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates (ED A0 80 gives 0xD800)
    // and values past the range (F4 90 80 80 gives 0x110000).
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Windows-1252 characters of the bytes 0x80 to 0x9F; the five unassigned bytes become U+FFFD.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The character a byte that is no part of a well-formed sequence stands for (always 0x80 or
// above: ASCII bytes are sequences of their own).
char32_t windows1252Character(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    // Bytes 0xA0 to 0xFF keep their value as the code point, so 0xE9 becomes U+00E9; only 0x80 to
    // 0x9F go through the table, at index value - 0x80.
    return value < 0xA0 ? kWindows1252High[value - 0x80] : char32_t(value);
}

}  // namespace

bool isValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        // The result of append is not needed here: table values and 0xA0 to 0xFF are never
        // surrogates or out of range. A cut sequence such as E2 82 is repaired byte by byte into
        // two characters.
        append(out, windows1252Character(text[at]));
        ++at;
    }
    return out;
}

std::u32string characters(std::string_view text) {
    std::u32string out;
    // Each input byte yields at most one character, so the byte count bounds the result.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length == 0) {
            out += windows1252Character(text[at]);
            ++at;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        // sequenceLength has already validated the bytes, so they are decoded without checks; 0x7F
        // >> length keeps the lead's payload bits, 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        out += c;
        at += length;
    }
    return out;
}

// Example: U+20AC gives 0xE0 | 0x2 = E2, then 0x80 | 0x02 = 82, then 0x80 | 0x2C = AC.
bool append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

size_t previousCharStart(std::string_view text, size_t at) {
    at = std::min(at, text.size());
    if (at == 0)
        return 0;
    --at;
    // Index 0 is returned even when it is a continuation byte, so the result never goes below the
    // start of stray bytes.
    while (at > 0 && isContinuation(static_cast<unsigned char>(text[at])))
        --at;
    return at;
}

size_t nextCharStart(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    ++at;
    while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// When the text is longer than maxBytes, text[maxBytes] is the first byte cut off; if it is a
// continuation byte, its character straddles the cut and end steps back to that character's lead.
// Example: 61 C3 A9 with maxBytes 2 sees A9 and returns "a".
std::string truncated(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    size_t end = maxBytes;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return std::string(text.substr(0, end));
}

}  // namespace Utf8
}  // namespace VSTGUI
