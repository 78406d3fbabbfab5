// Buttons and switches: the vector on/off key by value, frames by value with a strip, what presses
// report, and the tool-tip interface of every control.
#include "WidgetTestSupport.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUISwitch.h"

namespace widget_test {
namespace {

// Two clearly different frame colours let a single pixel probe tell which strip frame is shown.
constexpr CColor kFrame0(200, 30, 30, 255);
constexpr CColor kFrame1(30, 200, 30, 255);

TEST_F(WidgetTest, VectorOnOffKeyIsGreenWhenOnGreyWhenOffAndDarkerAtTheBottom) {
  struct Case {
    float value;
    CColor top, bottom;
  } cases[] = {{0.0f, CColor(125, 125, 125, 255), CColor(85, 85, 85, 255)},
               {1.0f, CColor(0, 225, 0, 255), CColor(0, 145, 0, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Canvas canvas(80, 60);
    auto* button = canvas.add(new TQGUIOnOffButton(CRect(10, 10, 70, 50), &canvas.listener(), 45));
    button->setValue(c.value);
    canvas.render();
    // The key is inset by 1 and its gradient runs from y = 11 to y = 49.
    const auto expectedAt = [&](double y) {
      // t runs from 0 at y = 11 to 1 at y = 49. For example, at y = 30.5 when off, t ≈ 0.513, so
      // red = 125 + (85 − 125) × 0.513 ≈ 104.
      const double t = (y - 11) / 38;
      return CColor(static_cast<uint8>(c.top.red + (c.bottom.red - c.top.red) * t),
                    static_cast<uint8>(c.top.green + (c.bottom.green - c.top.green) * t),
                    static_cast<uint8>(c.top.blue + (c.bottom.blue - c.top.blue) * t), 255);
    };
    for (double y : {15.5, 30.5, 45.5}) EXPECT_TRUE(canvas.at(40, y).isNear(expectedAt(y), 4)) << y;
    // Rounded corners with radius 6 leave the very corner black.
    EXPECT_TRUE(canvas.at(10.5, 10.5).isNear(kBlackCColor, 40));
    // x = 9 lies left of the button's rectangle, which starts at 10, so the black background shows
    // there.
    EXPECT_TRUE(canvas.at(9, 30).isNear(kBlackCColor));
    if (HasFailure()) canvas.save("onoff_vector_failure");
  }
}

TEST_F(WidgetTest, OnOffButtonWithStripShowsTheFrameOfItsValueAndTogglesOnPress) {
  Canvas canvas(80, 60);
  // A strip of two 60 × 40 frames, the size of the button, with frame 0 for off and frame 1 for
  // on.
  CBitmap* strip = makeStrip(60, 40, {kFrame0, kFrame1});
  auto* button = canvas.add(new TQGUIOnOffButton(CRect(10, 10, 70, 50), &canvas.listener(), 45, strip));
  // Drops the test's own reference to the strip. The later renders draw it through the button.
  strip->forget();
  canvas.render();
  EXPECT_TRUE(canvas.at(40, 30).isNear(kFrame0));
  canvas.press(40, 30);
  canvas.release(40, 30);
  EXPECT_FLOAT_EQ(button->getValue(), 1.0f);
  // A press followed by a release reports a single value event, carrying the new value 1.
  EXPECT_EQ(canvas.listener().values(), std::vector<float>{1.0f});
  canvas.render();
  EXPECT_TRUE(canvas.at(40, 30).isNear(kFrame1));
  // No vector key over a strip: the corners show the strip too.
  EXPECT_TRUE(canvas.at(10.5, 10.5).isNear(kFrame1));
}

TEST_F(WidgetTest, MovieButtonReportsEveryPressWithoutChangingItsValue) {
  Canvas canvas(100, 80);
  CBitmap* strip = makeStrip(60, 40, {kFrame0, kFrame1});
  auto* button = canvas.add(new TQGUIMovieButton(CRect(10, 10, 70, 50), &canvas.listener(), 1101, strip));
  strip->forget();
  // Each press is dragged inside the button and then out of it, and released outside. Both presses
  // still report exactly one value each, and the value stays 0.
  for (int press = 0; press < 2; ++press) {
    canvas.press(40, 30);
    canvas.move(45, 35);
    canvas.move(90, 70);
    canvas.release(90, 70);
  }
  EXPECT_EQ(canvas.listener().kinds(), "vv");
  EXPECT_EQ(canvas.listener().values(), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(button->getValue(), 0.0f);

  // The editor's hover sets the value to 1, which shows the second frame; a press reports 1.
  canvas.render();
  EXPECT_TRUE(canvas.at(40, 30).isNear(kFrame0));
  // Setting the value to 1 by hand plays the part of the editor's hover.
  button->setValue(1.0f);
  canvas.render();
  EXPECT_TRUE(canvas.at(40, 30).isNear(kFrame1));
  canvas.press(40, 30);
  canvas.release(40, 30);
  EXPECT_FLOAT_EQ(canvas.listener().values().back(), 1.0f);

  // A modifier click goes to the listener alone.
  canvas.listener().events.clear();
  // With Alt held, the listener sees only an 'm' event and no value is reported.
  canvas.press(40, 30, kLButton | kAlt);
  canvas.release(40, 30, kLButton | kAlt);
  EXPECT_EQ(canvas.listener().kinds(), "m");
}

TEST_F(WidgetTest, SwitchesPickThePositionUnderThePointer) {
  std::vector<CColor> frames;
  // Three frames whose red levels are 60, 120 and 180.
  for (int k = 0; k < 3; ++k) frames.push_back(CColor(static_cast<uint8>(60 + 60 * k), 0, 0, 255));
  Canvas canvas(200, 200);
  CBitmap* strip = makeStrip(30, 90, frames);
  auto* vertical = canvas.add(new TQGUIVerticalSwitch(CRect(0, 0, 30, 90), &canvas.listener(), 16, 3, 90, 3, strip));
  auto* horizontal =
      canvas.add(new TQGUIHorizontalSwitch(CRect(100, 0, 130, 90), &canvas.listener(), 13, 3, 90, 3, strip));
  strip->forget();
  // The 90-pixel vertical switch has three 30-pixel positions, so y = 80 picks the last one, value
  // 1.
  canvas.press(15, 80);
  canvas.release(15, 80);
  EXPECT_FLOAT_EQ(vertical->getValue(), 1.0f);
  // x = 115 lies in the middle third of the horizontal switch (100 to 130), which gives value 0.5.
  canvas.press(115, 10);
  canvas.release(115, 10);
  EXPECT_FLOAT_EQ(horizontal->getValue(), 0.5f);
  canvas.render();
  // After rendering, the vertical switch at value 1 shows frames[2] and the horizontal one at 0.5
  // shows frames[1].
  EXPECT_TRUE(canvas.at(15, 45).isNear(frames[2]));
  EXPECT_TRUE(canvas.at(115, 45).isNear(frames[1]));
}

TEST_F(WidgetTest, EveryControlAnswersItsToolTipThroughTheInterface) {
  static const char* const kTip = "Toggle A / B.";
  // The controls are built with a null listener and, where one is taken, a null strip, and are
  // never added to a frame.
  std::vector<CView*> views = {
      new TQGUIOnOffButton(CRect(0, 0, 10, 10), nullptr, 1),
      new TQGUIMovieButton(CRect(0, 0, 10, 10), nullptr, 1, nullptr),
      new TQGUIVerticalSwitch(CRect(0, 0, 10, 10), nullptr, 1, 2, 10, 2, nullptr),
      new TQGUIHorizontalSwitch(CRect(0, 0, 10, 10), nullptr, 1, 2, 10, 2, nullptr),
  };
  for (CView* view : views) {
    auto* control = dynamic_cast<IThornGUIControl*>(view);
    ASSERT_NE(control, nullptr);
    // Before any tool tip is set, it is an empty string, not a null pointer.
    EXPECT_STREQ(control->GetTooltip(), "");
    control->SetTooltip(kTip);
    EXPECT_EQ(control->GetTooltip(), kTip);  // the pointer itself, not a copy
    // No frame holds these views, so forget() here releases each one.
    view->forget();
  }
}

}  // namespace
}  // namespace widget_test
