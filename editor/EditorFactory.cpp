#include "editor/EditorFactory.h"

#include "editor/RavoziDerirOZOZAZ.h"

IDelayEditor* CreateDelayEditor() { return new VSTGUI::RavoziDerirOZOZAZ(); }
