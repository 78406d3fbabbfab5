#include "tools/home_override/HomeOverride.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace HomeOverride {

int LookUp(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** result, const char* home)
{
    using Lookup = int (*)(uid_t, passwd*, char*, size_t, passwd**);
    // The next definition after the program's own: the C library's (or a sanitizer's wrapper).
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getpwuid_r"));
    if (!next)
        return ENOSYS;
    const int error = next(uid, entry, buffer, size, result);
    if (error == 0 && *result && uid == getuid() && home && *home)
        (*result)->pw_dir = const_cast<char*>(home);
    return error;
}

}  // namespace HomeOverride
