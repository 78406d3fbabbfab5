#pragma once
// Painters of the lit switches, buttons, selector lists and slider parts. Frame 0 of a
// two-frame button is its "off" (or resting) look and frame 1 its "on" (or hovered) look;
// a selector strip has one frame per position with that position lit.

#include "tools/pictures/Picture.h"

#include <vector>

namespace pictures {

enum class Look { Normal, Disabled };

FramePainter powerButton(double iconScale);
FramePainter abButton();
FramePainter syncButton(Look look);
FramePainter delaySyncButton();
FramePainter linkButton();
FramePainter saveButton();
FramePainter panelCommandButton(const char* label);
FramePainter dialogButton(const char* label);
FramePainter optionArrow(bool left);
FramePainter optionValueBox();
FramePainter colorSwatch(bool half);

// A column of selector rows; litRow -1 for none. Used by switch strips and their backdrops.
struct RowList
{
    std::vector<const char*> labels;
    double x, y, width, rowHeight;
};
void paintRows(cairo_t* cr, const RowList& rows, int litRow, const Color& accent, Look look);

FramePainter rowSwitch(RowList rows);            // frame k lights row k
FramePainter rowBackdrop(std::vector<RowList> lists, double width, double height,
                         const char* footer, Look look);

// The four LFO shapes side by side; lit segment per frame.
FramePainter waveSwitch();
FramePainter waveBackdrop(Look look);

FramePainter sliderTrack();
FramePainter sliderHandle(Look look);

} // namespace pictures
