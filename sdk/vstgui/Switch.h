#pragma once
// Switches with a fixed number of positions, drawn as one frame of a film strip (frames
// stacked vertically). A press or drag picks the position under the pointer: along the
// height for the vertical switch, along the width for the horizontal one.

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CSwitchBase : public CControl {
public:
    CSwitchBase(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps, CCoord heightOfOneImage,
                int32 iMaxPositions, CBitmap* background, const CPoint& offset);

    // Frame round((frames - 1) x value) of the strip.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool sizeToFit() override;

    int32 getNumSubPixmaps() const { return m_subPixmaps; }
    void setNumSubPixmaps(int32 count) { m_subPixmaps = count; }
    CCoord getHeightOfOneImage() const { return m_heightOfOneImage; }
    void setHeightOfOneImage(CCoord height) { m_heightOfOneImage = height; }
    int32 getNumPositions() const { return m_positions; }
    // The strip frame drawn for a value (0..1).
    int32 frameIndex(float normalized) const;

protected:
    // The position (0..positions-1) under `where`.
    virtual int32 positionAt(const CPoint& where) const = 0;
    void selectPosition(int32 position);

    int32 m_subPixmaps;
    CCoord m_heightOfOneImage;
    int32 m_positions;
    CPoint m_offset;
    float m_startValue = 0.f;
};

class CVerticalSwitch : public CSwitchBase {
public:
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                    CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background, const CPoint& offset = CPoint())
        : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, iMaxPositions, background, offset) {}

protected:
    int32 positionAt(const CPoint& where) const override;
};

class CHorizontalSwitch : public CSwitchBase {
public:
    CHorizontalSwitch(const CRect& size, IControlListener* listener, int32 tag, int32 subPixmaps,
                      CCoord heightOfOneImage, int32 iMaxPositions, CBitmap* background,
                      const CPoint& offset = CPoint())
        : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, iMaxPositions, background, offset) {}

protected:
    int32 positionAt(const CPoint& where) const override;
};

}  // namespace VSTGUI
