#pragma once
// IEditorSnapshot: an extension of the plug-in's editor view for tools and tests that run the
// editor without a window. Hosts never ask for it. Through it a tool opens the editor headless,
// advances the view kit's timers (the editor ticks every 50 ms), finds where the control of a
// parameter is drawn, sends it mouse events and writes the editor's window to a PNG file.
//
// Main thread only.

#include "sdk/vst3/FUnknown.h"
#include "sdk/vst3/IPlugView.h"

namespace Steinberg {
namespace Vst {

class IEditorSnapshot : public FUnknown {
public:
    enum MouseEventKind : int32 { kMouseMove = 0, kMouseDown = 1, kMouseUp = 2, kMouseExit = 3 };

    // Opens the editor with no window, whatever platform layer is installed; kResultFalse when
    // the view is already attached or the editor does not open.
    virtual tresult attachOffscreen() = 0;
    // Sets an editor option by name (the plug-in decides which it knows: the product knows
    // "scale" and "colour scheme"); kResultFalse for an unknown option or value.
    virtual tresult setEditorOption(const char* name, const char* value) = 0;
    // Advances the kit's shared timer clock, running every timer that falls due.
    virtual tresult advanceTimers(uint32 milliseconds) = 0;
    // The rectangle (window pixels) of the visible control of parameter `index`.
    virtual tresult getControlRect(int32 index, ViewRect* rect) = 0;
    // A mouse event at (x, y) in window pixels; `leftButton` holds the left button down.
    virtual tresult mouseEvent(int32 kind, double x, double y, TBool leftButton) = 0;
    // Renders the whole editor window into a PNG file.
    virtual tresult saveWindowAsPNG(const char* path) = 0;

    static const FUID iid;
};
DECLARE_CLASS_IID(IEditorSnapshot, 0x7A3E52C1, 0x9D0B4F6E, 0xB2C84A17, 0x5E6F0D93)

} // namespace Vst
} // namespace Steinberg
