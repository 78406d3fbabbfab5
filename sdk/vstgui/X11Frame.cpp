#include "sdk/vstgui/X11Frame.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <xcb/xcb.h>
#include <poll.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/PressSeries.h"
#include "sdk/vstgui/Timer.h"
#include "sdk/vstgui/X11RunLoop.h"

namespace VSTGUI {
namespace X11 {

namespace {

// Buttons 4 and 5 are the vertical wheel, 6 and 7 the horizontal one.
bool isWheelButton(uint8 button) { return button >= 4 && button <= 7; }

int32 buttonFlag(uint8 button) {
    switch (button) {
    case 1: return kLButton;
    case 2: return kMButton;
    case 3: return kRButton;
    case 8: return kButton4;
    case 9: return kButton5;
    default: return 0;
    }
}

int32 modifierFlags(uint16 state) {
    int32 flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= kControl;
    if (state & XCB_MOD_MASK_1)
        flags |= kAlt;
    return flags;
}

// The buttons held during a motion or crossing event.
int32 heldButtons(uint16 state) {
    int32 flags = 0;
    if (state & XCB_BUTTON_MASK_1)
        flags |= kLButton;
    if (state & XCB_BUTTON_MASK_2)
        flags |= kMButton;
    if (state & XCB_BUTTON_MASK_3)
        flags |= kRButton;
    return flags;
}

uint8 keyModifiers(uint16 state) {
    uint8 flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= MODIFIER_SHIFT;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= MODIFIER_CONTROL;
    if (state & XCB_MOD_MASK_1)
        flags |= MODIFIER_ALTERNATE;
    return flags;
}

// A key symbol as the view tree sees it; false for keys it has no use for (modifiers,
// function keys).
bool translateKeySym(xcb_keysym_t sym, VstKeyCode& code) {
    struct Named {
        xcb_keysym_t sym;
        uint8 virt;
    };
    static constexpr Named named[] = {
        {0xff08, VKEY_BACK},   {0xff09, VKEY_TAB},      {0xff0b, VKEY_CLEAR}, {0xff0d, VKEY_RETURN},
        {0xff13, VKEY_PAUSE},  {0xff1b, VKEY_ESCAPE},   {0xff50, VKEY_HOME},  {0xff51, VKEY_LEFT},
        {0xff52, VKEY_UP},     {0xff53, VKEY_RIGHT},    {0xff54, VKEY_DOWN},  {0xff55, VKEY_PAGEUP},
        {0xff56, VKEY_PAGEDOWN}, {0xff57, VKEY_END},    {0xff60, VKEY_SELECT}, {0xff61, VKEY_PRINT},
        {0xff63, VKEY_INSERT}, {0xff8d, VKEY_ENTER},    {0xffff, VKEY_DELETE}, {0xff9f, VKEY_DELETE},
        {0xff95, VKEY_HOME},   {0xff96, VKEY_LEFT},     {0xff97, VKEY_UP},    {0xff98, VKEY_RIGHT},
        {0xff99, VKEY_DOWN},   {0xff9a, VKEY_PAGEUP},   {0xff9b, VKEY_PAGEDOWN}, {0xff9c, VKEY_END},
        // Shift+Tab: the keyboard maps give ISO_Left_Tab (the Shift modifier is reported too).
        {0xfe20, VKEY_TAB},
    };
    for (const Named& n : named) {
        if (n.sym == sym) {
            code.virt = n.virt;
            return true;
        }
    }
    if (sym == 0x20) {
        code.virt = VKEY_SPACE;
        code.character = ' ';
        return true;
    }
    if ((sym > 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) {  // Latin-1 symbols are their code points
        code.character = static_cast<int32>(sym);
        return true;
    }
    if ((sym & 0xff000000) == 0x01000000) {  // Unicode symbols
        code.character = static_cast<int32>(sym & 0x00ffffff);
        return code.character >= 0x20;
    }
    if (sym >= 0xffb0 && sym <= 0xffb9) {  // keypad digits
        code.character = static_cast<int32>('0' + (sym - 0xffb0));
        return true;
    }
    return false;
}

xcb_visualtype_t* findVisual(const xcb_screen_t* screen, xcb_visualid_t id) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == id)
                return v.data;
    return nullptr;
}

xcb_screen_t* screenOfRoot(xcb_connection_t* connection, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            return it.data;
    return nullptr;
}

class PlatformFrame final : public IPlatformFrame, public ITimerHandler, public IEventHandler {
public:
    explicit PlatformFrame(CFrame* frame) : m_frame(frame) {}
    ~PlatformFrame() override;

