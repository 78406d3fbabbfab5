// The wave view's trail: which buffer points it visits and how it fades in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "widgets/TQGUIWaveTrail.h"

using namespace VSTGUI;

namespace {

// Points step the counter by 2. Alpha rises by 4 per unit of counter from the trail start and
// stops at 200. When the counter turns non-negative, the next point (step 1) opens a new segment,
// because it jumps from the end of the buffer back to its start.
TEST(WaveTrail, HeadNearTheStartTakesItsTailFromTheEndOfTheCycle) {
  const int32_t pointCount = 276;
  const auto points = TQGUIWaveTrailPoints(10.0, pointCount);
  ASSERT_FALSE(points.empty());
  // start = 10 - 49 = -39; negative counters read i - 1 + pointCount.
  EXPECT_EQ(points.front().step, -39);
  EXPECT_EQ(points.front().index, -39 - 1 + pointCount);
  EXPECT_EQ(points.back().step, 9);
  std::vector<int32_t> lastIndexes;
  for (size_t k = points.size() - 5; k < points.size(); ++k) lastIndexes.push_back(points[k].index);
  EXPECT_EQ(lastIndexes, (std::vector<int32_t>{1, 3, 5, 7, 9}));
  for (const auto& p : points) {
    SCOPED_TRACE(p.step);
    EXPECT_EQ(p.alpha, std::min(4 * (p.step + 39), 200));
    EXPECT_EQ(p.startsSegment, p.step == -39 || p.step == 1);
  }
}

// The start counter is odd: head 100 starts at 51 (100 − 49). Head 101.7 starts at 51 and ends at
// 101, and head 60 runs from 11 to 59. The second point's alpha is 8 because it is 2 counts after
// the start.
TEST(WaveTrail, CounterStartsOnAnOddNumberAndFadesUpTo200) {
  struct Case {
    double position;
    int32_t first, last;
  } cases[] = {{100.0, 51, 99}, {101.7, 51, 101}, {60.0, 11, 59}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const auto points = TQGUIWaveTrailPoints(c.position, 276);
    EXPECT_EQ(points.front().step, c.first);
    EXPECT_EQ(points.back().step, c.last);
    EXPECT_EQ(points.front().alpha, 0);
    EXPECT_EQ(points[1].alpha, 8);
    EXPECT_LE(points.back().alpha, 200);
  }
}

TEST(WaveTrail, NeverLeavesTheFilledBuffer) {
  // A view narrower than the trail and a head at or past the end of the cycle.
  for (double position : {0.0, 3.0, 20.0, 29.999, 30.0}) {
    SCOPED_TRACE(position);
    for (const auto& p : TQGUIWaveTrailPoints(position, 30)) {
      EXPECT_GE(p.index, 0);
      EXPECT_LT(p.index, 30);
    }
  }
  // The head index is clamped to 0 to pointCount − 1: both 275.99 and 276 give the last point. A
  // pointCount of 0 gives 0.
  EXPECT_EQ(TQGUIWaveHeadIndex(275.99, 276), 275);
  EXPECT_EQ(TQGUIWaveHeadIndex(276.0, 276), 275);
  EXPECT_EQ(TQGUIWaveHeadIndex(-1.0, 276), 0);
  EXPECT_EQ(TQGUIWaveHeadIndex(5.0, 0), 0);
}

TEST(WaveTrail, PositionsOutOfAnyCycleStayInsideTheBuffer) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double position;
    int32_t head;
  } cases[] = {{std::nan(""), 0}, {inf, 0}, {-inf, 0}, {1e300, 275}, {-1e300, 0}, {3e9, 275}, {-3e9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(TQGUIWaveHeadIndex(c.position, 276), c.head);
    for (const auto& p : TQGUIWaveTrailPoints(c.position, 276)) {
      EXPECT_GE(p.index, 0);
      EXPECT_LT(p.index, 276);
    }
  }
}

}  // namespace
