/*
 * Draws and drives the kit's rotary knob on top of the base film-strip knob. Each draw first snaps
 * the value to its steps, lets the base draw its frame, and then either overlays a glowing arc and
 * end lights scaled to the frame height or, with no frame, paints the whole knob from the view's
 * height. The arc and the lit lights come from TQGUIKnobArcFor, given the arc mode and the value.
 * Presses and the wheel set m_touched for the editor to read.
 */
#include "widgets/TQGUIKnob.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/DrawContext.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIKnobGeometry.h"
#include "widgets/TQGUIPaint.h"

namespace VSTGUI {

namespace {

const CColor kGrey(100, 100, 100, 255);
const CColor kFaceShadow(20, 20, 20, 170);
const CColor kFaceLight(135, 135, 135, 255);
const CColor kFaceDark(65, 65, 65, 255);
constexpr double kRoughPi = 3.14;  // the pointer is turned with this, not with the full pi

// Positions of the two end lights (top-left corners of their squares) in units of u.
constexpr double kLightTop = 87.0;
constexpr double kMinLightLeft = 28.0;
constexpr double kMaxLightLeft = 79.5;

CRect squareAt(double left, double top, double side) { return CRect(left, top, left + side, top + side); }

void fillDisc(CDrawContext* context, const CRect& square, const CColor& color) {
  context->setFillColor(color);
  context->drawEllipse(square, kDrawFilled);
}

void strokeArc(CDrawContext* context, const CRect& square, const TQGUIKnobArc& arc) {
  context->drawArc(square, static_cast<float>(arc.fromAngle),
                   static_cast<float>(TQGUIClockwiseEnd(arc.fromAngle, arc.toAngle)), kDrawStroked);
}

}  // namespace

TQGUIKnob::TQGUIKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                     double heightOfOneImage, CBitmap* background)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, CPoint(0, 0)),
      m_colors(TQGUIHelper::m_colors) {}

TQGUIKnob::TQGUIKnob(const CRect& size, IControlListener* listener, int32_t tag)
    : CAnimKnob(size, listener, tag, 0, 0.0, nullptr, CPoint(0, 0)), m_colors(TQGUIHelper::m_colors) {}

CColor TQGUIKnob::accentColor() const {
  IThornGUIColors* colors = m_colors ? m_colors : TQGUIHelper::m_colors;
  // Prefers the provider captured at construction, then the current static one, and falls back to
  // a fixed blue when neither exists.
  return colors ? colors->GetActiveColor(false) : CColor(13, 164, 245, 255);
}

void TQGUIKnob::draw(CDrawContext* context) {
  // Snapping before the base draw makes the frame and the overlay both show the snapped value.
  snapToSteps();
  CAnimKnob::draw(context);
  if (getHeightOfOneImage() > 0)
    drawBitmapOverlay(context);
  else
    drawVectorKnob(context);
}

CMouseEventResult TQGUIKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
  m_touched = true;
  return CAnimKnob::onMouseDown(where, buttons);
}

bool TQGUIKnob::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons) {
  m_touched = true;
  return CAnimKnob::onWheel(where, axis, distance, buttons);
}

void TQGUIKnob::SetEnabled(bool enabled) {
  m_enabled = enabled;
  setMouseEnabled(enabled);
  invalid();
}

void TQGUIKnob::SetContainerOffset(CPoint topLeft) {
  // Invalidating before and after the move repaints both the old and the new place.
  invalid();
  CRect size = getViewSize();
  size.moveTo(topLeft);
  setViewSize(size);
  sizeToFit();
  invalid();
}

// The snapped value is stored, so a later drag continues from it.
void TQGUIKnob::snapToSteps() {
  if (m_steps <= 0) return;
  const float steps = static_cast<float>(m_steps);
  // Truncation rounds down for non-negative values: with 4 steps, 0.6 becomes trunc(2.4) / 4 =
  // 0.5, and 1.0 stays 1.0.
  setValue(std::trunc(getValue() * steps) / steps);
}

