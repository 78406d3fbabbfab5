#include "sdk/vstgui/Frame.h"

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

namespace {
PlatformFrameFactory& platformFactory() {
    static PlatformFrameFactory factory = nullptr;
    return factory;
}

// Every open frame of the process, in opening order (main thread only).
std::vector<CFrame*>& openFrames() {
    static std::vector<CFrame*> frames;
    return frames;
}

template <class T>
void replaceReference(T*& slot, T* value) {
    if (value)
        value->remember();
    T* old = slot;
    slot = value;
    if (old)
        old->forget();
}
}  // namespace

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor) : CViewContainer(size), m_editor(editor) {}

CFrame::~CFrame() {
    removeAll(true);
    close();
    replaceReference(m_mouseOverView, static_cast<CView*>(nullptr));
    replaceReference(m_focusView, static_cast<CView*>(nullptr));
    replaceReference(m_modalView, static_cast<CView*>(nullptr));
}

void CFrame::setPlatformFrameFactory(PlatformFrameFactory factory) { platformFactory() = factory; }

bool CFrame::open(void* parent, PlatformType type) {
    if (m_open)
        return false;
    if (platformFactory() && parent && type != kOffscreenWindow) {
        m_platformFrame = platformFactory()(this, parent, type);
        if (!m_platformFrame)
            return false;
    }
    m_open = true;
    m_parent = parent;
    openFrames().push_back(this);
    invalid();
    return true;
}

void CFrame::close() {
    delete m_platformFrame;
    m_platformFrame = nullptr;
    if (m_open)
        std::erase(openFrames(), this);
    m_open = false;
    m_parent = nullptr;
}

CFrame* CFrame::findOpenFrame(void* parent) {
    if (!parent)
        return nullptr;
    const auto& frames = openFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if ((*it)->m_parent == parent)
            return *it;
    return nullptr;
}

bool CFrame::setSize(CCoord width, CCoord height) {
    CRect newSize = m_size;
    newSize.setWidth(width);
    newSize.setHeight(height);
    if (newSize == m_size)
        return true;
    if (m_editor && !m_editor->beforeSizeChange(newSize, m_size))
        return false;
    setViewSize(newSize);
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate) {
    CViewContainer::setViewSize(rect, false);
    setMouseableArea(rect);
    if (m_platformFrame)
        m_platformFrame->setSize(rect);
    if (invalidate)
        invalid();
}

void CFrame::idle() { invalidateDirtyViews(this); }

void CFrame::invalidateDirtyViews(CViewContainer* container) {
    for (CView* child : container->getChildren()) {
        // Hidden and fully transparent views are not drawn, so their marks never clear; they
        // invalidate themselves when they show again (setVisible, setAlphaValue).
        if (!child->isVisible() || child->getAlphaValue() <= 0)
            continue;
        if (auto* inner = dynamic_cast<CViewContainer*>(child)) {
            // A container's own mark covers its children; otherwise look inside.
            if (inner->CView::isDirty())
                inner->invalidRect(inner->getViewSize());
            else
                invalidateDirtyViews(inner);
        } else if (child->isDirty()) {
            child->invalidRect(child->getViewSize());
        }
    }
}

void CFrame::invalid() {
    setDirty(true);
    invalidRect(CRect(CPoint(), m_size.getSize()));
}

void CFrame::invalidRect(const CRect& rect) {
    CRect r = rect;
    r.bound(CRect(CPoint(), m_size.getSize()));
    if (r.isEmpty())
        return;
    // Views sit at fractional positions once scaled. Redrawn with a clip through the middle
    // of a pixel, that pixel would get the new picture blended over the old one at partial
    // coverage, and translucent layers would add up on it with every repaint: the area to
    // redraw always covers whole pixels.
    r.roundOutward();
    addDirtyArea(r);
    if (m_platformFrame)
        m_platformFrame->invalidRect(r);
}

void CFrame::addDirtyArea(CRect area) {
    // Overlapping areas become one, so that a paint draws no pixel twice; merged, an area may
    // reach others, which join it too.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_dirtyRects.begin(); it != m_dirtyRects.end();) {
            if (it->rectOverlap(area)) {
                area.unite(*it);
                it = m_dirtyRects.erase(it);
                merged = true;
            } else {
                ++it;
            }
        }
    }
    m_dirtyRects.push_back(area);
    if (m_dirtyRect.isEmpty())
        m_dirtyRect = area;
    else
        m_dirtyRect.unite(area);
    // Many scattered areas (a rebuild, a dialog) are painted as the one rectangle around them.
    constexpr size_t kMaxDirtyAreas = 16;
    if (m_dirtyRects.size() > kMaxDirtyAreas)
        m_dirtyRects.assign(1, m_dirtyRect);
}

