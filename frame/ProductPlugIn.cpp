// The single place that names the product's plug-in class: the framework adapter asks this
// factory for its plug-in and stays independent of the product. It also joins the product's
// editor library to the plug-in and to the framework's hosting view, through the library's
// entries only.
#include "editor/EditorFactory.h"
#include "engine/StereoDelayTQSock.h"
#include "frame/SockCustomView.h"
#include "frame/SockPluginFactory.h"

namespace {

using Steinberg::ViewRect;
using Steinberg::Vst::Sock2VST3::CSockCustomView;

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

bool setEditorOption(CPlugIn* plugIn, const char* name, const char* value)
{
    auto* delay = dynamic_cast<StereoDelayTQSock*>(plugIn);
    return delay && SetDelayEditorOption(*delay, name, value);
}

}  // namespace

CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    // The plug-in reaches its editor window only through this factory.
    StereoDelayTQSock::SetEditorFactory(&CreateDelayEditor, &CreateDelayEditorMemory);
    SetDelayEditorHostLinks(&resizeHostView, &readHostParameter);
    CSockCustomView::setEditorOptionSetter(&setEditorOption);
    return new StereoDelayTQSock();
}
