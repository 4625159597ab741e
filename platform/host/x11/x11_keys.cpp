/*
 * Turns what an X key event gives into a virtual key code and a character of code page 1252, by
 * searching constant tables and keeping no state between calls. The virtual key comes from the
 * key's place or its symbol, whichever a fixed order of tests meets first. The character starts
 * from the server's byte or, failing that, from the symbol's Unicode value; a pending dead key is
 * composed with it in Unicode, and only then is it narrowed to the code page. The caller keeps the
 * dead key from one key press to the next and passes it in.
 */
#include "platform/host/x11/x11_keys.h"

// The older symbols of typography and technique, not defined by default.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include <utility>

#include "platform/host/key_characters.h"
#include "platform/kernel/cp1252.h"
#include "platform/virtual_keys.h"

namespace platform::x11 {

namespace {

// Keys with a fixed virtual key, whatever the layout.
constexpr std::pair<unsigned long, uint16_t> kFixedKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},
    {XK_Execute, VK_EXECUTE},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
};

// The kernel's numbers of keys (the server's keycode less 8) named by their place.
constexpr unsigned kKeycodeOffset = 8;
// Searched last, so a symbol that already names a digit or a fixed key wins. Where the 1 key gives
// an ampersand without Shift, its place 2 still makes it '1'.
constexpr std::pair<unsigned, uint16_t> kPlacedKeys[] = {
    // Punctuation, as on a US keyboard.
    {39, VK_OEM_1},
    {13, VK_OEM_PLUS},
    {51, VK_OEM_COMMA},
    {12, VK_OEM_MINUS},
    {52, VK_OEM_PERIOD},
    {53, VK_OEM_2},
    {41, VK_OEM_3},
    {26, VK_OEM_4},
    {43, VK_OEM_5},
    {27, VK_OEM_6},
    {40, VK_OEM_7},
    {86, VK_OEM_102},
    // The digit keys.
    {2, '1'},
    {3, '2'},
    {4, '3'},
    {5, '4'},
    {6, '5'},
    {7, '6'},
    {8, '7'},
    {9, '8'},
    {10, '9'},
    {11, '0'},
};

// The keypad, whether Num Lock is on or not.
constexpr std::pair<unsigned, uint16_t> kKeypad[] = {
    {82, VK_NUMPAD0},    {79, VK_NUMPAD1},  {80, VK_NUMPAD2}, {81, VK_NUMPAD3}, {75, VK_NUMPAD4},  {76, VK_NUMPAD5},
    {77, VK_NUMPAD6},    {71, VK_NUMPAD7},  {72, VK_NUMPAD8}, {73, VK_NUMPAD9}, {55, VK_MULTIPLY}, {78, VK_ADD},
    {121, VK_SEPARATOR}, {74, VK_SUBTRACT}, {83, VK_DECIMAL}, {98, VK_DIVIDE},  {96, VK_RETURN},
};

// The letter keys by place: the rows of a US keyboard from their first key.
constexpr std::pair<unsigned, const char*> kLetterRows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

// The characters of code page 1252 whose key symbols are neither Latin-1
// nor Unicode ones.
constexpr std::pair<unsigned long, char32_t> kOlderSymbols[] = {
    {XK_EuroSign, 0x20AC},
    {XK_singlelowquotemark, 0x201A},
    {XK_function, 0x0192},
    {XK_doublelowquotemark, 0x201E},
    {XK_ellipsis, 0x2026},
    {XK_dagger, 0x2020},
    {XK_doubledagger, 0x2021},
    {XK_permille, 0x2030},
    {XK_Scaron, 0x0160},
    {XK_OE, 0x0152},
    {XK_Zcaron, 0x017D},
    {XK_leftsinglequotemark, 0x2018},
    {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C},
    {XK_rightdoublequotemark, 0x201D},
    {XK_enfilledcircbullet, 0x2022},
    {XK_endash, 0x2013},
    {XK_emdash, 0x2014},
    {XK_trademark, 0x2122},
    {XK_scaron, 0x0161},
    {XK_oe, 0x0153},
    {XK_zcaron, 0x017E},
    {XK_Ydiaeresis, 0x0178},
    {XK_Lstroke, 0x0141},
    {XK_lstroke, 0x0142},
};

// Added to a code point to make its key symbol: 0x010020AC stands for U+20AC.
constexpr unsigned long kUnicodeSymbols = 0x01000000;

// The letters each accent goes on (those of code page 1252), what they
// become, and the accent alone.
struct Accent {
    unsigned long keysym;
    // Runs parallel to `accented`: a letter and its accented form share an index, so both strings
    // must have the same length and order.
    const char32_t* letters;
    const char32_t* accented;
    // Given when a space follows the dead key.
    char32_t alone;
};
constexpr Accent kAccents[] = {
    {XK_dead_grave, U"AaEeIiOoUu", U"\u00C0\u00E0\u00C8\u00E8\u00CC\u00EC\u00D2\u00F2\u00D9\u00F9", U'`'},
    {XK_dead_acute, U"AaEeIiOoUuYy", U"\u00C1\u00E1\u00C9\u00E9\u00CD\u00ED\u00D3\u00F3\u00DA\u00FA\u00DD\u00FD",
     0x00B4},
    {XK_dead_circumflex, U"AaEeIiOoUu", U"\u00C2\u00E2\u00CA\u00EA\u00CE\u00EE\u00D4\u00F4\u00DB\u00FB", U'^'},
    {XK_dead_tilde, U"AaOoNn", U"\u00C3\u00E3\u00D5\u00F5\u00D1\u00F1", U'~'},
    {XK_dead_diaeresis, U"AaEeIiOoUuYy", U"\u00C4\u00E4\u00CB\u00EB\u00CF\u00EF\u00D6\u00F6\u00DC\u00FC\u0178\u00FF",
     0x00A8},
    {XK_dead_abovering, U"Aa", U"\u00C5\u00E5", 0x00B0},
    {XK_dead_cedilla, U"Cc", U"\u00C7\u00E7", 0x00B8},
    {XK_dead_caron, U"SsZz", U"\u0160\u0161\u017D\u017E", 0x02C7},
};

}  // namespace

