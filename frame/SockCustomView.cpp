#include "frame/SockCustomView.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "frame/Factory.h"
#include "sdk/vstgui/PlatformBitmap.h"

// The handle the host passed to the module entry; the editor receives it on open.
void* moduleHandle = nullptr;

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

CSockCustomView::CSockCustomView(void* controller, ViewRect* size) : VSTGUIEditor(controller, size) {}

CSockCustomView::~CSockCustomView()
{
    // A host that releases the view without removing it must not leave the editor open on a
    // window that is about to go away.
    if (m_editorOpenSent || getFrame())
        close();
}

void CSockCustomView::beginValueChange(int index)
{
    if (controller && index >= 0)
        controller->beginEdit(ParamID(index));
}

void CSockCustomView::endValueChange(int index)
{
    if (controller && index >= 0)
        controller->endEdit(ParamID(index));
}

void CSockCustomView::guiControlValueChanged(int index, float normalized)
{
    if (!controller || index < 0)
        return;
    controller->setParamNormalized(ParamID(index), normalized);
    controller->performEdit(ParamID(index), normalized);
}

bool CSockCustomView::open(void* parent, const VSTGUI::PlatformType& type)
{
    if (!frame) {
        frame = new VSTGUI::CFrame(VSTGUI::CRect(), this);
        frame->setTransparency(true);
        frame->enableTooltips(true);
    }
    if (!m_plugIn)
        return false;
    pointKitAtBundleResources();

    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    info.parentWindow = parent;
    info.vst3View = this;
    info.parameterConnector = this;
    info.pluginModuleHandle = moduleHandle;
    info.alternateHostFlag = 0;
    info.platformType = type;
    m_editorOpenSent = true;
    if (!m_plugIn->showGUI(&info))
        return false;

    syncGUIToParams();
    if (frame)
        frame->setSize(info.customGUIWidth, info.customGUIHeight);
    return true;
}

void CSockCustomView::close()
{
    if (m_plugIn) {
        VSTGUI_VIEW_INFO info{};
        info.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
        info.parentWindow = systemWindow;
        info.pluginModuleHandle = moduleHandle;
        m_plugIn->showGUI(&info);
    }
    m_editorOpenSent = false;
    systemWindow = nullptr;
    VSTGUIEditor::close();
}

bool CSockCustomView::beforeSizeChange(const VSTGUI::CRect&, const VSTGUI::CRect&)
{
    return true;
}

tresult CSockCustomView::setFrame(IPlugFrame* hostFrame)
{
    plugFrame = hostFrame;
    return kResultOk;
}

void CSockCustomView::resizeVSTWindow(ViewRect* newRect)
{
    // The host may call onSize back from inside resizeView.
    if (plugFrame && newRect)
        plugFrame->resizeView(this, newRect);
}

void CSockCustomView::syncGUIToParams()
{
    if (!controller)
        return;
    const int32 count = controller->getParameterCount();
    for (int32 index = 0; index < count; ++index)
        sendParameter(uint32_t(index), controller->getParamNormalized(ParamID(index)));
}

void CSockCustomView::sendParameter(uint32_t index, double value)
{
    if (!m_plugIn)
        return;
    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_PARAMETER_CHANGED;
    info.parameterIndex = index;
    info.parameterValue = value;
    m_plugIn->showGUI(&info);
}

// The bundle keeps its pictures in Contents/Resources beside the module's own folder. Every
// instance of the module finds the same folder, so the kit's one folder serves them all.
void CSockCustomView::pointKitAtBundleResources() const
{
    std::unique_ptr<char[]> moduleFolder(m_plugIn->getMyDLLDirectory());
    if (!moduleFolder)
        return;
    const std::string candidate = std::string(moduleFolder.get()) + "/../Resources";
    char resolved[PATH_MAX];
    struct stat status {};
    if (!realpath(candidate.c_str(), resolved) || stat(resolved, &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    VSTGUI::setResourceFolder(resolved);
}

bool CSockCustomView::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "CSockCustomView") || (askBaseClass && VSTGUIEditor::isTypeOf(name, true));
}

std::string GetUTF8String(int value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
