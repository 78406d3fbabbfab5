// VSTGUIEditor: a plug-in view that hosts a view-kit frame in the host's parent window.
// It brings the edit controller, the frame (`frame`), the parent window and the host's plug-in
// frame. The host attaches it with a parent window and a platform-type string; the view maps
// the string to the kit's platform type and calls open(), which a derived editor overrides to
// build its frame. removed() and a failed open() call close().
#pragma once

#include "sdk/vst3/EditorView.h"
#include "sdk/vstgui/Frame.h"

namespace Steinberg {
namespace Vst {

class VSTGUIEditor : public EditorView, public VSTGUI::VSTGUIEditorInterface {
public:
    // `controller` is the EditController the view edits (a reference is held for the view's life).
    explicit VSTGUIEditor(void* controller, ViewRect* size = nullptr);
    ~VSTGUIEditor() override;

    // Opens the editor in `parent`. This base opens a frame of the view's size there.
    virtual bool open(void* parent, const VSTGUI::PlatformType& type);
    // Closes and drops the frame. Safe to call when nothing is open.
    virtual void close();

    // Linux: "X11EmbedWindowID" only.
    tresult isPlatformTypeSupported(FIDString type) override;
    tresult attached(void* parent, FIDString type) override;
    tresult removed() override;
    // Keeps the new size and resizes the frame to it. Hosts may call it from inside
    // IPlugFrame::resizeView.
    tresult onSize(ViewRect* newSize) override;
    // Keys and wheel notches the host passes on go to the frame shown in the parent window;
    // kResultTrue when a view used them.
    tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult onWheel(float distance) override;

    // Attaches without any window: the frame renders headless even when a platform frame
    // factory is installed. `name` stands for the parent window (non-null).
    tresult attachedOffscreen(void* name);

    VSTGUI::CFrame* getFrame() const override { return frame; }
    IPlugFrame* getPlugFrame() const { return plugFrame; }
    void* getParentWindow() const { return systemWindow; }

    // The kit's platform type of a host's platform-type string; false when unsupported here.
    static bool platformTypeOf(FIDString type, VSTGUI::PlatformType& out);

    using FObject::isA;
    FClassID isA() const override { return "VSTGUIEditor"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

private:
    tresult attachTo(void* parent, VSTGUI::PlatformType type);
    // The frame open in the parent window (the editor's own, if it opened one), else `frame`.
    VSTGUI::CFrame* windowFrame() const;
};

} // namespace Vst
} // namespace Steinberg
