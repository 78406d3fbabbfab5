#pragma once
// The plug-in keeps its files (presets, preferences) under the home folder that the user
// database names for the current user, as getpwuid_r answers it. A program that defines
// getpwuid_r itself, exported so that a bundle it loads finds that definition first, can give
// the plug-in a home folder of its own: the test programs, the tools they run and the real host
// they drive (through a preloaded module) keep every file the plug-in writes out of the real
// home this way.

#include <pwd.h>
#include <sys/types.h>

#include <cstddef>

namespace HomeOverride {

// The variable that names the home folder the tools and the preloaded module answer.
constexpr const char* kVariable = "VANTREL_TEST_HOME";

// The C library's answer, with the current user's home folder replaced by `home` when `home`
// is neither null nor empty. `home` must outlive every use of the entry.
int LookUp(uid_t uid, passwd* entry, char* buffer, size_t size, passwd** result, const char* home);

}  // namespace HomeOverride
