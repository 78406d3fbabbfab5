#include "widgets/TQGUIWordWrap.h"

#include <algorithm>
#include <cstring>

#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {

namespace {

// The width of the current line from its start up to a point that only moves on, added a
// character at a time, so that each character of a line is added once however many words are
// measured on it.
class LineWidth {
 public:
  LineWidth(const std::string& text, const TQGUICharacterWidth& advance) : m_text(text), m_advance(advance) {}

  void restartAt(size_t start) {
    m_start = m_end = start;
    m_width = 0;
  }

  double upTo(size_t end) {
    if (end < m_end) restartAt(m_start);  // the wrap measures forward only; this keeps the sum right
    while (m_end < end) {
      const size_t next = Utf8::nextCharStart(m_text, m_end);
      m_width += m_advance(std::string_view(m_text).substr(m_end, next - m_end));
      m_end = next;
    }
    return m_width;
  }

 private:
  const std::string& m_text;
  const TQGUICharacterWidth& m_advance;
  size_t m_start = 0;
  size_t m_end = 0;
  double m_width = 0;
};

// Positions are those of the unwrapped text; the breaks are put in when the walk is done, so
// that no insertion moves the rest of a long text.
struct WrapCursor {
  WrapCursor(const std::string& text, const TQGUICharacterWidth& advance) : line(text, advance) {}

  void startLineAt(size_t at) {
    lineStart = at;
    line.restartAt(at);
  }

  size_t lineStart = 0;
  size_t wordStart = 0;
  bool wordAlreadyBroken = false;  // a break was inserted before the current word
  LineWidth line;
  std::vector<size_t> breaks;  // a line break goes before each of these positions, in order
};

void breakBeforeWord(WrapCursor& cursor) {
  cursor.breaks.push_back(cursor.wordStart);
  cursor.startLineAt(cursor.wordStart);
  cursor.wordAlreadyBroken = true;
}

// The first line break in [from, end), or npos; never looks past `end`.
size_t findLineBreak(const std::string& text, size_t from, size_t end) {
  if (from >= end) return std::string::npos;
  const void* found = std::memchr(text.data() + from, '\n', end - from);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : std::string::npos;
}

// A line break between the word start and `end` ends the line. The text before it is wrapped like a
// line ending at a space first, so that it cannot run past the field; then the line starts after
// the break. True when the cursor moved.
bool passExistingBreak(const std::string& text, WrapCursor& cursor, size_t end, double width) {
  const size_t lf = findLineBreak(text, cursor.wordStart, end);
  if (lf == std::string::npos) return false;
  // Only a word that runs up to the break and follows others on its line can move down.
  const bool wordsBefore = cursor.wordStart > cursor.lineStart && lf > cursor.wordStart;
  if (wordsBefore && !cursor.wordAlreadyBroken && cursor.line.upTo(lf) >= width) {
    breakBeforeWord(cursor);
    return true;
  }
  cursor.wordStart = lf + 1;
  cursor.startLineAt(lf + 1);
  cursor.wordAlreadyBroken = false;
  return true;
}

std::string withBreaks(const std::string& text, const std::vector<size_t>& breaks) {
  std::string wrapped;
  wrapped.reserve(text.size() + breaks.size());
  size_t copied = 0;
  for (const size_t at : breaks) {
    wrapped.append(text, copied, at - copied);
    wrapped += '\n';
    copied = at;
  }
  wrapped.append(text, copied, std::string::npos);
  return wrapped;
}

}  // namespace

std::string TQGUIWrapText(std::string text, double width, const TQGUICharacterWidth& advance,
                          const TQGUIWrapOptions& options) {
  if (options.carriageReturnToSpace) std::replace(text.begin(), text.end(), '\r', ' ');

  WrapCursor cursor(text, advance);
  size_t space = text.find(' ');
  while (space != std::string::npos) {
    if (options.honourLineBreaks && passExistingBreak(text, cursor, space, width)) continue;
    if (cursor.line.upTo(space) >= width && !cursor.wordAlreadyBroken) {
      breakBeforeWord(cursor);
      continue;
    }
    cursor.wordStart = space + 1;
    cursor.wordAlreadyBroken = false;
    space = text.find(' ', space + 1);
  }

  // The last word: a break already in it ends the measured line there as well.
  if (options.honourLineBreaks) {
    while (passExistingBreak(text, cursor, text.size(), width)) {
    }
  }
  if (cursor.line.upTo(text.size()) >= width) cursor.breaks.push_back(cursor.wordStart);
  return withBreaks(text, cursor.breaks);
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
