/*
 * Turns the program's arguments into HostOptions, or into one message that says why not.
 * ParseHostOptions first splits host options from the module's text, then refuses unknown names
 * and handles a preview request, and only then lets CLI11 parse. Most values arrive as strings and
 * are converted afterwards by the parsers of option_values, so their messages keep one form. Last
 * come the checks on options that need or exclude each other. The first mistake ends the work, and
 * `ok` is set only at the very end.
 */
#include "app/host_options.h"

#include <CLI/CLI.hpp>

#include <cctype>

#include "app/host_help.h"
#include "app/option_values.h"
#include "app/saver_arguments.h"

// ParseHostOptions registers and range-checks each row in a loop, with row i matched to
// runSettings[i]. A new setting needs a row here, a field in HostOptions and the array size raised
// here and in the header. The ranges are repeated in the help texts, so the two have to change
// together.
const RunSetting kRunSettings[3] = {
    {"--speed", 0, 65535, false, "Speed", &HostOptions::speed, "MS",
     "the timer interval for this run of the saver, 0 to 65535 ms, over control.ini"},
    {"--figures", 5, 1000, false, "usedObjects", &HostOptions::figures, "N",
     "the figures before the screen is cleared for this run, 5 to 1000"},
    {"--intro", -3, 12, true, "introType", &HostOptions::intro, "N",
     "the opening transition for this run: -1 random, -2 instant black, -3 none, 0 to 12 one effect"},
};

