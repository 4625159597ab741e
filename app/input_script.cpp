/*
 * Reads a script of timed input and turns it into a list of events for the headless host.
 * ReadInputScript loads the file and hands its text to ParseInputScript, which goes line by line:
 * it strips the comment, works out the time and gives the rest to EventsOf, which builds the
 * events of a key, a typed text or the mouse. One running clock links the lines, so times never go
 * backwards in the result. The first line that is not understood ends the parse with an error
 * naming it, and no events are returned.
 */
#include "app/input_script.h"

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "platform/api/embedding.h"
#include "platform/user.h"

namespace {

using platform::HeadlessHost;
using platform::InputEvent;
using platform::KeyModifiers;

// 1 << 20 is 1048576 bytes, the 1 MB that the message in ReadInputScript speaks of; change both
// together.
constexpr std::size_t kLargestScript = 1 << 20;

// The latest time a script can have: the host orders its events on a
// 32-bit clock, by differences of less than 2^31 ms (some 24 days).
constexpr int64_t kLatestTime = INT32_MAX;
// Where the mouse can be: the platform's 16-bit screen coordinates.
constexpr int64_t kLowestCoordinate = INT16_MIN;
constexpr int64_t kHighestCoordinate = INT16_MAX;

// Several names may stand for one key, as Return and Enter do; the first match in the table is
// taken.
struct NamedKey {
    const char* name;
    uint16_t key;
};

// Key names as xdotool spells them, and a few more; compared without case.
constexpr NamedKey kNamedKeys[] = {
    {"Tab", VK_TAB},      {"Return", VK_RETURN},  {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE},  {"Esc", VK_ESCAPE},
    {"space", VK_SPACE},  {"BackSpace", VK_BACK}, {"Delete", VK_DELETE}, {"Insert", VK_INSERT},  {"Home", VK_HOME},
    {"End", VK_END},      {"Left", VK_LEFT},      {"Right", VK_RIGHT},   {"Up", VK_UP},          {"Down", VK_DOWN},
    {"Prior", VK_PRIOR},  {"Page_Up", VK_PRIOR},  {"Next", VK_NEXT},     {"Page_Down", VK_NEXT}, {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL}, {"alt", VK_MENU},
};

// The casts matter: tolower on a negative char, such as a byte of UTF-8 text, is undefined.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name must not be empty, because its first character is read without a check; KeyCombination
// sees to that. The table comes first, then single letters and digits, then F1 to F12, so a lone
// "f" is the letter and not an unfinished function key.
std::optional<uint16_t> KeyNamed(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (SameName(name, k.name)) return k.key;
    if (name.size() == 1) {
        const char c = name[0];
        // The key codes of letters and digits are their ASCII capitals and digits, so "k" and "K"
        // both give 0x4B.
        if (std::isalpha(static_cast<unsigned char>(c))) return static_cast<uint16_t>(std::toupper(c));
        if (std::isdigit(static_cast<unsigned char>(c))) return static_cast<uint16_t>(c);
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The number has to fill the rest of the name: "F5" gives VK_F1 + 4, while "F1x" stops
        // early and "F13" is out of range.
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12)
            return static_cast<uint16_t>(VK_F1 + n - 1);
    }
    return std::nullopt;
}

// "alt+k", "shift+Tab", "ctrl+alt+Delete": the modifiers, then the key.
std::optional<std::vector<InputEvent>> KeyCombination(std::string_view combo, std::string& why) {
    KeyModifiers mods;
    while (true) {
        const size_t plus = combo.find('+');
        // A plus at the very end does not separate anything. "alt+k" splits at 3 and leaves "k";
        // "alt+" is left whole and refused below as an unknown key, so no empty key name comes out
        // of the loop.
        if (plus == std::string_view::npos || plus + 1 == combo.size()) break;
        const std::string_view modifier = combo.substr(0, plus);
        if (SameName(modifier, "shift")) mods.shift = true;
        else if (SameName(modifier, "ctrl") || SameName(modifier, "control")) mods.control = true;
        else if (SameName(modifier, "alt")) mods.alt = true;
        else {
            why = "unknown modifier \"" + std::string(modifier) + "\" (shift, ctrl or alt)";
            return std::nullopt;
        }
        combo.remove_prefix(plus + 1);
    }
    const auto key = combo.empty() ? std::nullopt : KeyNamed(combo);
    if (!key) {
        why = "unknown key \"" + std::string(combo) + "\"";
        return std::nullopt;
    }
    return HeadlessHost::KeyPressEvents(*key, mods);
}

