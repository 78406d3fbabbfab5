#pragma once
// The points of the wave view's fading trail behind the LFO head.

#include <cstdint>
#include <vector>

namespace VSTGUI {

struct TQGUITrailPoint {
  int32_t step = 0;        // the trail counter i: every second point from about 50 behind the head
  int32_t index = 0;       // the buffer index drawn for it
  bool startsSegment = false;  // drawn as a dot and not joined to the point before it
  uint8_t alpha = 0;       // alpha of the segment ending here: 0 at the oldest point, up to 200
};

// The trail for a head at `position` (in points) over a cycle of `pointCount` points. Counters
// below 0 wrap to the end of the cycle; those that would still lie before the buffer (a cycle
// shorter than the trail) are left out, as are indexes at or past the end of the cycle.
std::vector<TQGUITrailPoint> TQGUIWaveTrailPoints(double position, int32_t pointCount);

// trunc(position) as a point number; a position that is not finite counts as point 0, one far
// out of any cycle is held far out.
int32_t TQGUIWavePoint(double position);

// The buffer index the head reads: trunc(position), kept inside the filled part of the buffer.
int32_t TQGUIWaveHeadIndex(double position, int32_t pointCount);

}  // namespace VSTGUI
