// The host options of the command line, and the command-line text that is
// left for the module.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/option_values.h"

struct HostOptions {
    std::string configDir;
    std::optional<Size> windowed;
    bool root = false;
    std::optional<unsigned long> windowId;
    // Windows: the window of the desktop's settings that "/p HWND" names.
    std::optional<uint32_t> previewWindow;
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
    std::string dumpDir;
    std::optional<unsigned long> fill;
    int repeat = 1;
    bool moduleInfo = false;
    // Settings for this run only, over control.ini (see RunSetting).
    std::optional<int> speed;
    std::optional<int> figures;
    std::optional<int> intro;

    std::string commandLine;  // everything that is not a host option, joined by single spaces
};

struct ParseOutcome {
    bool ok = false;
    bool helpShown = false;  // the help or the version, for standard output
    std::string message;     // one line for standard error when not ok, or the help text
    HostOptions options;
};

ParseOutcome ParseHostOptions(const std::vector<std::string>& args);

// The settings that can be given for one run, with the range each takes:
// the values the configuration dialog stores and the transitions there are.
struct RunSetting {
    const char* option;  // "--speed"
    int low;
    int high;
    bool collectionSection;  // the collection's section of control.ini, else the saver's own
    const char* key;
    std::optional<int> HostOptions::*value;
    const char* valueName;  // in the help: "MS"
    const char* help;
};
extern const RunSetting kRunSettings[3];
