// Text views rendered headless: where the wrapped lines land, carriage returns, the scoreboard's
// lines, fades and long names, and the one-line field's first click.
#include <cmath>

#include "WidgetTestSupport.h"
#include "sdk/vstgui/EllipsisOracle.h"
#include "sdk/vstgui/MeasureCounter.h"
#include "widgets/TQGUIScoreboard.h"
#include "widgets/TQGUITextField.h"

namespace widget_test {
namespace {

// The rows (top, bottom) of each horizontal band that holds ink inside `area`.
std::vector<std::pair<int, int>> inkBands(const Canvas& canvas, const CRect& area) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
    bool ink = false;
    for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right) && !ink; ++x)
      ink = canvas.at(x, y).brightness() > 100;
    if (ink && !inBand) bands.push_back({y, y});
    if (ink) bands.back().second = y;
    inBand = ink;
  }
  return bands;
}

TQGUITextField* addField(Canvas& canvas, const CRect& rect, const char* text, bool centred) {
  auto* field = canvas.add(new TQGUITextField(rect));
  CFontDesc* font = new CFontDesc("Arial", 20, 0);
  field->setFont(font);
  font->forget();
  field->setFontColor(CColor(240, 240, 240, 255));
  field->setHoriAlign(kLeftText);
  field->setTransparency(true);
  field->m_centerVertically = centred;
  field->setText(text);
  return field;
}

// Baselines: centred, R.top + (R.height - breaks x size) / 2; otherwise R.top + size; then a
// pitch of size + 6. Centred lines that would reach out of R start at its top instead. Capital
// letters reach about 0.72 of the size above the baseline.
TEST_F(WidgetTest, WrappedLinesSitOnTheirBaselines) {
  struct Case {
    const char* name;
    const char* text;
    bool centred;
    std::vector<double> baselines;
  } cases[] = {
      {"two lines centred", "HELLO\nWORLD", true, {10 + (200 - 20) / 2.0, 10 + 90 + 26}},
      {"two lines from the top", "HELLO\nWORLD", false, {30, 56}},
      {"CR LF reads as a space and a break", "HELLO\r\nWORLD", false, {30, 56}},
      {"one line centred", "HELLO", true, {110}},
      {"five lines centred", "A\nB\nC\nD\nE", true, {70, 96, 122, 148, 174}},
      {"seven lines that centred would sink below", "A\nB\nC\nD\nE\nF\nG", true, {30, 56, 82, 108, 134, 160, 186}},
      {"an overlong word gets an empty first line", "HELLOWORLDHELLOWORLDHELLOWORLD", false, {56}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(320, 220);
    addField(canvas, CRect(10, 10, 210, 210), c.text, c.centred);
    canvas.render();
    const auto bands = inkBands(canvas, CRect(0, 0, 320, 220));
    ASSERT_EQ(bands.size(), c.baselines.size());
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_NEAR(bands[i].second, c.baselines[i] - 1, 1.5);        // bottom of the capitals
      EXPECT_NEAR(bands[i].first, c.baselines[i] - 0.72 * 20, 2.5);  // their top
    }
    if (HasFailure()) canvas.save("text_field_failure");
  }
}

// A notch of the wheel scrolls a text taller than its field by three lines: the lines drawn
// after a notch down are the lines before it, three pitches (of size + 6) higher.
TEST_F(WidgetTest, AWheelNotchScrollsATallTextThreeLines) {
  Canvas canvas(320, 220);
  TQGUITextField* field = addField(canvas, CRect(10, 10, 210, 210), "A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL", false);
  field->m_scrollsWithWheel = true;
  canvas.render();
  const auto before = inkBands(canvas, CRect(0, 10, 320, 210));
  ASSERT_TRUE(field->onWheel(field->getViewSize().getCenter(), kMouseWheelAxisY, -1, CButtonState()));
  canvas.render();
  const auto after = inkBands(canvas, CRect(0, 10, 320, 210));
  ASSERT_GE(before.size(), 5u);
  ASSERT_GE(after.size(), 4u);
  // The fourth line of before is now the first, 3 x 26 pixels higher.
  EXPECT_NEAR(field->getScrollOffset(), 3 * 26, 1e-9);
  EXPECT_NEAR(after[0].second, before[3].second - 3 * 26, 1.0);
}