// A whole number: digits after an optional minus sign, nothing else. One
// too large for 64 bits counts as the largest there is, which is past every
// bound it is checked against.
std::optional<int64_t> Number(std::string_view word) {
    const bool negative = !word.empty() && word[0] == '-';
    const std::string_view digits = negative ? word.substr(1) : word;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int64_t value = 0;
    // The bound leaves room for one more digit: a value up to (INT64_MAX - 9) / 10 times ten plus
    // 9 still fits. Once at INT64_MAX the value is above the bound and stays there for the
    // remaining digits. Negating it does not overflow either.
    for (char c : digits) value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (c - '0');
    return negative ? -value : value;
}

// Gives nothing both for a word that is no number and for one out of range; EventsOf tries Number
// first to tell the two apart in its messages.
std::optional<int> Coordinate(std::string_view word) {
    const auto value = Number(word);
    if (!value || *value < kLowestCoordinate || *value > kHighestCoordinate) return std::nullopt;
    return static_cast<int>(*value);
}

// A comment starts with '#' at the start of a line or after a blank; the
// blanks before it go with it. A '#' inside a word (type C#) is text.
std::string_view WithoutComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#' || (i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t')) continue;
        // "10 key Tab   # next" becomes "10 key Tab". A line without a comment keeps its trailing
        // blanks, which count as text after "type".
        line = line.substr(0, i);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        break;
    }
    return line;
}

// The line as it can be shown on a terminal: control characters (C0 and
// DEL, and the C1 controls of UTF-8) written out as escapes.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // 0 at the end of the text, so a last byte of 0xC2 matches no C1 control and is copied as
        // it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The escape character 0x1B comes out as \x1B.
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += "\\u00";
            out += kHex[next >> 4];
            out += kHex[next & 15];
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The words are views into `line` and hold only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const size_t end = line.find_first_of(" \t", start);
        words.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// The events of one line after its time; nothing, with the reason, when not understood.