// The order of the tests decides: keypad places first, then symbols, then the places of letters
// and of the other keys for symbols that settled nothing.
uint16_t VirtualKeyFromX(unsigned long keysym, unsigned keycode) {
    // A keycode below 8 would wrap round in the subtraction; it becomes 0, a place none of the
    // tables holds.
    const unsigned place = keycode >= kKeycodeOffset ? keycode - kKeycodeOffset : 0;
    // Place comes before symbol here, since the keypad's symbols change with layout and level:
    // keycode 87 is place 79, so VK_NUMPAD1 whatever it types.
    for (const auto& [p, vk] : kKeypad)
        if (p == place) return vk;
    // Virtual keys of letters are the capitals' ASCII codes, so XK_c gives 'A' + 2, which is 'C'.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<uint16_t>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<uint16_t>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<uint16_t>(keysym);
    // Both ranges run without gaps, so the distance carries over: XK_F5 gives VK_F1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<uint16_t>(VK_F1 + (keysym - XK_F1));
    for (const auto& [k, vk] : kFixedKeys)
        if (k == keysym) return vk;
    // Reached when the symbol is no Latin letter, as on a Cyrillic layout: keycode 38 is place 30,
    // the first of the second row, so 'A'.
    for (const auto& [first, row] : kLetterRows)
        for (unsigned i = 0; row[i]; ++i)
            if (place == first + i) return static_cast<uint16_t>(row[i]);
    for (const auto& [p, vk] : kPlacedKeys)
        if (p == place) return vk;
    return 0;
}

std::optional<char32_t> UnicodeOfKeysym(unsigned long keysym) {
    // Latin-1 symbols equal their character codes; the gap from 0x7F to 0x9F holds control codes.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char32_t>(keysym);
    if (keysym >= kUnicodeSymbols + 0x20 && keysym <= kUnicodeSymbols + 0x10FFFF)
        return static_cast<char32_t>(keysym - kUnicodeSymbols);
    for (const auto& [k, c] : kOlderSymbols)
        if (k == keysym) return c;
    return std::nullopt;
}

char CharacterFromX(unsigned long keysym, char text, unsigned long baseKeysym, bool shift, bool control, bool alt,
                    unsigned long deadKey) {
    // Where char is signed, a byte such as 0xE9 would otherwise widen to a huge code point.
    const auto byte = static_cast<unsigned char>(text);
    // The byte the server's keyboard made, unless it is a control character:
    // then the one the platform expects of the key.
    std::optional<char32_t> typed;
    // The symbol counts only when there is no byte, which is how characters beyond Latin-1, such
    // as the euro sign, get through.
    if (byte) typed = byte;
    else if (keysym > 0xFF) typed = UnicodeOfKeysym(keysym);
    // Control codes fail this test and fall through to the key itself: Ctrl+C arrives as 0x03 and
    // is worked out again from the base symbol.
    if (typed && *typed >= 0x20 && *typed != 0x7F && !(*typed >= 0x80 && *typed < 0xA0)) {
        // Composed before the narrowing, as some results have different numbers in the code page:
        // a dead caron and 's' make U+0161, which is no single byte until converted.
        if (deadKey) typed = ComposeDeadKey(deadKey, *typed);
        const std::optional<BYTE> inCodePage = cp1252::FromUnicode(*typed);
        return inCodePage ? static_cast<char>(*inCodePage) : 0;
    }
    // Symbols of these keys are not their ASCII codes, so they are replaced; others, such as 'c',
    // pass as they are. A pending accent plays no part on this path.
    unsigned long key = baseKeysym;
    switch (baseKeysym) {
    case XK_Return:
    case XK_KP_Enter:
        key = '\r';
        break;
    case XK_BackSpace:
        key = '\b';
        break;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        key = '\t';
        break;
    case XK_Escape:
        key = 0x1B;
        break;
    default:
        break;
    }
    return CharacterWithoutText(key, shift, control, alt);
}

// Wider than kAccents: a dead key without an entry there is still recognised, and leaves the next
// character unchanged.
bool IsDeadKey(unsigned long keysym) { return keysym >= XK_dead_grave && keysym <= XK_dead_greek; }

// Finds the accent's row, then the letter's index in it: a dead circumflex and 'o' meet at index
// 7, giving U+00F4. An unknown accent or letter falls out of the loops to `next`.
char32_t ComposeDeadKey(unsigned long deadKeysym, char32_t next) {
    for (const Accent& accent : kAccents) {
        if (accent.keysym != deadKeysym) continue;
        if (next == U' ') return accent.alone;
        for (size_t i = 0; accent.letters[i]; ++i)
            if (accent.letters[i] == next) return accent.accented[i];
    }
    return next;
}

}  // namespace platform::x11
