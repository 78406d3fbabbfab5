#pragma once
// CControl: a view with a value between a minimum and a maximum, a tag and a listener
// that hears about value changes and the begin and end of each gesture.

#include "sdk/vstgui/View.h"

namespace VSTGUI {

class CControl;

class IControlListener {
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // A press with a modifier or the right button; answering non-zero consumes the press.
    virtual int32 controlModifierClicked(CControl* /*control*/, CButtonState /*buttons*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
    virtual void controlTagWillChange(CControl* /*control*/) {}
    virtual void controlTagDidChange(CControl* /*control*/) {}
};

class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1, CBitmap* background = nullptr);

    // The value is kept within min..max.
    virtual void setValue(float value);
    virtual float getValue() const { return m_value; }
    // 0..1 across min..max (kept within 0..1).
    virtual void setValueNormalized(float value);
    virtual float getValueNormalized() const;
    virtual void setMin(float min) { m_min = min; }
    virtual float getMin() const { return m_min; }
    virtual void setMax(float max) { m_max = max; }
    virtual float getMax() const { return m_max; }
    float getRange() const { return m_max - m_min; }
    virtual void setDefaultValue(float value) { m_default = value; }
    virtual float getDefaultValue() const { return m_default; }
    void setOldValue(float value) { m_oldValue = value; }
    float getOldValue() const { return m_oldValue; }
    // Brings the value back within min..max.
    virtual void bounceValue();

    virtual void setTag(int32 tag);
    int32 getTag() const { return m_tag; }
    virtual void setListener(IControlListener* listener) { m_listener = listener; }
    IControlListener* getListener() const { return m_listener; }

    // Tells the listener about the current value.
    virtual void valueChanged();
    // Gestures nest: only the outermost begin and end reach the listener.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return m_editing > 0; }

    // The part of the range one notch of the wheel moves a control that takes the wheel.
    static constexpr float kWheelStep = 0.01f;
    // A drag with Shift or Ctrl held moves in steps this much finer than a plain drag.
    static constexpr float kFineDragFactor = 0.1f;

    // A control is dirty while its value differs from the one last drawn.
    bool isDirty() const override;
    void setDirty(bool dirty = true) override;

protected:
    // The release that ends a drag: closes the gesture the press opened.
    CMouseEventResult endDragEdit();
    // A two-state press: flips between min and max as one whole gesture.
    void toggleAsOneEdit();
    // Moves the value by `distance` notches of the wheel, up and right raising it, each turn
    // one whole gesture (begin, value, end); nothing reaches the listener when the value stays.
    void wheelAsOneEdit(const CMouseWheelAxis& axis, float distance);
    // The value within the range that setValue would store for `value`, and the one
    // setValueNormalized would store for `normalized` (NaN aside, which neither stores).
    float boundedValue(float value) const;
    float valueOfNormalized(float normalized) const;
    // Whether a drag with these buttons and modifiers is a fine one.
    static bool isFineDrag(const CButtonState& buttons) { return (buttons & (kShift | kControl)) != 0; }

    IControlListener* m_listener;
    int32 m_tag;
    float m_value = 0.f;
    float m_oldValue = 1.f;
    float m_default = 0.5f;
    float m_min = 0.f;
    float m_max = 1.f;
    int32 m_editing = 0;
};

}  // namespace VSTGUI
