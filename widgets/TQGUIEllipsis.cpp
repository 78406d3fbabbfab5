/*
 * Shortens one line of text to a pixel width by keeping whole UTF-8 characters while they fit
 * beside the ellipsis.
 */
#include "widgets/TQGUIEllipsis.h"

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {

namespace {
constexpr const char* kEllipsis = "\xe2\x80\xa6";
}  // namespace

std::string TQGUIFitWithEllipsis(const std::string& text, CCoord width, CCharacterWidths& widths) {
  if (widths.width(text) <= width) return text;
  const CCoord room = width - widths.width(kEllipsis);
  size_t end = 0;
  CCoord used = 0;
  while (end < text.size()) {
    const size_t next = Utf8::nextCharStart(text, end);
    used += widths.advance(std::string_view(text).substr(end, next - end));
    // Stops before the character that overflows; if even the ellipsis does not fit, end stays 0
    // and only the ellipsis is returned.
    if (used > room) break;
    end = next;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end) + kEllipsis;
}

}  // namespace VSTGUI
