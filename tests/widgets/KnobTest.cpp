// Knobs rendered headless: the value arc and lights over a film strip at several sizes, the vector
// knob, the caption under the knob, snapping, and what a drag reports.
#include <cmath>

#include "WidgetTestSupport.h"
#include "widgets/TQGUIKnobContainer.h"
#include "widgets/TQGUIKnobGeometry.h"

namespace widget_test {
namespace {

constexpr CColor kStripColour(40, 40, 40, 255);
constexpr double kPi = 3.14159265358979323846;

CPoint onCircle(const CPoint& centre, double radius, double degrees) {
  return CPoint(centre.x + radius * std::cos(degrees * kPi / 180), centre.y + radius * std::sin(degrees * kPi / 180));
}

// Whether `angle` lies on the clockwise arc from `from` to `to`, `margin` degrees inside its ends.
bool insideArc(double angle, double from, double to, double margin) {
  auto wrap = [](double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); };
  const double span = wrap(to - from);
  const double along = wrap(angle - from);
  return along > margin && along < span - margin;
}
bool outsideArc(double angle, double from, double to, double margin) {
  auto wrap = [](double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); };
  const double span = wrap(to - from);
  const double along = wrap(angle - from);
  return along > span + margin && along < 360 - margin;
}

struct OverlayCase {
  int mode;
  float value;
};
const OverlayCase kOverlayCases[] = {{0, 0.0f}, {0, 0.02f}, {0, 0.5f}, {0, 1.0f}, {1, 0.3f},
                                     {1, 1.0f}, {2, 0.25f}, {2, 0.5f}, {2, 0.8f}};

// The film-strip knob at the heights it has in the editor at scales 0.6, 1 and 2.
TEST_F(WidgetTest, FilmStripKnobDrawsArcAndLightsOverItsFrameAtEveryScale) {
  for (const double height : {69.0, 114.0, 228.0}) {
    for (const OverlayCase& c : kOverlayCases) {
      SCOPED_TRACE(testing::Message() << "height " << height << " mode " << c.mode << " value " << c.value);
      Canvas canvas(height + 20, height + 20);
      CBitmap* strip = makeStrip(static_cast<int>(height), static_cast<int>(height), {kStripColour, kStripColour});
      auto* knob = canvas.add(new TQGUIKnob(CRect(10, 10, 10 + height, 10 + height), &canvas.listener(), 1, 2,
                                            height, strip));
      strip->forget();
      knob->m_arcMode = c.mode;
      knob->setValue(c.value);
      canvas.render();

      const double u = height / 100;
      const CPoint centre(10 + 12.5 * u + (height - 24 * u) / 2, 10 + 8 * u + (height - 24 * u) / 2);
      const double radius = (height - 24 * u) / 2;
      const TQGUIKnobArc arc = TQGUIKnobArcFor(c.mode, c.value);
      for (double angle = 0; angle < 360; angle += 15) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        const Pixel p = canvas.at(onCircle(centre, radius, angle).x, onCircle(centre, radius, angle).y);
        if (arc.drawn && insideArc(angle, arc.fromAngle, arc.toAngle, 4)) {
          EXPECT_TRUE(p.isAccent());
        }
        if (!arc.drawn || outsideArc(angle, arc.fromAngle, arc.toAngle, 4)) {
          EXPECT_TRUE(p.isNear(kStripColour));
        }
      }
      const Pixel minLight = canvas.at(10 + 31.5 * u, 10 + 90.5 * u);
      const Pixel maxLight = canvas.at(10 + 83 * u, 10 + 90.5 * u);
      EXPECT_EQ(minLight.isNear(kAccent, 2), arc.minLightLit);
      EXPECT_EQ(maxLight.isNear(kStripColour), !arc.maxLightLit);
      if (HasFailure()) canvas.save("knob_overlay_failure");
    }
  }
}

TEST_F(WidgetTest, DisabledFilmStripKnobShowsItsFrameOnly) {
  Canvas canvas(140, 160);
  CBitmap* strip = makeStrip(114, 114, {kStripColour, kStripColour});
  auto* container = canvas.add(new TQGUIKnobContainer(CRect(10, 10, 124, 124), 1.0f, &canvas.listener(), 1, 2,
                                                      114, strip));
  strip->forget();
  container->m_knob->setValue(0.7f);
  container->SetEnabled(false);
  canvas.render();
  for (int y = 10; y < 124; y += 2)
    for (int x = 10; x < 124; x += 2) ASSERT_TRUE(canvas.at(x, y).isNear(kStripColour)) << x << "," << y;
  // And the disabled knob cannot be dragged.
  canvas.press(67, 67);
  canvas.move(167, 67);
  canvas.release(167, 67);
  EXPECT_EQ(canvas.listener().kinds(), "");
  EXPECT_FLOAT_EQ(container->m_knob->getValue(), 0.7f);
}