TEST_F(WidgetTest, LongTextWrapsInsideTheFieldWidth) {
  Canvas canvas(400, 300);
  addField(canvas, CRect(10, 10, 210, 290), "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN AND AGAIN", false);
  canvas.render();
  EXPECT_GE(inkBands(canvas, CRect(0, 0, 400, 300)).size(), 3u);
  for (int y = 0; y < 300; ++y)
    for (int x = 210; x < 400; ++x) ASSERT_LT(canvas.at(x, y).brightness(), 100) << x << "," << y;
}

TEST_F(WidgetTest, ScoreboardLinesFollowTheScaleAndFadeByAlphaAlone) {
  for (const float scale : {0.6f, 1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const double width = std::trunc(620 * scale);
    const double height = std::trunc(90 * scale);
    Canvas canvas(width + 20, height + 20);
    auto* board = canvas.add(new TQGUIScoreboardDisplay(CRect(10, 10, 10 + width, 10 + height), scale));
    expectRectNear(board->m_primaryLabel->getViewSize(), CRect(0, 0.4 * height, width, 1.05 * height));
    expectRectNear(board->m_secondaryLabel->getViewSize(), CRect(0, 0.075 * height, width, 0.375 * height));
    EXPECT_EQ(board->m_primaryLabel->getFont()->getSize(), std::trunc(42 * scale));
    EXPECT_EQ(board->m_secondaryLabel->getFont()->getSize(), std::trunc(22 * scale));
    EXPECT_EQ(board->m_primaryLabel->getFontColor(), kAccent);

    board->m_primaryLabel->setText("250.0 ms");
    board->m_secondaryLabel->setText("Left Delay");
    canvas.render();
    int brightest = 0;
    for (double y = 10 + 0.4 * height; y < 10 + height; ++y)
      for (double x = 10; x < 10 + width; ++x) brightest = std::max(brightest, canvas.at(x, y).b);
    EXPECT_GT(brightest, 230);
    EXPECT_FALSE(inkBands(canvas, CRect(10, 10 + 0.075 * height, 10 + width, 10 + 0.375 * height)).empty());

    board->SetPrimaryLabelAlpha(0);
    board->SetSecondaryLabelAlpha(128);
    EXPECT_EQ(board->m_primaryLabel->getFontColor(), CColor(13, 164, 245, 0));
    EXPECT_EQ(board->m_secondaryLabel->getFontColor(), CColor(13, 164, 245, 128));
    canvas.render();
    for (double y = 10 + 0.4 * height; y < 10 + height; y += 1)
      for (double x = 10; x < 10 + width; x += 1) ASSERT_TRUE(canvas.at(x, y).isNear(kBlackCColor)) << x << "," << y;
    int brightestUpper = 0;
    for (double y = 10; y < 10 + 0.375 * height; ++y)
      for (double x = 10; x < 10 + width; ++x) brightestUpper = std::max(brightestUpper, canvas.at(x, y).b);
    EXPECT_NEAR(brightestUpper, 245 * 128 / 255, 12);  // half-transparent text over black
    if (HasFailure()) canvas.save("scoreboard_failure");
  }
}

// Whether two renderings have the same pixels inside `area`.
bool samePixels(const Canvas& a, const Canvas& b, const CRect& area) {
  for (double y = area.top; y < area.bottom; ++y)
    for (double x = area.left; x < area.right; ++x) {
      const Pixel p = a.at(x, y);
      const Pixel q = b.at(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
  return true;
}

// A preset name wider than the scoreboard shows its start and ends with an ellipsis; one that
// fits is drawn as a plain centred label draws it. Each is compared, pixel for pixel, with a
// plain label showing the text expected.
TEST_F(WidgetTest, ScoreboardNameTooWideShowsItsStartAndEndsWithAnEllipsis) {
  const std::string longName =
      "Slow tape echo with a warm filter, a gentle wobble, a long feedback tail and a caf\xc3\xa9 bloom";
  for (const float scale : {0.6f, 1.0f}) {
    for (const std::string& name : {std::string("Warm Pad"), longName}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << name);
      const double width = std::trunc(620 * scale);
      const double height = std::trunc(90 * scale);
      const CRect area(10, 10, 10 + width, 10 + height);
      Canvas board(width + 20, height + 20);
      auto* display = board.add(new TQGUIScoreboardDisplay(area, scale));
      display->m_primaryLabel->setText(name.c_str());
      board.render();
      EXPECT_EQ(display->m_primaryLabel->getText(), name) << "the label keeps the whole name";

      CTextLabel* line = display->m_primaryLabel;
      std::string expected = name;
      if (name == longName) {
        expected = vktest::startWithEllipsis(name, line->getFont(), width);
        ASSERT_LT(expected.size(), name.size()) << "the long name fits: the case shows nothing";
        ASSERT_GT(expected.size(), name.size() / 3);
      }
      Canvas plain(width + 20, height + 20);
      CRect lineRect = line->getViewSize();
      lineRect.offset(area.left, area.top);
      auto* label = plain.add(new CTextLabel(lineRect, expected.c_str()));
      label->setFont(line->getFont());
      label->setFontColor(line->getFontColor());
      label->setHoriAlign(kCenterText);
      label->setTransparency(true);
      plain.render();
      EXPECT_TRUE(samePixels(board, plain, CRect(0, 0, width + 20, height + 20)));
      if (name == longName) board.save("scoreboard_long_name_" + std::to_string(int(scale * 10)));
      if (HasFailure()) {
        board.save("scoreboard_name_failure");
        plain.save("scoreboard_name_expected");
      }
    }
  }
}

// The first click selects the whole text, and so does the word a double click lands on while
// editing: typing replaces the selection each time.
TEST_F(WidgetTest, OneLineEditSelectsOnTheFirstClickAndOnADoubleClick) {
  Canvas canvas(400, 100);
  CRect rect(10, 10, 300, 50);
  auto* edit = canvas.add(new TQGUITextEdit(rect, nullptr, -1));
  edit->setText("name");
  canvas.press(50, 30);
  canvas.release(50, 30);
  EXPECT_EQ(canvas.frame()->getFocusView(), edit);
  EXPECT_TRUE(edit->isEditingText());
  VstKeyCode key;
  key.character = 'x';
  EXPECT_EQ(canvas.frame()->onKeyDown(key), 1);  // the in-place editor takes it first
  EXPECT_EQ(edit->getEditText(), "x");  // the click selected the text: typing replaced it
  EXPECT_EQ(edit->onKeyDown(key), 'x');  // the view itself only answers the character

  canvas.press(155, 30);  // on the centred "x"
  canvas.release(155, 30);
  canvas.press(155, 30, kLButton | kDoubleClick);
  canvas.release(155, 30);
  key.character = 'y';
  canvas.frame()->onKeyDown(key);
  EXPECT_EQ(edit->getEditText(), "y");
}

// A repaint of a long description measures each character at most once, however many words
// its lines take: twice the text is at most about twice the measuring.
TEST_F(WidgetTest, RepaintOfALongTextMeasuresInProportionToItsLength) {
  const auto measuredByARepaint = [](size_t words, CHoriTxtAlign align) {
    std::string text;
    for (size_t i = 0; i < words; ++i) text += i % 7 ? "echo " : "r\xc3\xa9p\xc3\xa9tition\r\n";
    Canvas canvas(400, 300);
    TQGUITextField* field = addField(canvas, CRect(10, 10, 390, 290), text.c_str(), false);
    field->setHoriAlign(align);
    const uint64_t before = vktest::measuredTextBytes();
    canvas.render();
    const uint64_t measured = vktest::measuredTextBytes() - before;
    EXPECT_GT(measured, 0u) << "nothing measured: the counter does not see the kit's measuring";
    EXPECT_LE(measured, text.size()) << words << " words";
    return measured;
  };
  for (CHoriTxtAlign align : {kLeftText, kCenterText}) {
    SCOPED_TRACE(align);
    EXPECT_LE(measuredByARepaint(4000, align), 2 * measuredByARepaint(2000, align) + 16);
  }
}

TEST_F(WidgetTest, WrappingEditWrapsUntilTheUserEditsIt) {
  Canvas canvas(400, 200);
  CRect rect(10, 10, 150, 190);
  auto* edit = canvas.add(new TQGUITextFieldEdit(rect, nullptr, -1));
  CFontDesc* font = new CFontDesc("Arial", 20, 0);
  edit->setFont(font);
  font->forget();
  edit->setFontColor(CColor(240, 240, 240, 255));
  edit->setTransparency(true);
  edit->setHoriAlign(kLeftText);
  edit->setText("ONE TWO THREE FOUR");
  canvas.render();
  EXPECT_GE(inkBands(canvas, CRect(0, 0, 400, 200)).size(), 2u);
  canvas.press(50, 100);
  canvas.release(50, 100);
  ASSERT_TRUE(edit->isEditingText());
  canvas.render();
  EXPECT_EQ(inkBands(canvas, CRect(0, 0, 400, 200)).size(), 1u);
}

}  // namespace
}  // namespace widget_test
