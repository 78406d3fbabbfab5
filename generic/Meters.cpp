/*
 * Turns a meter's value into a smoothed display level and draws that level. CSockMeterDetector is
 * a one-pole envelope with separate attack and release coefficients, and those coefficients are
 * recomputed whenever a time or the time-constant mode changes. On each draw, CVuMeterZK bounces
 * the value and lets it fall by at most m_decreaseValue from the previous value. It stores the
 * result as the old value and feeds it to the detector, so the detector advances once per redraw.
 * The level then picks a film-strip frame or a split of the view into lit and unlit LED parts.
 */
#include "generic/Meters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "generic/FrameworkControls.h"
#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

// --- detector ---

float CSockMeterDetector::coefficient(float ms) const {
    const float product = ms * m_sampleRate;  // formed in single precision on purpose
    if (product == 0.f)
        return 0.f;  // exp(-infinity): the envelope follows the input at once
    // Example with the digital constant, 100 ms and 30 updates per second: 3000 x 0.001 = 3,
    // -4.605 / 3 = -1.535, and exp gives about 0.215 of the old envelope kept per update.
    const double k = m_analogTC ? ANALOG_TC : DIGITAL_TC;
    return static_cast<float>(std::exp(k / (static_cast<double>(product) * 0.001)));
}

// Clears the envelope and derives both coefficients from the stored times and the new rate.
void CSockMeterDetector::init(float sampleRate, float attackMs, float releaseMs, bool analogTC,
                              unsigned int detectMode, bool logScale) {
    m_envelope = 0.f;
    m_sampleRate = sampleRate;
    m_attackMs = attackMs;
    m_releaseMs = releaseMs;
    m_analogTC = analogTC;
    m_detectMode = detectMode;
    m_logScale = logScale;
    m_attackCoeff = coefficient(m_attackMs);
    m_releaseCoeff = coefficient(m_releaseMs);
}

void CSockMeterDetector::setAttackTime(float ms) {
    m_attackMs = ms;
    m_attackCoeff = coefficient(ms);
}

void CSockMeterDetector::setReleaseTime(float ms) {
    m_releaseMs = ms;
    m_releaseCoeff = coefficient(ms);
}

// Both coefficients depend on the constant, so both are rebuilt from the stored times.
void CSockMeterDetector::setTCModeAnalog(bool analog) {
    m_analogTC = analog;
    m_attackCoeff = coefficient(m_attackMs);
    m_releaseCoeff = coefficient(m_releaseMs);
}

void CSockMeterDetector::prepareForPlay() {
    m_envelope = 0.f;
    m_reserved = 0.f;
}

float CSockMeterDetector::detect(float input) {
    // Mean square and RMS smooth the squared input; peak smooths the magnitude.
    const bool squared = m_detectMode == kMeanSquare || m_detectMode == kRMS;
    const float x = squared ? input * input : std::fabs(input);
    // The attack coefficient applies while the input is above the envelope, the release
    // coefficient otherwise.
    const float c = x > m_envelope ? m_attackCoeff : m_releaseCoeff;
    // Equals c x envelope + (1 - c) x input: with envelope 0, input 1 and c 0.215, e is 0.785; c =
    // 0 jumps straight to the input.
    float e = x + c * (m_envelope - x);
    if (std::fabs(e) < FLT_MIN || std::isnan(e))  // a NaN level would stick in the envelope
        e = 0.f;
    // The envelope stays in 0..1, so a louder input holds the meter at full scale.
    e = std::clamp(e, 0.f, 1.f);
    m_envelope = e;
    // RMS is the root of the smoothed mean square.
    const float out = m_detectMode == kRMS ? std::sqrt(e) : e;
    if (!m_logScale)
        return out;
    // log10 is undefined at 0, so silence maps straight to the bottom of the scale.
    if (out <= 0.f)
        return 0.f;
    // Maps -60..0 dB onto 0..1: an output of 0.1 is -20 dB, giving (-20 + 60) / 60 = 0.667;
    // anything below -60 dB gives 0.
    return static_cast<float>((std::max(20.0 * std::log10(out), -60.0) + 60.0) / 60.0);
}

// --- meter ---

CCoord ledShift(CCoord extent, int32 ledTerm, int32 ledCount) {
    if (ledCount < 1)
        return 0;
    // Example: extent 100 with 3 of 8 LEDs gives 100 x 0.375 = 37.5, which rounds to 38.
    const CCoord shift = std::round(extent * (static_cast<double>(ledTerm) / ledCount));
    return shift < 1 ? 0 : shift;
}

