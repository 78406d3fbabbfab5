// Where the real-host scripts and the built plug-in are, and running a script through the
// shell while keeping what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hosttest {

inline std::string env(const char* name) { return std::getenv(name) ? std::getenv(name) : "."; }
inline std::string scripts() { return env("VANTREL_SOURCE_DIR") + "/tools/hosts/ardour"; }
inline std::string bundle() { return env("VANTREL_BINARY_DIR") + "/VantrelDelay.vst3"; }
inline std::string module() { return bundle() + "/Contents/x86_64-linux/VantrelDelay.so"; }

struct ScriptResult {
    int status = -1; // the exit status, or -1 when the script could not run or was killed
    std::string output; // stdout and stderr together
};

inline ScriptResult runScript(const std::string& command)
{
    ScriptResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace hosttest
