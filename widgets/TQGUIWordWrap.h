#pragma once
// Word wrapping of the kit's multi-line text views. Breaks go only before words that follow a
// space; the widths come from the caller so that the views measure with their own font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI {

using TQGUIMeasureText = std::function<double(std::string_view)>;

struct TQGUIWrapOptions {
  // Carriage returns become spaces before wrapping (a CR/LF pair then reads as space and break).
  bool carriageReturnToSpace = true;
  // Line breaks already in the text start a new line; without this they are measured as part of a line.
  bool honourLineBreaks = true;
};

// Returns the text with line breaks inserted so that no line reaches `width`, except a single word
// that is too wide on its own: it gets a line of its own once and overflows it. A text that holds
// no space and does not fit gets an empty first line.
std::string TQGUIWrapText(std::string text, double width, const TQGUIMeasureText& measure,
                          const TQGUIWrapOptions& options);

// The wrapped text cut at its line breaks; a leading break gives an empty first line.
std::vector<std::string> TQGUISplitLines(const std::string& wrapped);

}  // namespace VSTGUI
