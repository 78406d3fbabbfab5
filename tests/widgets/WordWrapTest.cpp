// Word wrapping: the cases by hand with every character 10 units wide; the linear wrap against a
// line-by-line reference of the same rules over generated texts, with made-up widths and with
// real fonts; and the measuring it does as the text grows.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIWordWrap.h"

using namespace VSTGUI;

namespace {

double tenPerCharacter(std::string_view character) { return 10.0 * static_cast<double>(character.size()); }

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

// The wrapping rules as they read, on a text that takes each break as it is made; every line
// is measured as a whole string from its start.
std::string referenceWrap(std::string text, double width, const std::function<double(std::string_view)>& measure,
                          const TQGUIWrapOptions& options) {
  if (options.carriageReturnToSpace) std::replace(text.begin(), text.end(), '\r', ' ');
  size_t lineStart = 0, wordStart = 0;
  bool wordAlreadyBroken = false;
  const auto breakBeforeWord = [&] {
    text.insert(wordStart, 1, '\n');
    lineStart = wordStart = wordStart + 1;
    wordAlreadyBroken = true;
  };
  const auto lineUpTo = [&](size_t end) { return measure(std::string_view(text).substr(lineStart, end - lineStart)); };
  const auto passExistingBreak = [&](size_t& end) {
    const size_t lf = text.find('\n', wordStart);
    if (lf == std::string::npos || lf >= end) return false;
    if (wordStart > lineStart && lf > wordStart && !wordAlreadyBroken && lineUpTo(lf) >= width) {
      breakBeforeWord();
      ++end;
      return true;
    }
    lineStart = wordStart = lf + 1;
    wordAlreadyBroken = false;
    return true;
  };
  size_t space = text.find(' ');
  while (space != std::string::npos) {
    if (options.honourLineBreaks && passExistingBreak(space)) continue;
    if (lineUpTo(space) >= width && !wordAlreadyBroken) {
      breakBeforeWord();
      ++space;
      continue;
    }
    wordStart = space + 1;
    wordAlreadyBroken = false;
    space = text.find(' ', space + 1);
  }
  if (options.honourLineBreaks) {
    size_t end = text.size();
    while (passExistingBreak(end)) {
    }
  }
  if (lineUpTo(text.size()) >= width) text.insert(wordStart, 1, '\n');
  return text;
}

// A string's width as cairo adds it: its characters' advances in order from the first.
std::function<double(std::string_view)> wholeStringMeasure(const TQGUICharacterWidth& advance) {
  return [advance](std::string_view text) { return CCharacterWidths(advance).width(text); };
}

std::string visible(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return shown;
}

// Letters of one to four bytes, a combining accent, and every separator the wrap looks at.
const std::vector<std::string> kLetters = {"a", "i", "m", "W", "e", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb8",
                                           "\xcc\x81"};
const std::vector<std::string> kSeparators = {" ", "  ", "   ", "\n", "\r", "\r\n", "\n\n", " \n", "\n "};

// Words short and long (wider than any field below), runs of spaces, breaks and returns, at the
// start and the end too; now and then a text with no space at all.
std::string generatedText(std::mt19937& random) {
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int longestWord = std::vector<int>{2, 6, 40}[below(3)];
  const bool spaces = below(8) != 0;
  std::string text;
  for (int tokens = below(40); tokens > 0; --tokens) {
    if (below(10) < 6) {
      for (int letters = 1 + below(longestWord); letters > 0; --letters) text += kLetters[below(kLetters.size())];
    } else {
      const std::string& separator = kSeparators[below(kSeparators.size())];
      if (spaces || separator.find(' ') == std::string::npos) text += separator;
    }
  }
  return text;
}

struct Advances {
  const char* name;
  std::map<std::string, double> table;  // by the letter's UTF-8 sequence
  bool wholeWidths;                     // field widths in whole units, so that lines often end exactly on them
};

// Whole units, where a line can equal the field's width exactly, and fractions that are not
// binary, where adding in another order would change the last bits.
const Advances kAdvances[] = {
    {"whole", {{"a", 6}, {"i", 3}, {"m", 10}, {"W", 11}, {"e", 6}, {"\xc3\xa9", 6}, {"\xe2\x82\xac", 8},
               {"\xf0\x9f\x8e\xb8", 14}, {"\xcc\x81", 0}, {" ", 4}, {"\n", 7}, {"\r", 5}}, true},
    {"fractional", {{"a", 6.1}, {"i", 2.7}, {"m", 10.3}, {"W", 11.9}, {"e", 5.9}, {"\xc3\xa9", 6.6},
                    {"\xe2\x82\xac", 7.7}, {"\xf0\x9f\x8e\xb8", 13.3}, {"\xcc\x81", 0}, {" ", 3.3},
                    {"\n", 0.7}, {"\r", 4.1}}, false},
};

TEST(WordWrap, BreaksWhereTheLineByLineReferenceBreaksOverGeneratedTexts) {
  std::mt19937 random(2024);
  for (const Advances& advances : kAdvances) {
    SCOPED_TRACE(advances.name);
    const TQGUICharacterWidth advance = [&advances](std::string_view character) {
      return advances.table.at(std::string(character));
    };
    const auto measure = wholeStringMeasure(advance);
    for (int round = 0; round < 4000; ++round) {
      const std::string text = generatedText(random);
      const double width =
          advances.wholeWidths ? 1.0 + static_cast<double>(random() % 120) : 120.0 * (random() % 10000) / 10000.0 + 0.5;
      TQGUIWrapOptions options;
      options.carriageReturnToSpace = options.honourLineBreaks = round % 2 == 0;
      ASSERT_EQ(visible(TQGUIWrapText(text, width, advance, options)),
                visible(referenceWrap(text, width, measure, options)))
          << "text \"" << visible(text) << "\", width " << width << ", field " << options.honourLineBreaks;
    }
  }
}

// With the fonts the views draw with, a line's width added a character at a time is the width
// cairo measures for the whole line: the wrap breaks exactly where measuring each line whole
// would, at the sizes of "100%" and "200%".
TEST(WordWrap, RealFontsBreakWhereWholeLinesWouldBeMeasured) {
  const std::vector<std::string> words = {"AV",     "To",   "Wa",     "fi",    "ffl",     "Yo",     "LT",    "r.",
                                          "quick",  "brown", "Fjord",  "WAVE",  "Caf\xc3\xa9", "\xe2\x82\xac" "12",
                                          "\xe4\xb8\xad\xe6\x96\x87", "e\xcc\x81t\xc3\xa9", "\xf0\x9f\x8e\xb8", "delay",
                                          "feedback", "stereo-width", "x"};
  std::mt19937 random(7);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  for (const double size : {20.0, 24.0, 40.0, 48.0, 13.5}) {
    for (const int32 style : {int32(kNormalFace), int32(kBoldFace)}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " style " << style);
      CDrawContext context(image, CRect(0, 0, 1, 1));
      CFontDesc font("Arial", size, style);
      context.setFont(&font);
      CCharacterWidths widths(context);
      const TQGUICharacterWidth advance = [&widths](std::string_view c) { return widths.advance(c); };
      const auto measure = [&context](std::string_view text) {
        return context.getStringWidth(std::string(text).c_str());
      };
      for (int round = 0; round < 150; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 60); n > 0; --n)
          text += words[random() % words.size()] + kSeparators[random() % 3 == 0 ? random() % kSeparators.size() : 0];
        const double width = std::vector<double>{450, 455, 900, 910, 60, 140}[random() % 6] * size / 20;
        TQGUIWrapOptions options;
        options.carriageReturnToSpace = options.honourLineBreaks = round % 2 == 0;
        ASSERT_EQ(visible(TQGUIWrapText(text, width, advance, options)),
                  visible(referenceWrap(text, width, measure, options)))
            << "text \"" << visible(text) << "\", width " << width;
      }
    }
  }
  cairo_surface_destroy(image);
}

