#pragma once
// Angles and lit lights of the knob's value arc, shared by the film-strip overlay and the vector knob.
// Angles are in degrees as the arc drawing takes them: 0 at three o'clock, 90 at six, 270 at twelve,
// growing clockwise on screen.

#include <cstdint>

namespace VSTGUI {

// The knob travels from 138 through 270 to 402 (42), leaving the gap at the bottom.
constexpr double kTQKnobMinAngle = 138.0;
constexpr double kTQKnobTopAngle = 270.0;
constexpr double kTQKnobMaxAngle = 402.0;

// What the knob's ornaments show for one value and arc mode.
struct TQGUIKnobArc {
  bool drawn = false;      // false: no value arc at all
  double fromAngle = 0.0;  // the arc runs from fromAngle clockwise to toAngle
  double toAngle = 0.0;
  bool minLightLit = false;
  bool maxLightLit = false;
};

// 0.04 maps to 138 and 0.96 to 402; values outside are extrapolated (the vector pointer uses that).
double TQGUIKnobAngle(double value);

// arcMode 0 fills from the minimum, 1 to the maximum, 2 from the top outwards; other modes draw no arc.
TQGUIKnobArc TQGUIKnobArcFor(int32_t arcMode, double value);

}  // namespace VSTGUI
