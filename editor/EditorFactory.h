#pragma once
// The entries through which the product joins the plug-in and the hosting view to the editor:
// a new, unopened editor window the caller owns (deleted after close()), or null when no
// editor can be made; the memory the plug-in keeps for its editor's windows; the hosting
// layer's ways to the host window and the host's parameter values; and the options a tool may
// set on an editor.

#include "engine/DelayEditorLink.h"

IDelayEditor* CreateDelayEditor();
IDelayEditorMemory* CreateDelayEditorMemory();

// Asks the host to make its view `left, top, right, bottom` (pixels), for the hosting view
// behind `vst3View`.
using DelayHostViewResizer = void (*)(void* vst3View, int left, int top, int right, int bottom);
// Answers the host's current value (0..1) of parameter `index` as the hosting view behind
// `vst3View` holds it; false when it cannot.
using DelayHostParameterReader = bool (*)(void* vst3View, int index, float& normalized);
void SetDelayEditorHostLinks(DelayHostViewResizer resizer, DelayHostParameterReader reader);

// An option a tool sets on the editor of `plugIn`: "scale" ("75%" ... "200%", or the scale
// itself, 0.25 to 2; kept for the next window and, on an open one, rebuilt at its next tick)
// and "colour scheme" (0 to 11, an open window only). False for anything else.
bool SetDelayEditorOption(StereoDelayTQSock& plugIn, const char* name, const char* value);
