// The host's Linux run loop as the view kit's X11 windows see it. A VST 3 host hands its
// loop out through the plug-in frame it sets on a view; the view records it for the
// parent window it is attached to, and the frame's window opened there registers its
// timer and X connection with it.
#pragma once

#include "sdk/vst3/IPlugView.h"
#include "sdk/vstgui/X11RunLoop.h"

namespace Steinberg {

// A new adapter (one reference, the caller's) over the run loop that `frame` offers, or
// null when the frame offers none.
VSTGUI::X11::IRunLoop* createRunLoopAdapter(IPlugFrame* frame);

// Records the run loop of `frame` for windows opened in `parent` (see X11RunLoop.h);
// forgetRunLoopForParent drops the record.
void recordRunLoopForParent(void* parent, IPlugFrame* frame);
void forgetRunLoopForParent(void* parent);

} // namespace Steinberg
