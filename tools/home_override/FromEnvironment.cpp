// getpwuid_r for the tools the tests run and for the module the real-host harness preloads:
// the home folder named by VANTREL_TEST_HOME, when it is set; the user database's otherwise,
// so the tools behave as always when a user runs them.

#include <cstdlib>

#include "tools/home_override/HomeOverride.h"

extern "C" int getpwuid_r(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** result)
{
    return HomeOverride::LookUp(uid, entry, buffer, size, result, std::getenv(HomeOverride::kVariable));
}
