#include "editor/EditorFactory.h"

IDelayEditor* CreateDelayEditor() { return nullptr; }
