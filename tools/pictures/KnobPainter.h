#pragma once
// The machined knob strips: 101 frames, frame k showing the value k / 100. The strips lie
// under the knob's own value arc and end lamps, so they draw the dark groove those run in,
// the unlit lamps, and the knob itself with its pointer.

#include "tools/pictures/Picture.h"

namespace pictures {

// Geometry of the arc that the knob control strokes over its strip, for a frame of
// width x height pixels. Angles in degrees, 0 at three o'clock, growing clockwise.
struct KnobArc
{
    double centerX, centerY, radius, unit;
};
KnobArc knobArc(double width, double height);

// Angle at which a knob points for a value 0..1 (0.04 at 138 and 0.96 at 402 degrees).
double knobAngle(double value);

// Centres of the two end lamps (minimum, maximum) and their radius.
struct KnobLamps
{
    double minX, maxX, y, radius;
};
KnobLamps knobLamps(double height);

PainterFactory knobStripPainter();

} // namespace pictures
