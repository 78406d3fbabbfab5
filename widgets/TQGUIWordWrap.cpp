#include "widgets/TQGUIWordWrap.h"

#include <algorithm>

namespace VSTGUI {

namespace {

struct WrapCursor {
  size_t lineStart = 0;
  size_t wordStart = 0;
  bool wordAlreadyBroken = false;  // a break was inserted before the current word
};

void breakBeforeWord(std::string& text, WrapCursor& cursor) {
  text.insert(cursor.wordStart, 1, '\n');
  cursor.lineStart = cursor.wordStart = cursor.wordStart + 1;
  cursor.wordAlreadyBroken = true;
}

// A line break between the word start and `end` ends the line. The text before it is wrapped like a
// line ending at a space first, so that it cannot run past the field; then the line starts after
// the break. `end` follows an inserted break. True when the cursor moved.
bool passExistingBreak(std::string& text, WrapCursor& cursor, size_t& end, double width,
                       const TQGUIMeasureText& measure) {
  const size_t lf = text.find('\n', cursor.wordStart);
  if (lf == std::string::npos || lf >= end) return false;
  // Only a word that runs up to the break and follows others on its line can move down.
  const bool wordsBefore = cursor.wordStart > cursor.lineStart && lf > cursor.wordStart;
  if (wordsBefore && !cursor.wordAlreadyBroken &&
      measure(std::string_view(text).substr(cursor.lineStart, lf - cursor.lineStart)) >= width) {
    breakBeforeWord(text, cursor);
    ++end;
    return true;
  }
  cursor.lineStart = cursor.wordStart = lf + 1;
  cursor.wordAlreadyBroken = false;
  return true;
}

}  // namespace

std::string TQGUIWrapText(std::string text, double width, const TQGUIMeasureText& measure,
                          const TQGUIWrapOptions& options) {
  if (options.carriageReturnToSpace) std::replace(text.begin(), text.end(), '\r', ' ');

  WrapCursor cursor;
  size_t space = text.find(' ');
  while (space != std::string::npos) {
    if (options.honourLineBreaks && passExistingBreak(text, cursor, space, width, measure)) continue;
    const double lineWidth = measure(std::string_view(text).substr(cursor.lineStart, space - cursor.lineStart));
    if (lineWidth >= width && !cursor.wordAlreadyBroken) {
      breakBeforeWord(text, cursor);
      ++space;  // the inserted break moved the space one place on
      continue;
    }
    cursor.wordStart = space + 1;
    cursor.wordAlreadyBroken = false;
    space = text.find(' ', space + 1);
  }

  // The last word: a break already in it ends the measured line there as well.
  if (options.honourLineBreaks) {
    size_t end = text.size();
    while (passExistingBreak(text, cursor, end, width, measure)) {
    }
  }
  if (measure(std::string_view(text).substr(cursor.lineStart)) >= width)
    text.insert(cursor.wordStart, 1, '\n');
  return text;
}

std::vector<std::string> TQGUISplitLines(const std::string& wrapped) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = wrapped.find('\n', start);
    lines.push_back(wrapped.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace VSTGUI
