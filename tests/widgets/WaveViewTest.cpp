// The LFO wave view rendered headless: the cached glow with filled steep edges, the trail fading in
// behind the head as it moves, the head at the end of the cycle, and the disabled view.
#include <cmath>

#include "WidgetTestSupport.h"
#include "widgets/TQGUIWaveView.h"

namespace widget_test {
namespace {

// The product's view: 277 x 130 at scale 1, so 276 points, margin 26, and a point k with value v
// centred at x = k + 2, y = 66 - 52 v.
constexpr double kWidth = 277;
constexpr double kHeight = 130;
double xOf(double k) { return k + 2; }
double yOf(double value) { return 66 - 52 * value; }

class WaveViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    view = canvas.add(new TQGUIWaveFormView(CRect(0, 0, kWidth, kHeight), 1.0f));
  }
  void fill(double (*shape)(int32_t k)) {
    for (int32_t k = 0; k < view->m_pointCount; ++k) view->m_waveBuffer[k] = shape(k);
    view->CacheLFOWave(canvas.frame());
  }
  int brightnessAt(double k, double value) { return canvas.at(xOf(k), yOf(value)).brightness(); }

  Canvas canvas{kWidth, kHeight};
  TQGUIWaveFormView* view = nullptr;
};

TEST_F(WaveViewTest, BuildsItsBufferFromTheViewSize) {
  EXPECT_EQ(view->m_pointCount, 276);
  EXPECT_EQ(view->m_margin, 26);
  for (int32_t k = 0; k <= view->m_pointCount; ++k) ASSERT_EQ(view->m_waveBuffer[k], 0.0) << k;
}

TEST_F(WaveViewTest, GlowFillsTheVerticalEdgesOfASquareWave) {
  fill([](int32_t k) { return k < 138 ? 0.8 : -0.8; });
  view->m_position = 20;  // head and trail far from the columns probed
  canvas.render();
  EXPECT_GT(brightnessAt(100, 0.8), 30);   // on the upper level
  EXPECT_LT(brightnessAt(100, 0.0), 5);    // between the levels, away from an edge
  EXPECT_GT(brightnessAt(138, 0.0), 30);   // on the falling edge
  EXPECT_GT(brightnessAt(138, 0.5), 30);
  EXPECT_LT(brightnessAt(138, 0.8), 255);  // the glow is faint, not the wave colour itself
  if (HasFailure()) canvas.save("wave_square_failure");
}

TEST_F(WaveViewTest, TrailFadesInBehindTheHeadAndFollowsItAroundTheCycle) {
  fill([](int32_t) { return 0.5; });
  struct Case {
    double position;
    std::vector<double> risingPoints;  // trail points from old to new
    double glowOnlyPoint;
  } cases[] = {
      {100, {60, 80, 96}, 140},
      {200.5, {160, 180, 196}, 100},
      {10, {240, 260, 272}, 140},  // the older half of the trail is at the end of the cycle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    view->m_position = c.position;
    view->invalid();
    canvas.render();
    EXPECT_TRUE(canvas.at(xOf(c.position), yOf(0.5)).isNear(kWhiteCColor, 2));  // the head
    int previous = brightnessAt(c.glowOnlyPoint, 0.5);
    for (double k : c.risingPoints) {
      const int brightness = brightnessAt(k, 0.5);
      EXPECT_GT(brightness, previous) << k;
      previous = brightness;
    }
    if (HasFailure()) canvas.save("wave_trail_failure");
  }
}

TEST_F(WaveViewTest, HeadAtTheEndOfTheCycleShowsTheLastFilledPoint) {
  for (int32_t k = 0; k < view->m_pointCount; ++k) view->m_waveBuffer[k] = k == 275 ? 0.5 : 0.0;
  view->m_xOffset = -20;  // brings the end of the cycle into the view
  for (const double position : {276.0, 280.0}) {
    SCOPED_TRACE(position);
    view->m_position = position;
    canvas.render();
    EXPECT_TRUE(canvas.at(position - 18, yOf(0.5)).isNear(kWhiteCColor, 2));
  }
}

