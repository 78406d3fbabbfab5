/*
 * Turns a knob value in 0 to 1 and an arc mode into the value arc's angles and which end lights
 * are lit. TQGUIKnobAngle does the linear mapping, and the two clamping helpers pin values near
 * either end to the limits of the travel.
 */
#include "widgets/TQGUIKnobGeometry.h"

namespace VSTGUI {

namespace {
// Below 0.04 and above 0.96 the arc sticks to the ends of the travel.
constexpr double kArcLow = 0.04;
constexpr double kArcHigh = 0.96;

double angleClampedHigh(double value) { return value > kArcHigh ? kTQKnobMaxAngle : TQGUIKnobAngle(value); }
double angleClampedLow(double value) { return value < kArcLow ? kTQKnobMinAngle : TQGUIKnobAngle(value); }
}  // namespace

// The slope is 264 / 0.92. For example, 0.5 gives 0.46 * 264 / 0.92 + 138 = 132 + 138 = 270, the
// top.
double TQGUIKnobAngle(double value) { return (value - kArcLow) * 264.0 / 0.92 + kTQKnobMinAngle; }

TQGUIKnobArc TQGUIKnobArcFor(int32_t arcMode, double value) {
  TQGUIKnobArc arc;
  switch (arcMode) {
    case 0:
      arc.drawn = value >= kArcLow;
      arc.fromAngle = kTQKnobMinAngle;
      arc.toAngle = angleClampedHigh(value);
      break;
    case 1:
      arc.drawn = value <= kArcHigh;
      arc.fromAngle = angleClampedLow(value);
      arc.toAngle = kTQKnobMaxAngle - 360.0;
      break;
    case 2:
      arc.drawn = true;
      if (value > 0.5) {
        arc.fromAngle = kTQKnobTopAngle;
        arc.toAngle = angleClampedHigh(value);
      } else {
        arc.fromAngle = angleClampedLow(value);
        arc.toAngle = kTQKnobTopAngle;
      }
      break;
    default:
      break;
  }
  // The lights use their own 0.003 and 0.997 thresholds, not the arc's. In mode 0 the minimum
  // light is lit once the value reaches 0.003; in the other modes it is lit only while the value
  // stays at or below it.
  arc.minLightLit = (arcMode == 0 && value >= 0.003) || (arcMode != 0 && value <= 0.003);
  arc.maxLightLit = (arcMode == 1 && value <= 0.997) || (arcMode != 1 && value > 0.997);
  return arc;
}

}  // namespace VSTGUI
