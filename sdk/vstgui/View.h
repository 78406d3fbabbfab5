#pragma once
// CView: a rectangle of the view tree that draws itself and answers mouse and key
// events. A view's rectangle is in the coordinates of its parent container; invalidating
// a view only marks it dirty and tells the frame which area needs drawing, so drawing
// from inside draw() never recurses.

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

// How a view answers a point of its own, in rising strength: which of the views under a point
// gets it is decided from these answers (CViewContainer).
enum class CHitKind : int32 {
    none,        // the point is not the view's
    seeThrough,  // what lies beneath shows here: a view beneath that takes the point comes first,
                 // and this view gets it only when none does
    solid,       // the view takes the point before the views beneath; a press it declines goes on
                 // to them
    covering,    // the view hides what lies beneath: nothing beneath gets the point
};

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;
class VSTGUIEditorInterface;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // --- drawing ---
    // Draws the background bitmap over the view rectangle and marks the view clean.
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside `updateRect`; by default the whole view.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool isDirty() const { return m_dirty; }
    virtual void setDirty(bool dirty = true) { m_dirty = dirty; }
    // Marks the whole view for redrawing.
    virtual void invalid();
    // Marks `rect` (parent coordinates) for redrawing.
    virtual void invalidRect(const CRect& rect);

    // --- mouse and keys (points in parent coordinates) ---
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // A wheel turned over the view by `distance` notches (up or left positive); true when used.
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // Key handlers answer 1 when they used the key and -1 otherwise.
    virtual int32 onKeyDown(VstKeyCode& keyCode);
    virtual int32 onKeyUp(VstKeyCode& keyCode);
    // Whether a press at `where` (parent coordinates) belongs to this view.
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());
    // How the view answers a point of its parent's coordinates (see CHitKind): outside its
    // hit test none; a bare view lets what lies beneath show through; any other view is
    // solid. Views that know where they draw answer finer.
    virtual CHitKind hitKindAt(const CPoint& where, const CButtonState& buttons = CButtonState());
    // Whether the view only draws and takes no input: a view of this very class.
    virtual bool isBare() const;

    // --- keyboard focus ---
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    virtual bool wantsFocus() const { return false; }

    // --- geometry ---
    const CRect& getViewSize() const { return m_size; }
    CRect& getViewSize(CRect& rect) const { return rect = m_size; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return m_size.getWidth(); }
    CCoord getHeight() const { return m_size.getHeight(); }
    // The area that takes presses; follows the view when it is moved or resized.
    const CRect& getMouseableArea() const { return m_mouseableArea; }
    CRect& getMouseableArea(CRect& rect) const { return rect = m_mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { m_mouseableArea = rect; }
    // Adapts the view's size to its content; true when it could.
    virtual bool sizeToFit();
    // Converts between this view's parent coordinates and the frame's.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    // --- appearance and behaviour ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return m_alpha; }
    virtual void setMouseEnabled(bool enabled = true) { m_mouseEnabled = enabled; }
    bool getMouseEnabled() const { return m_mouseEnabled; }
    virtual void setTransparency(bool transparent) { m_transparent = transparent; }
    bool getTransparency() const { return m_transparent; }
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return m_background; }
    virtual void setDisabledBackground(CBitmap* background);
    CBitmap* getDisabledBackground() const { return m_disabledBackground; }
    // The bitmap draw() uses: the disabled one while mouse input is disabled, if set.
    CBitmap* getDrawBackground() const;

    // --- tree ---
    virtual void attached(CView* parent);
    virtual void removed(CView* parent);
    bool isAttached() const { return m_parent != nullptr; }
    CView* getParentView() const { return m_parent; }
    virtual CFrame* getFrame() const;
    VSTGUIEditorInterface* getEditor() const;

protected:
    // The opacity (0 to 255) with which `bitmap`, drawn into `rect` from `offset` (parent
    // coordinates) as CDrawContext::drawBitmap draws it, covers the window pixel under `where`.
    uint8 bitmapAlphaAt(CBitmap* bitmap, const CRect& rect, const CPoint& offset, const CPoint& where) const;

    CRect m_size;
    CRect m_mouseableArea;

private:
    CView* m_parent = nullptr;
    CBitmap* m_background = nullptr;
    CBitmap* m_disabledBackground = nullptr;
    float m_alpha = 1.f;
    bool m_dirty = false;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_transparent = false;
};

}  // namespace VSTGUI