TEST_F(WaveViewTest, NarrowViewDrawsItsShortTrailSafely) {
  Canvas narrow(20, 40);
  auto* small = narrow.add(new TQGUIWaveFormView(CRect(0, 0, 20, 40), 1.0f));
  for (int32_t k = 0; k < small->m_pointCount; ++k) small->m_waveBuffer[k] = 0.3;
  small->CacheLFOWave(narrow.frame());
  for (const double position : {19.0, 18.5, 0.0, 10.0}) {
    small->m_position = position;
    narrow.render();
  }
  // 19 points, margin 8: the head at 10 is centred at x = 5 + 10 - 3, y = 24 - 32 x 0.3 / 2 - 3.
  EXPECT_TRUE(narrow.at(12, 24 - 4.8 - 3).isNear(kWhiteCColor, 2));
}

// A head position or a wave value that is not a number draws without harm; the head then
// rests at the start of the cycle.
TEST_F(WaveViewTest, NonFinitePositionsAndValuesDrawSafely) {
  fill([](int32_t k) { return k == 100 ? std::nan("") : (k == 101 ? 1e300 : 0.0); });
  for (const double position : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
    SCOPED_TRACE(position);
    view->m_position = position;
    canvas.render();
  }
  view->m_position = std::nan("");
  canvas.render();
  EXPECT_TRUE(canvas.at(xOf(0), yOf(0.0)).isNear(kWhiteCColor, 2));
}

TEST_F(WaveViewTest, DisabledViewDrawsNothingNotEvenItsBackground) {
  fill([](int32_t k) { return k % 2 ? 0.5 : -0.5; });
  CBitmap* background = makeStrip(static_cast<int>(kWidth), static_cast<int>(kHeight), {kWhiteCColor});
  view->setBackground(background);
  background->forget();
  view->m_disabled = true;
  canvas.render();
  for (double y = 0; y < kHeight; y += 2)
    for (double x = 0; x < kWidth; x += 2) ASSERT_TRUE(canvas.at(x, y).isNear(kBlackCColor)) << x << "," << y;
  view->m_disabled = false;
  canvas.render();
  EXPECT_TRUE(canvas.at(100, 100).isNear(kWhiteCColor));  // the background alone
}

TEST_F(WaveViewTest, FramedModeFillsTheViewGrey) {
  view->m_drawMode = 1;
  canvas.render();
  EXPECT_TRUE(canvas.at(100, 60).isNear(CColor(50, 50, 50, 255)));
  EXPECT_TRUE(canvas.at(0, 60).isNear(kBlackCColor));
}

TEST_F(WaveViewTest, CachingWithoutAFrameKeepsThePreviousPicture) {
  fill([](int32_t) { return 0.0; });
  CBitmap* picture = view->m_cachedWave;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getWidth(), kWidth);
  EXPECT_EQ(picture->getHeight(), kHeight);
  view->CacheLFOWave(nullptr);
  EXPECT_EQ(view->m_cachedWave, picture);
  EXPECT_EQ(view->m_frame, nullptr);
  // Re-caching replaces the picture; the old one is released, not left behind.
  view->CacheLFOWave(canvas.frame());
  EXPECT_NE(view->m_cachedWave, nullptr);
  EXPECT_EQ(view->m_cachedWave->getNbReference(), 1);
}

// When no offscreen picture can be made (here: the view shrank to nothing), the old picture is
// released and forgotten, so drawing never reaches a released bitmap.
TEST_F(WaveViewTest, FailedRecachingLeavesNoReleasedPictureBehind) {
  fill([](int32_t) { return 0.0; });
  ASSERT_NE(view->m_cachedWave, nullptr);
  view->setViewSize(CRect(0, 0, 0, kHeight));
  view->CacheLFOWave(canvas.frame());
  EXPECT_EQ(view->m_cachedWave, nullptr);
  view->setViewSize(CRect(0, 0, kWidth, kHeight));
  canvas.render();
  EXPECT_TRUE(canvas.at(xOf(0), yOf(0)).isNear(kWhiteCColor, 2));  // the head still draws
}

}  // namespace
}  // namespace widget_test
