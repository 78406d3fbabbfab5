#include "sdk/vst3/VSTGUIEditor.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

VSTGUIEditor::VSTGUIEditor(void* editController, ViewRect* size)
    : EditorView(static_cast<EditController*>(editController), size)
{
}

VSTGUIEditor::~VSTGUIEditor()
{
    // A host that releases the view without removed() still gets the frame closed.
    if (frame)
        VSTGUIEditor::close();
}

bool VSTGUIEditor::platformTypeOf(FIDString type, VSTGUI::PlatformType& out)
{
    if (type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0) {
        out = VSTGUI::kX11EmbedWindowID;
        return true;
    }
    return false;
}

tresult VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    VSTGUI::PlatformType ignored;
    return platformTypeOf(type, ignored) ? kResultTrue : kResultFalse;
}

tresult VSTGUIEditor::attached(void* parent, FIDString type)
{
    VSTGUI::PlatformType platformType;
    if (!platformTypeOf(type, platformType))
        return kResultFalse;
    return attachTo(parent, platformType);
}

tresult VSTGUIEditor::attachedOffscreen(void* name)
{
    return attachTo(name, VSTGUI::kOffscreenWindow);
}

tresult VSTGUIEditor::attachTo(void* parent, VSTGUI::PlatformType type)
{
    if (!parent || systemWindow)
        return kResultFalse;
    systemWindow = parent;
    if (open(parent, type)) {
        attachedToParent();
        return kResultOk;
    }
    // The host will not call removed() after a refused attach: undo what open() began.
    close();
    systemWindow = nullptr;
    return kResultFalse;
}

tresult VSTGUIEditor::removed()
{
    if (systemWindow) {
        removedFromParent();
        close();
    }
    systemWindow = nullptr;
    return kResultOk;
}

bool VSTGUIEditor::open(void* parent, const VSTGUI::PlatformType& type)
{
    if (frame)
        return false;
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, rect.getWidth(), rect.getHeight()), this);
    return frame->open(parent, type);
}

void VSTGUIEditor::close()
{
    if (!frame)
        return;
    VSTGUI::CFrame* closing = frame;
    frame = nullptr;
    // Only the last reference closes the window; someone else may still draw the tree.
    if (closing->getNbReference() == 1)
        closing->close();
    closing->forget();
}

tresult VSTGUIEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    rect = *newSize;
    if (frame)
        frame->setSize(rect.getWidth(), rect.getHeight());
    return kResultOk;
}

bool VSTGUIEditor::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "VSTGUIEditor") || (askBaseClass && EditorView::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
