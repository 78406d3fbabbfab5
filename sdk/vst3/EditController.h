// Base classes of a plug-in's controller side: the host context held between
// initialize and terminate, the parameter set and the host's component handler.
#pragma once

#include "sdk/vst3/FObject.h"
#include "sdk/vst3/IEditController.h"
#include "sdk/vst3/Parameters.h"

namespace Steinberg {
namespace Vst {

class ComponentBase : public FObject {
public:
    ComponentBase() = default;
    ~ComponentBase() override;

    // Keeps the host context. A second call without terminate in between
    // changes nothing and answers kResultFalse (hosts may call it again
    // through another interface of the same object).
    virtual tresult initialize(FUnknown* context);
    // Drops the host context; harmless when repeated.
    virtual tresult terminate();

    FUnknown* getHostContext() const { return hostContext; }
    bool isInitialized() const { return initialized; }

    using FObject::isA;
    FClassID isA() const override { return "ComponentBase"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    FUnknown* hostContext = nullptr;
    bool initialized = false;
};

class EditController : public ComponentBase, public IEditController, public IEditController2 {
public:
    EditController() = default;
    ~EditController() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(ComponentBase)

    // IPluginBase
    tresult initialize(FUnknown* context) override;
    tresult terminate() override; // also removes every parameter and drops the handler

    // IEditController
    tresult setComponentState(IBStream* state) override;
    tresult setState(IBStream* state) override;
    tresult getState(IBStream* state) override;
    int32 getParameterCount() override;
    tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
    tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue getParamNormalized(ParamID id) override;
    tresult setParamNormalized(ParamID id, ParamValue value) override;
    tresult setComponentHandler(IComponentHandler* handler) override;
    IPlugView* createView(FIDString name) override;

    // IEditController2
    tresult setKnobMode(KnobMode mode) override;
    tresult openHelp(TBool onlyCheck) override;
    tresult openAboutBox(TBool onlyCheck) override;

    // Gestures and edits sent to the host; kResultFalse without a handler.
    virtual tresult beginEdit(ParamID id);
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized);
    virtual tresult endEdit(ParamID id);
    virtual tresult restartComponent(int32 flags);
    // Group edits of a host that offers IComponentHandler2; kNotImplemented otherwise.
    tresult startGroupEdit();
    tresult finishGroupEdit();

    Parameter* getParameterObject(ParamID id) const { return parameters.getParameter(id); }
    IComponentHandler* getComponentHandler() const { return componentHandler; }
    static KnobMode getHostKnobMode() { return hostKnobMode; }

    using FObject::isA;
    FClassID isA() const override { return "EditController"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

protected:
    ParameterContainer parameters;
    IComponentHandler* componentHandler = nullptr;
    IComponentHandler2* componentHandler2 = nullptr;  // the same host object, when it offers it
    static KnobMode hostKnobMode;
};

} // namespace Vst
} // namespace Steinberg
