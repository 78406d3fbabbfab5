// The single place that names the product's plug-in class: the framework adapter asks this
// factory for its plug-in and stays independent of the product. It also joins the product's
// editor window to the framework's hosting view.
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/EditorFactory.h"
#include "editor/DelayWindowSize.h"
#include "editor/RavoziDerirOZOZAZ.h"
#include "engine/StereoDelayTQSock.h"
#include "frame/SockCustomView.h"
#include "frame/SockPluginFactory.h"

namespace {

using Steinberg::ViewRect;
using Steinberg::Vst::Sock2VST3::CSockCustomView;
using VSTGUI::RavoziDerirOZOZAZ;

// The editor asks for a new host window size when it changes scale.
void resizeHostView(void* vst3View, int left, int top, int right, int bottom)
{
    ViewRect rect(left, top, right, bottom);
    static_cast<CSockCustomView*>(vst3View)->resizeVSTWindow(&rect);
}

// The host's value of a parameter, as the hosting view's controller holds it on the main
// thread; the editor pushes these into its controls after every build.
bool readHostParameter(void* vst3View, int index, float& normalized)
{
    Steinberg::Vst::EditController* controller = static_cast<CSockCustomView*>(vst3View)->getController();
    if (!controller || index < 0 || !controller->getParameterObject(static_cast<Steinberg::Vst::ParamID>(index)))
        return false;
    normalized = static_cast<float>(controller->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(index)));
    return true;
}

// "75%" ... "200%" as the resize menu names them (entries 2 to 7), or the scale itself.
bool parseScale(const char* text, float& scale)
{
    static const char* const kLabels[] = {"75%", "100%", "125%", "150%", "175%", "200%"};
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(text, kLabels[i]) == 0) {
            scale = VSTGUI::DelayWindowSize::ScaleOfMenuEntry(VSTGUI::DelayWindowSize::kFirstMenuEntry + i);
            return true;
        }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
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

// Options a tool may set on the product's editor: "scale" (kept for the next open and, on an
// open editor, rebuilt at its next tick) and "colour scheme" 0 to 11 (an open editor only).
bool setEditorOption(CPlugIn* plugIn, const char* name, const char* value)
{
    auto* delay = static_cast<StereoDelayTQSock*>(plugIn);
    auto* editor = dynamic_cast<RavoziDerirOZOZAZ*>(delay->m_editor);
    if (std::strcmp(name, "scale") == 0) {
        float scale = 0.0f;
        if (!parseScale(value, scale))
            return false;
        delay->m_guiScale = scale;
        if (editor && editor->getFrame()) {
            editor->m_scale = scale;
            editor->m_resizePending = true;
        }
        return true;
    }
    if (std::strcmp(name, "colour scheme") == 0) {
        int scheme = 0;
        if (!editor || !editor->getFrame() || !parseScheme(value, scheme))
            return false;
        editor->ApplyColorScheme(scheme);
        return true;
    }
    return false;
}

}  // namespace

CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    // The plug-in reaches its editor window only through this factory.
    StereoDelayTQSock::SetEditorFactory(&CreateDelayEditor);
    RavoziDerirOZOZAZ::SetHostViewResizer(&resizeHostView);
    RavoziDerirOZOZAZ::SetHostParameterReader(&readHostParameter);
    CSockCustomView::setEditorOptionSetter(&setEditorOption);
    return new StereoDelayTQSock();
}
