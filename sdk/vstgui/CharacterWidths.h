#pragma once
// Widths of text added up a character at a time. cairo's text measurement sets each glyph at
// the advance of the one before it, with no kerning and no ligatures, and adds the advances in
// order from the first character; adding the characters' own advances in the same order gives
// exactly the width it measures for the whole string. So a view can measure every prefix or line
// of a long text in one pass, and each distinct character is measured only once. This holds for
// the texts views keep: well-formed UTF-8 (they repair what is not) without NUL bytes (they hold
// C strings; a NUL would end cairo's measuring).

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

class CDrawContext;

class CCharacterWidths {
public:
    // The width of one character, given as its UTF-8 sequence.
    using Measure = std::function<CCoord(std::string_view character)>;

    explicit CCharacterWidths(Measure measure);
    // Measures with the font `context` has selected when a character is first seen.
    explicit CCharacterWidths(CDrawContext& context);

    // The advance of one character (a UTF-8 sequence, as Utf8::nextCharStart steps over it).
    CCoord advance(std::string_view character);
    // The width of `text`, as the whole string is measured.
    CCoord width(std::string_view text);

private:
    Measure m_measure;
    // Single bytes by value (NaN: not measured yet), longer sequences by their bytes.
    std::array<CCoord, 128> m_ascii;
    std::unordered_map<uint64_t, CCoord> m_others;
};

}  // namespace VSTGUI
