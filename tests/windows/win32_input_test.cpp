// The Windows desktop's keys and text as the platform's input.
#include <gtest/gtest.h>

#include <deque>

#include "platform/host/win32/win32_input.h"
#include "platform/virtual_keys.h"

namespace {

using platform::InputEvent;
using platform::win32::Event;

std::deque<InputEvent> Translate(const Event& e) {
    std::deque<InputEvent> out;
    EXPECT_TRUE(platform::win32::TranslateKeyboard(e, out));
    return out;
}

Event Key(uint16_t key, std::u32string text = {}, bool alt = false) {
    Event e;
    e.kind = Event::Kind::KeyDown;
    e.virtualKey = key;
    e.text = std::move(text);
    e.alt = alt;
    return e;
}

TEST(Win32Input, KeysKeepTheirCodesAndTypeTheirFirstCharacterInCodePage1252) {
    struct Case {
        Event event;
        uint16_t key;
        char character;
    };
    const Case cases[] = {
        {Key('A', U"a"), 'A', 'a'},
        {Key('A', U"a", true), 'A', 'a'},  // Alt+A, for the dialogs' accelerators
        {Key(VK_RETURN, U"\r"), VK_RETURN, '\r'},
        {Key(VK_F1), VK_F1, 0},
        {Key('E', U"\u20AC"), 'E', '\x80'},            // the euro sign, by AltGr+E
        {Key(VK_OEM_7, U"\u00E4"), VK_OEM_7, '\xE4'},  // ä on a German keyboard
        {Key('Z', U"\u4E00"), 'Z', 0},                 // outside the code page: a key without a character
        {Key(0xE5, U"x"), 0, 'x'},                     // the input method's key has no code of the platform
        {Key(0xAD), 0, 0},                             // nor has a media key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.event.virtualKey);
        const auto out = Translate(c.event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, InputEvent::Kind::KeyDown);
        EXPECT_EQ(out[0].virtualKey, c.key);
        EXPECT_EQ(out[0].character, c.character);
        EXPECT_EQ(out[0].alt, c.event.alt);
    }
}

TEST(Win32Input, MoreCharactersThanOneComeAsKeysOfTheirOwn) {
    // A dead key that could not join the next: both characters.
    const auto keyed = Translate(Key('E', U"^e"));
    ASSERT_EQ(keyed.size(), 2u);
    EXPECT_EQ(keyed[0].virtualKey, 'E');
    EXPECT_EQ(keyed[0].character, '^');
    EXPECT_EQ(keyed[1].virtualKey, 0);
    EXPECT_EQ(keyed[1].character, 'e');

    Event text;
    text.kind = Event::Kind::Text;
    text.text = U"\u00DF\U0001F600";  // ß, and one outside the code page
    const auto typed = Translate(text);
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].character, '\xDF');
    EXPECT_EQ(typed[1].character, 0);

    Event up = Key(VK_SHIFT);
    up.kind = Event::Kind::KeyUp;
    const auto released = Translate(up);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(released[0].virtualKey, VK_SHIFT);

    Event mouse;
    mouse.kind = Event::Kind::MouseMove;
    std::deque<InputEvent> none;
    EXPECT_FALSE(platform::win32::TranslateKeyboard(mouse, none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
