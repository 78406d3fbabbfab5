#pragma once
// The frame's window on X11: a child window of the host's window, drawn with cairo over
// xcb. Input from the window (pointer, buttons, wheel, crossing, keys) becomes the view
// tree's events; repaints are collected and drawn at most once per tick of the run loop
// (about 60 per second), so a view that invalidates itself while drawing costs one repaint
// per tick, never a busy loop. Only the area that changed is drawn and sent to the server:
// an unchanged window costs no drawing. Timers of the view kit run from the same tick on real
// elapsed time.
//
// The window lives on the run loop recorded for its parent (X11RunLoop.h). Without one it
// still opens and is drawn at once; it then reads its events and repaints whenever the
// frame changes (a resize, an invalidation), and the view kit's timers do not run.

#include "sdk/vstgui/Frame.h"

namespace VSTGUI {
namespace X11 {

// Makes CFrame open an X11 window for parents of type kX11EmbedWindowID (the parent is
// the X window id, cast to a pointer); other parent types are refused. In a process without
// an X display (no DISPLAY) such frames open headless instead.
void installPlatformFrame();

// The X window id of an open frame's window, 0 for a frame without one.
uint32 getWindowId(const CFrame* frame);

// What an open frame's window has repainted since it opened: the repaints that drew something,
// and the rectangle around the areas the last one drew (window coordinates). All zero for a
// frame without a window.
struct PaintRecord {
    uint64 paints = 0;
    CRect lastArea;
};
PaintRecord getPaintRecord(const CFrame* frame);

// Period of the run-loop timer that paints and advances the view kit's timers.
constexpr uint64 kTickMs = 16;

}  // namespace X11
}  // namespace VSTGUI
