// Sliders rendered headless: track and fill geometry at several scales, the disabled look,
// snapping, the caption, and what a drag reports.
#include <cmath>

#include "WidgetTestSupport.h"
#include "widgets/TQGUISliderContainer.h"

namespace widget_test {
namespace {

// Colour of the unfilled part of the track, compared against pixels just past the fill end.
constexpr CColor kTrack(45, 45, 45, 255);

TEST_F(WidgetTest, SliderFillRunsFromTenScaledPixelsToFifteenShortOfTheTrackEnd) {
  struct Case {
    float scale;
    float value;
  } cases[] = {{1.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.6f, 0.0f}, {0.6f, 1.0f}, {2.0f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " value " << c.value);
    const double s = c.scale;
    // Widths are truncated to whole pixels: 300 × 0.6 gives 180 and 300 × 2 gives 600.
    const double width = std::trunc(300 * s);
    const double left = 20;
    Canvas canvas(width + 40, 100 * s);
    auto* slider = canvas.add(new TQGUISlider(CRect(left, 10, left + width, 10 + 40 * s), c.scale,
                                              &canvas.listener(), 1, CPoint(0, 0), static_cast<int32>(width),
                                              nullptr, nullptr));
    slider->setValue(c.value);
    canvas.render();

    const double trackLeft = left + 5 * s;
    const double trackRight = left + width - 5 * s;
    // The track starts 17 scaled pixels below the slider's top and is 5 high, so this is its
    // centre row: 29.5 at scale 1.
    const double middle = 10 + 17 * s + 2.5 * s;
    // At scale 1 and value 0.5: 25 + 10 + (300 − 35) × 0.5 = 167.5.
    const double fillEnd = trackLeft + 10 * s + (width - 35 * s) * c.value;
    EXPECT_TRUE(canvas.at(trackLeft + 1, middle).isNear(kAccent));
    // Samples sit 1.5 pixels to either side of the fill end, clear of the blended edge pixel.
    EXPECT_TRUE(canvas.at(fillEnd - 1.5, middle).isNear(kAccent));
    EXPECT_TRUE(canvas.at(fillEnd + 1.5, middle).isNear(kTrack));
    EXPECT_TRUE(canvas.at(trackRight - 1, middle).isNear(kTrack));
    // Past the track's right end only the black background shows.
    EXPECT_TRUE(canvas.at(trackRight + 1.5, middle).isNear(kBlackCColor));
    // The track is 5 scaled pixels high.
    EXPECT_TRUE(canvas.at(fillEnd + 1.5, 10 + 17 * s - 1.5).isNear(kBlackCColor));
    EXPECT_TRUE(canvas.at(fillEnd + 1.5, 10 + 22 * s + 1.5).isNear(kBlackCColor));
    // The rendering is written out for inspection when any check in this case fails.
    if (HasFailure()) canvas.save("slider_fill_failure");
  }
}

TEST_F(WidgetTest, DisabledSliderShowsTrackAndHandleButNoFill) {
  Canvas canvas(340, 60);
  CBitmap* handle = makeStrip(20, 20, {kWhiteCColor});
  auto* container = canvas.add(new TQGUISliderContainer(CRect(20, 10, 320, 50), 1.0f, &canvas.listener(), 1,
                                                        CPoint(0, 0), 300, handle, nullptr));
  // The test drops its own reference once the bitmap has been handed to the container.
  handle->forget();
  container->m_slider->setValue(0.8f);
  container->SetEnabled(false);
  canvas.render();
  // Every third pixel along the track's centre row is checked (10 + 19.5 = 29.5 at scale 1), and
  // the first accent pixel stops the test.
  for (double x = 26; x < 314; x += 3) {
    const Pixel p = canvas.at(x, 29.5);
    ASSERT_FALSE(p.isAccent()) << x;
  }
  // The handle is still drawn where the value puts it.
  // (the handle's rectangle is in the container's coordinates; the container sits at 20, 10)
  const CPoint handleCentre = container->m_slider->handleRect(0.8f).getCenter();
  // The handle's centre is shifted by the container's origin to get canvas coordinates.
  EXPECT_TRUE(canvas.at(handleCentre.x + 20, handleCentre.y + 10).isNear(kWhiteCColor));
  // A press does not reach the slider while its container is disabled.
  canvas.press(100, 30);
  canvas.release(100, 30);
  // An empty string means the listener saw no events at all.
  EXPECT_EQ(canvas.listener().kinds(), "");
}

TEST_F(WidgetTest, SliderSnapsToStepsAndKeepsTheSnappedValue) {
  Canvas canvas(340, 60);
  auto* slider = canvas.add(new TQGUISlider(CRect(0, 0, 300, 40), 1.0f, &canvas.listener(), 1, CPoint(0, 0), 300,
                                            nullptr, nullptr));
  slider->m_steps = 3;
  slider->setValue(0.8f);
  canvas.render();
  // The value read back after a render is the snapped 0.5, not the 0.8 that was set.
  EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
}

TEST_F(WidgetTest, SliderCaptionSpansTheMiddleNinetyPercentBelowTheSlider) {
  for (const float scale : {0.6f, 1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Canvas canvas(800, 400);
    // At scale 0.6 this is trunc(156.3) = 156, and the height is trunc(30.3) = 30.
    const double width = std::trunc(260.5 * scale);
    const double height = std::trunc(50.5 * scale);
    auto* container = canvas.add(new TQGUISliderContainer(CRect(30, 40, 30 + width, 40 + height), scale,
                                                          &canvas.listener(), 1, CPoint(0, 0),
                                                          static_cast<int32>(width), nullptr, nullptr));
    container->AddTextLabel("Width");
    // The caption rectangle is in container coordinates, starting at the container's bottom. At
    // scale 1 it is (13, 50, 247, 77).
    const CRect expected(0.05 * width, height, 0.95 * width, height + 27 * scale);
    expectRectNear(container->m_captionLabel->getViewSize(), expected);
    EXPECT_NEAR(container->m_captionLabel->getFont()->getSize(), 22 * scale, 1e-4);
    EXPECT_EQ(container->m_captionLabel->getBackColor(), CColor(0, 0, 0, 60));
    // Adding the caption extends the container's bottom edge by the caption's height.
    EXPECT_NEAR(container->getViewSize().bottom, 40 + height + 27 * scale, 1e-4);
    EXPECT_EQ(container->m_captionLabel->getFontColor(), kCaptionColor);
  }
}

TEST_F(WidgetTest, SliderDragReportsOneGestureAndModifierClicksDoNothingElse) {
  Canvas canvas(340, 60);
  CBitmap* handle = makeStrip(20, 20, {kWhiteCColor});
  auto* container = canvas.add(new TQGUISliderContainer(CRect(20, 10, 320, 50), 1.0f, &canvas.listener(), 23,
                                                        CPoint(0, 0), 300, handle, nullptr));
  handle->forget();
  TQGUISlider* slider = container->m_slider;
  slider->setValue(0.0f);

  // A shift-click is reported as a single 'm' event and does not mark the slider as touched.
  canvas.press(30, 20, kLButton | kShift);
  canvas.release(30, 20, kLButton | kShift);
  EXPECT_EQ(canvas.listener().kinds(), "m");
  EXPECT_FALSE(slider->m_touched);
  // Events are cleared so the drag below is checked on its own.
  canvas.listener().events.clear();

  canvas.press(30, 20);  // on the handle at the left end
  EXPECT_TRUE(slider->m_touched);
  canvas.move(170, 20);
  canvas.release(170, 20);
  const std::string kinds = canvas.listener().kinds();
  // The drag begins with 'b' and ends with 'e', and no 'm' appears in between.
  EXPECT_EQ(kinds.front(), 'b');
  EXPECT_EQ(kinds.back(), 'e');
  EXPECT_EQ(kinds.find('m'), std::string::npos);
  // 140 of the 280 pixels the handle can travel.
  EXPECT_NEAR(slider->getValue(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace widget_test
