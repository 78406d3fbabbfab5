#pragma once
// One line of text in a place too narrow for it: its start is shown and an ellipsis ends it, as
// desktop labels end a text they cannot show whole. The scoreboard and the preset lists share it,
// so a long name is cut the same way wherever it shows.

#include <string>

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

class CCharacterWidths;

// `text` as it shows in `width` pixels: whole when it fits; otherwise the longest start that fits
// with "…" after it, without the spaces that start would end with, so that the ellipsis follows a
// character.
std::string TQGUIFitWithEllipsis(const std::string& text, CCoord width, CCharacterWidths& widths);

}  // namespace VSTGUI
