/*
 * Small drawing helpers. Each path fill asks the context for a graphics path and draws nothing
 * when none comes back. It then fills the path with a two-stop gradient or a plain colour. The
 * caption helper restyles a label for the enabled or disabled state.
 */
#include "widgets/TQGUIPaint.h"

#include "widgets/TQGUIHelper.h"

namespace VSTGUI {

CColor TQGUIWithAlpha(CColor color, uint8 alpha) {
  color.alpha = alpha;
  return color;
}

// Brings `to` into the range from `from` to `from + 360`. For example, from 138 and to 42 gives
// 402.
double TQGUIClockwiseEnd(double from, double to) {
  while (to < from) to += 360.0;
  while (to > from + 360.0) to -= 360.0;
  return to;
}

void TQGUIFillEllipseGradient(CDrawContext* context, const CRect& square, const CColor& startColor,
                              const CColor& endColor, const CPoint& start, const CPoint& end) {
  // adopt takes over the reference the create call returns, so the path is released when the
  // pointer goes out of scope.
  SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
  if (!path) return;
  path->addEllipse(square);
  SharedPointer<CGradient> gradient =
      SharedPointer<CGradient>::adopt(CGradient::create(0.0, 1.0, startColor, endColor));
  context->fillLinearGradient(path, *gradient, start, end, false);
}

void TQGUIFillRoundRectVerticalGradient(CDrawContext* context, const CRect& rect, double radius,
                                        const CColor& topColor, const CColor& bottomColor) {
  SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
  if (!path) return;
  path->addRoundRect(rect, radius);
  SharedPointer<CGradient> gradient =
      SharedPointer<CGradient>::adopt(CGradient::create(0.0, 1.0, topColor, bottomColor));
  // The gradient line runs from the top-left to the bottom-left corner, so the colour changes only
  // vertically.
  context->fillLinearGradient(path, *gradient, rect.getTopLeft(), rect.getBottomLeft(), false);
}

void TQGUIFillRoundRect(CDrawContext* context, const CRect& rect, double radius, const CColor& color) {
  SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
  if (!path) return;
  path->addRoundRect(rect, radius);
  context->setFillColor(color);
  context->drawGraphicsPath(path, CDrawContext::kPathFilled);
}

void TQGUIShowCaptionEnabled(CTextLabel* caption, bool enabled, float scale) {
  if (enabled) {
    caption->setFontColor(TQGUIHelper::m_colors->GetControllerTextColor());
    // When enabled, frame width 0 hides the frame. When disabled, a frame of 2 design pixels,
    // scaled, outlines the caption in the same faint white as its text.
    caption->setFrameColor(CColor(0, 0, 0, 60));
    caption->setFrameWidth(0);
  } else {
    const CColor faint(255, 255, 255, 60);
    caption->setFontColor(faint);
    caption->setFrameColor(faint);
    caption->setFrameWidth(2 * scale);
  }
}

}  // namespace VSTGUI
