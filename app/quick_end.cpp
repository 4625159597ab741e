#include "app/quick_end.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>
#define VELKARIS_MEMORY_KEEPER 1
#endif

namespace {

#ifdef VELKARIS_MEMORY_KEEPER
constexpr std::size_t kKeeperStack = 64 * 1024;

// The keeper shares the process's memory (not its files) and holds it until
// the process has ended: the system then unmaps it as the keeper ends, which
// it does at once, killed by the end of its parent. Only system calls here:
// it runs on the process's memory beside the process's last steps.
int KeepMemory(void* parent) {
    const pid_t pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(parent));
    // None of the process's files stays open past its end (the display's
    // connection, the instance lock).
    if (close_range(0, ~0U, 0) != 0) return 0;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return 0;
    if (getppid() != pid) return 0;  // the parent ended already
    for (;;) pause();
}

// Starts the keeper; the process ends as before where it cannot.
void HandMemoryToKeeper() {
    void* stack = mmap(nullptr, kKeeperStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return;
    void* parent = reinterpret_cast<void*>(static_cast<std::intptr_t>(getpid()));
    // No signal to the parent when it ends: it has ended first.
    clone(KeepMemory, static_cast<char*>(stack) + kKeeperStack, CLONE_VM, parent);
}
#endif

}  // namespace

void EndAtOnce(int code) {
    std::fflush(nullptr);
#ifdef VELKARIS_MEMORY_KEEPER
    HandMemoryToKeeper();
#endif
    std::_Exit(code);
}