// Every character of a line is measured once, and once more only when its word moves to the next
// line: twice the text is at most twice the measuring, whatever the text's shape.
TEST(WordWrap, MeasuringGrowsInProportionToTheText) {
  struct Shape {
    const char* name;
    std::string unit;  // repeated to make the text
    double width;
    bool field;  // the label's rules (returns and breaks); otherwise the edit field's
  } shapes[] = {
      {"all on one line", "ab cd ", 1e12, true},
      {"every word on a line of its own", "abcdef ", 30, true},
      {"words wider than the field", "abcdefghijklmnop q ", 50, true},
      {"paragraphs on one line each", "ab cd ef\n", 1e12, true},
      {"paragraphs wrapped", "ab cd ef gh ij\r\n", 60, true},
      {"no space at all", "abcdefgh", 50, true},
      {"breaks measured as text", "ab\ncd ", 1e12, false},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const auto measuredFor = [&shape](size_t repeats) {
      std::string text;
      for (size_t i = 0; i < repeats; ++i) text += shape.unit;
      uint64_t measured = 0;
      const TQGUICharacterWidth counting = [&measured](std::string_view character) {
        measured += character.size();
        return 10.0;
      };
      TQGUIWrapOptions options;
      options.carriageReturnToSpace = options.honourLineBreaks = shape.field;
      TQGUIWrapText(text, shape.width, counting, options);
      EXPECT_LE(measured, 2 * text.size()) << "a character measured more than twice, " << repeats << " repeats";
      return measured;
    };
    const uint64_t single = measuredFor(2000);
    EXPECT_LE(measuredFor(4000), 2 * single + shape.unit.size());
  }
}

}  // namespace
