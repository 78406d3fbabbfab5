/*
 * Both answers go to the preset of the A/B side now in use.
 */
#include "editor/DelayEditorMemory.h"

namespace VSTGUI {

std::string DelayEditorMemory::PresetName() const { return comparison.InUse().preset.Name(); }

void DelayEditorMemory::ParametersRestored() { comparison.InUse().preset.MarkChanged(); }

}  // namespace VSTGUI
