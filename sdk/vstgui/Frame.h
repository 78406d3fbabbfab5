#pragma once
// CFrame: the root of a view tree. It takes the platform's mouse and key events, keeps
// the mouse capture, tells mouse observers which view the pointer enters and leaves,
// routes keys to keyboard hooks and the focus view, lets a modal view alone take input
// while it is up, collects the area that needs redrawing and draws the tree into any draw
// context. The platform window lives behind IPlatformFrame; a frame without one renders
// headless.

#include <string>
#include <vector>

#include "sdk/vstgui/ViewContainer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {

class CFrame;

// The editor a frame belongs to, as the controls and the frame see it.
class VSTGUIEditorInterface {
public:
    virtual void doIdleStuff() {}
    // 0 circular, 1 relative circular, 2 linear dragging of knobs.
    virtual int32 getKnobMode() const { return 0; }
    virtual void beginEdit(int32 /*index*/) {}
    virtual void endEdit(int32 /*index*/) {}
    // Asked before the frame changes size; false keeps the old size.
    virtual bool beforeSizeChange(const CRect& /*newSize*/, const CRect& /*oldSize*/) { return true; }
    virtual CFrame* getFrame() const { return frame; }
    virtual ~VSTGUIEditorInterface() = default;

protected:
    CFrame* frame = nullptr;
};

enum CKnobMode : int32 { kCircularMode = 0, kRelativCircularMode, kLinearMode };

class IMouseObserver {
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    // Seen before the views; kMouseEventHandled keeps the event from them.
    virtual CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&) { return kMouseEventNotHandled; }
    virtual CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&) { return kMouseEventNotHandled; }
};

// Sees keys before the focus view (an in-place text editor, for example). Answers 1
// when it used the key, -1 otherwise.
class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;
    virtual int32 onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32 onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

enum PlatformType : int32 {
    kDefaultNative = 0,
    kHWND,
    kHIView,
    kNSView,
    kUIView,
    kX11EmbedWindowID,
    // No window at all: the frame renders headless whatever platform factory is installed
    // (editor snapshots, tests). `parent` then only names the frame for findOpenFrame.
    kOffscreenWindow = 64,
};

// A window the frame draws into, given by the platform layer.
class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    // Asks for `rect` (frame coordinates) to be redrawn later; never draws at once.
    virtual void invalidRect(const CRect& rect) = 0;
    virtual void setSize(const CRect& size) = 0;
    virtual bool getCurrentMousePosition(CPoint& where) const = 0;
};

// Makes the platform window of a frame opened in `parent`; null when it cannot.
using PlatformFrameFactory = IPlatformFrame* (*)(CFrame* frame, void* parent, PlatformType type);

class CFrame : public CViewContainer {
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Installs the maker of platform windows; without one, open() succeeds headless.
    static void setPlatformFrameFactory(PlatformFrameFactory factory);

    // Opens the frame in the platform window `parent`. Only an opened frame has a window.
    bool open(void* parent, PlatformType type = kDefaultNative);
    void close();
    bool isOpen() const { return m_open; }
    void* getParentWindow() const { return m_parent; }
    // The most recently opened frame that is still open in `parent`, or null. Lets the view
    // that owns a parent window reach the frame an editor opened in it (main thread only).
    static CFrame* findOpenFrame(void* parent);
    IPlatformFrame* getPlatformFrame() const { return m_platformFrame; }

    VSTGUIEditorInterface* getEditor() const { return m_editor; }
    void setEditor(VSTGUIEditorInterface* editor) { m_editor = editor; }
    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }

    // Resizes the frame, if the editor agrees.
    bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    // Turns views marked dirty since the last pass (a changed value or text, setDirty)
    // into areas to redraw. The editor's timer calls it.
    void idle();
    void onActivate(bool /*active*/) {}
    void enableTooltips(bool /*enable*/) {}

    // --- redrawing ---
    void invalid() override;
    // `rect` is in frame coordinates.
    void invalidRect(const CRect& rect) override;
    // The areas invalidated since the last drawDirty, grown to whole pixels: areas that
    // overlap are one, areas apart stay apart (a change at the top of the window and one at its
    // bottom repaint nothing between them). Empty when nothing is invalid.
    const std::vector<CRect>& getDirtyRects() const { return m_dirtyRects; }
    // The smallest rectangle around them (empty when nothing is).
    const CRect& getDirtyRect() const { return m_dirtyRect; }
    // Draws the whole tree.
    void drawTo(CDrawContext* context);
    // Draws the invalidated areas, each on its own, and forgets them.
    void drawDirty(CDrawContext* context);
    // Paints the invalidated areas into `surface` (a window's surface, frame coordinates)
    // through a draw context made for this paint alone: nothing one paint leaves in its
    // context (an error state, a clip, an offset) reaches the next. Returns the rectangle
    // around the painted areas, empty when nothing was invalid.
    CRect paintDirty(cairo_surface_t* surface);
    // Renders the whole frame into a new ARGB32 image surface (the caller destroys it).
    cairo_surface_t* renderToImage();
    bool saveAsPNG(const std::string& path);

    // --- events from the platform (frame coordinates) ---
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // The pointer left the window.
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    int32 onKeyUp(VstKeyCode& keyCode) override;
    bool getCurrentMouseLocation(CPoint& where) const;

    // --- observers, focus and modal view ---
    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);
    // False for a view outside the modal view.
    bool setFocusView(CView* view);
    CView* getFocusView() const { return m_focusView; }
    // While a modal view is set, presses, moves, the wheel and keys reach only it and the
    // views inside it (it must be in the tree): a view outside neither takes the focus nor
    // shows the pointer over it. A press held since before keeps its moves and release.
    // False while another modal view is set.
    bool setModalView(CView* view);
    CView* getModalView() const { return m_modalView; }
    // The deepest view under the pointer, as last reported to the observers.
    CView* getMouseOverView() const { return m_mouseOverView; }

    // Called by containers when `view` leaves the tree, so nothing keeps pointing at it.
    void onViewRemoved(CView* view);

protected:
    CPoint getChildOrigin() const override { return CPoint(); }

private:
    void invalidateDirtyViews(CViewContainer* container);
    void addDirtyArea(CRect area);
    void forgetDirtyAreas();
    void updateMouseOver(const CPoint& where, const CButtonState& buttons);
    void setMouseOverView(CView* view, const CPoint& where, const CButtonState& buttons);
    bool isInside(CView* view, CView* ancestor) const;
    bool keysReachFocus() const;

    VSTGUIEditorInterface* m_editor;
    IPlatformFrame* m_platformFrame = nullptr;
    void* m_parent = nullptr;
    bool m_open = false;
    std::vector<CRect> m_dirtyRects;
    CRect m_dirtyRect;
    CPoint m_mousePosition;
    bool m_mouseInside = false;
    CView* m_mouseOverView = nullptr;
    CView* m_focusView = nullptr;
    CView* m_modalView = nullptr;
    std::vector<IMouseObserver*> m_mouseObservers;
    std::vector<IKeyboardHook*> m_keyboardHooks;
};

}  // namespace VSTGUI
