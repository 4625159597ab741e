// Waiting in the end-to-end tests. The programs under test, the X server
// and the window manager run beside the test at their own pace, slower on a
// loaded machine: a test waits until what it expects holds, never for a
// fixed time, and lets time pass on purpose only to show that something
// does not happen.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

// How long a test waits for what it expects, unless it says otherwise, and
// how often it looks.
inline constexpr std::chrono::milliseconds kPatience = 10s;
inline constexpr std::chrono::milliseconds kLookEvery = 50ms;

// How long a program may take to end "at once" (on SIGTERM, when its window
// or display goes): a second; three in a sanitizer build, whose leak check
// at the end of a run takes time that is not the program's own.
#ifdef VELKARIS_SANITIZED
inline constexpr std::chrono::milliseconds kAtOnce = 3s;
#else
inline constexpr std::chrono::milliseconds kAtOnce = 1s;
#endif

// Asks `condition` until its answer is true (a bool, an engaged optional, a
// successful testing::AssertionResult) or `timeout` has passed; the last
// answer, so that an AssertionResult tells why the last look failed.
template <typename Condition>
auto Eventually(Condition condition, std::chrono::milliseconds timeout = kPatience,
                std::chrono::milliseconds every = kLookEvery) -> decltype(condition()) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto answer = condition();
        if (static_cast<bool>(answer) || std::chrono::steady_clock::now() >= end) return answer;
        std::this_thread::sleep_for(every);
    }
}

// Asks `condition` for the whole of `duration`, for what must not happen
// (or must go on) meanwhile: the first answer that is false, else the last.
template <typename Condition>
auto Throughout(Condition condition, std::chrono::milliseconds duration, std::chrono::milliseconds every = kLookEvery)
    -> decltype(condition()) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        auto answer = condition();
        if (!static_cast<bool>(answer) || std::chrono::steady_clock::now() >= end) return answer;
        std::this_thread::sleep_for(every);
    }
}

}  // namespace e2e
