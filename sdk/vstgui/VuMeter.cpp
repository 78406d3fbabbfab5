/*
 * Keeps counted references to an on and an off bitmap and draws the meter by splitting its
 * rectangle at the shown level. The off bitmap fills the unlit part and the on bitmap fills the
 * lit part, each drawn from an offset that keeps both pictures aligned with the full rectangle.
 */
#include "sdk/vstgui/VuMeter.h"

#include <algorithm>

#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32 nbLed, int32 style)
    : CControl(size), m_nbLed(nbLed), m_style(style), m_rectOn(size), m_rectOff(size) {
    setOnBitmap(onBitmap);
    setOffBitmap(offBitmap);
    setOldValue(0.f);
}

CVuMeter::~CVuMeter() {
    // Passing null releases the references the setters took.
    setOnBitmap(nullptr);
    setOffBitmap(nullptr);
}

void CVuMeter::setOnBitmap(CBitmap* bitmap) {
    // The new bitmap is remembered before the old is forgotten, so passing the current bitmap
    // keeps it alive.
    if (bitmap)
        bitmap->remember();
    if (m_onBitmap)
        m_onBitmap->forget();
    m_onBitmap = bitmap;
}

void CVuMeter::setOffBitmap(CBitmap* bitmap) {
    if (bitmap)
        bitmap->remember();
    if (m_offBitmap)
        m_offBitmap->forget();
    m_offBitmap = bitmap;
}

void CVuMeter::setViewSize(const CRect& rect, bool invalidate) {
    CControl::setViewSize(rect, invalidate);
    m_rectOn = rect;
    m_rectOff = rect;
}

void CVuMeter::draw(CDrawContext* context) {
    bounceValue();
    // Whichever is higher wins, so the shown level falls by at most the decrease step per draw.
    float shown = std::max(getValueNormalized(), getOldValue() - m_decreaseValue);
    setOldValue(shown);
    CRect on = m_rectOn;
    CRect off = m_rectOff;
    CPoint offOffset;
    // A count of zero or less is treated as one, which avoids dividing by zero.
    int32 leds = std::max(m_nbLed, 1);
    if (m_style & kHorizontal) {
        CCoord lit = static_cast<int32>(shown * leds + 0.5f) * on.getWidth() / leds;
        on.right = on.left + lit;
        off.left += lit;
        offOffset.x = lit;
    } else {
        // The level is rounded to whole LEDs. For example, vertical with 10 LEDs, a height of 100
        // and shown 0.34 gives int(6.6+0.5)=7, so 70 pixels are unlit and the on bitmap fills the
        // bottom 30.
        CCoord unlit = static_cast<int32>((1.f - shown) * leds + 0.5f) * on.getHeight() / leds;
        off.bottom = off.top + unlit;
        on.top += unlit;
    }
    if (m_offBitmap)
        m_offBitmap->draw(context, off, offOffset);
    if (m_onBitmap)
        m_onBitmap->draw(context, on, CPoint(0, on.top - m_rectOn.top));
    CView::setDirty(false);
}

}  // namespace VSTGUI
