/*
 * Null-tolerant UTF-16 string primitives and converters between UTF-8 and UTF-16. decodeUtf8 reads
 * one code point and moves an index past it, appendUtf16 and appendUtf8 encode one code point, and
 * the public converters loop over NUL-terminated input joining the two. Malformed, overlong,
 * surrogate or out-of-range UTF-8 decodes to U+FFFD instead of failing. The fixed-buffer
 * utf8ToUtf16 converts to a whole string first, then truncates it.
 */
#include "sdk/vst3/UString.h"

namespace Steinberg {

int32 strlen16(const char16* text)
{
    int32 length = 0;
    // A null text counts as length 0.
    if (text)
        while (text[length])
            ++length;
    return length;
}

void strncpy16(char16* dest, const char16* source, int32 size)
{
    if (!dest || size <= 0)
        return;
    int32 i = 0;
    if (source)
        for (; i < size - 1 && source[i]; ++i)
            dest[i] = source[i];
    // With a null source, dest still gets an empty terminated text; with size 1 only the
    // terminator is written.
    dest[i] = 0;
}

int32 strcmp16(const char16* a, const char16* b)
{
    // Null is compared as empty text; the result has the sign of the difference between the first
    // differing units, as with strcmp.
    a = a ? a : u"";
    b = b ? b : u"";
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int32>(*a) - static_cast<int32>(*b);
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i past it.
char32_t decodeUtf8(const unsigned char* text, size_t& i)
{
    const unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // A NUL terminator also fails this test, so a sequence cut short stops at the end without
        // reading past it. i is left on the bad byte, so the next call decodes it again as a lead
        // byte.
        if ((text[i] & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (text[i++] & 0x3F);
    }
    // Rejects overlong forms: C0 80 builds code 0, which is below kMinimum[1] = 0x80, so it
    // becomes U+FFFD.
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16>(code));
    } else {
        code -= 0x10000;
        // Example: U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
        // 0x3FF = 0x200 gives 0xDC00 + 0x200 = 0xDE00.
        out.push_back(static_cast<char16>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16>(0xDC00 + (code & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::u16string utf8ToUtf16(const char8* source)
{
    std::u16string out;
    if (!source)
        return out;
    const auto* text = reinterpret_cast<const unsigned char*>(source);
    size_t i = 0;
    while (text[i])
        appendUtf16(out, decodeUtf8(text, i));
    return out;
}

void utf8ToUtf16(const char8* source, char16* dest, int32 destSize)
{
    if (!dest || destSize <= 0)
        return;
    const std::u16string wide = utf8ToUtf16(source);
    int32 length = static_cast<int32>(wide.size());
    if (length > destSize - 1)
        length = destSize - 1;
    // Never end on the first half of a surrogate pair.
    if (length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF)
        --length;
    for (int32 i = 0; i < length; ++i)
        dest[i] = wide[i];
    dest[length] = 0;
}

std::string utf16ToUtf8(const char16* source)
{
    std::string out;
    if (!source)
        return out;
    for (size_t i = 0; source[i]; ++i) {
        char32_t code = source[i];
        // source[i + 1] is at most the terminator here, and the terminator fails the low-surrogate
        // range test.
        if (code >= 0xD800 && code <= 0xDBFF && source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i skips the
            // low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (source[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

} // namespace Steinberg
