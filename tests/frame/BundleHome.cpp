#include "tests/frame/BundleHome.h"

#include <dlfcn.h>
#include <errno.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bundle_test {

namespace {

struct Home {
    Home() : owner(getpid())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bundle-home-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Home()
    {
        // A child this program forked shares the folder; it goes with the program itself.
        std::error_code ignored;
        if (!path.empty() && getpid() == owner)
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
    pid_t owner;
};

}  // namespace

const std::string& temporaryHome()
{
    static const Home home;
    return home.path;
}

std::string presetsRoot() { return temporaryHome() + "/.vst3/presets/Thornquiller/VantrelDelay/"; }

std::string preferencesFile() { return temporaryHome() + "/.config/Thornquiller/VantrelDelay/Prefs.User.txt"; }

}  // namespace bundle_test

// Exported from the test program (see the cmake file), so the dynamic linker finds it for the
// loaded bundle before the C library's. The current user's entry names the temporary home;
// everything else is the C library's answer.
extern "C" int getpwuid_r(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** result)
{
    using Lookup = int (*)(uid_t, passwd*, char*, size_t, passwd**);
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getpwuid_r"));
    if (!next)
        return ENOSYS;
    const int error = next(uid, entry, buffer, size, result);
    const std::string& home = bundle_test::temporaryHome();
    if (error == 0 && *result && uid == getuid() && !home.empty())
        (*result)->pw_dir = const_cast<char*>(home.c_str());
    return error;
}
