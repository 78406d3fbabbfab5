// The single place that names the product's plug-in class: the framework adapter asks this
// factory for its plug-in and stays independent of the product.
#include "editor/EditorFactory.h"
#include "engine/StereoDelayTQSock.h"
#include "frame/SockPluginFactory.h"

CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    // The plug-in reaches its editor window only through this factory.
    StereoDelayTQSock::SetEditorFactory(&CreateDelayEditor);
    return new StereoDelayTQSock();
}
