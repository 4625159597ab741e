// Whether a run draws into an existing X window, as an xscreensaver hack,
// and into which.
#pragma once

#include <string>

#include "app/host_options.h"

struct HackChoice {
    bool hack = false;
    unsigned long window = 0;  // 0: the root window
    std::string error;         // one line for the user when the choice cannot be made
};

// --window-id first; else the window XSCREENSAVER_WINDOW names (hex or
// decimal; `xscreensaverWindow` is its value, null when not set), with
// --root or alone when no other host is asked for; else with --root the
// root window. On Windows, the window of the preview (/p HWND).
HackChoice ChooseHackWindow(const HostOptions& options, const char* xscreensaverWindow);

// The module's command-line text in hack mode: the saver, whatever else
// was asked. Empty (with a line for the user in `error`) when the text
// asks for something else.
std::string HackCommandLine(const std::string& commandLine, std::string& error);
