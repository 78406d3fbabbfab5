// Test helper: the built bundle module, loaded with dlopen as a host loads it. It stays mapped
// after dlclose: libraries it pulls in keep global allocations that the leak checker would
// report as lost once they are unmapped.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace bundle_test {

inline std::string bundleDir()
{
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/VantrelDelay.vst3";
}

inline std::string modulePath() { return bundleDir() + "/Contents/x86_64-linux/VantrelDelay.so"; }

class Module {
public:
    Module() : handle_(dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}
    ~Module()
    {
        if (handle_)
            dlclose(handle_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    template <class F>
    F symbol(const char* name) const
    {
        return handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
};

} // namespace bundle_test
