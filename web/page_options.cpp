#include "web/page_options.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "app/option_values.h"

namespace {

// The parameters that are options of the command line, by the same name.
constexpr const char* kHostParameters[] = {"clock", "speed", "figures", "intro", "ticks"};

bool IsHostParameter(const std::string& name) {
    return std::find(std::begin(kHostParameters), std::end(kHostParameters), name) != std::end(kHostParameters);
}

// The command line's message with its option named as the page names it:
// "--speed" as "speed=".
std::string InPageTerms(std::string message) {
    for (const char* name : kHostParameters) {
        const std::string option = std::string("--") + name;
        for (size_t at = message.find(option); at != std::string::npos; at = message.find(option, at)) {
            const size_t end = at + option.size();
            if (end < message.size() &&
                (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '-')) {
                at = end;
                continue;
            }
            message.replace(at, option.size(), std::string(name) + "=");
        }
    }
    const std::string prefix = "velkaris: ";
    if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
    return message;
}

// The mode as the command line's text gives it: s, /s or -s; c, /c or -c.
std::optional<char> ParseMode(const std::string& text) {
    if (text.size() == 2 && (text[0] == '/' || text[0] == '-')) return ParseMode(text.substr(1));
    if (text == "s" || text == "S") return 's';
    if (text == "c" || text == "C") return 'c';
    return std::nullopt;
}

}  // namespace

PageParse ParsePageParameters(const std::vector<std::string>& parameters) {
    PageParse parse;
    PageOptions options;
    std::vector<std::string> args;
    for (const std::string& parameter : parameters) {
        const size_t equals = parameter.find('=');
        const std::string name = parameter.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
        if (name == "mode") {
            options.mode = ParseMode(value);
            if (!options.mode) {
                parse.error = "mode=" + value + ": s runs the saver, c opens the configuration dialog";
                return parse;
            }
        } else if (name == "size") {
            std::string error;
            options.size = ParseSize(value, error);
            if (!options.size) {
                parse.error = "size=" + value + ": " + error;
                return parse;
            }
        } else if (name == "frame") {
            if (value != "0" && value != "1") {
                parse.error = "frame=" + value + ": 1 shows the canvas alone, 0 the whole page";
                return parse;
            }
            options.frame = value == "1";
        } else if (IsHostParameter(name)) {
            args.push_back("--" + name);
            args.push_back(value);
        } else {
            parse.unknown.push_back(name);
        }
    }
    // A run of ticks is the page's counterpart of a headless run, on a
    // virtual clock, as the command line has it.
    if (std::find(args.begin(), args.end(), "--ticks") != args.end()) {
        args.push_back("--headless");
        args.push_back("1x1");
    }
    ParseOutcome outcome = ParseHostOptions(args);
    if (!outcome.ok) {
        parse.error = InPageTerms(outcome.message);
        return parse;
    }
    options.clock = outcome.options.clock;
    options.ticks = outcome.options.ticks;
    options.run = outcome.options;
    // A run of ticks is a run of the saver unless the dialog is asked for.
    if (options.ticks && !options.mode) options.mode = 's';
    parse.options = options;
    return parse;
}
