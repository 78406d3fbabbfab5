/*
 * Draws one cycle of a wave kept in a ring buffer, one sample per horizontal pixel. It can draw a
 * pre-rendered glow with a moving head and fading trail, a framed background, or, in the subclass,
 * an envelope background. AddWaveDataPoint fills the buffer, and CacheLFOWave renders the glow of
 * the whole buffer into an offscreen bitmap. The LFO drawing methods paste that bitmap, then add
 * the trail and head at m_position, so the glow only follows the buffer after CacheLFOWave runs
 * again. pointX and pointY turn buffer positions and values into pixels for every drawing path.
 */
#include "widgets/TQGUIWaveView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sdk/vstgui/OffscreenContext.h"
#include "widgets/TQGUIPaint.h"
#include "widgets/TQGUIWaveTrail.h"

namespace VSTGUI {

namespace {

// Alpha of the pre-rendered glow dots; the trail and head draw over them with their own alphas.
constexpr uint8_t kGlowAlpha = 50;
constexpr int32_t kSteepEdge = 10;  // vertical jumps above this many pixels are filled in
const CColor kFramedBackground(50, 50, 50, 255);
const CLineStyle kRoundLines(CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound);

// A zero-length line with round caps is a disc of the line width.
void drawDot(CDrawContext* context, const CPoint& centre) { context->drawLine(centre, centre); }

// The jump (in whole pixels) from `from` to `to`, or 0 when it is not steep enough to fill.
// A fill never runs further than the view is high (values far out of range would otherwise
// draw without end).
int32_t steepJump(double from, double to, double viewHeight) {
  // A zero or negative view height still allows a one-pixel jump, so the clamp range is never
  // empty.
  const double limit = std::max(viewHeight, 1.0);
  // TQGUIWavePoint truncates toward zero and turns a NaN difference into 0: a difference of 10.7
  // gives 10 and no fill, while 11.2 gives 11.
  const int32_t jump = TQGUIWavePoint(std::clamp(to - from, -limit, limit));
  return std::abs(jump) > kSteepEdge ? jump : 0;
}

}  // namespace

TQGUIWaveFormView::TQGUIWaveFormView(const CRect& size, float scale) : CView(size), m_scale(scale) {
  // A view narrower than one pixel still gets a one-entry buffer; its point count of 0 makes
  // AddWaveDataPoint and the trail and head drawing do nothing.
  const int32_t width = std::max(static_cast<int32_t>(size.getWidth()), 1);
  // Every entry starts at 0, also the last one that the plug-in never fills: the head may rest there.
  m_waveBuffer = new double[static_cast<size_t>(width)]();
  // For a 200-pixel view the buffer has 200 entries, and AddWaveDataPoint cycles through indexes 0
  // to 198 only.
  m_pointCount = width - 1;
  // 20% of the height is left free, split above and below the shape by pointY.
  m_margin = static_cast<int32_t>(0.2 * size.getHeight());
}

TQGUIWaveFormView::~TQGUIWaveFormView() {
  delete[] m_waveBuffer;
  releaseCachedWave();
}

// The value lands at m_writeIndex, which wraps to 0 after the last filled entry, so after
// m_pointCount calls the oldest values are overwritten.
void TQGUIWaveFormView::AddWaveDataPoint(double value) {
  if (m_pointCount <= 0) return;
  m_waveBuffer[m_writeIndex] = value;
  if (++m_writeIndex >= m_pointCount) m_writeIndex = 0;
}

void TQGUIWaveFormView::ClearBuffer() {
  // Only the filled entries are zeroed, and restarting the write index makes the next sample land
  // at the left edge again.
  std::fill(m_waveBuffer, m_waveBuffer + m_pointCount, 0.0);
  m_writeIndex = 0;
}

double TQGUIWaveFormView::pointX(const CRect& view, double position) const {
  // The 5 and 3 times scale terms net to 2 * scale: with left 10, no offset and scale 1, position
  // 5 lands at x 17.
  return view.left + m_xOffset + 5 * m_scale + position - 3 * m_scale;
}

double TQGUIWaveFormView::pointY(const CRect& view, double value) const {
  const double height = view.getHeight();
  // For top 0, bottom 100, margin 20 and scale 1, values 1, 0 and -1 give y 11, 51 and 91.
  return (view.bottom + 4 * m_scale - height / 2) - (height - m_margin) * value / 2 - 3 * m_scale;
}

void TQGUIWaveFormView::releaseCachedWave() {
  if (m_cachedWave) m_cachedWave->forget();
  m_cachedWave = nullptr;  // never left pointing at a released picture
}

void TQGUIWaveFormView::CacheLFOWave(CFrame* frame) {
  m_frame = frame;
  if (!frame) return;
  // With a frame the old picture is released first, so a failed offscreen creation leaves no
  // picture instead of a stale one; without a frame the old one is kept.
  releaseCachedWave();
  SharedPointer<COffscreenContext> offscreen = COffscreenContext::create(frame, getWidth(), getHeight(), 1.0);
  if (!offscreen) return;
  offscreen->beginDraw();
  offscreen->setDrawMode(kAntiAliasing);
  renderGlow(offscreen);
  offscreen->endDraw();
  m_cachedWave = offscreen->getBitmap();
  // The view takes its own reference so the bitmap outlives the offscreen context;
  // releaseCachedWave gives it back.
  m_cachedWave->remember();
}

// The offscreen picture is the size of the view, so the shape is laid out from (0, 0).
void TQGUIWaveFormView::renderGlow(CDrawContext* context) {
  if (!m_waveBuffer) return;
  const CRect picture(0, 0, getWidth(), getHeight());
  const CColor glow = TQGUIWithAlpha(m_waveColor, kGlowAlpha);
  context->setFillColor(glow);
  context->setFrameColor(glow);
  context->setLineWidth(6 * m_scale);
  context->setLineStyle(kRoundLines);
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  double previousY = 0;
  for (int32_t k = 0; k < m_pointCount; ++k) {
    const CPoint dot(pointX(picture, k), pointY(picture, m_waveBuffer[k]));
    // The first point has no predecessor, so it is compared with itself and never fills.
    if (k == 0) previousY = dot.y;
    drawDot(context, dot);
    // Steep edges such as a square wave's get a dot on every pixel up to the previous point.
    const int32_t jump = steepJump(dot.y, previousY, picture.getHeight());
    // Example: a dot at y 11 after one at y 91 gives a jump of 80 and 81 dots at y 11 through 91.
    const int32_t direction = jump > 0 ? 1 : -1;
    for (int32_t step = 0; jump != 0 && step <= std::abs(jump); ++step)
      drawDot(context, CPoint(dot.x, dot.y + direction * step));
    previousY = dot.y;
  }
}

void TQGUIWaveFormView::draw(CDrawContext* context) {
  if (m_disabled) return;
  // A background bitmap replaces both wave modes, and a mode other than 0 or 1 draws nothing.
  if (CBitmap* background = getDrawBackground()) {
    background->draw(context, getViewSize());
  } else if (m_drawMode == 0) {
    DrawLFOWaveDot(context);
  } else if (m_drawMode == 1) {
    DrawSignalWave(context);
  }
  setDirty(false);
}

void TQGUIWaveFormView::DrawLFOWaveDot(CDrawContext* context) {
  const CRect view = getViewSize();
  context->setLineWidth(3);
  if (m_cachedWave) m_cachedWave->draw(context, view, CPoint(0, 0), 1.0f);
  context->setDrawMode(kAntiAliasing);
  // Without points only the glow is shown.
  if (!m_waveBuffer || m_pointCount <= 0) return;
  context->setLineWidth(6 * m_scale);
  context->setLineStyle(kRoundLines);
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  // The trail is drawn first so the head's discs cover its newest end.
  drawTrail(context, view);
  drawHead(context, view);
}

void TQGUIWaveFormView::drawTrail(CDrawContext* context, const CRect& view) {
  CPoint previous;
  // Trail points come at every second buffer index, oldest first, with alpha rising toward the
  // head; their x is the integer index, while the head uses the fractional position.
  for (const TQGUITrailPoint& point : TQGUIWaveTrailPoints(m_position, m_pointCount)) {
    const CPoint here(pointX(view, point.index), pointY(view, m_waveBuffer[point.index]));
    const CColor color = TQGUIWithAlpha(m_waveColor, point.alpha);
    context->setFrameColor(color);
    // A segment start is joined to itself, a zero-length line that the round caps turn into a dot.
    if (point.startsSegment) previous = here;
    context->drawLine(previous, here);
    // A steep segment is filled with vertical strokes, each one pixel longer than the last.
    const int32_t jump = steepJump(here.y, previous.y, view.getHeight());
    const int32_t direction = jump > 0 ? 1 : -1;
    for (int32_t length = 0; jump != 0 && length <= std::abs(jump); ++length)
      context->drawLine(here, CPoint(here.x, here.y + direction * length));
    previous = here;
  }
}

void TQGUIWaveFormView::drawHead(CDrawContext* context, const CRect& view) {
  const double value = m_waveBuffer[TQGUIWaveHeadIndex(m_position, m_pointCount)];
  // A NaN or infinite position or sample puts the head at position 0 or on the centre line.
  const double position = std::isfinite(m_position) ? m_position : 0.0;
  const CPoint centre(pointX(view, position), pointY(view, std::isfinite(value) ? value : 0.0));
  const struct {
    double diameter;
    uint8_t alpha;
  } discs[] = {{10 * m_scale, 150}, {9 * m_scale, 255}};
  // The wider disc at alpha 150 goes down first and the opaque one over it, leaving a soft rim:
  // radii 5 and 4.5 at scale 1.
  for (const auto& disc : discs) {
    const CRect square(centre.x - disc.diameter / 2, centre.y - disc.diameter / 2, centre.x + disc.diameter / 2,
                       centre.y + disc.diameter / 2);
    context->setFillColor(TQGUIWithAlpha(m_waveColor, disc.alpha));
    context->drawEllipse(square, kDrawFilled);
  }
}

// An alternative look: a sweeping band that fades in towards the head.
void TQGUIWaveFormView::DrawLFOWaveLine(CDrawContext* context) {
  const CRect view = getViewSize();
  if (m_cachedWave) m_cachedWave->draw(context, view, CPoint(0, 0), 1.0f);
  context->setDrawMode(kAntiAliasing | kNonIntegralMode);
  const double headX = pointX(view, m_position);
  context->setLineWidth(3 * m_scale);
  context->setFrameColor(TQGUIWithAlpha(m_waveColor, 180));
  context->drawLine(CPoint(headX, view.top + 5), CPoint(headX, view.bottom - 5));
  // Each band is a 70-pixel rounded rectangle ending at `right`, and its gradient runs
  // horizontally from alpha 0 at the left edge to 80 at the right.
  auto band = [&](double right) {
    const CRect rect(right - 70, view.top + 5, right, view.bottom - 5);
    // adopt takes over the reference that createGraphicsPath and CGradient::create return, so both
    // objects are released with the pointers.
    SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
    path->addRoundRect(rect, 4 * m_scale);
    SharedPointer<CGradient> gradient = SharedPointer<CGradient>::adopt(
        CGradient::create(0.0, 1.0, TQGUIWithAlpha(m_waveColor, 0), TQGUIWithAlpha(m_waveColor, 80)));
    context->fillLinearGradient(path, *gradient, CPoint(rect.left, rect.top), CPoint(rect.right, rect.top));
  };
  band(headX);
  // Below position 70 a second band ends 70 - position pixels short of the right edge: at position
  // 30 it spans view.right - 110 to view.right - 40.
  if (m_position < 70) band(view.right - 70 + m_position);
  const double diameter = 9 * m_scale;
  context->setFillColor(TQGUIWithAlpha(m_waveColor, 255));
  // The disc sits on the view's vertical centre, not on the sample value.
  context->drawEllipse(CRect(headX - diameter / 2, view.top + view.getHeight() / 2 - diameter / 2,
                             headX + diameter / 2, view.top + view.getHeight() / 2 + diameter / 2),
                       kDrawFilled);
}

void TQGUIWaveFormView::DrawSignalWave(CDrawContext* context) { drawFramedBackground(context, 1); }

void TQGUIWaveFormView::drawFramedBackground(CDrawContext* context, double lineWidth) {
  context->setLineWidth(lineWidth);
  context->setFillColor(kFramedBackground);
  context->setFrameColor(kBlackCColor);
  context->drawRect(getViewSize(), kDrawFilledAndStroked);
}

TQGUIEnvelopeWaveFormView::TQGUIEnvelopeWaveFormView(const CRect& size, float scale)
    : TQGUIWaveFormView(size, scale) {
  // Every filled entry starts at -120 instead of the base class's 0.
  std::fill(m_waveBuffer, m_waveBuffer + m_pointCount, -120.0);
}

void TQGUIEnvelopeWaveFormView::ClearBuffer() {
  // The base class also resets the write index; its zeros are then overwritten with -120.
  TQGUIWaveFormView::ClearBuffer();
  std::fill(m_waveBuffer, m_waveBuffer + m_pointCount, -120.0);
}

// Envelopes ignore m_disabled: they always show their background.
void TQGUIEnvelopeWaveFormView::draw(CDrawContext* context) {
  // It draws no samples and ignores m_drawMode; without a bitmap the frame stroke is 2 wide.
  if (CBitmap* background = getDrawBackground())
    background->draw(context, getViewSize());
  else
    drawFramedBackground(context, 2);
  setDirty(false);
}

}  // namespace VSTGUI
