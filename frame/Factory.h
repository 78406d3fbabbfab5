// The module's entry points and the one class it registers: the VST 3 factory, the module
// initialisation hooks and the VST 2.4 effect made from the same class.
#pragma once

#include "sdk/vst2/Vst2Abi.h"
#include "sdk/vst3/IPluginBase.h"

// Four characters packed with the first one in the most significant byte.
inline constexpr VstInt32 kVantrelVst2UniqueID =
    static_cast<VstInt32>((uint32_t('V') << 24) | (uint32_t('Q') << 16) | (uint32_t('Z') << 8) | uint32_t('L'));

// Module set-up and tear-down hooks; nothing to do for this product.
bool InitModule();
bool DeinitModule();

// Records the path of the loaded module for the plug-in (resource folder). Both entries call
// it, since a VST 2.4 host never calls ModuleEntry.
void recordModulePath();

// The handle the host passed to ModuleEntry (null when loaded as VST 2.4).
extern void* moduleHandle;

// The VST 2.4 effect wrapping the registered class; null when it cannot be created.
AEffect* createEffectInstance(audioMasterCallback audioMaster);

extern "C" {
// The VST 3 factory: built and registered on the first call, shared (one more reference per
// call) afterwards.
__attribute__((visibility("default"))) Steinberg::IPluginFactory* GetPluginFactory();
}
