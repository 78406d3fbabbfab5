#pragma once
// What a painter is given to draw one frame of a picture.

#include "tools/pictures/Paint.h"

#include <functional>

namespace pictures {

struct FrameContext
{
    double width = 0;       // one frame, in design units (the table's size at scale 1)
    double height = 0;
    int index = 0;          // frame number, 0 at the top of the strip
    int count = 1;          // frames in the strip
    Color accent;           // the hue of the folder being drawn, or the neutral steel accent
    double deviceScale = 1; // device pixels per design unit
};

// Draws one frame into (0, 0, width, height); the caller has clipped to it.
using FramePainter = std::function<void(cairo_t*, const FrameContext&)>;

// Makes a fresh painter per picture, so painters may cache layers between frames.
using PainterFactory = std::function<FramePainter()>;

// Accent of the pictures that do not change with the colour scheme.
Color neutralAccent();

} // namespace pictures