TEST_F(WidgetTest, VectorKnobShowsTrackArcFaceAndPointer) {
  Canvas canvas(100, 100);
  auto* knob = canvas.add(new TQGUIKnob(CRect(0, 0, 100, 100), &canvas.listener(), 1));
  knob->setValue(0.5f);
  canvas.render();
  // Line width 5 is odd, so the arc square (12.5, 8, side 75) moves by half a pixel.
  const CPoint arcCentre(12 + 37.5, 7.5 + 37.5);
  const double arcRadius = 37.5;
  EXPECT_TRUE(canvas.at(onCircle(arcCentre, arcRadius, 180).x, onCircle(arcCentre, arcRadius, 180).y).isAccent());
  EXPECT_TRUE(canvas.at(onCircle(arcCentre, arcRadius, 0).x, onCircle(arcCentre, arcRadius, 0).y)
                  .isNear(CColor(100, 100, 100, 255)));
  EXPECT_TRUE(canvas.at(onCircle(arcCentre, arcRadius, 90).x, onCircle(arcCentre, arcRadius, 90).y)
                  .isNear(kBlackCColor));
  // The minimum light is lit, the maximum one grey.
  EXPECT_TRUE(canvas.at(31.5, 90.5).isNear(kAccent));
  EXPECT_TRUE(canvas.at(83, 90.5).isNear(CColor(100, 100, 100, 255)));
  // Face of diameter 55 at (22.5, 18): the pointer runs straight up from its centre.
  const CPoint faceCentre(50, 45.5);
  EXPECT_TRUE(canvas.at(faceCentre.x, faceCentre.y - 0.7 * 27.5).isNear(kWhiteCColor, 10));
  const Pixel face = canvas.at(faceCentre.x - 0.7 * 27.5, faceCentre.y);
  EXPECT_GT(face.r, 65);
  EXPECT_LT(face.r, 135);
  // Lighter towards the top-left of the face than towards its bottom-right.
  EXPECT_GT(canvas.at(faceCentre.x - 15, faceCentre.y - 15).r, canvas.at(faceCentre.x + 15, faceCentre.y + 15).r);
  if (HasFailure()) canvas.save("vector_knob_failure");
}

TEST_F(WidgetTest, KnobSnapsToStepsAndKeepsTheSnappedValue) {
  Canvas canvas(100, 100);
  auto* knob = canvas.add(new TQGUIKnob(CRect(0, 0, 100, 100), &canvas.listener(), 1));
  knob->m_steps = 4;
  knob->setValue(0.6f);
  canvas.render();
  EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
  EXPECT_EQ(canvas.listener().kinds(), "");  // snapping tells nobody
}

// A drawn knob asks for no further drawing: once the window shows it, the frame's pass over
// its views finds nothing to repaint. A new value repaints the knob's own rectangle and only
// that, at a fractional position too (grown to the whole pixels it touches).
TEST_F(WidgetTest, KnobAsksToBeDrawnOnlyWhenWhatItShowsChanges) {
  const struct {
    const char* what;
    bool filmStrip;
  } cases[] = {{"film strip", true}, {"vector", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(140, 140);
    const CRect place(10.4, 10.6, 10.4 + 114, 10.6 + 114);
    CBitmap* strip = makeStrip(114, 114, {kStripColour, kStripColour});
    auto* knob = canvas.add(c.filmStrip ? new TQGUIKnob(place, &canvas.listener(), 1, 2, 114, strip)
                                        : new TQGUIKnob(place, &canvas.listener(), 1));
    strip->forget();
    knob->setValue(0.3f);
    // Painted as a window is: what the frame collected, drawn and forgotten.
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 140, 140);
    CFrame* frame = canvas.frame();
    frame->invalid();
    frame->paintDirty(window);
    frame->idle();
    EXPECT_TRUE(frame->getDirtyRect().isEmpty()) << "drawing the knob asked for another drawing";

    knob->setValue(0.7f);
    frame->idle();
    EXPECT_EQ(frame->paintDirty(window), CRect(10, 10, 125, 125));
    frame->idle();
    EXPECT_TRUE(frame->getDirtyRect().isEmpty());
    cairo_surface_destroy(window);
  }
}

struct CaptionCase {
  float scale;
  int32 widen;
  bool filmStrip;
};

