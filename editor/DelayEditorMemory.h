#pragma once
// DelayEditorMemory: what the user did in the editor's windows that outlives them. Hosts close
// and reopen a plug-in's window all the time (a mixer strip toggled, a project reopened); the
// plug-in holds this for the life of the instance and the editor works on it directly, as it
// does over a rebuild of the window at a new size. What lives in the views (the save dialog's
// texts, the browser's folders) is written here when the views go and read back when new
// ones are built.

#include <optional>
#include <string>

#include "editor/DelayABComparison.h"
#include "editor/DelayPresetsDialog.h"
#include "engine/DelayEditorLink.h"

namespace VSTGUI {

class DelayEditorMemory : public IDelayEditorMemory {
public:
    // The memory `memory` is, when the editor library made it; null otherwise.
    static DelayEditorMemory* Of(IDelayEditorMemory* memory) { return dynamic_cast<DelayEditorMemory*>(memory); }

    std::string PresetName() const override;
    // The preset in use is marked changed: what plays is no longer the preset as it was.
    void ParametersRestored() override;

    // Both A/B sides, the side in use and with it the preset in use (its preset).
    DelayABComparison comparison;
    // The preset browser's folders; none until a window left them.
    std::optional<DelayPresetsDialog::Shown> browser;
};

}  // namespace VSTGUI
