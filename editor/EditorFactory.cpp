/*
 * Makes editors and editor memory, stores the host callbacks statically on the editor class where
 * every editor shares them, and applies a tool's text options to a plug-in and its open editor.
 */
#include "editor/EditorFactory.h"

#include <cstdlib>
#include <cstring>

#include "editor/DelayEditorMemory.h"
#include "editor/DelayWindowSize.h"
#include "editor/RavoziDerirOZOZAZ.h"
#include "engine/StereoDelayTQSock.h"

using VSTGUI::DelayWindowSize;
using VSTGUI::RavoziDerirOZOZAZ;

IDelayEditor* CreateDelayEditor() { return new RavoziDerirOZOZAZ(); }

IDelayEditorMemory* CreateDelayEditorMemory() { return new VSTGUI::DelayEditorMemory(); }

void SetDelayEditorHostLinks(DelayHostViewResizer resizer, DelayHostParameterReader reader)
{
    RavoziDerirOZOZAZ::SetHostViewResizer(resizer);
    RavoziDerirOZOZAZ::SetHostParameterReader(reader);
}

namespace {

// "75%" ... "200%" as the resize menu names them, or the scale itself.
bool parseScale(const char* text, float& scale)
{
    static const char* const kLabels[] = {"75%", "100%", "125%", "150%", "175%", "200%"};
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(text, kLabels[i]) == 0) {
            // Labels map to entries from kFirstMenuEntry on: "125%" is index 2, so entry 4.
            scale = DelayWindowSize::ScaleOfMenuEntry(DelayWindowSize::kFirstMenuEntry + i);
            return true;
        }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be a number, so "1.5x" and "" fail; NaN fails both bounds.
    if (end == text || *end != '\0' || !(value >= 0.25 && value <= 2.0))
        return false;
    scale = static_cast<float>(value);
    return true;
}

bool parseScheme(const char* text, int& scheme)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 11)
        return false;
    scheme = static_cast<int>(value);
    return true;
}

}  // namespace

bool SetDelayEditorOption(StereoDelayTQSock& plugIn, const char* name, const char* value)
{
    // Null when there is no editor or it is another type; the scale still reaches the plug-in.
    auto* editor = dynamic_cast<RavoziDerirOZOZAZ*>(plugIn.m_editor);
    if (std::strcmp(name, "scale") == 0) {
        float scale = 0.0f;
        if (!parseScale(value, scale))
            return false;
        plugIn.m_guiScale = scale;
        if (editor && editor->getFrame()) {
            editor->m_scale = scale;
            // The rebuild waits for the editor's next idle tick, which resizes the window and
            // clears this flag.
            editor->m_resizePending = true;
        }
        return true;
    }
    if (std::strcmp(name, "colour scheme") == 0) {
        int scheme = 0;
        // Unlike the scale, a scheme is not stored on the plug-in, so it is refused without an
        // open window.
        if (!editor || !editor->getFrame() || !parseScheme(value, scheme))
            return false;
        editor->ApplyColorScheme(scheme);
        return true;
    }
    return false;
}