void TQGUIKnob::drawBitmapOverlay(CDrawContext* context) {
  if (!m_enabled) return;
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  const CRect view = getViewSize();
  // Geometry is laid out on a 100-unit grid over the frame height, so a 60-pixel frame gives u =
  // 0.6.
  const double u = getHeightOfOneImage() / 100.0;
  const CColor accent = accentColor();
  const TQGUIKnobArc arc = TQGUIKnobArcFor(m_arcMode, getValue());

  auto drawLitLight = [&](double left) {
    fillDisc(context, squareAt(view.left + left * u, view.top + kLightTop * u, 7 * u), accent);
    // A second, 5u disc sits 1u inside the 7u one, centred on it.
    fillDisc(context, squareAt(view.left + (left + 1) * u, view.top + (kLightTop + 1) * u, 5 * u), accent);
  };
  if (arc.minLightLit) drawLitLight(kMinLightLeft);
  if (arc.maxLightLit) drawLitLight(kMaxLightLeft);

  if (arc.drawn) {
    // Three strokes of falling width and rising alpha make the glow.
    const CRect square = squareAt(view.left + 12.5 * u, view.top + 8 * u, view.getWidth() - 24 * u);
    const struct {
      double width;
      uint8_t alpha;
    } strokes[] = {{6, 60}, {4, 170}, {3, 255}};
    for (const auto& stroke : strokes) {
      context->setLineWidth(stroke.width * u);
      context->setFrameColor(TQGUIWithAlpha(accent, stroke.alpha));
      strokeArc(context, square, arc);
    }
  }
}

void TQGUIKnob::drawVectorKnob(CDrawContext* context) {
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  const CRect view = getViewSize();
  // Units follow the view height here, as there is no frame height.
  const double u = view.getHeight() / 100.0;
  const CColor accent = accentColor();
  const double lightDiameter = std::max(5.0, 7 * u);
  // Floors keep small knobs readable: at 40 pixels high u is 0.4, so 7u = 2.8 becomes a 5-pixel
  // light and 5u = 2 becomes a 3-pixel line.
  const double lineWidth = std::max(3.0, 5 * u);
  const TQGUIKnobArc arc = TQGUIKnobArcFor(m_arcMode, getValue());

  const CRect minLight = squareAt(view.left + kMinLightLeft * u, view.top + kLightTop * u, lightDiameter);
  const CRect maxLight = squareAt(view.left + kMaxLightLeft * u, view.top + kLightTop * u, lightDiameter);
  fillDisc(context, minLight, kGrey);
  fillDisc(context, maxLight, kGrey);
  if (arc.minLightLit) fillDisc(context, minLight, accent);
  // Both lights are painted grey first, so a lit light is the accent laid over grey.
  if (arc.maxLightLit) fillDisc(context, maxLight, accent);

  // An odd line width is centred on a half pixel to stay crisp.
  CRect arcSquare = squareAt(view.left + 12.5 * u, view.top + 8 * u, view.getWidth() - 25 * u);
  if (static_cast<int32_t>(lineWidth) % 2 == 1) arcSquare.offset(-0.5, -0.5);
  context->setLineWidth(lineWidth);
  context->setFrameColor(kGrey);
  TQGUIKnobArc track;
  track.fromAngle = kTQKnobMinAngle;
  track.toAngle = kTQKnobMaxAngle;
  // The grey track spans the full range from the minimum to the maximum angle; the value arc is
  // stroked over it in opaque accent.
  strokeArc(context, arcSquare, track);
  if (arc.drawn) {
    context->setFrameColor(TQGUIWithAlpha(accent, 255));
    strokeArc(context, arcSquare, arc);
  }

  // Below 10 pixels of height (u under 0.1) the gap between track and face is a fixed 2 pixels;
  // otherwise it is 20u.
  const double gap = 10 * u < 1 ? 2.0 : 20 * u;
  const double face = view.getWidth() - 25 * u - gap;
  // The face is shrunk by the gap and shifted by half of it, so it stays centred inside the arc
  // square.
  const CRect faceSquare = squareAt(view.left + 12.5 * u + gap / 2, view.top + 8 * u + gap / 2, face);
  CRect shadow = faceSquare;
  shadow.inset(-2 * u, -2 * u);  // 2u larger on every side
  fillDisc(context, shadow, kFaceShadow);
  TQGUIFillEllipseGradient(context, faceSquare, kFaceLight, kFaceDark, faceSquare.getTopLeft(),
                           faceSquare.getBottomRight());

  const CPoint centre = faceSquare.getCenter();
  const double radius = face / 2;
  const double radians = TQGUIKnobAngle(getValue()) / 180.0 * kRoughPi;
  const CPoint direction(std::cos(radians), std::sin(radians));
  context->setLineWidth(5 * u);
  context->setFrameColor(CColor(255, 255, 255, 255));
  // The white pointer runs from 30% to 98% of the face radius along the value's angle, leaving the
  // centre clear.
  context->drawLine(CPoint(centre.x + 0.3 * radius * direction.x, centre.y + 0.3 * radius * direction.y),
                    CPoint(centre.x + 0.98 * radius * direction.x, centre.y + 0.98 * radius * direction.y));
}

}  // namespace VSTGUI
