// The VST 2.4 main entry. The whole entry logic stays in this function: some hosts export a
// `main` of their own, so nothing here may rely on a symbol the host could provide.
#include "frame/Factory.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    // A host that does not answer the version query is not a VST 2.4 host.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    recordModulePath();
    if (!InitModule())
        return nullptr;
    return createEffectInstance(audioMaster);
}
