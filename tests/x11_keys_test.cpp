// The X server's keys as the platform's: virtual keys by symbol or by the
// key's place, and the characters a key-down types.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/host/x11/x11_keys.h"
#include "platform/virtual_keys.h"

namespace {

using platform::x11::CharacterFromX;
using platform::x11::VirtualKeyFromX;

// The server's keycode of a key by the kernel's number of it.
constexpr unsigned Place(unsigned kernelKey) { return kernelKey + 8; }

TEST(X11Keys, VirtualKeysFollowTheLayoutForLettersAndThePlaceForTheRest) {
    struct Case {
        unsigned long keysym;
        unsigned keycode;
        uint16_t expected;
    };
    const Case cases[] = {
        {XK_a, Place(30), 'A'},                     // US layout
        {XK_z, Place(21), 'Z'},                     // German: Z where US has Y
        {0x6d9 /* Cyrillic_ef */, Place(30), 'A'},  // non-Latin: by place
        {XK_7, Place(8), '7'},
        {XK_ampersand, Place(2), '1'},         // French digit row
        {XK_odiaeresis, Place(39), VK_OEM_1},  // German: by place
        {XK_Return, Place(28), VK_RETURN},
        {XK_KP_Enter, Place(96), VK_RETURN},
        {XK_KP_Home, Place(71), VK_NUMPAD7},  // Num Lock off or on
        {XK_KP_7, Place(71), VK_NUMPAD7},
        {XK_ISO_Left_Tab, Place(15), VK_TAB},
        {XK_Shift_R, Place(54), VK_SHIFT},
        {XK_F12, Place(88), VK_F12},
        {XK_Delete, Place(111), VK_DELETE},
        {XK_dead_acute, Place(13), VK_OEM_PLUS},
        {XK_Hyper_L, Place(0x80), 0},  // none for the platform
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromX(c.keysym, c.keycode), c.expected) << "keysym 0x" << std::hex << c.keysym;
}

TEST(X11Keys, CharactersInCodePage1252OrTheControlCharacterOfTheKey) {
    struct Case {
        unsigned long keysym;  // with the modifiers
        char text;             // what XLookupString made of it
        unsigned long base;    // without them
        bool shift, control, alt;
        unsigned char expected;
    };
    const Case cases[] = {
        {XK_a, 'a', XK_a, false, false, false, 'a'},
        {XK_A, 'A', XK_a, true, false, false, 'A'},
        {XK_adiaeresis, '\xE4', XK_adiaeresis, false, false, false, 0xE4},
        {XK_EuroSign, 0, XK_e, false, false, false, 0x80},  // not Latin-1
        {0x1000153 /* U+0153 */, 0, XK_o, false, false, false, 0x9C},
        {XK_Lstroke, 0, XK_l, true, false, false, 0},    // outside the code page
        {XK_a, '\x01', XK_a, false, true, false, 0x01},  // Ctrl+A
        {XK_k, 'k', XK_k, false, false, true, 'k'},      // Alt+K
        {XK_Return, '\r', XK_Return, false, false, false, '\r'},
        {XK_Return, '\r', XK_Return, false, true, false, '\n'},  // Ctrl+Enter
        {XK_KP_Enter, '\r', XK_KP_Enter, false, false, false, '\r'},
        {XK_BackSpace, '\b', XK_BackSpace, false, true, false, 0x7F},
        {XK_ISO_Left_Tab, 0, XK_Tab, true, false, false, '\t'},
        {XK_bracketleft, 0x1B, XK_bracketleft, false, true, false, 0x1B},
        {XK_Home, 0, XK_Home, false, false, false, 0},
        {XK_dead_acute, 0, XK_dead_acute, false, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(CharacterFromX(c.keysym, c.text, c.base, c.shift, c.control, c.alt)),
                  c.expected)
            << "keysym 0x" << std::hex << c.keysym;
}

// A dead key's accent goes on the letter typed next, alone after a space;
// a character it does not go on comes as it is.
TEST(X11Keys, DeadKeysPutTheirAccentOnTheNextCharacter) {
    struct Case {
        unsigned long dead;
        unsigned long keysym;
        char text;
        bool shift;
        unsigned char expected;
    };
    const Case cases[] = {
        {XK_dead_acute, XK_e, 'e', false, 0xE9},      {XK_dead_acute, XK_E, 'E', true, 0xC9},
        {XK_dead_circumflex, XK_o, 'o', false, 0xF4}, {XK_dead_diaeresis, XK_y, 'y', false, 0xFF},
        {XK_dead_caron, XK_s, 's', false, 0x9A},      {XK_dead_grave, XK_space, ' ', false, '`'},
        {XK_dead_acute, XK_space, ' ', false, 0xB4},  {XK_dead_tilde, XK_x, 'x', false, 'x'},
    };
    for (const Case& c : cases) {
        const unsigned long base = c.keysym == XK_E ? XK_e : c.keysym;
        EXPECT_EQ(static_cast<unsigned char>(CharacterFromX(c.keysym, c.text, base, c.shift, false, false, c.dead)),
                  c.expected)
            << "dead 0x" << std::hex << c.dead << " then 0x" << c.keysym;
    }
    EXPECT_TRUE(platform::x11::IsDeadKey(XK_dead_acute));
    EXPECT_FALSE(platform::x11::IsDeadKey(XK_acute));
}

}  // namespace
