#pragma once
// Word wrapping of the kit's multi-line text views. Breaks go only before words that follow a
// space; the widths come from the caller so that the views measure with their own font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {

// The advance of one character, given as its UTF-8 sequence. A line is as wide as its
// characters' advances added in order from its start, which is how the views' text
// measurement adds them; so each line is measured in one pass however many words it takes.
using TQGUICharacterWidth = std::function<double(std::string_view character)>;

struct TQGUIWrapOptions {
  // Carriage returns become spaces before wrapping (a CR/LF pair then reads as space and break).
  bool carriageReturnToSpace = true;
  // Line breaks already in the text start a new line; without this they are measured as part of a line.
  bool honourLineBreaks = true;
};

// Returns the text (UTF-8) with line breaks inserted so that no line reaches `width`, except a
// single word that is too wide on its own: it gets a line of its own once and overflows it. A
// text that holds no space and does not fit gets an empty first line. Time and measuring grow in
// proportion to the text's length.
std::string TQGUIWrapText(std::string text, double width, const TQGUICharacterWidth& advance,
                          const TQGUIWrapOptions& options);

// The wrapped text cut at its line breaks; a leading break gives an empty first line.
std::vector<std::string> TQGUISplitLines(const std::string& wrapped);

}  // namespace VSTGUI
