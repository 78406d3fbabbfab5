// The single place that names the product's plug-in class: the framework adapter asks this
// factory for its plug-in and stays independent of the product.
#include "editor/EditorFactory.h"
#include "editor/RavoziDerirOZOZAZ.h"
#include "engine/StereoDelayTQSock.h"
#include "frame/SockCustomView.h"
#include "frame/SockPluginFactory.h"

namespace {

// The editor asks its hosting view (handed over on open) to resize the host window when it
// changes scale.
void resizeHostView(void* hostingView, int left, int top, int right, int bottom)
{
    Steinberg::ViewRect rect(left, top, right, bottom);
    static_cast<Steinberg::Vst::Sock2VST3::CSockCustomView*>(hostingView)->resizeVSTWindow(&rect);
}

} // namespace

CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    // The plug-in reaches its editor window only through this factory.
    StereoDelayTQSock::SetEditorFactory(&CreateDelayEditor);
    VSTGUI::RavoziDerirOZOZAZ::SetHostViewResizer(&resizeHostView);
    return new StereoDelayTQSock();
}
