#pragma once
// CViewContainer: a view that holds child views. Children's rectangles are relative to
// the container's top-left corner; later children lie on top of earlier ones. Children
// are clipped to the container, dimmed by its alpha, and receive presses only while the
// container itself is visible and takes mouse input.
//
// A point under several children goes to them in one order for presses, the wheel and the
// pointer alike (see childrenUnder): the children that take it from the top down, then those
// that let what lies beneath show through there. So a control answers wherever its face shows,
// also where a neighbour's rectangle lies over it, and a press on a control's face never reaches
// a view drawn elsewhere.

#include <vector>

#include "sdk/vstgui/View.h"

namespace VSTGUI {

class CControl;

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Takes over the caller's reference to `view`.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    // Removes a child; with `withForget` releases the container's reference.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    int32 getNbViews() const { return static_cast<int32>(m_children.size()); }
    CView* getView(int32 index) const;
    bool isChild(CView* view, bool deep = false) const;
    const std::vector<CView*>& getChildren() const { return m_children; }

    // The child under `where` (parent coordinates) that a press there reaches, or, where only
    // bare views are, the topmost of them; with `deep`, the deepest such view.
    CView* getViewAt(const CPoint& where, bool deep = false) const;
    // An opaque container hides what lies beneath it; a transparent one is what its children
    // make it at the point, and see-through where none is.
    CHitKind hitKindAt(const CPoint& where, const CButtonState& buttons = CButtonState()) override;
    // An empty container of this very class only draws its background.
    bool isBare() const override;

    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return m_backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    bool isDirty() const override;
    void invalid() override;
    bool sizeToFit() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Offered to the children under the point, topmost first.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // The child that took the last press and receives moves and the release.
    CView* getMouseDownView() const { return m_mouseDownView; }

protected:
    struct HitChild {
        SharedPointer<CView> view;  // kept: a handler may take a child out of the tree
        CHitKind kind;
    };
    // The visible children that take mouse input under `local` (child coordinates), in the
    // order the point is offered to them: those that take it (solid or covering) from the top
    // down, ending with the first covering one, then the see-through ones above that from the
    // top down.
    std::vector<HitChild> childrenUnder(const CPoint& local, const CButtonState& buttons) const;
    // Where children's coordinates start, in this view's parent coordinates.
    virtual CPoint getChildOrigin() const { return m_size.getTopLeft(); }
    void drawChildren(CDrawContext* context, const CRect& updateRect);
    void setMouseDownView(CView* view);
    // A press with a modifier (shift, control, alt, command) or the right button on a
    // control goes first to its listener; true when the listener took it.
    static bool offerModifierClick(CControl* control, const CButtonState& buttons);

private:
    std::vector<CView*> m_children;
    CColor m_backgroundColor = kBlackCColor;
    CView* m_mouseDownView = nullptr;
};

}  // namespace VSTGUI