TEST_F(WidgetTest, CaptionSitsUnderTheKnobAndWidensWithoutMovingIt) {
  const CaptionCase cases[] = {{1.0f, 0, true}, {1.0f, 10, true}, {0.6f, 10, true}, {2.0f, 0, true},
                               {2.0f, 10, true}, {1.0f, 0, false}};
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " widen " << c.widen << " strip " << c.filmStrip);
    const double side = std::trunc(114.5 * c.scale);
    Canvas canvas(400, 400);
    const CRect placed(100, 50, 100 + side, 50 + side);
    CBitmap* strip = makeStrip(static_cast<int>(side), static_cast<int>(side), {kStripColour, kStripColour});
    auto* container = c.filmStrip
                          ? canvas.add(new TQGUIKnobContainer(placed, c.scale, &canvas.listener(), 1, 2, side, strip))
                          : canvas.add(new TQGUIKnobContainer(placed, c.scale, &canvas.listener(), 1));
    strip->forget();
    container->AddTextLabel("Delay", true, c.widen);

    const double extra = c.widen * c.scale;
    const double top = c.filmStrip ? side : 0.9 * side;
    const double height = 30 * c.scale;
    expectRectNear(container->m_captionLabel->getViewSize(), CRect(0, top, side + 2 * extra, top + height));
    CPoint knobOnScreen = container->m_knob->getViewSize().getTopLeft();
    container->m_knob->localToFrame(knobOnScreen);
    EXPECT_EQ(knobOnScreen, CPoint(100, 50));
    expectRectNear(container->getViewSize(),
                   CRect(100 - extra, 50, 100 - extra + side + 2 * extra, 50 + std::max(side, top + height)));
    EXPECT_NEAR(container->m_captionFont->getSize(), 22 * c.scale, 1e-4);

    // The caption's text is drawn inside its box, below the knob.
    canvas.render();
    int ink = 0;
    for (double y = 50 + top; y < 50 + top + height; ++y)
      for (double x = 100 - extra; x < 100 + side + extra; ++x) ink += canvas.at(x, y).r > 120 ? 1 : 0;
    EXPECT_GT(ink, 10);
    if (HasFailure()) canvas.save("knob_caption_failure");
  }
}

TEST_F(WidgetTest, ContainerOffsetMovesKnobAndCaptionTogether) {
  Canvas canvas(400, 400);
  auto* container = canvas.add(new TQGUIKnobContainer(CRect(10, 10, 124, 124), 1.0f, &canvas.listener(), 1));
  container->AddTextLabel("Rate", false, 0);
  const CRect before = container->getViewSize();
  container->SetContainerOffset(CPoint(200, 120));
  EXPECT_EQ(container->getViewSize(), CRect(200, 120, 200 + before.getWidth(), 120 + before.getHeight()));
}

TEST_F(WidgetTest, DisabledCaptionTurnsFaintAndFramed) {
  Canvas canvas(200, 200);
  auto* container = canvas.add(new TQGUIKnobContainer(CRect(0, 0, 100, 100), 2.0f, &canvas.listener(), 1));
  container->AddTextLabel("Mix", true, 0);
  container->SetEnabled(false);
  EXPECT_EQ(container->m_captionLabel->getFontColor(), CColor(255, 255, 255, 60));
  EXPECT_EQ(container->m_captionLabel->getFrameColor(), CColor(255, 255, 255, 60));
  EXPECT_EQ(container->m_captionLabel->getFrameWidth(), 4.0);
  EXPECT_FALSE(container->m_knob->m_enabled);
  container->SetEnabled(true);
  EXPECT_EQ(container->m_captionLabel->getFontColor(), kCaptionColor);
  EXPECT_EQ(container->m_captionLabel->getFrameWidth(), 0.0);
  EXPECT_TRUE(container->m_knob->m_enabled);
}

