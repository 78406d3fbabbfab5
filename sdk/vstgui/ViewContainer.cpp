/*
 * Implements the container's child list, the order in which a point reaches children, drawing and
 * mouse routing. Children are raw pointers in m_children, and the container holds a reference to
 * each. childrenUnder builds one ordering of the children under a point, and getViewAt, hitKindAt,
 * onMouseDown and onWheel all walk that same order. A handled press stores its child in
 * m_mouseDownView with an extra reference, and moves, releases and cancels then go only to that
 * child until it is cleared. Drawing clips to the update area, shifts the context to the child
 * origin and draws each visible child, putting translucent ones through a cairo group.
 */
#include "sdk/vstgui/ViewContainer.h"

#include <cairo.h>

#include <algorithm>
#include <typeinfo>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

// Each child is released through removeView, so the frame is told about each one and the pressed
// child is cleared before the children go.
CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) { return addView(view, nullptr); }

bool CViewContainer::addView(CView* view, CView* before) {
    // A null or already attached view is refused, and the container then takes no reference to it.
    if (!view || view->isAttached())
        return false;
    // std::find yields end() when `before` is null or is not a child, so the view is appended on
    // top. For example, with children [A,B] and before=B the list becomes [A,view,B].
    auto at = std::find(m_children.begin(), m_children.end(), before);
    m_children.insert(at, view);
    view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(m_children.begin(), m_children.end(), view);
    if (it == m_children.end())
        return false;
    // The steps run in a fixed order: mark the area while the view is still a child, unlink it,
    // drop the press reference, tell the frame, then call removed(). forget() comes last because
    // it may destroy the view, and every other call on it must happen first.
    view->invalid();
    m_children.erase(it);
    if (m_mouseDownView == view)
        setMouseDownView(nullptr);
    if (CFrame* frame = getFrame())
        frame->onViewRemoved(view);
    view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    // Children are taken from the back, which is the topmost first. Each pass shrinks the list, so
    // the loop ends.
    while (!m_children.empty())
        removeView(m_children.back(), withForget);
    return true;
}

CView* CViewContainer::getView(int32 index) const {
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// With `deep`, the search goes depth first into every child that is a container.
bool CViewContainer::isChild(CView* view, bool deep) const {
    for (CView* child : m_children) {
        if (child == view)
            return true;
        if (deep)
            if (auto* container = dynamic_cast<CViewContainer*>(child); container && container->isChild(view, true))
                return true;
    }
    return false;
}

std::vector<CViewContainer::HitChild> CViewContainer::childrenUnder(const CPoint& local,
                                                                   const CButtonState& buttons) const {
    std::vector<HitChild> taking;
    std::vector<HitChild> seeThrough;
    // The loop walks from the last child, which is the topmost. Take children [C covering, B
    // see-through] with B on top: B goes to seeThrough, C goes to taking, and the loop breaks, so
    // the result is [C,B]. With [A solid, B see-through, C solid], the result is [C,A,B].
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled())
            continue;
        const CHitKind kind = child->hitKindAt(local, buttons);
        if (kind == CHitKind::none)
            continue;
        if (kind == CHitKind::seeThrough) {
            seeThrough.push_back({child, kind});
            continue;
        }
        taking.push_back({child, kind});
        if (kind == CHitKind::covering)
            break;
    }
    taking.insert(taking.end(), seeThrough.begin(), seeThrough.end());
    return taking;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
    // `where` is in this view's parent coordinates. Subtracting the child origin gives the
    // coordinates the children's rectangles use.
    const CPoint local = where - getChildOrigin();
    const std::vector<HitChild> under = childrenUnder(local, CButtonState());
    if (under.empty())
        return nullptr;
    // Bare views decline presses, which go on to the next view: the pointer is over that one.
    auto taker = std::find_if(under.begin(), under.end(), [](const HitChild& hit) { return !hit.view->isBare(); });
    CView* child = (taker != under.end() ? *taker : under.front()).view.get();
    // `local` is in the inner container's parent coordinates, which is the space its own getViewAt
    // expects.
    if (deep)
        if (auto* container = dynamic_cast<CViewContainer*>(child))
            if (CView* inner = container->getViewAt(local, true))
                return inner;
    return child;
}

