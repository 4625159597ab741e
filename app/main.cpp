// The entry: host options first, then the module with its command-line text.
#ifdef _WIN32
#include "platform/api/embedding.h"
#else
#include <malloc.h>
#include <signal.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/module_info.h"
#include "app/quick_end.h"
#include "app/replay_command.h"
#include "app/run_module.h"
#include "app/stop_signals.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELKARIS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VELKARIS_LEAK_CHECKED 1
#endif
#endif

namespace {

// A run on a display ends as soon as it is over and its outputs are written:
// what it showed is off the display already, and the process does not wait
// for the display server to take back its windows and memory, which the
// server does by itself as the connection closes. A build with the leak
// checker ends the ordinary way: the libraries' memory is given back by the
// teardown that this skips.
#ifdef VELKARIS_LEAK_CHECKED
constexpr bool kEndAtOnce = false;
#else
constexpr bool kEndAtOnce = true;
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    platform::win32::PrepareProcess();
#else
    // Pictures of a screen are large: each gets memory of its own from the
    // system and gives it back when freed, rather than staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // A write past the file-size limit fails ("File too large") and is told
    // like any other failed write, rather than ending the program.
    signal(SIGXFSZ, SIG_IGN);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseOutcome parsed = ParseHostOptions(args);
    if (parsed.helpShown) {
        std::printf("%s", parsed.message.c_str());
        return 0;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.message.c_str());
        return 2;
    }
    const HostOptions& options = parsed.options;
    if (options.moduleInfo) return PrintModuleInfo();
    try {
        if (!options.replay.empty()) return RunReplay(options);
        const int code = RunModule(options);
        EndByStopSignal();
        if (kEndAtOnce && !options.headless) EndAtOnce(code);
        return code;
    } catch (const std::bad_alloc&) {
        // A screen or surface larger than the memory there is to be had.
        const std::optional<Size>& size = !options.replay.empty() ? options.size : options.headless;
        if (size) std::fprintf(stderr, "velkaris: not enough memory for a %dx%d screen\n", size->width, size->height);
        else std::fprintf(stderr, "velkaris: not enough memory\n");
        return 1;
    }
}
