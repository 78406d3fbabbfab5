#pragma once
// CVuMeter: a level meter drawn from an "on" and an "off" picture of the whole meter;
// the lit part grows with the value in LED steps and falls back by at most the decrease
// step per redraw.

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32 nbLed, int32 style = kVertical);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;

    void setDecreaseStepValue(float value) { m_decreaseValue = value; }
    float getDecreaseStepValue() const { return m_decreaseValue; }
    void setOnBitmap(CBitmap* bitmap);
    CBitmap* getOnBitmap() const { return m_onBitmap; }
    void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOffBitmap() const { return m_offBitmap; }
    void setNbLed(int32 count) { m_nbLed = count; }
    int32 getNbLed() const { return m_nbLed; }
    void setStyle(int32 style) { m_style = style; }
    int32 getStyle() const { return m_style; }

protected:
    CBitmap* m_onBitmap = nullptr;
    CBitmap* m_offBitmap = nullptr;
    int32 m_nbLed;
    int32 m_style;
    float m_decreaseValue = 0.1f;
    CRect m_rectOn;
    CRect m_rectOff;
};

}  // namespace VSTGUI
