// UTF-16 text helpers for the 128-character strings of the interfaces.
#pragma once

#include "sdk/vst3/VstTypes.h"

#include <string>

namespace Steinberg {

int32 strlen16(const char16* text);
// Copies at most size - 1 characters and always terminates (size > 0).
void strncpy16(char16* dest, const char16* source, int32 size);
int32 strcmp16(const char16* a, const char16* b);

// UTF-8 (ASCII included) to UTF-16, at most destSize - 1 units, terminated.
// Malformed bytes become U+FFFD. A null source gives an empty text.
void utf8ToUtf16(const char8* source, char16* dest, int32 destSize);
std::u16string utf8ToUtf16(const char8* source);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const char16* source);

// The infinity sign shown for minus infinity decibels.
inline constexpr const char8* kInfiniteSymbolUtf8 = "\xE2\x88\x9E";

// A fixed 128-unit UTF-16 text built from UTF-8.
class UString128 {
public:
    UString128() : text_{} {}
    explicit UString128(const char8* utf8) { utf8ToUtf16(utf8, text_, 128); }
    explicit UString128(const char16* text) { strncpy16(text_, text ? text : u"", 128); }
    operator const char16*() const { return text_; }
    const char16* text16() const { return text_; }
    void copyTo(char16* dest, int32 destSize) const { strncpy16(dest, text_, destSize); }
    std::string toUtf8() const { return utf16ToUtf8(text_); }

private:
    Vst::String128 text_;
};

} // namespace Steinberg
