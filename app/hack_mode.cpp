/*
 * Decides whether the run draws into a window that already exists, and turns the module's text
 * into a saver command for such a run. ChooseHackWindow settles the window from the options and
 * the environment value, and HackCommandLine accepts no text but the saver's. Both report a
 * refusal through an error string, so that string has to be looked at before the result is used.
 */
#include "app/hack_mode.h"

#include "app/option_values.h"
#include "app/saver_command.h"

HackChoice ChooseHackWindow(const HostOptions& options, const char* xscreensaverWindow) {
    HackChoice choice;
#ifdef _WIN32
    // No X windows here: the window of another program is the preview's.
    (void)xscreensaverWindow;
    if (options.root || options.windowId) {
        choice.error =
            "velkaris: --root and --window-id draw into an X window; on Windows the preview draws into "
            "the window of /p HWND";
    } else if (options.previewWindow) {
        choice.hack = true;
        choice.window = *options.previewWindow;
    }
    return choice;
#else
    if (options.windowId) {
        choice.hack = true;
        choice.window = *options.windowId;
        return choice;
    }
    const bool otherHost = options.headless || options.windowed;
    const bool named = xscreensaverWindow && *xscreensaverWindow;
    // XSCREENSAVER_WINDOW may just be inherited from the surroundings, so --headless or --windowed
    // outweighs it unless --root is given.
    if (!options.root && (!named || otherHost)) return choice;
    choice.hack = true;
    if (!named) return choice;
    std::string why;
    // On a value that cannot be read, hack stays true and window stays 0; only error tells this
    // from the root window.
    if (auto id = ParseWindowId(xscreensaverWindow, why)) choice.window = *id;
    else choice.error = "velkaris: XSCREENSAVER_WINDOW: " + why;
    return choice;
#endif
}

std::string HackCommandLine(const std::string& commandLine, std::string& error) {
    if (commandLine.empty()) return "/s";
    if (IsSaverCommand(commandLine)) return commandLine;
    error = "velkaris: in an existing X window only the saver runs; leave out \"" + commandLine + "\"";
    return {};
}
