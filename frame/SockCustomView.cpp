#include "frame/SockCustomView.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "frame/Factory.h"
#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "sdk/vstgui/Timer.h"

// The handle the host passed to the module entry; the editor receives it on open.
void* moduleHandle = nullptr;

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

namespace {
CSockCustomView::EditorOptionSetter& editorOptionSetter()
{
    static CSockCustomView::EditorOptionSetter setter = nullptr;
    return setter;
}

// The view whose window shows each plug-in's editor. A plug-in has one editor object, so a
// second view of the same plug-in must neither open it again nor close it under the first.
std::map<const CPlugIn*, CSockCustomView*>& editorHolders()
{
    static std::map<const CPlugIn*, CSockCustomView*> holders;
    return holders;
}

} // namespace

bool CSockCustomView::editorHeldElsewhere() const
{
    const CSockCustomView* holder = viewShowingEditorOf(m_plugIn);
    return holder && holder != this;
}

const CSockCustomView* CSockCustomView::viewShowingEditorOf(const CPlugIn* plugIn)
{
    const auto& holders = editorHolders();
    const auto found = holders.find(plugIn);
    return found != holders.end() ? found->second : nullptr;
}

// A host may leak an attached view and still terminate or release the plug-in. Kept, the hold
// would refuse every view of a later plug-in that happens to get the same address, and the
// leaked view would send the close message to freed memory when it is finally removed.
void CSockCustomView::releaseEditorOf(CPlugIn* plugIn)
{
    auto& holders = editorHolders();
    const auto found = holders.find(plugIn);
    if (found == holders.end())
        return;
    CSockCustomView* holder = found->second;
    holders.erase(found);
    holder->sendCloseMessage();
    holder->m_plugIn = nullptr;
    holder->m_editorOpenSent = false;
}

void CSockCustomView::setEditorOptionSetter(EditorOptionSetter setter)
{
    editorOptionSetter() = setter;
}

bool CSockCustomView::queryCustomEditor(CPlugIn* plugIn, ViewRect& size)
{
    if (!plugIn)
        return false;
    VSTGUI_VIEW_INFO query{};
    query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
    plugIn->showGUI(&query);
    if (!query.hasCustomGUI)
        return false;
    size = ViewRect(query.viewLeft, query.viewTop, query.viewRight, query.viewBottom);
    return true;
}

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
    // Another window of this plug-in shows the editor: this view stays empty (the host's
    // attach is refused) until that window is closed.
    if (m_plugIn && editorHeldElsewhere())
        return false;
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
    editorHolders()[m_plugIn] = this;
    if (!m_plugIn->showGUI(&info))
        return false;

    syncGUIToParams();
    if (frame)
        frame->setSize(info.customGUIWidth, info.customGUIHeight);
    return true;
}

void CSockCustomView::close()
{
    // The editor belongs to another view's window: closing this one must leave it alone.
    if (m_plugIn && !editorHeldElsewhere()) {
        editorHolders().erase(m_plugIn);
        sendCloseMessage();
    }
    m_editorOpenSent = false;
    systemWindow = nullptr;
    VSTGUIEditor::close();
}

