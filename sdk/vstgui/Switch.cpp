/*
 * Implements switches whose background bitmap stacks one frame per state, m_heightOfOneImage
 * apart. A press or drag picks a position from where the pointer sits along the view; the vertical
 * or horizontal subclass decides the axis. That position maps to an evenly spaced normalized
 * value, and draw shows the matching frame. The value at the press is kept so a cancel can restore
 * it.
 */
#include "sdk/vstgui/Switch.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

CSwitchBase::CSwitchBase(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                         CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), m_subPixmaps(subPixmaps), m_heightOfOneImage(heightOfOneImage),
      m_positions(iMaxPositions), m_offset(offset) {}

int32 CSwitchBase::frameIndex(float normalized) const {
    if (m_subPixmaps < 2)
        return 0;
    // Rounds to the nearest frame: with 5 frames, value 0.6 gives 0.6 * 4 + 0.5 = 2.9, which is
    // frame 2. The clamp covers values outside 0 to 1.
    int32 index = static_cast<int32>(std::floor(normalized * (m_subPixmaps - 1) + 0.5f));
    return std::clamp(index, 0, m_subPixmaps - 1);
}

void CSwitchBase::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, m_size, m_offset + CPoint(0, frameIndex(getValueNormalized()) * m_heightOfOneImage));
    setDirty(false);
}

void CSwitchBase::selectPosition(int32 position) {
    // Positions are spread evenly over 0 to 1: with 3 positions, position 1 gives 0.5. A single
    // position always gives 0.
    float normalized = m_positions > 1 ? static_cast<float>(position) / (m_positions - 1) : 0.f;
    float before = getValue();
    setValueNormalized(normalized);
    // Only a real change redraws and notifies, so dragging within one position sends nothing.
    if (getValue() != before) {
        invalid();
        valueChanged();
    }
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The raw value, not the normalized one, is saved, and onMouseCancel restores it with
    // setValue.
    m_startValue = getValue();
    beginEdit();
    selectPosition(positionAt(where));
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    selectPosition(positionAt(where));
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&) {
    return endDragEdit();
}

CMouseEventResult CSwitchBase::onMouseCancel() {
    if (isEditing()) {
        setValue(m_startValue);
        invalid();
        valueChanged();
        endEdit();
    }
    return kMouseEventHandled;
}

bool CSwitchBase::sizeToFit() {
    CBitmap* bitmap = getBackground();
    if (!bitmap)
        return false;
    CRect r = m_size;
    r.setWidth(bitmap->getWidth());
    // The view becomes one frame tall and as wide as the bitmap, and the mouse area follows it.
    r.setHeight(m_heightOfOneImage);
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

namespace {
int32 positionAlong(CCoord offset, CCoord length, int32 positions) {
    // An empty view, or no positions, gives position 0.
    if (length <= 0 || positions < 1)
        return 0;
    // The view is cut into equal bands: in a 100-pixel view with 4 positions, offset 60 gives 60 *
    // 4 / 100 = 2.4, which is position 2. Points outside the view clamp to the first or last band.
    auto position = static_cast<int32>(std::floor(offset * positions / length));
    return std::clamp(position, 0, positions - 1);
}
}  // namespace

int32 CVerticalSwitch::positionAt(const CPoint& where) const {
    return positionAlong(where.y - m_size.top, m_size.getHeight(), m_positions);
}

int32 CHorizontalSwitch::positionAt(const CPoint& where) const {
    return positionAlong(where.x - m_size.left, m_size.getWidth(), m_positions);
}

}  // namespace VSTGUI