CVuMeterZK::CVuMeterZK(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32 ledCount, bool inverted,
                       bool analog, int32 style)
    : CVuMeter(size, onBitmap, offBitmap, ledCount, style), m_inverted(inverted), m_analog(analog) {}

// Both LED rectangles start as the whole view; drawLeds trims its own copies of them on each draw.
void CVuMeterZK::setViewSize(const CRect& rect, bool invalidate) {
    CVuMeter::setViewSize(rect, invalidate);
    m_rectOn = rect;
    m_rectOff = rect;
}

void CVuMeterZK::draw(CDrawContext* context) {
    if (!m_onBitmap)
        return;
    if (m_analog)
        drawAnalog(context);
    else
        drawLeds(context);
}

CCoord CVuMeterZK::analogRow(float m) const {
    // Uninverted, the level is the strip position itself. Inverted, a level of 1 shows frame 0 and
    // a level of 0 shows t = m_zeroFrame / m_frameCount (0.65 with the defaults); 0.5 gives 0.325.
    const double t = m_inverted ? (m_zeroFrame / m_frameCount) * (1.0 - m) : m;
    return filmStripRow(m_imageHeight, m_frameCount, t);
}

void CVuMeterZK::drawAnalog(CDrawContext* context) {
    bounceValue();
    const float v = std::max(getValue(), getOldValue() - m_decreaseValue);
    setOldValue(v);
    const float m = m_detector.detect(v);
    // A mouse-disabled meter with a disabled background draws that bitmap instead.
    CBitmap* strip = (!getMouseEnabled() && getDisabledBackground()) ? getDisabledBackground() : m_onBitmap;
    if (strip) {
        CPoint offset;
        // A negative value or a strip without height keeps offset 0, which is the first frame.
        if (getValue() >= 0 && m_imageHeight > 0)
            offset.y = analogRow(m);
        strip->draw(context, m_size, offset, 1.f);
    }
    CView::setDirty(false);
}

int32 CVuMeterZK::ledTerm(float v, int32 n) const {
    const bool horizontal = (m_style & kHorizontal) != 0;
    float lit = 0;
    // Example: vertical, not inverted, max 1, v 0.25 and 10 LEDs gives 0.75 x 10 + 0.5, truncated
    // to 8.
    if (!horizontal)
        lit = m_inverted ? v : getMax() - v;
    else
        lit = m_inverted ? getMax() - v : getMin() + v;
    return static_cast<int32>(lit * n + 0.5f);
}

void CVuMeterZK::drawLeds(CDrawContext* context) {
    CRect on = m_rectOn;
    CRect off = m_rectOff;
    CPoint onOffset;
    CPoint offOffset;
    bounceValue();
    float v = 0;
    // Keeps the LED count at least 1 for ledTerm and ledShift.
    int32 n = std::max(m_nbLed, 1);
    // A two-LED meter is a plain on/off light at 0.5 and bypasses the falloff and the detector.
    if (m_nbLed == 2) {
        v = getValue() >= 0.5f ? 1.f : 0.f;
    } else {
        const float d = std::max(getValue(), getOldValue() - m_decreaseValue);
        setOldValue(d);
        v = m_detector.detect(d);
    }
    const bool horizontal = (m_style & kHorizontal) != 0;
    const CCoord extent = horizontal ? m_onBitmap->getWidth() : m_onBitmap->getHeight();
    const CCoord tmp = ledShift(extent, ledTerm(v, n), n);
    // Each of the four branches takes tmp pixels from one edge. Those pixels go to one bitmap, the
    // rest of the view goes to the other, and the source offset matches the moved edge.
    if (!horizontal && !m_inverted) {
        onOffset = CPoint(0, tmp);
        on.top += tmp;
        off.bottom = off.top + tmp;
    } else if (!horizontal) {
        offOffset = CPoint(0, tmp);
        off.top += tmp;
        on.bottom = on.top + tmp;
    } else if (!m_inverted) {
        offOffset = CPoint(tmp, 0);
        off.left += tmp;
        on.right = on.left + tmp;
    } else {
        onOffset = CPoint(tmp, 0);
        on.left += tmp;
        off.right = off.left + tmp;
    }
    // The unlit part is drawn first and only when there is an off bitmap.
    if (m_offBitmap)
        m_offBitmap->draw(context, off, offOffset, 1.f);
    m_onBitmap->draw(context, on, onOffset, 1.f);
    CView::setDirty(false);
}

}  // namespace VSTGUI
