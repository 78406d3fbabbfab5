#include "tests/TemporaryHome.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "tools/home_override/HomeOverride.h"

namespace test_home {

namespace {

struct Home {
    Home() : owner(getpid())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        path = pattern;
        setenv(HomeOverride::kVariable, path.c_str(), 1);
        setenv("VANTREL_HOME_PRELOAD", VANTREL_HOME_PRELOAD_PATH, 1);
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

}  // namespace test_home

// Made before main runs, so that the programs a test starts inherit the variables.
static const bool s_homeMade = !test_home::temporaryHome().empty();

extern "C" int getpwuid_r(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** result)
{
    return HomeOverride::LookUp(uid, entry, buffer, size, result, test_home::temporaryHome().c_str());
}
