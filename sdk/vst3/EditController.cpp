/*
 * Implements the controller-side base classes. ComponentBase holds one counted reference to the
 * host context from initialize until terminate or destruction. EditController answers the
 * IEditController queries by looking each parameter up in its ParameterContainer by id or index.
 * It forwards the plug-in's edits and restarts to the host's component handler, and group edits to
 * the IComponentHandler2 that the same handler object answers for. The state methods answer
 * kNotImplemented and createView answers null unless a derived class overrides them.
 */
#include "sdk/vst3/EditController.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

// One static mode shared by every EditController in the process, so setKnobMode on any instance
// changes it for all of them.
KnobMode EditController::hostKnobMode = kCircularMode;

ComponentBase::~ComponentBase()
{
    if (hostContext)
        hostContext->release();
}

tresult ComponentBase::initialize(FUnknown* context)
{
    // A repeated initialize keeps the first context and takes no second reference, so the single
    // release in terminate or the destructor stays balanced.
    if (initialized)
        return kResultFalse;
    initialized = true;
    if (context)
        context->addRef();
    hostContext = context;
    return kResultOk;
}

tresult ComponentBase::terminate()
{
    if (hostContext) {
        hostContext->release();
        hostContext = nullptr;
    }
    initialized = false;
    return kResultOk;
}

bool ComponentBase::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "ComponentBase") || (askBaseClass && FObject::isTypeOf(name, true));
}

EditController::~EditController()
{
    if (componentHandler2)
        componentHandler2->release();
    if (componentHandler)
        componentHandler->release();
}

tresult EditController::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (queryAs<IEditController>(this, iid, obj) || queryAs<IEditController2>(this, iid, obj))
        return kResultOk;
    // FUnknown sits under several bases, so casting through IEditController gives one fixed
    // pointer for both IPluginBase and FUnknown queries on this object.
    if (iidEqual(iid, IPluginBase::iid.toTUID()) || iidEqual(iid, FUnknown::iid.toTUID())) {
        addRef();
        *obj = static_cast<IPluginBase*>(static_cast<IEditController*>(this));
        return kResultOk;
    }
    // Any other interface falls to the FObject answer, which covers IDependent and otherwise nulls
    // obj and returns kNoInterface.
    return ComponentBase::queryInterface(iid, obj);
}

tresult EditController::initialize(FUnknown* context)
{
    return ComponentBase::initialize(context);
}

tresult EditController::terminate()
{
    // Parameters and handler go first; resetting initialized afterwards lets a later initialize
    // run again.
    parameters.removeAll();
    setComponentHandler(nullptr);
    return ComponentBase::terminate();
}

tresult EditController::setComponentState(IBStream*)
{
    return kNotImplemented;
}

tresult EditController::setState(IBStream*)
{
    return kNotImplemented;
}

tresult EditController::getState(IBStream*)
{
    return kNotImplemented;
}

int32 EditController::getParameterCount()
{
    return parameters.getParameterCount();
}

tresult EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    const Parameter* p = parameters.getParameterByIndex(paramIndex);
    // A null from the container means no parameter at that index; info is then left untouched.
    if (!p)
        return kResultFalse;
    info = p->getInfo();
    return kResultOk;
}

tresult EditController::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    const Parameter* p = parameters.getParameter(id);
    if (!p || !string)
        return kResultFalse;
    p->toString(valueNormalized, string);
    return kResultOk;
}

tresult EditController::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    const Parameter* p = parameters.getParameter(id);
    if (!p || !string)
        return kResultFalse;
    return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue EditController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    const Parameter* p = parameters.getParameter(id);
    // An unknown id passes the value through unchanged, e.g. 0.25 comes back as 0.25.
    return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue EditController::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    const Parameter* p = parameters.getParameter(id);
    return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue EditController::getParamNormalized(ParamID id)
{
    const Parameter* p = parameters.getParameter(id);
    // An unknown id reads as 0.0, which cannot be told apart from a parameter sitting at its
    // minimum.
    return p ? p->getNormalized() : 0.0;
}

tresult EditController::setParamNormalized(ParamID id, ParamValue value)
{
    Parameter* p = parameters.getParameter(id);
    if (!p)
        return kResultFalse;
    p->setNormalized(value);
    return kResultOk;
}

tresult EditController::setComponentHandler(IComponentHandler* handler)
{
    // Passing the current handler again returns early, so its count is not raised a second time.
    if (handler == componentHandler)
        return kResultOk;
    // The new handler is counted before the old pointers are released, so an object that is both
    // old and new is never freed in between.
    if (handler)
        handler->addRef();
    if (componentHandler2)
        componentHandler2->release();
    if (componentHandler)
        componentHandler->release();
    componentHandler = handler;
    // Group edits go to the same host object; a host without them still gets every edit.
    void* second = nullptr;
    // A successful queryInterface adds its own reference, which the release of componentHandler2
    // here or in the destructor balances.
    componentHandler2 = handler && handler->queryInterface(IComponentHandler2::iid.toTUID(), &second) == kResultOk
                            ? static_cast<IComponentHandler2*>(second)
                            : nullptr;
    return kResultOk;
}

IPlugView* EditController::createView(FIDString)
{
    return nullptr;
}

tresult EditController::setKnobMode(KnobMode mode)
{
    // Relies on kCircularMode..kLinearMode being consecutive; any other value is refused and the
    // shared mode stays as it was.
    if (mode < kCircularMode || mode > kLinearMode)
        return kResultFalse;
    hostKnobMode = mode;
    return kResultOk;
}

tresult EditController::openHelp(TBool)
{
    return kResultFalse;
}

tresult EditController::openAboutBox(TBool)
{
    return kResultFalse;
}

tresult EditController::beginEdit(ParamID id)
{
    return componentHandler ? componentHandler->beginEdit(id) : kResultFalse;
}

tresult EditController::performEdit(ParamID id, ParamValue valueNormalized)
{
    return componentHandler ? componentHandler->performEdit(id, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID id)
{
    return componentHandler ? componentHandler->endEdit(id) : kResultFalse;
}

tresult EditController::restartComponent(int32 flags)
{
    return componentHandler ? componentHandler->restartComponent(flags) : kResultFalse;
}

tresult EditController::startGroupEdit()
{
    // Without IComponentHandler2 the host gets no grouping, but the single edits still reach it
    // through componentHandler.
    return componentHandler2 ? componentHandler2->startGroupEdit() : kNotImplemented;
}

tresult EditController::finishGroupEdit()
{
    return componentHandler2 ? componentHandler2->finishGroupEdit() : kNotImplemented;
}

bool EditController::isTypeOf(FClassID name, bool askBaseClass) const
{
    return classIDsEqual(name, "EditController") || (askBaseClass && ComponentBase::isTypeOf(name, true));
}

} // namespace Vst
} // namespace Steinberg
