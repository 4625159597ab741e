/*
 * Lays out the help text and words the message for an option that does not exist. For the help,
 * Wrap breaks a text into lines, Entry sets it beside its name, and HelpFormatter uses both where
 * CLI11 asks for a part of the page. For the message, UnknownOptionMessage measures the typed name
 * against the known ones with EditDistance and falls back on a unique beginning.
 */
#include "app/host_help.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t kColumns = 80;
// The texts get what is left of the line, 80 - 26 = 54 characters.
constexpr size_t kNameColumn = 26;

// Words of `text` in lines of at most `width` characters, joined by "\n".
std::string Wrap(std::string_view text, size_t width) {
    std::string out;
    size_t line = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the blank before the word: with width 54, a line of 50 takes a word of 3 (50 +
        // 1 + 3 = 54) but not one of 4. A word longer than the width is not cut and gets a line of
        // its own.
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        at = end + 1;
    }
    return out;
}

// One entry of a list: the name, then the text wrapped beside it.
std::string Entry(const std::string& name, const std::string& text) {
    std::stringstream stream;
    CLI::detail::format_help(stream, name, Wrap(text, kColumns - kNameColumn), kNameColumn);
    return stream.str();
}

class HelpFormatter : public CLI::Formatter {
public:
    // The same column as in Entry, so the options line up with the usage and environment lists.
    HelpFormatter() { column_width(kNameColumn); }

    std::string make_usage(const CLI::App*, std::string) const override {
        return "\nUsage:\n" + Entry("velkaris /s", "the saver, full screen (also -s or s)") +
               Entry("velkaris /c", "the configuration dialog (also -c or c, or nothing at all)") +
               Entry("velkaris [OPTIONS] [--] [TEXT]",
                     "host options, then the module's command-line text, such as /s or /c");
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        return Wrap(option->get_description(), kColumns - kNameColumn);
    }

    std::string make_footer(const CLI::App*) const override {
        return "Environment:\n" +
               Entry("VELKARIS_SCALE",
                     "the dialogs' scale on a screen of high density, a whole number from 1 to 8, "
                     "instead of the one the screen's density gives") +
               Entry("XSCREENSAVER_WINDOW", "the X window to draw into, as an xscreensaver hack") +
               Entry("XDG_CONFIG_HOME", "where the folder of control.ini is kept (velkaris/ in it)");
    }
};

// The number of single-character edits (an insertion, a deletion, a change
// or two neighbours swapped) that turn one word into the other.
size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; row and
    // column 0 are pure insertions or deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two swapped neighbours cost 1 instead of two changes: "vresion" is 1 away from
            // "version".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::shared_ptr<CLI::Formatter> MakeHelpFormatter() { return std::make_shared<HelpFormatter>(); }

// Each of `known` has to start with "--", since two characters are cut from it before comparing.
std::string UnknownOptionMessage(const std::string& name, const std::vector<std::string>& known) {
    // Near enough: a slip or two of the fingers in a long name, one in a
    // short one, or the beginning of exactly one name.
    const size_t dashes = std::min(name.find_first_not_of('-'), name.size());
    const std::string_view typed = std::string_view(name).substr(dashes);
    const size_t allowed = typed.size() >= 5 ? 2 : 1;
    std::string nearest;
    // One more than allowed, so the strict comparison below admits only distances up to `allowed`;
    // of equally near options the first in `known` wins.
    size_t best = allowed + 1;
    int beginnings = 0;
    std::string begun;
    for (const std::string& option : known) {
        const std::string_view candidate = std::string_view(option).substr(2);
        const size_t distance = EditDistance(typed, candidate);
        if (distance < best) {
            best = distance;
            nearest = option;
        }
        // "--module" is 5 edits from "--module-info" but begins only that one, so it is suggested.
        // "--win" begins both --windowed and --window-id and gets no suggestion.
        if (typed.size() >= 3 && candidate.substr(0, typed.size()) == typed) {
            ++beginnings;
            begun = option;
        }
    }
    if (nearest.empty() && beginnings == 1) nearest = begun;
    std::string message = "unknown option " + name;
    if (!nearest.empty()) message += " (did you mean " + nearest + "?)";
    return message;
}
