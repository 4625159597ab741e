/*
 * Turns the text of a help file into a HelpFile in one pass over its lines, once the whole text
 * has been converted to code page 1252. Text and "@see" numbers go to the topic opened last, so a
 * file must open a topic before either. Links may point forward, and are therefore checked only
 * after the last line. The first error ends the parse: the reason goes into `error` and no partial
 * file is returned.
 */
#include "platform/user/help/help_file.h"

#include <charconv>
#include <set>
#include <tuple>

#include "platform/kernel/cp1252.h"

namespace platform::user {

namespace {

// The result is a view into the argument's characters, which must outlive it. A '\r' is cut at the
// end, so lines ending in "\r\n" read like those ending in "\n".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first word of `s` and what follows it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view s) {
    s = Trim(s);
    const size_t end = s.find_first_of(" \t");
    // An empty `s` also ends here and gives two empty views, which is how the "@see" loop finds
    // its end.
    if (end == std::string_view::npos) return {s, {}};
    return {s.substr(0, end), Trim(s.substr(end))};
}

// A topic's number: 1 and up, since 0 stands for no topic at all.
std::optional<DWORD> ContextNumber(std::string_view word) {
    DWORD value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that is no digit without calling it an error, so
    // "12x" is caught by comparing `end`. A number too large for a DWORD comes back in `ec`.
    if (ec != std::errc() || end != word.data() + word.size() || word.empty() || value == 0) return std::nullopt;
    return value;
}

}  // namespace

// The pointer leads into `topics`, so it holds only until that vector changes or goes away.
const HelpTopic* HelpFile::find(DWORD context) const {
    for (const HelpTopic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

std::optional<HelpFile> ParseHelpFile(std::string_view utf8, std::string& error) {
    const auto text = cp1252::FromUtf8(utf8);
    if (!text) {
        error = "the file is not UTF-8 text";
        return std::nullopt;
    }
    HelpFile file;
    std::set<DWORD> numbers;
    bool inParagraph = false;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    // The views below point into `text`, so whatever is kept in `file` is copied into strings.
    std::string_view rest = *text;
    while (!rest.empty()) {
        ++lineNumber;
        const size_t end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string_view line = Trim(raw);
        // Skipped before `inParagraph` is touched: a comment between two lines of a paragraph does
        // not split it.
        if (!line.empty() && line.front() == '#') continue;
        if (line.empty()) {
            inParagraph = false;
            continue;
        }
        if (line.front() == '@') {
            inParagraph = false;
            auto [directive, argument] = FirstWord(line);
            if (directive == "@title") {
                if (!file.topics.empty()) return fail("@title belongs before the first topic");
                file.title = std::string(argument);
            } else if (directive == "@topic") {
                auto [number, heading] = FirstWord(argument);
                const auto context = ContextNumber(number);
                if (!context)
                    return fail("@topic needs a context number from 1 up, not \"" + std::string(number) + "\"");
                if (!numbers.insert(*context).second)
                    return fail("topic " + std::to_string(*context) + " is there twice");
                if (heading.empty()) return fail("topic " + std::to_string(*context) + " has no heading");
                file.topics.push_back(HelpTopic{*context, std::string(heading), {}, {}});
            } else if (directive == "@see") {
                if (file.topics.empty()) return fail("@see belongs in a topic");
                // "9001 9002" gives 9001 with "9002" left, then 9002 with nothing left, then an
                // empty word that stops the loop.
                for (auto [word, more] = FirstWord(argument); !word.empty(); std::tie(word, more) = FirstWord(more)) {
                    const auto context = ContextNumber(word);
                    if (!context)
                        return fail("@see needs context numbers from 1 up, not \"" + std::string(word) + "\"");
                    file.topics.back().seeAlso.push_back(*context);
                }
            } else {
                return fail("unknown directive " + std::string(directive));
            }
            continue;
        }
        if (file.topics.empty()) return fail("text before the first @topic");
        auto& paragraphs = file.topics.back().paragraphs;
        const bool bullet = line.size() >= 2 && line[0] == '*' && line[1] == ' ';
        // A bullet starts a paragraph even right after a line of text; plain lines that follow it
        // are joined to it.
        if (!inParagraph || bullet) {
            paragraphs.push_back(HelpParagraph{std::string(bullet ? Trim(line.substr(2)) : line), bullet});
        } else {
            paragraphs.back().text += ' ';
            paragraphs.back().text += line;
        }
        inParagraph = true;
    }
    for (const HelpTopic& t : file.topics)
        for (DWORD link : t.seeAlso)
            if (!file.find(link)) {
                error = "topic " + std::to_string(t.context) + " links to topic " + std::to_string(link) +
                        ", which is not there";
                return std::nullopt;
            }
    // Callers take topics.front() as the contents without asking, so a file without topics must
    // not get through.
    if (file.topics.empty()) {
        error = "the file has no topics";
        return std::nullopt;
    }
    return file;
}

}  // namespace platform::user