    bool open(xcb_window_t parent);
    xcb_window_t window() const { return m_window; }
    const PaintRecord& paintRecord() const { return m_paintRecord; }

    void invalidRect(const CRect& rect) override;
    void setSize(const CRect& size) override;
    bool getCurrentMousePosition(CPoint& where) const override;

    void onTimer() override;
    void onEvent() override;

private:
    bool createWindow(xcb_window_t parent);
    void attachToRunLoop(void* parent);
    void processEvents();
    void handleEvent(const xcb_generic_event_t* event);
    void onButtonPress(const xcb_button_press_event_t& e);
    void onButtonRelease(const xcb_button_release_event_t& e);
    void onMotion(const xcb_motion_notify_event_t& e);
    void onEnter(const xcb_enter_notify_event_t& e);
    void onLeave(const xcb_leave_notify_event_t& e);
    void onKey(const xcb_key_press_event_t& e, bool down);
    void onExpose(const xcb_expose_event_t& e);
    void cancelDrag();
    bool isViewable() const;
    void waitForFirstExpose();
    void takeKeyboardFocusIfEditing(xcb_timestamp_t time);
    void paint();
    void blit(const CRect& rect);
    bool ensureBackBuffer();

    CFrame* m_frame;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_visualtype_t* m_visual = nullptr;
    xcb_key_symbols_t* m_keySymbols = nullptr;
    cairo_surface_t* m_windowSurface = nullptr;
    cairo_surface_t* m_backBuffer = nullptr;  // the last complete picture, for exposes
    bool m_backBufferValid = false;
    SharedPointer<IRunLoop> m_runLoop;
    bool m_eventHandlerRegistered = false;
    bool m_paintPending = false;
    bool m_painting = false;
    bool m_inEvents = false;
    int m_width = 0;
    int m_height = 0;
    // Pointer state, for drags and double clicks.
    int32 m_buttonsDown = 0;
    bool m_pointerInside = false;
    CPressSeries m_pressSeries;
    PaintRecord m_paintRecord;
};

PlatformFrame::~PlatformFrame() {
    if (m_runLoop) {
        m_runLoop->unregisterTimer(this);
        if (m_eventHandlerRegistered)
            m_runLoop->unregisterEventHandler(this);
    }
    if (m_backBuffer)
        cairo_surface_destroy(m_backBuffer);
    if (m_windowSurface) {
        // cairo keeps per-connection state found by the connection's address; it must go
        // with the connection, or the next connection at that address would inherit it.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(m_windowSurface));
        cairo_surface_finish(m_windowSurface);
        cairo_surface_destroy(m_windowSurface);
        if (device) {
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
    }
    if (m_keySymbols)
        xcb_key_symbols_free(m_keySymbols);
    if (m_connection) {
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }
}

bool PlatformFrame::open(xcb_window_t parent) {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return false;
    if (!createWindow(parent))
        return false;
    m_keySymbols = xcb_key_symbols_alloc(m_connection);
    attachToRunLoop(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
    if (!m_runLoop)
        waitForFirstExpose();
    return true;
}

void PlatformFrame::waitForFirstExpose() {
    // Without a run loop nothing reads the window's events later, and what is drawn before
    // the window shows is lost: wait briefly until it shows, then draw.
    const int fd = xcb_get_file_descriptor(m_connection);
    for (int waited = 0; waited < 500; waited += 10) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const bool exposed = (event->response_type & 0x7f) == XCB_EXPOSE;
            handleEvent(event);
            std::free(event);
            if (exposed)
                return;
        }
        if (xcb_connection_has_error(m_connection))
            return;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 10);
    }
}

bool PlatformFrame::createWindow(xcb_window_t parent) {
    // The window takes the parent's visual, so a host with an unusual visual still gets
    // a child it can show.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, parent), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, parent), nullptr);
    xcb_screen_t* screen = geometry ? screenOfRoot(m_connection, geometry->root) : nullptr;
    m_visual = (screen && attributes) ? findVisual(screen, attributes->visual) : nullptr;
    std::free(geometry);
    std::free(attributes);
    if (!m_visual)
        return false;

    const CRect size = m_frame->getViewSize();
    m_width = std::max(1, static_cast<int>(size.getWidth()));
    m_height = std::max(1, static_cast<int>(size.getHeight()));
    m_window = xcb_generate_id(m_connection);
    const uint32 mask = XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK;
    const uint32 values[] = {
        XCB_BACK_PIXMAP_NONE,  // no server-side clearing: the window only shows what we draw
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS |
            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_void_cookie_t created = xcb_create_window_checked(
        m_connection, XCB_COPY_FROM_PARENT, m_window, parent, 0, 0, static_cast<uint16>(m_width),
        static_cast<uint16>(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_visual->visual_id, mask, values);
    if (xcb_generic_error_t* error = xcb_request_check(m_connection, created)) {
        std::free(error);
        m_window = 0;
        return false;
    }
    m_windowSurface = cairo_xcb_surface_create(m_connection, m_window, m_visual, m_width, m_height);
    return cairo_surface_status(m_windowSurface) == CAIRO_STATUS_SUCCESS;
}

void PlatformFrame::attachToRunLoop(void* parent) {
    m_runLoop = getRunLoopForParent(parent);
    if (!m_runLoop)
        return;
    m_eventHandlerRegistered = m_runLoop->registerEventHandler(xcb_get_file_descriptor(m_connection), this);
    if (!m_runLoop->registerTimer(kTickMs, this)) {
        if (m_eventHandlerRegistered)
            m_runLoop->unregisterEventHandler(this);
        m_eventHandlerRegistered = false;
        m_runLoop = nullptr;
    }
}

// --- run loop ---

void PlatformFrame::onTimer() {
    // Events may wait in the connection's queue without the descriptor being readable
    // (read along with a reply), so every tick looks at them too.
    processEvents();
    CVSTGUITimer::advanceToRealTime();
    if (m_paintPending)
        paint();
}

void PlatformFrame::onEvent() { processEvents(); }

void PlatformFrame::processEvents() {
    if (m_inEvents || !m_connection)
        return;
    m_inEvents = true;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handleEvent(event);
        std::free(event);
    }
    // A broken connection leaves its descriptor readable forever: stop listening to it
    // instead of spinning the host's loop.
    if (xcb_connection_has_error(m_connection) && m_eventHandlerRegistered) {
        m_runLoop->unregisterEventHandler(this);
        m_eventHandlerRegistered = false;
    }
    m_inEvents = false;
}

void PlatformFrame::handleEvent(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
    case XCB_EXPOSE:
        onExpose(*reinterpret_cast<const xcb_expose_event_t*>(event));
        break;
    case XCB_BUTTON_PRESS:
        onButtonPress(*reinterpret_cast<const xcb_button_press_event_t*>(event));
        break;
    case XCB_BUTTON_RELEASE:
        onButtonRelease(*reinterpret_cast<const xcb_button_release_event_t*>(event));
        break;
    case XCB_MOTION_NOTIFY:
        onMotion(*reinterpret_cast<const xcb_motion_notify_event_t*>(event));
        break;
    case XCB_ENTER_NOTIFY:
        onEnter(*reinterpret_cast<const xcb_enter_notify_event_t*>(event));
        break;
    case XCB_LEAVE_NOTIFY:
        onLeave(*reinterpret_cast<const xcb_leave_notify_event_t*>(event));
        break;
    case XCB_KEY_PRESS:
        onKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        onKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), false);
        break;
    case XCB_UNMAP_NOTIFY:
        cancelDrag();  // an unmapped window loses its grab
        break;
    case XCB_MAPPING_NOTIFY:
        if (m_keySymbols)
            xcb_refresh_keyboard_mapping(m_keySymbols,
                                         const_cast<xcb_mapping_notify_event_t*>(
                                             reinterpret_cast<const xcb_mapping_notify_event_t*>(event)));
        break;
    default:
        break;
    }
}

