#include "app/quick_end.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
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

struct Keeper {
    pid_t parent;
    int ready;  // the end of a pipe the keeper writes to once it waits
};

// The keeper shares the process's memory (not its files) and holds it until
// the process has ended: the system then unmaps it as the keeper ends, which
// it does at once, killed by the end of its parent. Only system calls here:
// it runs on the process's memory beside the process's last steps.
int KeepMemory(void* argument) {
    const Keeper keeper = *static_cast<const Keeper*>(argument);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != keeper.parent) return 0;
    const char byte = 1;
    if (write(keeper.ready, &byte, 1) != 1) return 0;
    // None of the process's files stays open past its end (the display's
    // connection, the instance lock).
    close_range(0, ~0U, 0);
    for (;;) pause();
}

// Starts the keeper and waits until it is ready (or has given up); the
// process ends as before where it cannot.
void HandMemoryToKeeper() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    void* stack = mmap(nullptr, kKeeperStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack != MAP_FAILED) {
        Keeper keeper{getpid(), ready[1]};
        // No signal to the parent when it ends: it has ended first.
        const pid_t pid = clone(KeepMemory, static_cast<char*>(stack) + kKeeperStack, CLONE_VM, &keeper);
        close(ready[1]);
        // A byte once it waits; the end of the pipe if it ended instead.
        char byte = 0;
        if (pid > 0) {
            ssize_t got = 0;
            do got = read(ready[0], &byte, 1);
            while (got < 0 && errno == EINTR);
        }
    } else {
        close(ready[1]);
    }
    close(ready[0]);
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
