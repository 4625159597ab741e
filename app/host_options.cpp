#include "app/host_options.h"

#include <CLI/CLI.hpp>

namespace {

// "WxH" with both parts between 1 and 16384.
std::string CheckSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
        return "expected a size like 640x480, got '" + text + "'";
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return "a size must be between 1x1 and 16384x16384, got '" + text + "'";
    return {};
}

Size ToSize(const std::string& text) {
    Size s;
    std::sscanf(text.c_str(), "%dx%d", &s.width, &s.height);
    if (s.height == 0) std::sscanf(text.c_str(), "%dX%d", &s.width, &s.height);
    return s;
}

}  // namespace

ParseOutcome ParseHostOptions(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    HostOptions& o = outcome.options;

    // Host options all begin with "--"; everything else (and all after a
    // lone "--") is the module's command-line text, so "/s", "-s" and "s"
    // reach the module untouched.
    std::vector<std::string> hostArgs;
    std::vector<std::string> text;
    bool onlyText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyText) {
            text.push_back(a);
        } else if (a == "--") {
            onlyText = true;
        } else if (a.rfind("--", 0) == 0) {
            hostArgs.push_back(a);
            static const char* flags[] = {"--root", "--module-info", "--help"};
            bool isFlag = std::find_if(std::begin(flags), std::end(flags), [&](const char* f) {
                              return a == f;
                          }) != std::end(flags);
            if (!isFlag && a.find('=') == std::string::npos && i + 1 < args.size())
                hostArgs.push_back(args[++i]);
        } else {
            text.push_back(a);
        }
    }
    for (size_t i = 0; i < text.size(); ++i) o.commandLine += (i ? " " : "") + text[i];

    CLI::App app{"Velkaris screen saver", "velkaris"};
    app.set_help_flag("--help", "show the options and exit");
    std::string windowed, headless, size, fill, windowId;
    app.add_option("--config-dir", o.configDir, "folder of control.ini");
    app.add_option("--windowed", windowed, "a normal window of that size, WxH");
    app.add_flag("--root", o.root, "draw into the window xscreensaver gives (not available yet)");
    app.add_option("--window-id", windowId, "draw into this X window, hex or decimal (not available yet)");
    app.add_option("--desktop", o.desktopImage, "the picture the saver starts on (PNG or PPM)")
        ->check(CLI::ExistingFile);
    app.add_option("--headless", headless, "no display: a screen of that size in memory, WxH");
    app.add_option("--ticks", o.ticks, "headless: end after N timer ticks of the saver window (100 unless given)")->check(CLI::PositiveNumber);
    app.add_option("--clock", o.clock, "calendar seconds at start (fixes the seed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--frame", o.frame, "write the screen at the end (PNG, or PPM by extension)");
    app.add_option("--record", o.record, "write the run as an animated picture (not available yet)");
    app.add_option("--trace", o.trace, "write the drawing trace of the saver window");
    app.add_option("--input", o.input, "headless: input events at given times (keys, text, mouse) from a script");
    app.add_option("--replay", o.replay, "paint a drawing trace with our raster")
        ->check(CLI::ExistingFile);
    app.add_option("--size", size, "replay: the surface size, WxH");
    app.add_option("--init", o.init, "replay: the starting picture")->check(CLI::ExistingFile);
    app.add_option("--fill", fill, "replay: the starting colour, 0xRRGGBB");
    app.add_option("--repeat", o.repeat, "replay: how many times")->check(CLI::Range(1, 100000));
    app.add_flag("--module-info", o.moduleInfo, "print the module contract and exit");

    std::vector<std::string> reversed(hostArgs.rbegin(), hostArgs.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        outcome.helpShown = true;
        outcome.message = app.help();
        return outcome;
    } catch (const CLI::ParseError& e) {
        outcome.message = std::string("velkaris: ") + e.what();
        return outcome;
    }

    auto size_of = [&](const std::string& name, const std::string& value,
                       std::optional<Size>& out) -> bool {
        if (value.empty()) return true;
        std::string err = CheckSize(value);
        if (!err.empty()) {
            outcome.message = "velkaris: " + name + ": " + err;
            return false;
        }
        out = ToSize(value);
        return true;
    };
    if (!size_of("--windowed", windowed, o.windowed) || !size_of("--headless", headless, o.headless) ||
        !size_of("--size", size, o.size))
        return outcome;
    if (!fill.empty()) {
        char* end = nullptr;
        unsigned long v = std::strtoul(fill.c_str(), &end, 0);
        if (*end || v > 0xFFFFFF) {
            outcome.message = "velkaris: --fill: expected a colour like 0xRRGGBB, got '" + fill + "'";
            return outcome;
        }
        o.fill = v;
    }
    if (!windowId.empty()) {
        char* end = nullptr;
        unsigned long v = std::strtoul(windowId.c_str(), &end, 0);
        if (*end || v == 0) {
            outcome.message = "velkaris: --window-id: expected an X window id, got '" + windowId + "'";
            return outcome;
        }
        o.windowId = v;
    }
    if (!o.replay.empty()) {
        if (!o.size) {
            outcome.message = "velkaris: --replay needs --size WxH";
            return outcome;
        }
        if (o.frame.empty()) {
            outcome.message = "velkaris: --replay needs --frame FILE";
            return outcome;
        }
        if (!o.init.empty() && o.fill) {
            outcome.message = "velkaris: give --init or --fill, not both";
            return outcome;
        }
    }
    if (o.ticks && !o.headless) {
        outcome.message = "velkaris: --ticks goes with --headless";
        return outcome;
    }
    if (!o.input.empty() && !o.headless) {
        outcome.message = "velkaris: --input goes with --headless";
        return outcome;
    }
    if (o.headless && o.windowed) {
        outcome.message = "velkaris: give --headless or --windowed, not both";
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}
