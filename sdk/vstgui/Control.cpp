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

void CControl::setValue(float value) {
    if (std::isnan(value))
        return;
    float lo = std::min(m_min, m_max);
    float hi = std::max(m_min, m_max);
    m_value = std::clamp(value, lo, hi);
}

void CControl::setValueNormalized(float value) {
    if (std::isnan(value))
        return;
    setValue(m_min + std::clamp(value, 0.f, 1.f) * getRange());
}

float CControl::getValueNormalized() const {
    if (getRange() == 0.f)
        return 0.f;
    return std::clamp((m_value - m_min) / getRange(), 0.f, 1.f);
}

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
    const float before = getValue();
    setValueNormalized(getValueNormalized() + notches * m_wheelStep);
    const float after = getValue();
    if (after == before)
        return;
    setValue(before);  // the listener hears the gesture begin before the value changes
    beginEdit();
    setValue(after);
    invalid();
    valueChanged();
    endEdit();
}

void CControl::toggleAsOneEdit() {
    beginEdit();
    setValue(getValue() == getMax() ? getMin() : getMax());
    invalid();
    valueChanged();
    endEdit();
}

}  // namespace VSTGUI
