// Word wrapping with a fixed-advance measure: every character is 10 units wide.
#include <gtest/gtest.h>

#include "widgets/TQGUIWordWrap.h"

using namespace VSTGUI;

namespace {

double tenPerCharacter(std::string_view text) { return 10.0 * static_cast<double>(text.size()); }

struct WrapCase {
  const char* name;
  const char* text;
  double width;
  bool honourLineBreaks;
  const char* wrapped;
};

const WrapCase kWrapCases[] = {
    {"fits on one line", "one two", 100, true, "one two"},
    {"single word that fits", "word", 50, true, "word"},
    {"single word that does not fit gets an empty first line", "longword", 50, true, "\nlongword"},
    {"a width equal to the line breaks it", "abcde", 50, true, "\nabcde"},
    {"breaks before the word that overflows", "aaa bbb ccc", 80, true, "aaa bbb \nccc"},
    {"every word on its own line", "aaa bbb ccc", 40, true, "aaa \nbbb \nccc"},
    {"an overlong word moves once, then overflows, and the rest continues",
     "aa bbbbbbbbbb cc", 60, true, "aa \nbbbbbbbbbb \ncc"},
    {"an overlong first word leaves an empty first line", "bbbbbbbbbb cc", 60, true, "\nbbbbbbbbbb \ncc"},
    {"an existing break restarts the line", "aaaa\nbb cc dd", 90, true, "aaaa\nbb cc dd"},
    {"an existing break in the last word restarts the line", "aa bb\ncc", 60, true, "aa bb\ncc"},
    {"a break after a space keeps the words before it", "aaa bbb \nccc ddd", 80, true, "aaa bbb \nccc ddd"},
    // The words before an existing break are wrapped too, so that no line runs past the field.
    {"a line too long before an existing break wraps", "aaa bbb ccc\nd e", 80, true, "aaa bbb \nccc\nd e"},
    {"the same in the last word", "aaa bbb ccc\nd", 80, true, "aaa bbb \nccc\nd"},
    {"a single word too long before a break stays", "aaaaaaaaaa\nb c", 50, true, "aaaaaaaaaa\nb c"},
    {"without honouring breaks they are measured as text", "aaaa\nbb cc dd", 90, false,
     "aaaa\nbb \ncc dd"},
};

TEST(WordWrap, BreaksBeforeWordsThatDoNotFit) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    TQGUIWrapOptions options;
    options.honourLineBreaks = c.honourLineBreaks;
    EXPECT_EQ(TQGUIWrapText(c.text, c.width, tenPerCharacter, options), c.wrapped);
  }
}

TEST(WordWrap, CarriageReturnBecomesSpaceOnlyWhenAsked) {
  TQGUIWrapOptions field;
  EXPECT_EQ(TQGUIWrapText("ab\r\ncd", 1000, tenPerCharacter, field), "ab \ncd");
  TQGUIWrapOptions edit;
  edit.carriageReturnToSpace = false;
  edit.honourLineBreaks = false;
  EXPECT_EQ(TQGUIWrapText("ab\r\ncd", 1000, tenPerCharacter, edit), "ab\r\ncd");
}

TEST(WordWrap, SplitKeepsEmptyLines) {
  EXPECT_EQ(TQGUISplitLines("\nabc"), (std::vector<std::string>{"", "abc"}));
  EXPECT_EQ(TQGUISplitLines("a \nb"), (std::vector<std::string>{"a ", "b"}));
  EXPECT_EQ(TQGUISplitLines("abc"), (std::vector<std::string>{"abc"}));
}

}  // namespace
