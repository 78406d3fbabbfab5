// Base classes of a plug-in's editor view: the host-facing IPlugView with its
// size, parent window and host frame, and the view of an edit controller.
// A view kit's editor (which opens its own frame in the parent window) builds
// on EditorView and overrides attachedToParent / removedFromParent.
#pragma once

#include "sdk/vst3/EditController.h"
#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IPlugView.h"

namespace Steinberg {

class CPluginView : public FObject, public IPlugView {
public:
    explicit CPluginView(const ViewRect* rect = nullptr);
    ~CPluginView() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(FObject)

    tresult isPlatformTypeSupported(FIDString type) override;
    tresult attached(void* parent, FIDString type) override;
    tresult removed() override;
    tresult onWheel(float distance) override;
    tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult getSize(ViewRect* size) override;
    tresult onSize(ViewRect* newSize) override;
    tresult onFocus(TBool state) override;
    // Keeps the host frame (not reference counted: the host owns it and
    // clears it with setFrame(nullptr) before releasing the view).
    tresult setFrame(IPlugFrame* frame) override;
    tresult canResize() override;
    tresult checkSizeConstraint(ViewRect* rect) override;

    const ViewRect& getRect() const { return rect; }
    void setRect(const ViewRect& r) { rect = r; }
    bool isAttached() const { return systemWindow != nullptr; }
    void* getSystemWindow() const { return systemWindow; }
    IPlugFrame* getFrame() const { return plugFrame; }

    // Called from attached / removed once the parent is known / before it goes.
    virtual void attachedToParent() {}
    virtual void removedFromParent() {}

    using FObject::isA;
    FClassID isA() const override { return "CPluginView"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    ViewRect rect;
    void* systemWindow = nullptr;
    IPlugFrame* plugFrame = nullptr;
};

namespace Vst {

class EditorView : public CPluginView {
public:
    // Holds a reference to the controller for the view's life.
    explicit EditorView(EditController* controller, ViewRect* size = nullptr);
    ~EditorView() override;

    EditController* getController() const { return controller; }

    using FObject::isA;
    FClassID isA() const override { return "EditorView"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    EditController* controller;
};

} // namespace Vst
} // namespace Steinberg