std::optional<std::vector<InputEvent>> EventsOf(std::string_view line, std::string& why) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
        why = "an event is missing after the time";
        return std::nullopt;
    }
    const std::string_view what = words[0];
    if (what == "key") {
        if (words.size() != 2) {
            why = "key takes one key, such as Tab or alt+k";
            return std::nullopt;
        }
        return KeyCombination(words[1], why);
    }
    if (what == "type") {
        // The rest of the line after one blank, as it stands.
        const size_t start = line.find("type") + 5;
        // Characters that code page 1252 lacks are marked with '\0' here, which the search below
        // finds and refuses.
        const auto text = platform::cp1252::FromUtf8(start <= line.size() ? line.substr(start) : "", '\0');
        if (!text) why = "type: the text is not UTF-8";
        else if (text->empty()) why = "type needs a text";
        else if (text->find('\0') != std::string::npos) why = "type: a character outside code page 1252";
        else return HeadlessHost::TypingEvents(*text);
        return std::nullopt;
    }
    if (what == "move" || what == "click" || what == "down" || what == "up") {
        const bool move = what == "move";
        const size_t most = move ? 3 : 4;
        // Only the form is judged here, any size of number passes; the range has its own message
        // below.
        const bool placed = words.size() >= 3 && Number(words[1]) && Number(words[2]);
        if (!placed || words.size() > most) {
            why = std::string(what) + (move ? " takes X Y" : " takes X Y and a button (left, right, middle)");
            return std::nullopt;
        }
        const auto x = Coordinate(words[1]);
        const auto y = Coordinate(words[2]);
        if (!x || !y) {
            why = std::string(what) + ": X and Y are from " + std::to_string(kLowestCoordinate) + " to " +
                  std::to_string(kHighestCoordinate);
            return std::nullopt;
        }
        // Without a fourth word the button is the left one, 0.
        int button = 0;
        if (words.size() == 4) {
            if (words[3] == "right") button = 1;
            else if (words[3] == "middle") button = 2;
            else if (words[3] != "left") {
                why = "unknown button \"" + std::string(words[3]) + "\" (left, right or middle)";
                return std::nullopt;
            }
        }
        if (move) return std::vector<InputEvent>{HeadlessHost::MouseEvent(InputEvent::Kind::MouseMove, *x, *y)};
        std::vector<InputEvent> events;
        // "click" passes both tests and gives a press and then a release at the same place; "down"
        // and "up" give one of the two.
        if (what != "up") events.push_back(HeadlessHost::MouseEvent(InputEvent::Kind::ButtonDown, *x, *y, button));
        if (what != "down") events.push_back(HeadlessHost::MouseEvent(InputEvent::Kind::ButtonUp, *x, *y, button));
        return events;
    }
    why = "unknown event \"" + std::string(what) + "\" (key, type, move, click, down or up)";
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, const std::string& name,
                                                           std::string& error) {
    std::vector<ScriptedInput> script;
    // The time of the last event line, which a "+" time adds to and no later line may fall below.
    int64_t clock = 0;
    int lineNumber = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = WithoutComment(line);
        const size_t first = line.find_first_not_of(" \t");
        // Past this line the text holds a character that is not a blank, so time[0] below exists.
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        auto fail = [&](const std::string& why) {
            // The script's name and words quoted from it go into the message, so the whole of it
            // passes through Printable.
            error = Printable(name + ":" + std::to_string(lineNumber) + ": " + why);
            return std::nullopt;
        };
        const size_t timeEnd = line.find_first_of(" \t");
        const std::string_view time = line.substr(0, timeEnd);
        const bool relative = time[0] == '+';
        const auto ms = Number(relative ? time.substr(1) : time);
        // A lone "+" leaves no digits and "+-5" is negative; both are refused here.
        if (!ms || *ms < 0)
            return fail("a line starts with its time in milliseconds (500, or +100 after the line before)");
        // The first test limits the number to 31 bits before it is added, so the sum cannot
        // overflow. With the clock at 2147483600, "+100" would give 2147483700, past 2147483647,
        // and is refused.
        if (*ms > kLatestTime || (relative && clock + *ms > kLatestTime))
            return fail("the time " + std::string(time) +
                        (relative ? " after " + std::to_string(clock) : std::string()) +
                        " is past the latest a script can have, " + std::to_string(kLatestTime) + " ms");
        const int64_t at = relative ? clock + *ms : *ms;
        // After "500" and "+100" the clock is at 600: "550" is refused, while another "600" is
        // fine.
        if (at < clock)
            return fail("the time " + std::to_string(at) + " comes before the line before's " + std::to_string(clock));
        clock = at;
        std::string why;
        const auto events =
            EventsOf(timeEnd == std::string_view::npos ? std::string_view{} : line.substr(timeEnd + 1), why);
        if (!events) return fail(why);
        // All events of a line get the same time, so their order in the list is what puts a press
        // before its release.
        for (const InputEvent& e : *events) script.push_back(ScriptedInput{static_cast<uint32_t>(at), e});
    }
    return script;
}

std::optional<std::vector<ScriptedInput>> ReadInputScript(const std::string& path, std::string& error) {
    const platform::FileText read = platform::ReadWholeFile(path, kLargestScript);
    switch (read.status) {
    case platform::FileText::Status::Read:
        return ParseInputScript(read.text, path, error);
    case platform::FileText::Status::Missing:
        error = Printable("cannot read the input script " + path + ": there is no such file");
        return std::nullopt;
    case platform::FileText::Status::NotAFile:
        error = Printable("cannot read the input script " + path + ": it is not a file");
        return std::nullopt;
    case platform::FileText::Status::TooLarge:
        error = Printable("the input script " + path + " is larger than 1 MB");
        return std::nullopt;
    case platform::FileText::Status::Unreadable:
        // Leaves the switch for the general message below, which gives no reason.
        break;
    }
    error = Printable("cannot read the input script " + path);
    return std::nullopt;
}
