#pragma once
// The LFO picture: one cycle of the shape as a soft glow of dots, pre-rendered whenever the shape
// changes, and a bright head that runs along it with a fading trail, moved by the editor's tick.

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/View.h"

namespace VSTGUI {

class TQGUIWaveFormView : public CView {
 public:
  TQGUIWaveFormView(const CRect& size, float scale);
  ~TQGUIWaveFormView() override;

  void draw(CDrawContext* context) override;

  void AddWaveDataPoint(double value);
  virtual void ClearBuffer();
  // Renders the glow of the whole cycle into an offscreen picture for `frame`; without a frame it
  // only records it.
  void CacheLFOWave(CFrame* frame);

  void DrawLFOWaveDot(CDrawContext* context);
  void DrawLFOWaveLine(CDrawContext* context);
  void DrawSignalWave(CDrawContext* context);

  // The shape, one value in -1..1 per horizontal pixel: m_pointCount + 1 entries owned by the view,
  // of which the plug-in fills the first m_pointCount.
  double* m_waveBuffer = nullptr;
  int32_t m_writeIndex = 0;
  int32_t m_pointCount = 0;
  int32_t m_margin = 0;  // the shape spans the view height minus this
  double m_xOffset = 0.0;
  double m_position = 0.0;  // head position in points, 0 to m_pointCount
  int32_t m_drawMode = 0;   // 0 glowing dots with a running head, 1 framed background only
  CColor m_waveColor = CColor(255, 255, 255, 255);  // its alpha is not used
  bool m_disabled = false;                          // true: nothing at all is drawn
  float m_scale = 1.0f;
  CBitmap* m_cachedWave = nullptr;
  CFrame* m_frame = nullptr;

 protected:
  // Centre of the dot of buffer point `index` (or of a fractional position) drawn for `value`.
  double pointX(const CRect& view, double position) const;
  double pointY(const CRect& view, double value) const;
  void drawFramedBackground(CDrawContext* context, double lineWidth);

 private:
  void releaseCachedWave();
  void renderGlow(CDrawContext* context);
  void drawTrail(CDrawContext* context, const CRect& view);
  void drawHead(CDrawContext* context, const CRect& view);
};

// A variant for envelope display; the product never creates it.
class TQGUIEnvelopeWaveFormView : public TQGUIWaveFormView {
 public:
  TQGUIEnvelopeWaveFormView(const CRect& size, float scale);

  void draw(CDrawContext* context) override;
  void ClearBuffer() override;

  double m_envelopeLevels[2] = {-120.0, -120.0};
};

}  // namespace VSTGUI
