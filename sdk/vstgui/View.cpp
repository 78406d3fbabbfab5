/*
 * Base view of the kit. It holds the view's rectangle in its parent's coordinates, a mouseable
 * area that moves with that rectangle, a visibility flag, an alpha value and two reference-counted
 * background bitmaps. Points and rectangles reach the frame by adding the origins of every
 * ancestor below the root. invalid and invalidRect pass dirty areas up to the frame, and every
 * setter that changes what shows goes through them or through setDirty. Event handlers default to
 * "not implemented". Hit testing uses the mouseable area, and bitmapAlphaAt measures how opaque a
 * background is under a point.
 */
#include "sdk/vstgui/View.h"

#include <cmath>
#include <typeinfo>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

// The mouseable area starts as the whole view.
CView::CView(const CRect& size) : m_size(size), m_mouseableArea(size) {}

// Releases the references taken by the two background setters.
CView::~CView() {
    if (m_background)
        m_background->forget();
    if (m_disabledBackground)
        m_disabledBackground->forget();
}

// The disabled background replaces the normal one only while the mouse is disabled.
void CView::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, m_size);
    setDirty(false);
}

// A view is clean once drawn, also when its draw() does not say so itself.
void CView::drawRect(CDrawContext* context, const CRect&) {
    draw(context);
    setDirty(false);
}

void CView::invalid() {
    setDirty(true);
    invalidRect(m_size);
}

// The rectangle is in the parent's coordinates, like m_size. Example: with a parent container at
// (10, 20) in the frame, (5, 5, 15, 15) reaches the frame as (15, 25, 25, 35). Detached views and
// the frame itself do nothing.
void CView::invalidRect(const CRect& rect) {
    CFrame* frame = getFrame();
    if (!frame || frame == this)
        return;
    CPoint topLeft = rect.getTopLeft();
    localToFrame(topLeft);
    frame->invalidRect(CRect(topLeft, rect.getSize()));
}

// Default handlers take no mouse, wheel or key input; subclasses override the ones they use.
CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return false; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
int32 CView::onKeyDown(VstKeyCode&) { return -1; }
int32 CView::onKeyUp(VstKeyCode&) { return -1; }

// Half-open test against the mouseable area, not against m_size.
bool CView::hitTest(const CPoint& where, const CButtonState&) { return m_mouseableArea.pointInside(where); }

CHitKind CView::hitKindAt(const CPoint& where, const CButtonState& buttons) {
    if (!hitTest(where, buttons))
        return CHitKind::none;
    // Only a view of exactly this class is see-through where hit; any subclass counts as solid.
    return isBare() ? CHitKind::seeThrough : CHitKind::solid;
}

bool CView::isBare() const { return typeid(*this) == typeid(CView); }

uint8 CView::bitmapAlphaAt(CBitmap* bitmap, const CRect& rect, const CPoint& offset, const CPoint& where) const {
    if (!bitmap)
        return 0;
    // The window's pixels lie on whole frame coordinates, the parent's may be shifted from them
    // by a fraction: the picture's pixel at the window pixel's centre shows there, as much as
    // the clip covers of that window pixel.
    CPoint centre = where;
    localToFrame(centre);
    // Example: with the parent 0.3 pixels off the frame grid, a local x of 4.9 becomes 5.2 in the
    // frame, snaps to 5.5 and returns as 5.2 local.
    centre = CPoint(std::floor(centre.x) + 0.5, std::floor(centre.y) + 0.5);
    frameToLocal(centre);
    const auto [origin, clip] = CDrawContext::placeBitmap(rect, offset);
    CRect covered(centre.x - 0.5, centre.y - 0.5, centre.x + 0.5, centre.y + 0.5);
    covered.bound(clip);
    covered.bound(rect);
    if (covered.isEmpty())
        return 0;
    const uint8 alpha = bitmap->alphaAt(static_cast<int32>(std::floor(centre.x - origin.x)),
                                        static_cast<int32>(std::floor(centre.y - origin.y)));
    // Alpha is scaled by the covered part of one pixel. Example: if the rectangle starts at 5.0
    // and the pixel spans 4.7 to 5.7, the width is 0.7 and the height 1, so alpha 200 gives 140.
    return static_cast<uint8>(std::lround(alpha * covered.getWidth() * covered.getHeight()));
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    if (rect == m_size)
        return;
    // Invalidating before and after repaints both the old and the new area.
    if (invalidate)
        invalid();
    // The mouseable area keeps its place relative to the view.
    m_mouseableArea.offset(rect.left - m_size.left, rect.top - m_size.top);
    m_mouseableArea.right += rect.getWidth() - m_size.getWidth();
    m_mouseableArea.bottom += rect.getHeight() - m_size.getHeight();
    m_size = rect;
    if (invalidate)
        invalid();
}

bool CView::sizeToFit() {
    CBitmap* bitmap = getBackground();
    if (!bitmap || bitmap->getWidth() <= 0)
        return false;
    // Keeps the top-left corner, takes the background's size and resets the mouseable area to the
    // whole view.
    CRect r = m_size;
    r.setWidth(bitmap->getWidth());
    r.setHeight(bitmap->getHeight());
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

CPoint& CView::localToFrame(CPoint& point) const {
    // The root is skipped because its own origin is not part of frame coordinates, and the view's
    // own origin is skipped because points are already in the parent's coordinates.
    for (const CView* p = m_parent; p && p->m_parent; p = p->m_parent)
        point.offset(p->m_size.left, p->m_size.top);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
    for (const CView* p = m_parent; p && p->m_parent; p = p->m_parent)
        point.offset(-p->m_size.left, -p->m_size.top);
    return point;
}

void CView::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    // A hidden view is invalidated while still visible, so its old area is repainted; a shown view
    // is invalidated after the flag is set.
    if (!visible)
        invalid();
    m_visible = visible;
    if (visible)
        invalid();
}

void CView::setAlphaValue(float alpha) {
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    invalid();
}

void CView::setBackground(CBitmap* background) {
    // The new bitmap is retained before the old one is released, so setting the same bitmap again
    // never drops its count to zero.
    if (background)
        background->remember();
    if (m_background)
        m_background->forget();
    m_background = background;
    setDirty(true);
}

void CView::setDisabledBackground(CBitmap* background) {
    if (background)
        background->remember();
    if (m_disabledBackground)
        m_disabledBackground->forget();
    m_disabledBackground = background;
    setDirty(true);
}

CBitmap* CView::getDrawBackground() const {
    if (!m_mouseEnabled && m_disabledBackground)
        return m_disabledBackground;
    return m_background;
}

// The parent pointer is not owned; removed clears it, and after that invalidRect does nothing.
void CView::attached(CView* parent) { m_parent = parent; }
void CView::removed(CView*) { m_parent = nullptr; }

// Null when the topmost ancestor is not a CFrame, as for a detached view.
CFrame* CView::getFrame() const {
    const CView* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return dynamic_cast<CFrame*>(const_cast<CView*>(root));
}

VSTGUIEditorInterface* CView::getEditor() const {
    CFrame* frame = getFrame();
    return frame ? frame->getEditor() : nullptr;
}

}  // namespace VSTGUI
