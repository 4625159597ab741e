#include "app/input_script.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/host/headless_host.h"
#include "platform/kernel/cp1252.h"
#include "platform/user.h"

namespace {

using platform::HeadlessHost;
using platform::InputEvent;
using platform::KeyModifiers;

constexpr std::uintmax_t kLargestScript = 1 << 20;

struct NamedKey {
    const char* name;
    uint16_t key;
};

// Key names as xdotool spells them, and a few more; compared without case.
constexpr NamedKey kNamedKeys[] = {
    {"Tab", VK_TAB},         {"Return", VK_RETURN},  {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},      {"space", VK_SPACE},    {"BackSpace", VK_BACK}, {"Delete", VK_DELETE},
    {"Insert", VK_INSERT},   {"Home", VK_HOME},      {"End", VK_END},        {"Left", VK_LEFT},
    {"Right", VK_RIGHT},     {"Up", VK_UP},          {"Down", VK_DOWN},      {"Prior", VK_PRIOR},
    {"Page_Up", VK_PRIOR},   {"Next", VK_NEXT},      {"Page_Down", VK_NEXT}, {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},    {"alt", VK_MENU},
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<uint16_t> KeyNamed(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (SameName(name, k.name)) return k.key;
    if (name.size() == 1) {
        const char c = name[0];
        if (std::isalpha(static_cast<unsigned char>(c))) return static_cast<uint16_t>(std::toupper(c));
        if (std::isdigit(static_cast<unsigned char>(c))) return static_cast<uint16_t>(c);
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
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
        if (plus == std::string_view::npos || plus + 1 == combo.size()) break;
        const std::string_view modifier = combo.substr(0, plus);
        if (SameName(modifier, "shift"))
            mods.shift = true;
        else if (SameName(modifier, "ctrl") || SameName(modifier, "control"))
            mods.control = true;
        else if (SameName(modifier, "alt"))
            mods.alt = true;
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

std::optional<int> Number(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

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
        const auto x = words.size() >= 3 ? Number(words[1]) : std::nullopt;
        const auto y = words.size() >= 3 ? Number(words[2]) : std::nullopt;
        if (!x || !y || words.size() > most) {
            why = std::string(what) + (move ? " takes X Y" : " takes X Y and a button (left, right, middle)");
            return std::nullopt;
        }
        int button = 0;
        if (words.size() == 4) {
            if (words[3] == "right")
                button = 1;
            else if (words[3] == "middle")
                button = 2;
            else if (words[3] != "left") {
                why = "unknown button \"" + std::string(words[3]) + "\" (left, right or middle)";
                return std::nullopt;
            }
        }
        if (move) return std::vector<InputEvent>{HeadlessHost::MouseEvent(InputEvent::Kind::MouseMove, *x, *y)};
        std::vector<InputEvent> events;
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
    uint32_t clock = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        line.remove_prefix(first);
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        const size_t timeEnd = line.find_first_of(" \t");
        const std::string_view time = line.substr(0, timeEnd);
        const bool relative = time[0] == '+';
        const auto ms = Number(relative ? time.substr(1) : time);
        if (!ms || *ms < 0) return fail("a line starts with its time in milliseconds (500, or +100 after the line before)");
        const uint32_t at = relative ? clock + static_cast<uint32_t>(*ms) : static_cast<uint32_t>(*ms);
        if (at < clock) return fail("the time " + std::to_string(at) + " comes before the line before's " + std::to_string(clock));
        clock = at;
        std::string why;
        const auto events = EventsOf(timeEnd == std::string_view::npos ? std::string_view{} : line.substr(timeEnd + 1), why);
        if (!events) return fail(why);
        for (const InputEvent& e : *events) script.push_back(ScriptedInput{at, e});
    }
    return script;
}

std::optional<std::vector<ScriptedInput>> ReadInputScript(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read the input script " + path + ": it is not a file";
        return std::nullopt;
    }
    if (std::filesystem::file_size(path, ec) > kLargestScript) {
        error = "the input script " + path + " is larger than 1 MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read the input script " + path;
        return std::nullopt;
    }
    return ParseInputScript(text, path, error);
}