void CFrame::forgetDirtyAreas() {
    m_dirtyRects.clear();
    m_dirtyRect = CRect();
}

void CFrame::drawTo(CDrawContext* context) {
    drawRect(context, CRect(CPoint(), m_size.getSize()));
    forgetDirtyAreas();
}

void CFrame::drawDirty(CDrawContext* context) {
    // Whole pixels already: invalidRect rounds every area it collects. Forgotten before
    // drawing, so what a view invalidates while it draws waits for the next paint.
    const std::vector<CRect> areas = std::move(m_dirtyRects);
    forgetDirtyAreas();
    for (const CRect& area : areas) {
        context->saveGlobalState();
        context->setClipRect(area);
        drawRect(context, area);
        context->restoreGlobalState();
    }
}

CRect CFrame::paintDirty(cairo_surface_t* surface) {
    if (!surface || m_dirtyRects.empty())
        return CRect();
    const CRect painted = m_dirtyRect;
    CDrawContext context(surface, CRect(CPoint(), m_size.getSize()));
    drawDirty(&context);
    context.endDraw();
    return painted;
}

cairo_surface_t* CFrame::renderToImage() {
    int width = std::max(1, static_cast<int>(m_size.getWidth()));
    int height = std::max(1, static_cast<int>(m_size.getHeight()));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    {
        CDrawContext context(surface, CRect(0, 0, width, height));
        drawTo(&context);
        context.endDraw();
    }
    return surface;
}

