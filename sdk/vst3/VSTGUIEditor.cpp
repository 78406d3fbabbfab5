#include "sdk/vst3/VSTGUIEditor.h"

#include <cstring>

#include "sdk/vst3/LinuxRunLoop.h"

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
    // A window opened in the parent lives on the host's run loop, offered by its plug-in frame.
    if (type == VSTGUI::kX11EmbedWindowID)
        recordRunLoopForParent(parent, plugFrame);
    if (open(parent, type)) {
        attachedToParent();
        return kResultOk;
    }
    // The host will not call removed() after a refused attach: undo what open() began.
    close();
    forgetRunLoopForParent(parent);
    systemWindow = nullptr;
    return kResultFalse;
}

tresult VSTGUIEditor::removed()
{
    if (void* parent = systemWindow) {
        removedFromParent();
        close();
        forgetRunLoopForParent(parent);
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
    // An editor may have opened a frame of its own in the parent window: it follows too.
    if (VSTGUI::CFrame* shown = windowFrame(); shown && shown != frame)
        shown->setSize(rect.getWidth(), rect.getHeight());
    return kResultOk;
}

VSTGUI::CFrame* VSTGUIEditor::windowFrame() const
{
    if (VSTGUI::CFrame* shown = VSTGUI::CFrame::findOpenFrame(systemWindow))
        return shown;
    return frame;
}

namespace {

// The host's key as the view kit has it. The host's virtual key codes (back, tab, ...,
// delete) and modifier bits have the kit's numbering.
VSTGUI::VstKeyCode kitKeyCode(char16 key, int16 keyCode, int16 modifiers)
{
    VSTGUI::VstKeyCode code;
    if (keyCode >= VSTGUI::VKEY_BACK && keyCode <= VSTGUI::VKEY_DELETE)
        code.virt = static_cast<VSTGUI::uint8>(keyCode);
    else if (keyCode == 0)
        code.character = key;
    if (code.virt == VSTGUI::VKEY_SPACE)
        code.character = ' ';
    code.modifier = static_cast<VSTGUI::uint8>(modifiers & 0x0F);
    return code;
}

} // namespace

tresult VSTGUIEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    VSTGUI::CFrame* shown = windowFrame();
    VSTGUI::VstKeyCode code = kitKeyCode(key, keyCode, modifiers);
    if (!shown || (code.virt == 0 && code.character == 0))
        return kResultFalse;
    return shown->onKeyDown(code) == 1 ? kResultTrue : kResultFalse;
}

tresult VSTGUIEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    VSTGUI::CFrame* shown = windowFrame();
    VSTGUI::VstKeyCode code = kitKeyCode(key, keyCode, modifiers);
    if (!shown || (code.virt == 0 && code.character == 0))
        return kResultFalse;
    return shown->onKeyUp(code) == 1 ? kResultTrue : kResultFalse;
}

tresult VSTGUIEditor::onWheel(float distance)
{
    VSTGUI::CFrame* shown = windowFrame();
    VSTGUI::CPoint where;
    if (!shown || !shown->getCurrentMouseLocation(where))
        return kResultFalse;
    return shown->onWheel(where, VSTGUI::kMouseWheelAxisY, distance, VSTGUI::CButtonState()) ? kResultTrue
                                                                                            : kResultFalse;
}

bool VSTGUIEditor::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "VSTGUIEditor") || (askBaseClass && EditorView::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