// Linear dragging: `range` pixels right or up travel the whole value range.
TEST_F(WidgetTest, KnobDragReportsOneGestureAndMarksTheKnobTouched) {
  struct DragCase {
    const char* name;
    float start;
    float range;  // 0 keeps the default
    double dx, dy;
    float expected;
  } cases[] = {
      {"right by a quarter of the default range", 0.5f, 0, 50, 0, 0.75f},
      {"up by half of the feedback knobs' range", 0.2f, 240, 0, -120, 0.7f},
      {"down past the minimum stops at 0", 0.1f, 0, 0, 100, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(300, 300);
    auto* container = canvas.add(new TQGUIKnobContainer(CRect(100, 100, 200, 200), 1.0f, &canvas.listener(), 7));
    TQGUIKnob* knob = container->m_knob;
    if (c.range > 0) knob->setRange(c.range);
    knob->setValue(c.start);
    canvas.press(150, 150);
    EXPECT_TRUE(knob->m_touched);
    canvas.move(150 + c.dx, 150 + c.dy);
    canvas.release(150 + c.dx, 150 + c.dy);
    EXPECT_NEAR(knob->getValue(), c.expected, 1e-4);
    const std::string kinds = canvas.listener().kinds();
    EXPECT_EQ(kinds.front(), 'b');
    EXPECT_EQ(kinds.back(), 'e');
    ASSERT_FALSE(canvas.listener().values().empty());
    EXPECT_NEAR(canvas.listener().values().back(), c.expected, 1e-4);
  }
}

TEST_F(WidgetTest, ModifierClickOnKnobDoesNothingElse) {
  for (int32 modifier : {kShift, kControl, kAlt}) {
    SCOPED_TRACE(modifier);
    Canvas canvas(300, 300);
    auto* container = canvas.add(new TQGUIKnobContainer(CRect(100, 100, 200, 200), 1.0f, &canvas.listener(), 7));
    container->m_knob->setValue(0.5f);
    canvas.press(150, 150, kLButton | modifier);
    canvas.move(200, 150, kLButton | modifier);
    canvas.release(200, 150, kLButton | modifier);
    EXPECT_EQ(canvas.listener().kinds(), "m");
    EXPECT_FLOAT_EQ(container->m_knob->getValue(), 0.5f);
  }
}

TEST_F(WidgetTest, ToolTipsAreKeptByPointerAndForwardedByTheContainer) {
  Canvas canvas(300, 300);
  auto* container = canvas.add(new TQGUIKnobContainer(CRect(0, 0, 100, 100), 1.0f, &canvas.listener(), 7));
  IThornGUIControl* control = dynamic_cast<IThornGUIControl*>(static_cast<CView*>(container->m_knob));
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetTooltip(), "");
  static const char* const kTip = "Delay time of the left channel.";
  container->SetTooltip(kTip);
  EXPECT_EQ(control->GetTooltip(), kTip);
  EXPECT_EQ(dynamic_cast<IThornGUIControl*>(static_cast<CView*>(container)), nullptr);
}

// The editor shows the tool tip of the view the pointer enters; over a knob container that must be
// the knob itself, which carries the tool tip.
TEST_F(WidgetTest, HoverOverAKnobContainerEntersTheKnob) {
  struct Observer : IMouseObserver {
    void onMouseEntered(CView* view, CFrame*) override { log.push_back({'+', view}); }
    void onMouseExited(CView* view, CFrame*) override { log.push_back({'-', view}); }
    std::vector<std::pair<char, CView*>> log;
  } observer;
  Canvas canvas(300, 300);
  canvas.frame()->registerMouseObserver(&observer);
  auto* container = canvas.add(new TQGUIKnobContainer(CRect(100, 100, 200, 200), 1.0f, &canvas.listener(), 7));
  container->SetTooltip("Feedback");
  container->AddTextLabel("Feedback", true, 0);
  canvas.move(150, 150, 0);
  canvas.move(160, 160, 0);
  ASSERT_EQ(observer.log.size(), 1u);
  EXPECT_EQ(observer.log[0].first, '+');
  auto* control = dynamic_cast<IThornGUIControl*>(observer.log[0].second);
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetTooltip(), "Feedback");
  // The caption (under the knob, from 190 to 220) belongs to the knob: the pointer stays on the
  // knob there, and a press on it turns the knob.
  canvas.move(150, 212, 0);
  EXPECT_EQ(observer.log.size(), 1u);
  canvas.press(150, 212);
  canvas.move(150, 192);
  canvas.release(150, 192);
  EXPECT_EQ(canvas.listener().kinds(), "bve");
  canvas.move(20, 20, 0);
  ASSERT_GE(observer.log.size(), 2u);
  EXPECT_EQ(observer.log[1], std::make_pair('-', static_cast<CView*>(container->m_knob)));
  canvas.frame()->unregisterMouseObserver(&observer);
}

}  // namespace
}  // namespace widget_test

namespace widget_test {
namespace {

// A knob draws with the colours of the provider installed when it was built, so an editor's knobs
// keep their scheme while another editor of the process installs its own provider.
TEST_F(WidgetTest, KnobKeepsTheColoursOfTheProviderItWasBuiltWith) {
  struct RedProvider : FakeProvider {
    CColor GetActiveColor(bool) override { return CColor(255, 0, 0, 255); }
  } red;
  const double height = 114;
  Canvas canvas(height + 20, height + 20);
  CBitmap* strip = makeStrip(static_cast<int>(height), static_cast<int>(height), {kStripColour, kStripColour});
  auto* knob = canvas.add(new TQGUIKnob(CRect(10, 10, 10 + height, 10 + height), &canvas.listener(), 1, 2, height,
                                        strip));
  strip->forget();
  knob->setValue(1.f);
  TQGUIHelper::AssignColorsClass(&red);
  canvas.render();
  const double u = height / 100;
  const CPoint centre(10 + 12.5 * u + (height - 24 * u) / 2, 10 + 8 * u + (height - 24 * u) / 2);
  const CPoint top = onCircle(centre, (height - 24 * u) / 2, 270);
  EXPECT_TRUE(canvas.at(top.x, top.y).isAccent());
  TQGUIHelper::AssignColorsClass(&m_provider);
}

}  // namespace
}  // namespace widget_test