CHitKind CViewContainer::hitKindAt(const CPoint& where, const CButtonState& buttons) {
    // An opaque container answers covering over its whole hit area, whatever its children are.
    if (!hitTest(where, buttons))
        return CHitKind::none;
    if (isBare())
        return CHitKind::seeThrough;
    if (!getTransparency())
        return CHitKind::covering;
    // The maximum relies on the declaration order none < seeThrough < solid < covering. Starting
    // at seeThrough means a hit transparent container never answers none. For example, with a
    // solid and a see-through child under the point, it answers solid.
    CHitKind kind = CHitKind::seeThrough;
    for (const HitChild& hit : childrenUnder(where - getChildOrigin(), buttons))
        kind = std::max(kind, hit.kind);
    return kind;
}

// Comparing typeid means any subclass is not bare, even when it has no children.
bool CViewContainer::isBare() const { return m_children.empty() && typeid(*this) == typeid(CViewContainer); }

void CViewContainer::setBackgroundColor(const CColor& color) {
    m_backgroundColor = color;
    // This only marks the view dirty; no area is passed on here.
    setDirty(true);
}

// The whole view in parent coordinates: the child origin with the view's size.
void CViewContainer::draw(CDrawContext* context) { drawRect(context, CRect(getChildOrigin(), m_size.getSize())); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    CRect area(getChildOrigin(), m_size.getSize());
    CRect update = updateRect;
    update.bound(area);
    drawBackgroundRect(context, update);
    drawChildren(context, update);
    setDirty(false);
}

// A transparent container draws neither its colour nor its bitmap. Otherwise the colour fill comes
// first and the bitmap is drawn over it, both clipped to `rect` within the current clip.
void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
    if (getTransparency())
        return;
    CRect area(getChildOrigin(), m_size.getSize());
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    clip.bound(rect);
    context->setClipRect(clip);
    if (m_backgroundColor.alpha > 0) {
        context->setFillColor(m_backgroundColor);
        context->setDrawMode(kAliasing);
        context->drawRect(area, kDrawFilled);
    }
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, area);
    context->restoreGlobalState();
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect) {
    CPoint origin = getChildOrigin();
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    clip.bound(updateRect);
    // Children draw in their own coordinates, so the clip is moved by the origin too. For example,
    // with the container at (100,50), the clip (110,60,200,100) becomes (10,10,100,50).
    context->setOffset(context->getOffset() + origin);
    clip.offset(-origin.x, -origin.y);
    // Iterate over a copy: a child's draw may change the tree (rare, but it must not crash).
    std::vector<CView*> children = m_children;
    // Children are drawn in list order, so later ones paint over earlier ones. A hidden or fully
    // transparent child is skipped, as is one that lies outside the clip.
    for (CView* child : children) {
        if (!child->isVisible() || child->getAlphaValue() <= 0)
            continue;
        CRect childClip = child->getViewSize();
        childClip.bound(clip);
        if (childClip.isEmpty())
            continue;
        context->saveGlobalState();
        context->setClipRect(childClip);
        // A translucent child is drawn as one layer, so its own parts do not show through
        // each other.
        bool layered = child->getAlphaValue() < 1.f;
        if (layered)
            cairo_push_group(context->getCairo());
        // childClip is in the child's parent coordinates, which is what drawRect expects.
        child->drawRect(context, childClip);
        if (layered) {
            cairo_pop_group_to_source(context->getCairo());
            cairo_paint_with_alpha(context->getCairo(), child->getAlphaValue());
        }
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
}

bool CViewContainer::isDirty() const {
    if (CView::isDirty())
        return true;
    // Only children that drawChildren would draw count as dirty.
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const CView* v) { return v->isVisible() && v->getAlphaValue() > 0 && v->isDirty(); });
}