ParseOutcome ParseHostOptions(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    HostOptions& o = outcome.options;

    // Host options all begin with "--"; everything else (and all after a
    // lone "--") is the module's command-line text, so "/s", "-s" and "s"
    // reach the module untouched.
    std::vector<std::string> hostArgs;
    std::vector<std::string> names;  // the options as typed, without their values
    std::vector<std::string> text;
    bool onlyText = false;
    bool help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyText) {
            text.push_back(a);
        } else if (a == "--") {
            // Only the first lone "--" is dropped; a second one is already text and goes to the
            // module.
            onlyText = true;
        } else if (a == "-h") {
            help = true;
        } else if (a.rfind("--", 0) == 0) {
            hostArgs.push_back(a);
            // "--size=640x480" is kept as "--size"; without '=' find gives npos and the whole
            // argument is the name.
            names.push_back(a.substr(0, a.find('=')));
            // These options take no value. A flag added to the parser below has to be listed here
            // too, or it would take the next argument with it: in "--root /s" the "/s" would no
            // longer reach the module's text.
            static const char* flags[] = {"--root", "--module-info", "--help", "--version"};
            bool isFlag = std::find_if(std::begin(flags), std::end(flags), [&](const char* f) { return a == f; }) !=
                          std::end(flags);
            // A value in its own argument has to follow its option into hostArgs here, otherwise
            // "640x480" after "--size" would end up as text for the module. With '=' the value is
            // already inside the argument.
            if (!isFlag && a.find('=') == std::string::npos && i + 1 < args.size()) hostArgs.push_back(args[++i]);
        } else {
            text.push_back(a);
        }
    }
    for (size_t i = 0; i < text.size(); ++i) o.commandLine += (i ? " " : "") + text[i];

    CLI::App app{"Velkaris, a 16-bit screen saver brought back to life.", "velkaris"};
    app.formatter(MakeHelpFormatter());
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", "velkaris " VELKARIS_VERSION, "show the version and exit");
    // Bound as strings, not numbers, so that CLI11 accepts whatever was typed and the range and
    // format messages come from the code further down.
    std::string windowed, headless, size, fill, windowId, ticks, clock, repeat;
    std::string runSettings[std::size(kRunSettings)];
    // A check whose description stays out of the help: the value's name says it.
    auto quiet = [](CLI::Validator check) { return check.description(""); };
    app.add_option("--config-dir", o.configDir, "the folder of control.ini")->type_name("DIR");
    app.add_option("--windowed", windowed, "a normal window of that size instead of full screen")->type_name("WxH");
    app.add_flag("--root", o.root, "draw into the window xscreensaver gives (XSCREENSAVER_WINDOW), or the root window");
    app.add_option("--window-id", windowId, "draw into this X window, hexadecimal (0x...) or decimal")
        ->type_name("XID");
    app.add_option("--desktop", o.desktopImage, "the picture the saver starts on (PNG or PPM)")
        ->type_name("IMAGE")
        ->check(quiet(CLI::ExistingFile));
    app.add_option("--headless", headless, "no display: a screen of that size in memory, a virtual clock")
        ->type_name("WxH");
    app.add_option("--ticks", ticks, "headless: end after N timer ticks of the saver window (100 unless given)")
        ->type_name("N");
    app.add_option("--clock", clock, "the calendar time at start, in seconds since 1970 (fixes the seed)")
        ->type_name("SECONDS");
    app.add_option("--frame", o.frame, "headless: write the screen at the end (PNG, or PPM by extension)")
        ->type_name("FILE");
    app.add_option("--record", o.record, "write the run as an animated lossless WebP")->type_name("FILE.webp");
    app.add_option("--trace", o.trace, "write the drawing trace of the saver window")->type_name("FILE");
    app.add_option("--input", o.input, "headless: input events at given times (keys, text, mouse) from a script")
        ->type_name("SCRIPT");
    app.add_option("--replay", o.replay, "paint a drawing trace with our raster (with --size and --frame)")
        ->type_name("TRACE")
        ->check(quiet(CLI::ExistingFile));
    app.add_option("--size", size, "replay: the surface size")->type_name("WxH");
    app.add_option("--init", o.init, "replay: the starting picture")
        ->type_name("IMAGE")
        ->check(quiet(CLI::ExistingFile));
    app.add_option("--fill", fill, "replay: the starting colour")->type_name("0xRRGGBB");
    app.add_option("--dump-dir", o.dumpDir, "replay: the folder for the pictures of the trace's Dump lines")
        ->type_name("DIR")
        ->check(quiet(CLI::ExistingDirectory));
    app.add_option("--repeat", repeat, "replay: how many times, 1 to 100000")->type_name("N");
    app.add_flag("--module-info", o.moduleInfo, "print the module contract and exit");
    for (size_t i = 0; i < std::size(kRunSettings); ++i)
        app.add_option(kRunSettings[i].option, runSettings[i], kRunSettings[i].help)
            ->type_name(kRunSettings[i].valueName);

    // The mistakes that CLI11 would tell in its own terms.
    std::vector<std::string> known;
    // CLI11 gives long names without their dashes; they are put back to match `names` and because
    // UnknownOptionMessage expects them.
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames()) known.push_back("--" + name);
    // "-h" was held back from the module's text and joins the host options in its long form, which
    // is handled like a typed --help.
    if (help) hostArgs.push_back("--help");
    // Has to come before app.parse, which would otherwise report an unknown name in its own words.
    // It also comes before the help, so "--headles -h" gives the message about the name.
    for (const std::string& name : names) {
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        outcome.message = "velkaris: " + UnknownOptionMessage(name, known);
        return outcome;
    }
    if (!text.empty() && IsPreviewRequest(text[0]) && !help) {
#ifdef _WIN32
        // The preview in a window of the desktop's settings; the module runs the saver there.
        std::string why;
        o.previewWindow = PreviewWindowOf(text, why);
        if (!o.previewWindow) {
            outcome.message = why;
            return outcome;
        }
        // "/p HWND" has done its work in previewWindow. The text left for the module is empty,
        // which HackCommandLine turns into "/s".
        o.commandLine.clear();
#else
        outcome.message =
            "velkaris: /p HWND is another desktop's preview; here a preview draws into an X "
            "window: --window-id XID (or --root)";
        return outcome;
#endif
    }

    // CLI11's parse of a vector takes its arguments from the back, so they have to be handed over
    // in reverse order.
    std::vector<std::string> reversed(hostArgs.rbegin(), hostArgs.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // `ok` stays false here and for the version, so helpShown is what tells these two from a
        // mistake.
        outcome.helpShown = true;
        outcome.message = app.help();
        return outcome;
    } catch (const CLI::CallForVersion& version) {
        outcome.helpShown = true;
        outcome.message = version.what() + std::string("\n");
        return outcome;
    } catch (const CLI::ParseError& e) {
        outcome.message = std::string("velkaris: ") + e.what();
        return outcome;
    }

    // An empty value (a variable that was not set) is a mistake, never the
    // option left out: --config-dir "" would use the user's own folder.
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_items_expected_max() == 0) continue;  // a flag
        for (const std::string& value : option->results()) {
            if (!value.empty()) continue;
            outcome.message = "velkaris: " + option->get_name() + ": the value is empty";
            return outcome;
        }
    }

    // The values, each checked by the one parser of its kind.
    auto fail = [&](const char* name, const std::string& why) {
        outcome.message = std::string("velkaris: ") + name + ": " + why;
        return false;
    };
    // True when the option was not given or its size was read, false once a message is stored.
    auto size_of = [&](const char* name, const std::string& value, std::optional<Size>& out) {
        if (value.empty()) return true;
        std::string why;
        out = ParseSize(value, why);
        return out ? true : fail(name, why);
    };
    // Cleared by the first number that is refused. number_of then leaves the later ones alone, so
    // the message of the first mistake is not overwritten.
    bool numbersOk = true;
    // Gives nothing both for an option left out and for a bad value, so the difference shows only
    // in numbersOk, which is tested once after all the numbers.
    auto number_of = [&](const char* name, const std::string& value, int64_t min, int64_t max) {
        std::optional<int64_t> parsed;
        if (value.empty() || !numbersOk) return parsed;
        std::string why;
        parsed = ParseWholeNumber(value, min, max, why);
        if (!parsed) numbersOk = fail(name, why);
        return parsed;
    };
    // The || stops at the first size that fails, which keeps its message.
    if (!size_of("--windowed", windowed, o.windowed) || !size_of("--headless", headless, o.headless) ||
        !size_of("--size", size, o.size))
        return outcome;
    // Ticks and repeats as many as an int holds; the clock as the platform's
    // 32-bit calendar seconds.
    if (auto v = number_of("--ticks", ticks, 1, INT32_MAX)) o.ticks = *v;
    if (auto v = number_of("--clock", clock, 0, UINT32_MAX)) o.clock = *v;
    if (auto v = number_of("--repeat", repeat, 1, 100000)) o.repeat = static_cast<int>(*v);
    for (size_t i = 0; i < std::size(kRunSettings); ++i) {
        const RunSetting& r = kRunSettings[i];
        // r.value points to a member of HostOptions, so one line fills speed, figures and intro.
        // "--intro -4" is below the row's low of -3 and refused, while "--intro -3" is stored.
        if (auto v = number_of(r.option, runSettings[i], r.low, r.high)) o.*r.value = static_cast<int>(*v);
    }
    if (!windowId.empty() && numbersOk) {
        std::string why;
        if (auto v = ParseWindowId(windowId, why)) o.windowId = *v;
        else numbersOk = fail("--window-id", why);
    }
    // Past this line each number that was given lies within its range; the checks below look only
    // at which options are present.
    if (!numbersOk) return outcome;
    if (!fill.empty()) {
        std::string why;
        o.fill = ParseColour(fill, why);
        if (!o.fill) {
            fail("--fill", why);
            return outcome;
        }
    }
    // A replay has to know its surface and where its picture goes. A starting picture and a
    // starting colour exclude each other, and both may be left out.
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
    if (!o.dumpDir.empty() && o.replay.empty()) {
        outcome.message = "velkaris: --dump-dir goes with --replay";
        return outcome;
    }
    if (o.ticks && !o.headless) {
        outcome.message = "velkaris: --ticks goes with --headless";
        return outcome;
    }
    if (!o.input.empty() && !o.headless) {
        outcome.message = "velkaris: --input goes with --headless";
        return outcome;
    }
    // previewWindow is filled only on Windows, so elsewhere this does not apply.
    if (o.previewWindow && (o.headless || o.windowed)) {
        outcome.message =
            "velkaris: /p HWND draws into a window of the desktop's settings; "
            "leave out --headless and --windowed";
        return outcome;
    }
    if ((o.root || o.windowId) && (o.headless || o.windowed)) {
        outcome.message =
            "velkaris: --root and --window-id draw into an existing X window; "
            "leave out --headless and --windowed";
        return outcome;
    }
    if (o.headless && o.windowed) {
        outcome.message = "velkaris: give --headless or --windowed, not both";
        return outcome;
    }
    // Every return above leaves `ok` false, and the options may then be only partly filled.
    outcome.ok = true;
    return outcome;
}
