#pragma once
// Tests that need an outside tool (a real host, sox, ...) skip when it is missing on a
// developer's machine, but fail in CI (CI=true): ctest counts a skip as a pass, so a missing tool
// would otherwise drop those tests without a word.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vantrel_test {

inline bool runningInCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace vantrel_test

// Use in SetUp or a test body: `VANTREL_REQUIRE_TOOL(haveSox, "sox is not installed")`.
#define VANTREL_REQUIRE_TOOL(available, what)                                              \
    do {                                                                                   \
        if (!(available)) {                                                                \
            if (::vantrel_test::runningInCi())                                             \
                GTEST_FAIL() << what << " (required in CI; tools/setup/deps.sh installs it)"; \
            else                                                                           \
                GTEST_SKIP() << what << " (tools/setup/deps.sh installs it)";              \
        }                                                                                  \
    } while (false)
