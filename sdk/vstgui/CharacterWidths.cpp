/*
 * Caches each character's width from a measuring function. Bytes below 128 go in a table indexed
 * by the byte, and longer UTF-8 sequences go in a map keyed by their packed bytes. width steps
 * through the text with Utf8::nextCharStart and adds each character's cached advance.
 */
#include "sdk/vstgui/CharacterWidths.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {

CCharacterWidths::CCharacterWidths(Measure measure) : m_measure(std::move(measure)) {
    // NaN marks a slot not yet measured, since any real width, zero included, is a valid result.
    m_ascii.fill(std::numeric_limits<CCoord>::quiet_NaN());
}

CCharacterWidths::CCharacterWidths(CDrawContext& context)
    : CCharacterWidths([&context](std::string_view character) {
          // The context is held by reference, so it must outlive this object. The std::string copy
          // gives the measurer a NUL-terminated string.
          return context.getStringWidth(std::string(character).c_str());
      }) {}

CCoord CCharacterWidths::advance(std::string_view character) {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < m_ascii.size()) {
        CCoord& known = m_ascii[static_cast<unsigned char>(character[0])];
        if (std::isnan(known))
            known = m_measure(character);
        return known;
    }
    // Keyed by the count of bytes and the bytes themselves, which fit for every UTF-8 sequence;
    // a longer run (stray continuation bytes) is simply measured again.
    if (character.size() > 7)
        return m_measure(character);
    // The low byte holds the length and byte i sits at bit 8(i+1), so two bytes b0 b1 give 2 |
    // b0<<8 | b1<<16. Seven bytes plus the length byte fill all 64 bits. Including the length
    // keeps a sequence distinct from a shorter one that ends in zero bytes.
    uint64_t key = character.size();
    for (size_t i = 0; i < character.size(); ++i)
        key |= static_cast<uint64_t>(static_cast<unsigned char>(character[i])) << (8 * (i + 1));
    const auto found = m_others.find(key);
    if (found != m_others.end())
        return found->second;
    return m_others.emplace(key, m_measure(character)).first->second;
}

CCoord CCharacterWidths::width(std::string_view text) {
    CCoord sum = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t next = Utf8::nextCharStart(text, at);
        sum += advance(text.substr(at, next - at));
        at = next;
    }
    return sum;
}

}  // namespace VSTGUI
