// The host options of the command line, and the command-line text that is
// left for the module.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Size {
    int width = 0;
    int height = 0;
};

struct HostOptions {
    std::string configDir;
    std::optional<Size> windowed;
    bool root = false;
    std::optional<unsigned long> windowId;
    std::string desktopImage;
    std::optional<Size> headless;
    std::optional<long> ticks;
    std::optional<long long> clock;
    std::string frame;
    std::string record;
    std::string trace;
    std::string input;
    std::string replay;
    std::optional<Size> size;
    std::string init;
    std::optional<unsigned long> fill;
    int repeat = 1;
    bool moduleInfo = false;

    std::string commandLine;  // everything that is not a host option, joined by single spaces
};

struct ParseOutcome {
    bool ok = false;
    bool helpShown = false;
    std::string message;  // one line for standard error when not ok, or the help text
    HostOptions options;
};

ParseOutcome ParseHostOptions(const std::vector<std::string>& args);
