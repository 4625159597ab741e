// The entry: host options first, then the module with its command-line text.
#include <cstdio>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/module_info.h"
#include "app/replay_command.h"
#include "app/run_module.h"

int main(int argc, char** argv) {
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
    if (parsed.options.moduleInfo) return PrintModuleInfo();
    if (!parsed.options.replay.empty()) return RunReplay(parsed.options);
    return RunModule(parsed.options);
}
