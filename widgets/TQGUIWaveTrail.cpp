#include "widgets/TQGUIWaveTrail.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr int32_t kTrailLength = 49;  // points behind the head; the counter starts on an odd number
constexpr int32_t kAlphaPerCounter = 4;
constexpr int32_t kMaxTrailAlpha = 200;
// Far beyond any cycle, yet far from int32_t's limits so the trail's counters never overflow.
constexpr double kFarPoint = 1 << 30;
}  // namespace

int32_t TQGUIWavePoint(double position) {
  if (!std::isfinite(position)) return 0;
  return static_cast<int32_t>(std::clamp(position, -kFarPoint, kFarPoint));
}

std::vector<TQGUITrailPoint> TQGUIWaveTrailPoints(double position, int32_t pointCount) {
  std::vector<TQGUITrailPoint> points;
  const int32_t head = TQGUIWavePoint(position);
  const int32_t start = head - kTrailLength - (head & 1);
  for (int32_t i = start; i <= head; i += 2) {
    const int32_t index = i < 0 ? i - 1 + pointCount : i;
    if (index < 0 || index >= pointCount) continue;
    TQGUITrailPoint point;
    point.step = i;
    point.index = index;
    point.startsSegment = i == 0 || i == 1 || i == start || index == 0 || points.empty();
    point.alpha = static_cast<uint8_t>(std::min(kAlphaPerCounter * (i - start), kMaxTrailAlpha));
    points.push_back(point);
  }
  return points;
}

int32_t TQGUIWaveHeadIndex(double position, int32_t pointCount) {
  if (pointCount <= 0) return 0;
  return std::clamp(TQGUIWavePoint(position), 0, pointCount - 1);
}

}  // namespace VSTGUI
