#include "platform/host/web/browser_input.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/kernel/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform::web {

namespace {

// Keys with a name of their own, whatever the layout.
constexpr std::pair<std::string_view, uint16_t> kNamedKeys[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Clear", VK_CLEAR},
    {"Enter", VK_RETURN},
    {"Shift", VK_SHIFT},
    {"Control", VK_CONTROL},
    {"Alt", VK_MENU},
    {"AltGraph", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {" ", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Select", VK_SELECT},
    {"Execute", VK_EXECUTE},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Help", VK_HELP},
    {"Meta", VK_LWIN},
    {"OS", VK_LWIN},
    {"ContextMenu", VK_APPS},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
};

// Keys by their place: the number pad (whether or not Num Lock is on, it
// is the same key) and punctuation, at the places of a US keyboard.
constexpr std::pair<std::string_view, uint16_t> kPlacedKeys[] = {
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadComma", VK_SEPARATOR},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"NumpadEnter", VK_RETURN},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
    {"IntlBackslash", VK_OEM_102},
    {"IntlHash", VK_OEM_5},
};

// The one Unicode character of a UTF-8 text, or nothing when it holds
// more (or less) than one.
std::optional<char32_t> OneCharacter(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0x80) {
        return std::nullopt;
    }
    if (utf8.size() != length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

// "F1" .. "F24": the number, else 0.
int FunctionKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 24 ? n : 0;
}

}  // namespace

uint16_t VirtualKeyFor(std::string_view key, std::string_view code) {
    const std::optional<char32_t> c = OneCharacter(key);
    const bool pad = code.substr(0, std::min<size_t>(code.size(), 6)) == "Numpad";
    if (c && *c >= '0' && *c <= '9') return static_cast<uint16_t>(pad ? VK_NUMPAD0 + (*c - '0') : *c);
    if (c && *c >= 'a' && *c <= 'z') return static_cast<uint16_t>('A' + (*c - 'a'));
    if (c && *c >= 'A' && *c <= 'Z') return static_cast<uint16_t>(*c);
    if (const int f = FunctionKeyNumber(key)) return static_cast<uint16_t>(VK_F1 + f - 1);
    if (!pad)
        for (const auto& [name, vk] : kNamedKeys)
            if (name == key) return vk;
    // The letter and digit keys of another layout (a Cyrillic letter, an
    // umlaut where a US keyboard has a letter) and punctuation by their place.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<uint16_t>(code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<uint16_t>(code[5]);
    for (const auto& [name, vk] : kPlacedKeys)
        if (name == code) return vk;
    // The number pad's keys without Num Lock: what they mean.
    for (const auto& [name, vk] : kNamedKeys)
        if (name == key) return vk;
    return 0;
}

InputEvent KeyEvent(const BrowserKey& key) {
    InputEvent e;
    e.kind = key.down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.virtualKey = VirtualKeyFor(key.key, key.code);
    e.shift = key.shift;
    e.control = key.control;
    e.alt = key.alt;
    e.repeat = key.repeat;
    if (!key.down || (key.control && !key.alt)) return e;
    if (const auto c = OneCharacter(key.key)) {
        if (const auto byte = cp1252::FromUnicode(*c); byte && *byte >= 0x20) e.character = static_cast<char>(*byte);
        return e;
    }
    if (key.key == "Enter") e.character = '\r';
    else if (key.key == "Backspace") e.character = '\b';
    else if (key.key == "Tab") e.character = '\t';
    else if (key.key == "Escape") e.character = 0x1B;
    return e;
}

int ButtonFromBrowser(int button) {
    switch (button) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return -1;
    }
}

}  // namespace platform::web