void CViewContainer::invalid() { CView::invalid(); }

bool CViewContainer::sizeToFit() {
    if (m_children.empty())
        return false;
    // The size is measured from the child origin. For example, children with rights 80 and 120 and
    // bottoms 40 and 30 give 120 by 40. Without children, false is returned and nothing changes.
    CCoord right = 0;
    CCoord bottom = 0;
    for (const CView* child : m_children) {
        right = std::max(right, child->getViewSize().right);
        bottom = std::max(bottom, child->getViewSize().bottom);
    }
    CRect r = m_size;
    r.setWidth(right);
    r.setHeight(bottom);
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

bool CViewContainer::offerModifierClick(CControl* control, const CButtonState& buttons) {
    // A null control is refused, which covers a child that is not a CControl, and so is a control
    // without a listener.
    if (!control || !control->getListener())
        return false;
    if ((buttons & (kShift | kControl | kAlt | kApple | kRButton)) == 0)
        return false;
    return control->getListener()->controlModifierClicked(control, buttons) != 0;
}

void CViewContainer::setMouseDownView(CView* view) {
    // The new view is remembered before the old one is forgotten, so setting the same view again
    // never frees it in between.
    if (view)
        view->remember();
    if (m_mouseDownView)
        m_mouseDownView->forget();
    m_mouseDownView = view;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    const CPoint local = where - getChildOrigin();
    // Children are offered the press in childrenUnder order. Each gets its own copy of the point,
    // so one handler's change never reaches the next.
    for (const HitChild& hit : childrenUnder(local, buttons)) {
        CView* child = hit.view.get();
        if (offerModifierClick(dynamic_cast<CControl*>(child), buttons))
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        CPoint p = local;
        CMouseEventResult result = child->onMouseDown(p, buttons);
        // Only a full kMouseEventHandled makes the child receive moves and the release, and only
        // if the handler left it in the tree.
        if (result == kMouseEventHandled && child->isAttached())
            setMouseDownView(child);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
            return result;
        // The see-through views above a covering child come after it in the order, and this stops
        // them from getting the press.
        if (hit.kind == CHitKind::covering)
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;  // what it hides gets nothing
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!m_mouseDownView)
        return kMouseEventNotHandled;
    // The local reference keeps the view alive after the container drops its own. Clearing first
    // means the container no longer routes to it, whatever the handler does.
    SharedPointer<CView> view(m_mouseDownView);
    setMouseDownView(nullptr);
    CPoint p = where - getChildOrigin();
    return view->onMouseUp(p, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!m_mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> view(m_mouseDownView);
    CPoint p = where - getChildOrigin();
    CMouseEventResult result = view->onMouseMoved(p, buttons);
    // The view is cleared only if the handler did not already remove it or replace the pressed
    // view.
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents && m_mouseDownView == view.get())
        setMouseDownView(nullptr);
    return result;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons) {
    const CPoint local = where - getChildOrigin();
    for (const HitChild& hit : childrenUnder(local, buttons)) {
        // The first child that uses the wheel ends the search, and a covering child ends it even
        // when unused.
        if (hit.view->onWheel(local, axis, distance, buttons))
            return true;
        if (hit.kind == CHitKind::covering)
            return false;  // unused, and what it hides gets nothing
    }
    return false;
}

CMouseEventResult CViewContainer::onMouseCancel() {
    if (!m_mouseDownView)
        return kMouseEventNotHandled;
    // This follows the same order as onMouseUp: keep the view alive, clear, then call it.
    SharedPointer<CView> view(m_mouseDownView);
    setMouseDownView(nullptr);
    return view->onMouseCancel();
}

}  // namespace VSTGUI