void CSockCustomView::sendCloseMessage()
{
    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
    info.parentWindow = systemWindow;
    info.pluginModuleHandle = moduleHandle;
    m_plugIn->showGUI(&info);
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

tresult CSockCustomView::getSize(ViewRect* size)
{
    ViewRect opening;
    if (size && !m_editorOpenSent && queryCustomEditor(m_plugIn, opening))
        rect = opening;
    return VSTGUIEditor::getSize(size);
}

void CSockCustomView::resizeVSTWindow(ViewRect* newRect)
{
    if (!plugFrame || !newRect)
        return;
    if (newRect->left == rect.left && newRect->top == rect.top && newRect->right == rect.right &&
        newRect->bottom == rect.bottom)
        return;
    // The host may call onSize back from inside resizeView.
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

tresult CSockCustomView::queryInterface(const TUID iid, void** obj)
{
    if (obj && queryAs<IEditorSnapshot>(this, iid, obj))
        return kResultOk;
    return VSTGUIEditor::queryInterface(iid, obj);
}

// ---- Headless use ----

tresult CSockCustomView::attachOffscreen()
{
    // The view itself names the window: nothing else opens in it.
    return attachedOffscreen(static_cast<IPlugView*>(this));
}

tresult CSockCustomView::setEditorOption(const char* name, const char* value)
{
    EditorOptionSetter setter = editorOptionSetter();
    if (!name || !value || !m_plugIn || !setter)
        return kResultFalse;
    return setter(m_plugIn, name, value) ? kResultOk : kResultFalse;
}

tresult CSockCustomView::advanceTimers(uint32 milliseconds)
{
    VSTGUI::CVSTGUITimer::advanceTime(milliseconds);
    return kResultOk;
}

VSTGUI::CFrame* CSockCustomView::getEditorFrame() const
{
    return systemWindow ? VSTGUI::CFrame::findOpenFrame(systemWindow) : nullptr;
}

VSTGUI::CControl* CSockCustomView::findVisibleControl(VSTGUI::CViewContainer* container, int32 tag)
{
    for (VSTGUI::CView* child : container->getChildren()) {
        if (!child->isVisible())
            continue;
        if (auto* control = dynamic_cast<VSTGUI::CControl*>(child); control && control->getTag() == tag)
            return control;
        if (auto* inner = dynamic_cast<VSTGUI::CViewContainer*>(child))
            if (VSTGUI::CControl* found = findVisibleControl(inner, tag))
                return found;
    }
    return nullptr;
}

tresult CSockCustomView::getControlRect(int32 index, ViewRect* result)
{
    VSTGUI::CFrame* editorFrame = getEditorFrame();
    if (!result || !editorFrame || !m_plugIn || index < 0 || uint32_t(index) >= m_plugIn->m_controlCount)
        return kResultFalse;
    // The editor's controls carry control IDs as tags.
    const int32 controlID = int32(m_plugIn->m_controlTable[index]->controlID);
    VSTGUI::CControl* control = findVisibleControl(editorFrame, controlID);
    if (!control)
        return kResultFalse;
    const VSTGUI::CRect& size = control->getViewSize();
    VSTGUI::CPoint topLeft = size.getTopLeft();
    VSTGUI::CPoint bottomRight = size.getBottomRight();
    // A view's size is in its parent's coordinates, which localToFrame leaves.
    control->localToFrame(topLeft);
    control->localToFrame(bottomRight);
    *result = ViewRect(int32(topLeft.x), int32(topLeft.y), int32(bottomRight.x), int32(bottomRight.y));
    return kResultOk;
}

tresult CSockCustomView::mouseEvent(int32 kind, double x, double y, TBool leftButton)
{
    VSTGUI::CFrame* editorFrame = getEditorFrame();
    if (!editorFrame)
        return kResultFalse;
    VSTGUI::CPoint where(x, y);
    const VSTGUI::CButtonState buttons(leftButton ? VSTGUI::kLButton : 0);
    switch (kind) {
    case kMouseMove: editorFrame->onMouseMoved(where, buttons); return kResultOk;
    case kMouseDown: editorFrame->onMouseDown(where, buttons); return kResultOk;
    case kMouseUp: editorFrame->onMouseUp(where, buttons); return kResultOk;
    case kMouseExit: editorFrame->onMouseExited(where, buttons); return kResultOk;
    default: return kResultFalse;
    }
}

tresult CSockCustomView::saveWindowAsPNG(const char* path)
{
    VSTGUI::CFrame* editorFrame = getEditorFrame();
    if (!path || !editorFrame)
        return kResultFalse;
    return editorFrame->saveAsPNG(path) ? kResultOk : kResultFalse;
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
