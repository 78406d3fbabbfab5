#pragma once
// Opening a VST 2.4 module as a host does, for the benches that load plug-ins from outside.

#include "sdk/vst2/Vst2Abi.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace VantrelBench {

// The module inside a VST 3 bundle folder (its VST 2.4 entry is in the same file): the one named
// as the bundle, else the only one there (a copy of a bundle under another name), or the path
// itself when it is not a folder.
inline std::string ModuleOf(const std::string& bundle)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(bundle))
        return bundle;
    std::string name = fs::path(bundle).filename().string();
    if (name.empty())
        name = fs::path(bundle).parent_path().filename().string();
    if (name.ends_with(".vst3"))
        name.resize(name.size() - 5);
    const fs::path folder = fs::path(bundle) / "Contents" / "x86_64-linux";
    const fs::path named = folder / (name + ".so");
    std::error_code error;
    if (fs::exists(named, error))
        return named.string();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".so")
            return entry.path().string();
    return named.string();
}

// Loads the module with dlopen's `flags` and asks its entry for the effect; null with `error`
// set when either fails. The module is never unloaded.
inline AEffect* OpenVst2Effect(const std::string& path, audioMasterCallback callback, int flags, std::string& error)
{
    void* module = dlopen(path.c_str(), flags);
    if (!module) {
        error = dlerror();
        return nullptr;
    }
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "VSTPluginMain"));
    if (!entry)
        entry = reinterpret_cast<Entry>(dlsym(module, "main"));
    AEffect* effect = entry ? entry(callback) : nullptr;
    if (!effect || effect->magic != kEffectMagic) {
        error = "no VST 2.4 effect in " + path;
        return nullptr;
    }
    return effect;
}

}  // namespace VantrelBench
