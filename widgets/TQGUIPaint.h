#pragma once
// Small drawing and styling helpers shared by the kit's controls.

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

CColor TQGUIWithAlpha(CColor color, uint8 alpha);

// The end angle to hand to the arc drawing so that the arc runs clockwise from `from` to `to`
// (never more than one turn; equal angles give an empty arc).
double TQGUIClockwiseEnd(double from, double to);

// Fills the ellipse inscribed in `square` with a two-colour linear gradient from `start` to `end`.
void TQGUIFillEllipseGradient(CDrawContext* context, const CRect& square, const CColor& startColor,
                              const CColor& endColor, const CPoint& start, const CPoint& end);

// Fills a rounded rectangle with a gradient running from its top edge to its bottom edge.
void TQGUIFillRoundRectVerticalGradient(CDrawContext* context, const CRect& rect, double radius,
                                        const CColor& topColor, const CColor& bottomColor);

void TQGUIFillRoundRect(CDrawContext* context, const CRect& rect, double radius, const CColor& color);

// The caption look of the knob and slider containers: the provider's caption colour when enabled,
// a faint white text and frame when disabled.
void TQGUIShowCaptionEnabled(CTextLabel* caption, bool enabled, float scale);

}  // namespace VSTGUI
