/*
 * CControl keeps its value clamped to the range, whichever way round min and max are.
 * setValueNormalized maps 0..1 onto that range through the virtual setValue. beginEdit and endEdit
 * nest through a counter, so the listener hears one begin and one end per outer gesture. The wheel
 * and toggle helpers wrap each change in such a gesture.
 */
#include "sdk/vstgui/Control.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background)
    : CView(size), m_listener(listener), m_tag(tag) {
    if (background)
        setBackground(background);
}

float CControl::boundedValue(float value) const {
    // min may be above max: with min 1 and max 0 the value is still kept within 0..1.
    return std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

float CControl::valueOfNormalized(float normalized) const {
    // Works for a reversed range too: min 1, max 0 and normalized 0.25 give 1 + 0.25 * -1 = 0.75.
    return boundedValue(m_min + std::clamp(normalized, 0.f, 1.f) * getRange());
}

void CControl::setValue(float value) {
    // NaN would pass through std::clamp, so it is dropped and the old value is kept.
    if (std::isnan(value))
        return;
    m_value = boundedValue(value);
}

void CControl::setValueNormalized(float value) {
    if (std::isnan(value))
        return;
    setValue(valueOfNormalized(value));  // through the subclass's setValue, as a value set directly
}

float CControl::getValueNormalized() const {
    // A zero range would otherwise divide by zero.
    if (getRange() == 0.f)
        return 0.f;
    return std::clamp((m_value - m_min) / getRange(), 0.f, 1.f);
}

// setMin and setMax don't clamp, so this reruns the stored value through setValue after them.
void CControl::bounceValue() { setValue(m_value); }

void CControl::setTag(int32 tag) {
    if (m_listener)
        m_listener->controlTagWillChange(this);
    m_tag = tag;
    if (m_listener)
        m_listener->controlTagDidChange(this);
}

void CControl::valueChanged() {
    if (m_listener)
        m_listener->valueChanged(this);
}

void CControl::beginEdit() {
    // Only the step from 0 to 1 reaches the listener. An extra endEdit when nothing is open is
    // ignored.
    if (m_editing++ == 0 && m_listener)
        m_listener->controlBeginEdit(this);
}

void CControl::endEdit() {
    if (m_editing == 0)
        return;
    if (--m_editing == 0 && m_listener)
        m_listener->controlEndEdit(this);
}

bool CControl::isDirty() const { return m_oldValue != m_value || CView::isDirty(); }

void CControl::setDirty(bool dirty) {
    CView::setDirty(dirty);
    if (dirty)
        m_oldValue = m_value == -1.f ? 0.f : -1.f;
    else
        m_oldValue = m_value;
}

CMouseEventResult CControl::endDragEdit() {
    if (!isEditing())
        return kMouseEventNotHandled;
    endEdit();
    return kMouseEventHandled;
}

void CControl::wheelAsOneEdit(const CMouseWheelAxis& axis, float distance) {
    if (!std::isfinite(distance))
        return;
    // The wheel counts up and left as positive; a control rises up and to the right.
    const float notches = axis == kMouseWheelAxisX ? -distance : distance;
    // One notch is kWheelStep of the normalized range, so three notches up from 0.5 give 0.53.
    const float next = getValueNormalized() + notches * kWheelStep;
    // At an end of the range the value would not move, so the turn is dropped without any gesture.
    if (std::isnan(next) || valueOfNormalized(next) == getValue())
        return;
    // The listener hears the gesture begin before the value changes.
    beginEdit();
    setValueNormalized(next);
    invalid();
    valueChanged();
    endEdit();
}

void CControl::toggleAsOneEdit() {
    beginEdit();
    // Any value short of the maximum goes to the maximum; only the maximum goes back to the
    // minimum.
    setValue(getValue() == getMax() ? getMin() : getMax());
    invalid();
    valueChanged();
    endEdit();
}

}  // namespace VSTGUI
