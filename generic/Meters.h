#pragma once
// Level meters with ballistics: CSockMeterDetector is a one-pole envelope follower (peak,
// mean square or RMS, with an optional 60 dB logarithmic scale) run once per redraw;
// CVuMeterZK shows its output as an LED strip or as one frame of an analog film strip.
#include "sdk/vstgui/VuMeter.h"

namespace VSTGUI {

class CSockMeterDetector {
public:
    static constexpr float ANALOG_TC = -1.0023934841156006f;  // ln(0.367)
    static constexpr float DIGITAL_TC = -4.605170249938965f;  // ln(0.01)
    enum : unsigned int { kPeak = 0, kMeanSquare = 1, kRMS = 2 };

    // `sampleRate` is in updates per second.
    void init(float sampleRate, float attackMs, float releaseMs, bool analogTC, unsigned int detectMode,
              bool logScale);
    void setAttackTime(float ms);
    void setReleaseTime(float ms);
    void setTCModeAnalog(bool analog);
    void prepareForPlay();
    // One update with the level `input`; the display level, 0..1.
    float detect(float input);

    // The one-pole coefficient exp(k / (ms x rate x 0.001)); 0 for a time of 0.
    float coefficient(float ms) const;

    unsigned int m_detectMode = kPeak;
    float m_reserved = 0.f;
    float m_attackCoeff = 0.f;
    float m_releaseCoeff = 0.f;
    float m_attackMs = 0.f;
    float m_releaseMs = 0.f;
    float m_sampleRate = 44100.f;
    float m_envelope = 0.f;
    bool m_analogTC = false;
    bool m_logScale = false;
};

// The pixels of an LED strip `extent` long that `ledTerm` of `ledCount` LEDs cover, rounded
// to the nearest pixel; 0 when under one pixel.
CCoord ledShift(CCoord extent, int32 ledTerm, int32 ledCount);

class CVuMeterZK : public CVuMeter {
public:
    CVuMeterZK(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32 ledCount, bool inverted, bool analog,
               int32 style);
    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;

    // The film-strip row an analog meter shows for a detector output `m`.
    CCoord analogRow(float m) const;
    // The LED term of the current style for a level `v` over `n` LEDs.
    int32 ledTerm(float v, int32 n) const;

    bool m_inverted;
    bool m_analog;
    double m_zeroFrame = 52;
    double m_imageHeight = 65;
    double m_frameCount = 80;
    CSockMeterDetector m_detector;

private:
    void drawAnalog(CDrawContext* context);
    void drawLeds(CDrawContext* context);
};

}  // namespace VSTGUI
