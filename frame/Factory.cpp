/*
 * Supplies the module's entry points for both plug-in formats from one processor class: the VST 3
 * factory registers it, and the VST 2.4 entry wraps the same class id through that factory, so
 * both formats create the same processor.
 */
#include "frame/Factory.h"

#include "frame/PlugIn.h"
#include "frame/Processor.h"
#include "sdk/vst2/Vst2Wrapper.h"
#include "sdk/vst3/PluginFactory.h"
#include "sdk/vst3/VstTypes.h"
#include "sdk/vstgui/X11Frame.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

using namespace Steinberg;

bool InitModule()
{
    // Editors open in the host's X11 window.
    VSTGUI::X11::installPlatformFrame();
    return true;
}

bool DeinitModule() { return true; }

void recordModulePath()
{
    // Asking for the module that holds this very function finds the plug-in's own shared object,
    // whichever host loaded it; if that fails, no path is recorded.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&recordModulePath), &info) || !info.dli_fname)
        return;
    char resolved[PATH_MAX];
    // realpath resolves symbolic links and relative parts; when it fails, the name dladdr reported
    // is kept.
    CPlugIn::setModulePath(realpath(info.dli_fname, resolved) ? resolved : info.dli_fname);
}

namespace {

void registerProcessorClass(CPluginFactory& factory)
{
    // Built once; kManyInstances lets a host make several processors.
    static const PClassInfo2 processorClass(Vst::Sock2VST3::Processor::cid.toTUID(), PClassInfo::kManyInstances,
                                            Vst::kVstAudioEffectClass, "VantrelDelay", 0, Vst::PlugType::kFxDelay,
                                            "", "1.1.0.0", Vst::kVstVersionString);
    factory.registerClass(&processorClass, &Vst::Sock2VST3::Processor::createInstance);
}

} // namespace

IPluginFactory* GetPluginFactory()
{
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    const PFactoryInfo info("Thornquiller", "", "", PFactoryInfo::kUnicode);
    auto* factory = new CPluginFactory(info);
    gPluginFactory = factory;
    registerProcessorClass(*factory);
    return gPluginFactory;
}

AEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return Vst::Vst2Wrapper::create(GetPluginFactory(), Vst::Sock2VST3::Processor::cid.toTUID(),
                                    kVantrelVst2UniqueID, audioMaster);
}
