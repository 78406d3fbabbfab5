#pragma once
// Two-state buttons drawn from a two-frame strip (frame 0 above frame 1):
// COnOffButton toggles on each press; CKickButton is pressed while held; CMovieButton
// toggles on a press and reports once per press.

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32 tag = -1,
                 CBitmap* background = nullptr, int32 style = 0);

    // Frame 1 when the value is the maximum, frame 0 otherwise.
    void draw(CDrawContext* context) override;
    // A left press toggles between minimum and maximum inside one gesture.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    // Solid over its face (where either frame draws), see-through over the rest of its
    // rectangle: a neighbour over the margin keeps its presses there.
    CHitKind hitKindAt(const CPoint& where, const CButtonState& buttons = CButtonState()) override;
    bool sizeToFit() override;
    int32 getStyle() const { return m_style; }

protected:
    int32 m_style;
};

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                const CPoint& offset = CPoint());
    CKickButton(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    // Press: maximum, reported. Move: shows pressed inside and released outside without
    // reporting. Release: minimum, reported when it changed.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    CCoord getHeightOfOneImage() const { return m_heightOfOneImage; }
    void setHeightOfOneImage(CCoord height) { m_heightOfOneImage = height; }

protected:
    CCoord m_heightOfOneImage;
    CPoint m_offset;
    float m_entryState = 0.f;
};

class CMovieButton : public CControl {
public:
    CMovieButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                 const CPoint& offset = CPoint());
    CMovieButton(const CRect& size, IControlListener* listener, int32 tag, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint());

    // Frame 1 when the value is the maximum, frame 0 otherwise.
    void draw(CDrawContext* context) override;
    // A left press toggles and reports once; moves and the release report nothing.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CCoord getHeightOfOneImage() const { return m_heightOfOneImage; }
    void setHeightOfOneImage(CCoord height) { m_heightOfOneImage = height; }

protected:
    CCoord m_heightOfOneImage;
    CPoint m_offset;
};

}  // namespace VSTGUI
