#pragma once
// The framework's small control kit for plug-in editors: a film-strip knob and two sliders
// that can draw a quantized value, a kick button with three report modes, and a text label
// and a text edit that show a unit after their text.
#include <cmath>
#include <string>
#include "sdk/vstgui/Buttons.h"
#include "sdk/vstgui/Knob.h"
#include "sdk/vstgui/Slider.h"
#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

// The pixel row where frame `t` (0..1 across the strip) of a film strip starts: the row
// floor((frames - 1) x imageHeight x t), snapped down to a frame boundary. A strip whose
// integer image height is below one pixel, or a NaN position, gives row 0; the row never
// passes the last frame.
CCoord filmStripRow(CCoord imageHeight, double frameCount, double t);

// The value a quantizing control draws: floor(value + 0.5) / divisor.
inline float quantizedValue(float value, float divisor) {
    return static_cast<float>(std::floor(value + 0.5f) / divisor);
}

// What the framework's knob and sliders add to a kit control: whether the mouse is down on it,
// and drawing the quantized value while m_quantize is set.
template <class Control>
class CQuantizingZK : public Control {
public:
    using Control::Control;

    // Both report the event as handled, whatever the base made of it: a press the base
    // ignores (another button) still gets its release, which ends m_mouseDown.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
        Control::onMouseDown(where, buttons);
        m_mouseDown = true;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override {
        Control::onMouseUp(where, buttons);
        m_mouseDown = false;
        return kMouseEventHandled;
    }

    bool m_mouseDown = false;
    bool m_quantize = false;
    float m_quantizeDivisor = 1.0f;

protected:
    // Takes over another control's value, range, look and the three fields above.
    void copyStateFrom(const CQuantizingZK& other) {
        this->setMin(other.getMin());
        this->setMax(other.getMax());
        this->setDefaultValue(other.getDefaultValue());
        this->setValue(other.getValue());
        this->setDisabledBackground(other.getDisabledBackground());
        this->setMouseEnabled(other.getMouseEnabled());
        this->setTransparency(other.getTransparency());
        this->setAlphaValue(other.getAlphaValue());
        m_mouseDown = other.m_mouseDown;
        m_quantize = other.m_quantize;
        m_quantizeDivisor = other.m_quantizeDivisor;
    }

    // Runs `draw` with the value to show in m_value, then puts the value back.
    template <class Draw>
    void drawShownValue(Draw draw) {
        const float saved = this->m_value;
        if (m_quantize)
            this->m_value = quantizedValue(this->m_value, m_quantizeDivisor);
        draw();
        this->m_value = saved;
    }
};

class CKnobZK : public CQuantizingZK<CAnimKnob> {
public:
    CKnobZK(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps, CCoord heightOfOneImage,
            CBitmap* background, const CPoint& offset, bool quantize);
    void draw(CDrawContext* context) override;
};

// What the two framework sliders share: the handle of the quantized value is placed while
// m_quantize is set, and a copy keeps place, handle, look, value and the fields above.
template <class Slider>
class CQuantizingSliderZK : public CQuantizingZK<Slider> {
public:
    using CQuantizingZK<Slider>::CQuantizingZK;

    void draw(CDrawContext* context) override {
        this->drawShownValue([&] { Slider::draw(context); });
    }

protected:
    CQuantizingSliderZK(const CQuantizingSliderZK& other)
        : CQuantizingZK<Slider>(other.getViewSize(), other.getListener(), other.getTag(), other.getOffsetHandle(),
                                other.getHandleRange(), other.getHandle(), other.getBackground(),
                                other.getOffset(), other.getStyle()) {
        this->copyStateFrom(other);
    }
};

class CVerticalSliderZK : public CQuantizingSliderZK<CVerticalSlider> {
public:
    // The handle travels from pixel minPos to maxPos (its top) inside the view.
    CVerticalSliderZK(const CRect& size, IControlListener* listener, int32 tag, int32 minPos, int32 maxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset, int32 style = kBottom);
    // A new slider with the same place, handle, look, value and the three fields above.
    CVerticalSliderZK* newCopy() const { return new CVerticalSliderZK(*this); }

private:
    CVerticalSliderZK(const CVerticalSliderZK& other) = default;
};

class CHorizontalSliderZK : public CQuantizingSliderZK<CHorizontalSlider> {
public:
    // The handle travels from pixel minPos to maxPos (its left edge) inside the view.
    CHorizontalSliderZK(const CRect& size, IControlListener* listener, int32 tag, int32 minPos, int32 maxPos,
                        CBitmap* handle, CBitmap* background, const CPoint& offset, int32 style = kLeft);
    CHorizontalSliderZK* newCopy() const { return new CHorizontalSliderZK(*this); }

private:
    CHorizontalSliderZK(const CHorizontalSliderZK& other) = default;
};

enum : uint32 {
    KICK_MODE_DOWN_UP = 0,  // reports the press and the release
    KICK_MODE_UP = 1,       // reports the release only
    KICK_MODE_DOWN = 2,     // reports the press only
};

class CKickButtonZK : public CKickButton {
public:
    CKickButtonZK(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                  const CPoint& offset);
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    uint32 m_mode = KICK_MODE_DOWN_UP;
};

class CTextLabelZK : public CTextLabel {
public:
    CTextLabelZK(const CRect& size, const char* text, CBitmap* background, int32 style);
    // Shows `text`, then a blank and the units when there are any.
    void setText(UTF8StringPtr text) override;
    // A new label with the same place, text, look and units.
    CTextLabelZK* newCopy() const;

    std::string m_units;
};

}  // namespace VSTGUI

class CTextEditZK : public VSTGUI::CTextEdit {
public:
    CTextEditZK(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag, const char* text,
                VSTGUI::CBitmap* background, VSTGUI::int32 style);
    void setText(VSTGUI::UTF8StringPtr text) override;
    CTextEditZK* newCopy() const;

    std::string m_units;
};