// --- input ---

void PlatformFrame::onButtonPress(const xcb_button_press_event_t& e) {
    CPoint where(e.event_x, e.event_y);
    if (isWheelButton(e.detail)) {
        // One notch is one unit, up and left positive.
        const float distance = (e.detail == 4 || e.detail == 6) ? 1.f : -1.f;
        const CMouseWheelAxis axis = e.detail <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
        m_frame->onWheel(where, axis, distance, CButtonState(modifierFlags(e.state)));
        return;
    }
    const int32 flag = buttonFlag(e.detail);
    if (!flag)
        return;
    int32 state = flag | modifierFlags(e.state);
    // Every later press of a quick series is flagged, a triple click's third press as much as
    // its second: a view can then tell any press that continues a click from one that starts a
    // click of its own.
    if (m_pressSeries.press(e.time, where))
        state |= kDoubleClick;
    m_buttonsDown |= flag;
    m_frame->onMouseDown(where, CButtonState(state));
    takeKeyboardFocusIfEditing(e.time);
}

void PlatformFrame::onButtonRelease(const xcb_button_release_event_t& e) {
    const int32 flag = buttonFlag(e.detail);
    if (!flag || !(m_buttonsDown & flag))
        return;  // wheel notches, or a release whose press was cancelled
    m_buttonsDown &= ~flag;
    CPoint where(e.event_x, e.event_y);
    m_frame->onMouseUp(where, CButtonState(flag | modifierFlags(e.state)));
    // The drag ended outside the window: now the pointer has left it.
    if (!m_buttonsDown && !m_pointerInside)
        m_frame->onMouseExited(where, CButtonState(modifierFlags(e.state)));
}

