// Tests that need a program the machine may lack: on a developer's machine
// they are skipped; on CI's (CI set), where scripts/install-deps --test
// installs everything they need, they fail rather than pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

}  // namespace testing_support

// Skips the test because of `reason` (what is missing), or fails it on CI.
#define SKIP_UNLESS_ON_CI(reason)                                                             \
    do {                                                                                      \
        if (::testing_support::OnCi())                                                        \
            GTEST_FAIL() << (reason) << ", which CI must have (scripts/install-deps --test)"; \
        GTEST_SKIP() << (reason) << " (scripts/install-deps --test)";                         \
    } while (0)
