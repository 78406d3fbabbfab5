#pragma once
// The entry through which the plug-in gets its editor: a new, unopened editor window the
// caller owns (deleted after close()), or null when no editor can be made.

#include "engine/DelayEditorLink.h"

IDelayEditor* CreateDelayEditor();