void PlatformFrame::onMotion(const xcb_motion_notify_event_t& e) {
    if (m_buttonsDown && !heldButtons(e.state))
        cancelDrag();  // the release went elsewhere: the grab was lost on the way
    CPoint where(e.event_x, e.event_y);
    // During a drag the pointer may leave the window; the view that took the press still
    // gets every move (the press grabbed the pointer for this window).
    m_frame->onMouseMoved(where, CButtonState(heldButtons(e.state) | modifierFlags(e.state)));
}

void PlatformFrame::onEnter(const xcb_enter_notify_event_t& e) {
    m_pointerInside = true;
    if (m_buttonsDown && !heldButtons(e.state))
        cancelDrag();
    if (m_buttonsDown)
        return;
    CPoint where(e.event_x, e.event_y);
    m_frame->onMouseMoved(where, CButtonState(heldButtons(e.state) | modifierFlags(e.state)));
}

void PlatformFrame::onLeave(const xcb_leave_notify_event_t& e) {
    m_pointerInside = false;
    CPoint where(e.event_x, e.event_y);
    if (m_buttonsDown && (e.mode == XCB_NOTIFY_MODE_GRAB || !isViewable())) {
        // Another client took the pointer in the middle of a drag, or the window was
        // hidden (which ends its grab): the drag ends here.
        cancelDrag();
        m_frame->onMouseExited(where, CButtonState());
        return;
    }
    if (!m_buttonsDown)
        m_frame->onMouseExited(where, CButtonState(modifierFlags(e.state)));
}

bool PlatformFrame::isViewable() const {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

void PlatformFrame::cancelDrag() {
    if (!m_buttonsDown)
        return;
    m_buttonsDown = 0;
    m_frame->onMouseCancel();
}

void PlatformFrame::onKey(const xcb_key_press_event_t& e, bool down) {
    if (!m_keySymbols)
        return;
    const bool shifted = (e.state & XCB_MOD_MASK_SHIFT) != 0;
    xcb_keysym_t sym = xcb_key_symbols_get_keysym(m_keySymbols, e.detail, shifted ? 1 : 0);
    if (sym == XCB_NO_SYMBOL && shifted)
        sym = xcb_key_symbols_get_keysym(m_keySymbols, e.detail, 0);
    // Caps Lock turns plain letters into capitals.
    if (!shifted && (e.state & XCB_MOD_MASK_LOCK) && sym >= 'a' && sym <= 'z')
        sym -= 'a' - 'A';
    VstKeyCode code;
    if (!translateKeySym(sym, code))
        return;
    code.modifier = keyModifiers(e.state);
    if (down)
        m_frame->onKeyDown(code);
    else
        m_frame->onKeyUp(code);
}

void PlatformFrame::takeKeyboardFocusIfEditing(xcb_timestamp_t time) {
    // The window asks for the keyboard only while a view wants keys (a text being
    // edited); otherwise the host keeps its shortcuts.
    if (m_frame->getFocusView() && m_frame->getFocusView()->wantsFocus()) {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, time);
        xcb_flush(m_connection);
    }
}

bool PlatformFrame::getCurrentMousePosition(CPoint& where) const {
    if (!m_connection || !m_window)
        return false;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_window), nullptr);
    if (!reply)
        return false;
    const bool inside = reply->same_screen && reply->win_x >= 0 && reply->win_y >= 0 && reply->win_x < m_width &&
                        reply->win_y < m_height;
    where = CPoint(reply->win_x, reply->win_y);
    std::free(reply);
    return inside;
}

// --- drawing ---

void PlatformFrame::invalidRect(const CRect&) {
    // The frame keeps the area; the next tick draws it.
    m_paintPending = true;
    if (!m_runLoop && !m_painting) {
        // No run loop to wait for: read what the window has to say and draw now.
        processEvents();
        paint();
    }
}

