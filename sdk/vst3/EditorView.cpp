/*
 * CPluginView keeps the view's rect, the parent window given to attached and the host frame; it
 * answers size queries from the stored rect and declines input, focus and resizing. attached
 * succeeds only when isPlatformTypeSupported answers kResultTrue, which this base never does, so a
 * derived view must override it. attachedToParent and removedFromParent then bracket the time
 * systemWindow is set. EditorView adds a counted controller reference held for the view's life.
 */
#include "sdk/vst3/EditorView.h"

namespace Steinberg {

CPluginView::CPluginView(const ViewRect* r)
{
    // With a null rect the view keeps a default-constructed ViewRect until onSize or setRect.
    if (r)
        rect = *r;
}

CPluginView::~CPluginView() = default;

tresult CPluginView::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IPlugView>(this, iid, obj))
        return kResultOk;
    if (iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = static_cast<FUnknown*>(static_cast<IPlugView*>(this));
        return kResultOk;
    }
    return FObject::queryInterface(iid, obj);
}

tresult CPluginView::isPlatformTypeSupported(FIDString)
{
    return kNotImplemented;
}

tresult CPluginView::attached(void* parent, FIDString type)
{
    // The base answers kNotImplemented here, so without an override every attach fails and no hook
    // runs.
    if (!parent || isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    systemWindow = parent;
    attachedToParent();
    return kResultOk;
}

tresult CPluginView::removed()
{
    // The hook runs only while attached, so removed without attached, or removed twice, calls
    // removedFromParent at most once.
    if (systemWindow)
        removedFromParent();
    systemWindow = nullptr;
    return kResultOk;
}

tresult CPluginView::onWheel(float)
{
    return kResultFalse;
}

tresult CPluginView::onKeyDown(char16, int16, int16)
{
    return kResultFalse;
}

tresult CPluginView::onKeyUp(char16, int16, int16)
{
    return kResultFalse;
}

tresult CPluginView::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    *size = rect;
    return kResultOk;
}

tresult CPluginView::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    // Stored without any constraint check; getSize then reports the host's new size.
    rect = *newSize;
    return kResultOk;
}

tresult CPluginView::onFocus(TBool)
{
    return kResultFalse;
}

tresult CPluginView::setFrame(IPlugFrame* frame)
{
    plugFrame = frame;
    return kResultOk;
}

tresult CPluginView::canResize()
{
    return kResultFalse;
}

tresult CPluginView::checkSizeConstraint(ViewRect*)
{
    return kResultFalse;
}

bool CPluginView::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "CPluginView") || (askBaseClass && FObject::isTypeOf(name, true));
}

namespace Vst {

EditorView::EditorView(EditController* editController, ViewRect* size)
    : CPluginView(size), controller(editController)
{
    // A null controller is accepted; getController then returns null.
    if (controller)
        controller->addRef();
}

EditorView::~EditorView()
{
    if (controller)
        controller->release();
}

bool EditorView::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "EditorView") || (askBaseClass && CPluginView::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
