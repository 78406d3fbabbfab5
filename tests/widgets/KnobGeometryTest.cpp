// Value arc and end lights of the knob, for each arc mode around the thresholds.
#include <gtest/gtest.h>

#include <cmath>

#include "widgets/TQGUIKnobGeometry.h"

using namespace VSTGUI;

namespace {

struct ArcCase {
  int mode;
  double value;
  bool drawn;
  double from, to;  // checked only when drawn
  bool minLit, maxLit;
};

// Angles on screen: 138 is the lower left end, 270 the top, 402 (= 42) the lower right end.
const ArcCase kArcCases[] = {
    {0, 0.0, false, 0, 0, false, false},
    {0, 0.003, false, 0, 0, true, false},
    {0, 0.02, false, 0, 0, true, false},
    {0, 0.04, true, 138, 138, true, false},
    {0, 0.5, true, 138, 270, true, false},
    {0, 0.96, true, 138, 402, true, false},
    {0, 0.97, true, 138, 402, true, false},
    {0, 0.997, true, 138, 402, true, false},
    {0, 1.0, true, 138, 402, true, true},
    {1, 0.0, true, 138, 42, true, true},
    {1, 0.5, true, 270, 42, false, true},
    {1, 0.96, true, 402, 42, false, true},
    {1, 0.98, false, 0, 0, false, true},
    {1, 1.0, false, 0, 0, false, false},
    {2, 0.0, true, 138, 270, true, false},
    {2, 0.25, true, 138 + 0.21 * 264 / 0.92, 270, false, false},
    {2, 0.5, true, 270, 270, false, false},
    {2, 0.75, true, 270, 138 + 0.71 * 264 / 0.92, false, false},
    {2, 1.0, true, 270, 402, false, true},
    {3, 0.5, false, 0, 0, false, false},
    {3, 0.002, false, 0, 0, true, false},
};

TEST(KnobArc, FollowsModeValueAndThresholds) {
  for (const ArcCase& c : kArcCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value);
    const TQGUIKnobArc arc = TQGUIKnobArcFor(c.mode, c.value);
    EXPECT_EQ(arc.drawn, c.drawn);
    if (c.drawn) {
      // The arc is drawn clockwise, so compare angles modulo a full turn.
      EXPECT_NEAR(std::fmod(arc.fromAngle + 720.0, 360.0), std::fmod(c.from + 720.0, 360.0), 1e-9);
      EXPECT_NEAR(std::fmod(arc.toAngle + 720.0, 360.0), std::fmod(c.to + 720.0, 360.0), 1e-9);
    }
    EXPECT_EQ(arc.minLightLit, c.minLit);
    EXPECT_EQ(arc.maxLightLit, c.maxLit);
  }
}

TEST(KnobArc, AngleCoversTheTravelAndExtrapolates) {
  EXPECT_DOUBLE_EQ(TQGUIKnobAngle(0.04), 138.0);
  EXPECT_DOUBLE_EQ(TQGUIKnobAngle(0.5), 270.0);
  EXPECT_DOUBLE_EQ(TQGUIKnobAngle(0.96), 402.0);
  // The pointer of the vector knob is not clamped: it overshoots a little at both ends.
  EXPECT_NEAR(TQGUIKnobAngle(0.0), 126.52, 0.01);
  EXPECT_NEAR(TQGUIKnobAngle(1.0), 413.48, 0.01);
}

}  // namespace
