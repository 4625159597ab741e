// The page's URL parameters: the mode, the screen's size and the settings
// of one run, each with the values and rules of the command line's option
// of the same name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/host_options.h"

struct PageOptions {
    // s: the saver at once; c: the configuration dialog at once; nothing:
    // the desktop with its buttons.
    std::optional<char> mode;
    std::optional<Size> size;        // the screen, instead of the window's size
    std::optional<long long> clock;  // the calendar time at start
    std::optional<long> ticks;       // a run of that many ticks on a virtual clock
    bool frame = false;              // the canvas alone, one pixel to one pixel
    HostOptions run;                 // speed, figures, intro for the saver's runs
};

struct PageParse {
    std::optional<PageOptions> options;
    std::string error;                 // for the user, when there are no options
    std::vector<std::string> unknown;  // parameters the page does not take
};

// `parameters` are "name=value", as the URL has them (decoded).
PageParse ParsePageParameters(const std::vector<std::string>& parameters);