void PlatformFrame::setSize(const CRect& size) {
    const int width = std::max(1, static_cast<int>(size.getWidth()));
    const int height = std::max(1, static_cast<int>(size.getHeight()));
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    const uint32 values[] = {static_cast<uint32>(width), static_cast<uint32>(height)};
    xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    cairo_xcb_surface_set_size(m_windowSurface, width, height);
    xcb_flush(m_connection);
    m_backBufferValid = false;
    m_paintPending = true;
}

void PlatformFrame::onExpose(const xcb_expose_event_t& e) {
    const CRect area(e.x, e.y, e.x + e.width, e.y + e.height);
    if (m_backBufferValid)
        blit(area);  // the picture is current: no need to draw the views again
    else
        m_frame->invalidRect(area);
}

bool PlatformFrame::ensureBackBuffer() {
    if (m_backBuffer && cairo_image_surface_get_width(m_backBuffer) == m_width &&
        cairo_image_surface_get_height(m_backBuffer) == m_height)
        return true;
    if (m_backBuffer)
        cairo_surface_destroy(m_backBuffer);
    m_backBuffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    m_backBufferValid = false;
    if (cairo_surface_status(m_backBuffer) != CAIRO_STATUS_SUCCESS)
        return false;
    // A new buffer holds nothing yet: everything is drawn again.
    m_frame->invalidRect(CRect(0, 0, m_width, m_height));
    return true;
}

void PlatformFrame::paint() {
    if (m_painting || !m_windowSurface)
        return;
    m_painting = true;
    m_paintPending = false;
    if (ensureBackBuffer()) {
        const std::vector<CRect> areas = m_frame->getDirtyRects();
        if (!areas.empty()) {
            {
                CDrawContext context(m_backBuffer, CRect(0, 0, m_width, m_height));
                // Views that invalidate themselves while drawing are drawn again on the
                // next tick, not now.
                m_frame->drawDirty(&context);
                context.endDraw();
            }
            m_backBufferValid = true;
            CRect painted;
            for (const CRect& area : areas) {
                blit(area);
                painted = painted.isEmpty() ? area : painted.unite(area);
            }
            ++m_paintRecord.paints;
            m_paintRecord.lastArea = painted;
        }
        m_paintPending = m_paintPending || !m_frame->getDirtyRect().isEmpty();
    }
    m_painting = false;
}

void PlatformFrame::blit(const CRect& rect) {
    if (!m_backBuffer)
        return;
    CRect area = rect;
    area.bound(CRect(0, 0, m_width, m_height));
    if (area.isEmpty())
        return;
    cairo_surface_flush(m_backBuffer);
    // Only the area's pixels go to the server: painted from the whole back buffer, cairo would
    // send every pixel of the window for each repaint, however small.
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(m_backBuffer, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_t* cr = cairo_create(m_windowSurface);
    // `rect` covers whole pixels (the frame's dirty area, or an exposed area): exactly the
    // pixels the frame redrew.
    cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, part, area.left, area.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(part);
    cairo_surface_flush(m_windowSurface);
    xcb_flush(m_connection);
}

// A process without an X display (a test, an offline renderer) has no window to embed in:
// its frames draw headless, as they do without any platform layer.
class HeadlessFrame final : public IPlatformFrame {
public:
    void invalidRect(const CRect&) override {}
    void setSize(const CRect&) override {}
    bool getCurrentMousePosition(CPoint&) const override { return false; }
};

bool processHasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

IPlatformFrame* createPlatformFrame(CFrame* frame, void* parent, PlatformType type) {
    if (type != kX11EmbedWindowID)
        return nullptr;
    if (!processHasDisplay())
        return new HeadlessFrame;
    auto* platformFrame = new PlatformFrame(frame);
    if (!platformFrame->open(static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(parent)))) {
        delete platformFrame;
        return nullptr;
    }
    return platformFrame;
}

}  // namespace

void installPlatformFrame() { CFrame::setPlatformFrameFactory(&createPlatformFrame); }

namespace {
PlatformFrame* platformFrameOf(const CFrame* frame) {
    return frame ? dynamic_cast<PlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}
}  // namespace

uint32 getWindowId(const CFrame* frame) {
    PlatformFrame* platformFrame = platformFrameOf(frame);
    return platformFrame ? platformFrame->window() : 0;
}

PaintRecord getPaintRecord(const CFrame* frame) {
    PlatformFrame* platformFrame = platformFrameOf(frame);
    return platformFrame ? platformFrame->paintRecord() : PaintRecord();
}

}  // namespace X11
}  // namespace VSTGUI
