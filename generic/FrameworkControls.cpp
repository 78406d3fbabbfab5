/*
 * Draws and drives framework controls. A film-strip knob shows the frame picked by its value.
 * Sliders extend their range by the handle's size. A kick button reports its value on press, on
 * release or on both. A text label and a text edit append a units suffix to any text set on them.
 * The newCopy methods of label and edit carry over the units and colours.
 */
#include "generic/FrameworkControls.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/Bitmap.h"

namespace VSTGUI {

// Maps t in [0, 1] to the top of a frame, rounded down to a whole frame. With height 50, 10 frames
// and t = 0.5: lastRow = 450, y = floor(225) = 225, and 225 % 50 = 25 leaves 200, the fifth frame.
// A bad height or frame count, or a NaN t, gives row 0, the first frame.
CCoord filmStripRow(CCoord imageHeight, double frameCount, double t) {
    // Strips taller than a billion pixels are no pictures: they would overflow the row's integer.
    constexpr double kLargest = 1e9;
    if (!(imageHeight >= 1 && imageHeight < kLargest) || !(frameCount >= 1 && frameCount < kLargest) ||
        std::isnan(t))
        return 0;
    const auto height = static_cast<int64>(imageHeight);
    const double lastRow = (frameCount - 1) * imageHeight;
    double y = std::floor(lastRow * std::clamp(t, 0.0, 1.0));
    y -= static_cast<double>(static_cast<int64>(y) % height);
    return std::max(0.0, y);
}

// --- knob ---

CKnobZK::CKnobZK(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool quantize)
    : CQuantizingZK(size, listener, tag, subPixmaps, heightOfOneImage, background, offset) {
    m_quantize = quantize;
}

void CKnobZK::draw(CDrawContext* context) {
    CBitmap* bitmap = getDrawBackground();
    if (!bitmap) {
        // Nothing is drawn without a bitmap, but the dirty flag is still cleared.
        setDirty(false);
        return;
    }
    drawShownValue([&] {
        CPoint offset;
        // A negative value or a zero frame height leaves the offset at 0, the first frame.
        // m_inverseBitmap flips the value, so 0 then shows the last frame.
        if (m_value >= 0 && m_heightOfOneImage > 0) {
            const float v = m_inverseBitmap ? 1.f - m_value : m_value;
            offset.y = filmStripRow(m_heightOfOneImage, m_subPixmaps, v);
        }
        bitmap->draw(context, m_size, offset, 1.f);
    });
    setDirty(false);
}

// --- sliders ---

namespace {

CCoord handleExtent(CBitmap* handle, bool vertical) {
    // A null handle adds nothing to the slider's range.
    if (!handle)
        return 0;
    return vertical ? handle->getHeight() : handle->getWidth();
}

}  // namespace

// With minPos 10, maxPos 110 and a 20-pixel-tall handle, the base gets the point (0, 10) and the
// value 120.
CVerticalSliderZK::CVerticalSliderZK(const CRect& size, IControlListener* listener, int32 tag, int32 minPos,
                                     int32 maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     int32 style)
    : CQuantizingSliderZK(size, listener, tag, CPoint(0, minPos),
                          static_cast<int32>(maxPos - minPos + handleExtent(handle, true)), handle, background,
                          offset, style) {}

CHorizontalSliderZK::CHorizontalSliderZK(const CRect& size, IControlListener* listener, int32 tag, int32 minPos,
                                         int32 maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                         int32 style)
    : CQuantizingSliderZK(size, listener, tag, CPoint(minPos, 0),
                          static_cast<int32>(maxPos - minPos + handleExtent(handle, false)), handle, background,
                          offset, style) {}

// --- kick button ---

CKickButtonZK::CKickButtonZK(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                             const CPoint& offset)
    : CKickButton(size, listener, tag, background, offset) {}

CMouseEventResult CKickButtonZK::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Only the left button is handled. A press sets the value to 1 and opens an edit, and it
    // reports the value at once in the DOWN_UP and DOWN modes.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    setValue(1.0f);
    m_entryState = 1.0f;
    beginEdit();
    if (m_mode == KICK_MODE_DOWN_UP || m_mode == KICK_MODE_DOWN) {
        valueChanged();
        if (isDirty())
            invalid();
    }
    return CKickButton::onMouseMoved(where, buttons);
}

CMouseEventResult CKickButtonZK::onMouseUp(CPoint&, const CButtonState&) {
    // A release drops the value to its minimum and reports it only in the DOWN_UP and UP modes.
    // endEdit runs in every mode, closing the edit that onMouseDown began.
    setValue(getMin());
    if (m_mode == KICK_MODE_DOWN_UP || m_mode == KICK_MODE_UP)
        valueChanged();
    if (isDirty())
        invalid();
    endEdit();
    return kMouseEventHandled;
}

// --- units ---

namespace {

// A null text reads as empty, and units follow after one space: "3.5" with "dB" gives "3.5 dB".
// Empty units add nothing.
std::string withUnits(const char* text, const std::string& units) {
    std::string shown = text ? text : "";
    if (!units.empty())
        shown += " " + units;
    return shown;
}

}  // namespace

CTextLabelZK::CTextLabelZK(const CRect& size, const char* text, CBitmap* background, int32 style)
    : CTextLabel(size, text, background, style) {}

// Every text set on the label passes through withUnits, so the shown text carries the suffix.
void CTextLabelZK::setText(UTF8StringPtr text) { CTextLabel::setText(withUnits(text, m_units).c_str()); }

// A new label built from the same size, text, background and style, with this label's units,
// colours and alignment copied.
CTextLabelZK* CTextLabelZK::newCopy() const {
    auto* copy = new CTextLabelZK(getViewSize(), getText(), getBackground(), getStyle());
    copy->m_units = m_units;
    copy->setFontColor(getFontColor());
    copy->setBackColor(getBackColor());
    copy->setFrameColor(getFrameColor());
    copy->setHoriAlign(getHoriAlign());
    return copy;
}

}  // namespace VSTGUI

CTextEditZK::CTextEditZK(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                         const char* text, VSTGUI::CBitmap* background, VSTGUI::int32 style)
    : CTextEdit(size, listener, tag, text, background, style) {}

// Like the label: the text edit shows every text it is given with its units appended.
void CTextEditZK::setText(VSTGUI::UTF8StringPtr text) { CTextEdit::setText(VSTGUI::withUnits(text, m_units).c_str()); }

CTextEditZK* CTextEditZK::newCopy() const {
    auto* copy = new CTextEditZK(getViewSize(), getListener(), getTag(), getText(), getBackground(), getStyle());
    copy->m_units = m_units;
    copy->setFontColor(getFontColor());
    copy->setBackColor(getBackColor());
    copy->setFrameColor(getFrameColor());
    copy->setHoriAlign(getHoriAlign());
    return copy;
}
