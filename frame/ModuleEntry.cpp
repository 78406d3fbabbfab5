// The Linux module entry and exit a VST 3 host calls right after loading and before
// unloading the module. Calls nest: only the first entry and the last exit do the work.
#include "frame/Factory.h"

namespace {
int entryCount = 0;
}

extern "C" {

__attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle)
{
    if (++entryCount > 1)
        return true;
    moduleHandle = sharedLibraryHandle;
    recordModulePath();
    if (InitModule())
        return true;
    entryCount = 0;
    moduleHandle = nullptr;
    return false;
}

__attribute__((visibility("default"))) bool ModuleExit()
{
    if (entryCount == 0)
        return false;
    if (--entryCount > 0)
        return true;
    moduleHandle = nullptr;
    return DeinitModule();
}

} // extern "C"