bool CFrame::saveAsPNG(const std::string& path) {
    cairo_surface_t* surface = renderToImage();
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    m_mousePosition = where;
    m_mouseInside = true;
    updateMouseOver(where, buttons);
    for (IMouseObserver* observer : std::vector<IMouseObserver*>(m_mouseObservers))
        if (observer->onMouseDown(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    // A press outside the focus view ends its keyboard focus (a text editor commits).
    if (m_focusView && getViewAt(where, true) != m_focusView)
        setFocusView(nullptr);
    if (m_modalView) {
        SharedPointer<CView> modal(m_modalView);
        CPoint p = where;
        modal->frameToLocal(p);
        if (!modal->isVisible() || !modal->hitTest(p, buttons))
            return kMouseEventNotHandled;
        CMouseEventResult result = modal->onMouseDown(p, buttons);
        if (result == kMouseEventHandled && modal->getParentView() == this)
            setMouseDownView(modal);
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    m_mousePosition = where;
    CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    updateMouseOver(where, buttons);
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    m_mousePosition = where;
    m_mouseInside = true;
    updateMouseOver(where, buttons);
    for (IMouseObserver* observer : std::vector<IMouseObserver*>(m_mouseObservers))
        if (observer->onMouseMoved(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    // A press held since before the modal view came keeps its moves until it is released;
    // any other move belongs to the modal view alone.
    if (m_modalView && !getMouseDownView()) {
        SharedPointer<CView> modal(m_modalView);
        CPoint p = where;
        modal->frameToLocal(p);
        if (!modal->isVisible() || !modal->hitTest(p, buttons))
            return kMouseEventNotHandled;
        return modal->onMouseMoved(p, buttons);
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons) {
    m_mouseInside = false;
    setMouseOverView(nullptr, where, buttons);
    return kMouseEventHandled;
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons) {
    m_mousePosition = where;
    if (m_modalView) {
        SharedPointer<CView> modal(m_modalView);
        CPoint p = where;
        modal->frameToLocal(p);
        return modal->isVisible() && modal->hitTest(p, buttons) && modal->onWheel(p, axis, distance, buttons);
    }
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

int32 CFrame::onKeyDown(VstKeyCode& keyCode) {
    if (!keysReachFocus())
        return -1;
    for (IKeyboardHook* hook : std::vector<IKeyboardHook*>(m_keyboardHooks))
        if (hook->onKeyDown(keyCode, this) != -1)
            return 1;
    if (m_focusView)
        return SharedPointer<CView>(m_focusView)->onKeyDown(keyCode);
    return -1;
}

int32 CFrame::onKeyUp(VstKeyCode& keyCode) {
    if (!keysReachFocus())
        return -1;
    for (IKeyboardHook* hook : std::vector<IKeyboardHook*>(m_keyboardHooks))
        if (hook->onKeyUp(keyCode, this) != -1)
            return 1;
    if (m_focusView)
        return SharedPointer<CView>(m_focusView)->onKeyUp(keyCode);
    return -1;
}

bool CFrame::keysReachFocus() const {
    // The keyboard hooks belong to the focus view (an in-place text editor): while a modal
    // view is up, keys go only to a focus view inside it.
    return !m_modalView || isInside(m_focusView, m_modalView);
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const {
    if (m_platformFrame && m_platformFrame->getCurrentMousePosition(where))
        return true;
    where = m_mousePosition;
    return m_mouseInside;
}

void CFrame::registerMouseObserver(IMouseObserver* observer) {
    if (observer && std::find(m_mouseObservers.begin(), m_mouseObservers.end(), observer) == m_mouseObservers.end())
        m_mouseObservers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer) {
    m_mouseObservers.erase(std::remove(m_mouseObservers.begin(), m_mouseObservers.end(), observer),
                           m_mouseObservers.end());
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook) {
    if (hook && std::find(m_keyboardHooks.begin(), m_keyboardHooks.end(), hook) == m_keyboardHooks.end())
        m_keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) {
    m_keyboardHooks.erase(std::remove(m_keyboardHooks.begin(), m_keyboardHooks.end(), hook), m_keyboardHooks.end());
}

bool CFrame::setFocusView(CView* view) {
    if (view == m_focusView)
        return true;
    if (view && m_modalView && !isInside(view, m_modalView))
        return false;
    CView* old = m_focusView;
    if (view)
        view->remember();
    m_focusView = view;
    if (old) {
        old->looseFocus();
        old->forget();
    }
    if (view && m_focusView == view)
        view->takeFocus();
    return true;
}

bool CFrame::setModalView(CView* view) {
    if (view == m_modalView)
        return true;
    if (view && m_modalView)
        return false;
    replaceReference(m_modalView, view);
    // Nothing outside the modal view keeps the keyboard (a text field being edited under it
    // ends its editing and keeps its text) or shows the pointer over it.
    if (m_modalView && m_focusView && !isInside(m_focusView, m_modalView))
        setFocusView(nullptr);
    if (m_mouseInside)
        updateMouseOver(m_mousePosition, CButtonState());
    return true;
}

void CFrame::updateMouseOver(const CPoint& where, const CButtonState& buttons) {
    CView* under = getViewAt(where, true);
    if (m_modalView && !isInside(under, m_modalView))
        under = nullptr;
    setMouseOverView(under, where, buttons);
}

void CFrame::setMouseOverView(CView* view, const CPoint& where, const CButtonState& buttons) {
    if (view == m_mouseOverView)
        return;
    SharedPointer<CView> old(m_mouseOverView);
    replaceReference(m_mouseOverView, view);
    if (old) {
        CPoint p = where;
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
        for (IMouseObserver* observer : std::vector<IMouseObserver*>(m_mouseObservers))
            observer->onMouseExited(old, this);
    }
    if (view && m_mouseOverView == view) {
        SharedPointer<CView> entered(view);
        CPoint p = where;
        view->frameToLocal(p);
        view->onMouseEntered(p, buttons);
        for (IMouseObserver* observer : std::vector<IMouseObserver*>(m_mouseObservers))
            observer->onMouseEntered(view, this);
    }
}

bool CFrame::isInside(CView* view, CView* ancestor) const {
    for (CView* v = view; v; v = v->getParentView())
        if (v == ancestor)
            return true;
    return false;
}

void CFrame::onViewRemoved(CView* view) {
    // Dropped without notifications: the view is leaving the tree, often because the
    // whole tree is being rebuilt.
    if (isInside(m_mouseOverView, view))
        replaceReference(m_mouseOverView, static_cast<CView*>(nullptr));
    if (isInside(m_modalView, view))
        replaceReference(m_modalView, static_cast<CView*>(nullptr));
    if (isInside(m_focusView, view))
        setFocusView(nullptr);
}

}  // namespace VSTGUI
