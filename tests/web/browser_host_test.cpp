// The browser host's translations: the page's keys and buttons as the
// platform's input, the screen's pixels as the canvas takes them, and the
// page's URL parameters with the command line's rules.
#include <gtest/gtest.h>

#include "platform/host/web/browser_input.h"
#include "platform/host/web/canvas_frame.h"
#include "platform/virtual_keys.h"
#include "web/page_options.h"

namespace {

using platform::InputEvent;
using platform::web::BrowserKey;
using platform::web::KeyEvent;

struct KeyCase {
    const char* key;
    const char* code;
    bool shift;
    bool control;
    bool alt;
    uint16_t virtualKey;
    char character;
};

class BrowserKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, GiveTheDesktopsKeyAndCharacter) {
    const KeyCase& c = GetParam();
    const InputEvent down = KeyEvent(BrowserKey{true, c.key, c.code, c.shift, c.control, c.alt, false});
    EXPECT_EQ(down.kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(down.virtualKey, c.virtualKey);
    EXPECT_EQ(static_cast<unsigned char>(down.character), static_cast<unsigned char>(c.character));
    EXPECT_EQ(down.shift, c.shift);
    EXPECT_EQ(down.control, c.control);
    EXPECT_EQ(down.alt, c.alt);
    // The key's release types nothing.
    const InputEvent up = KeyEvent(BrowserKey{false, c.key, c.code, c.shift, c.control, c.alt, false});
    EXPECT_EQ(up.kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(up.virtualKey, c.virtualKey);
    EXPECT_EQ(up.character, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    testing::Values(
        KeyCase{"a", "KeyA", false, false, false, 'A', 'a'}, KeyCase{"A", "KeyA", true, false, false, 'A', 'A'},
        // A German keyboard: z where a US keyboard has y, the umlauts and ß
        // typed in code page 1252, named by their places.
        KeyCase{"z", "KeyY", false, false, false, 'Z', 'z'},
        KeyCase{"\xC3\xA4", "Quote", false, false, false, VK_OEM_7, '\xE4'},
        KeyCase{"\xC3\x96", "Semicolon", true, false, false, VK_OEM_1, '\xD6'},
        KeyCase{"\xC3\x9F", "Minus", false, false, false, VK_OEM_MINUS, '\xDF'},
        KeyCase{"\xE2\x82\xAC", "KeyE", false, true, true, 'E', '\x80'},  // AltGr+E: the euro sign
        KeyCase{"\xD0\xB9", "KeyQ", false, false, false, 'Q', 0},         // a Cyrillic letter: no byte for it
        KeyCase{"7", "Digit7", false, false, false, '7', '7'},
        KeyCase{"7", "Numpad7", false, false, false, VK_NUMPAD7, '7'},
        KeyCase{"Home", "Numpad7", false, false, false, VK_HOME, 0},
        KeyCase{"Enter", "NumpadEnter", false, false, false, VK_RETURN, '\r'},
        KeyCase{"Enter", "Enter", false, false, false, VK_RETURN, '\r'},
        KeyCase{"Tab", "Tab", true, false, false, VK_TAB, '\t'},
        KeyCase{"Backspace", "Backspace", false, false, false, VK_BACK, '\b'},
        KeyCase{"Escape", "Escape", false, false, false, VK_ESCAPE, '\x1B'},
        KeyCase{" ", "Space", false, false, false, VK_SPACE, ' '}, KeyCase{"F1", "F1", false, false, false, VK_F1, 0},
        KeyCase{"F12", "F12", false, false, false, VK_F12, 0},
        KeyCase{"ArrowDown", "ArrowDown", false, false, false, VK_DOWN, 0},
        KeyCase{"Shift", "ShiftLeft", true, false, false, VK_SHIFT, 0},
        KeyCase{"Alt", "AltLeft", false, false, true, VK_MENU, 0},
        // Alt with a letter (a dialog's accelerator) keeps the letter; Control
        // with a letter types nothing.
        KeyCase{"k", "KeyK", false, false, true, 'K', 'k'}, KeyCase{"c", "KeyC", false, true, false, 'C', 0},
        KeyCase{"Dead", "BracketRight", false, false, false, VK_OEM_6, 0},
        KeyCase{"Unidentified", "", false, false, false, 0, 0}));

TEST(BrowserButtons, AreNumberedAsThePlatformNumbersThem) {
    EXPECT_EQ(platform::web::ButtonFromBrowser(0), 0);  // main: left
    EXPECT_EQ(platform::web::ButtonFromBrowser(1), 2);  // middle
    EXPECT_EQ(platform::web::ButtonFromBrowser(2), 1);  // secondary: right
    EXPECT_EQ(platform::web::ButtonFromBrowser(3), -1);
}

TEST(CanvasFrame, TakesTheChangedBoxesAsRedGreenBlueOpaque) {
    platform::web::CanvasFrame frame(40, 20);
    EXPECT_EQ(frame.at(0, 0), 0xFF000000u);
    platform::gdi::Surface screen(40, 20, 0x123456);
    screen.row(5)[33] = 0xFF8000;
    frame.take(screen, {platform::gdi::Box{30, 3, 50, 7}});
    // Bytes R, G, B, A: as one little-endian word 0xAABBGGRR.
    EXPECT_EQ(frame.at(33, 5), 0xFF0080FFu);
    EXPECT_EQ(frame.at(30, 3), 0xFF563412u);
    EXPECT_EQ(frame.at(29, 3), 0xFF000000u) << "outside the box";
    EXPECT_EQ(frame.at(30, 7), 0xFF000000u) << "outside the box";
    // The changed part, clipped to the frame, in whole tiles; taken once.
    const auto changed = frame.takeChanged();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (platform::gdi::Box{16, 0, 40, 16}));
    EXPECT_TRUE(frame.takeChanged().empty());
}

TEST(PageParameters, TakeTheCommandLinesValuesAndRules) {
    const PageParse run =
        ParsePageParameters({"size=320x240", "clock=42", "ticks=60", "intro=7", "frame=1", "fbclid=x"});
    ASSERT_TRUE(run.options) << run.error;
    EXPECT_EQ(run.options->mode, 's') << "a run of ticks is the saver's";
    EXPECT_EQ(run.options->size->width, 320);
    EXPECT_EQ(run.options->size->height, 240);
    EXPECT_EQ(run.options->clock, 42);
    EXPECT_EQ(run.options->ticks, 60);
    EXPECT_EQ(run.options->run.intro, 7);
    EXPECT_TRUE(run.options->frame);
    EXPECT_EQ(run.unknown, std::vector<std::string>{"fbclid"});

    const PageParse dialog = ParsePageParameters({"mode=/c"});
    ASSERT_TRUE(dialog.options);
    EXPECT_EQ(dialog.options->mode, 'c');
    EXPECT_FALSE(ParsePageParameters({}).options->mode) << "the desktop with its buttons";

    // Bad values: one message in the page's terms, nothing to run.
    for (const auto& [parameter, told] : std::vector<std::pair<std::string, std::string>>{{"speed=70000", "speed="},
                                                                                          {"intro=13", "intro="},
                                                                                          {"ticks=0", "ticks="},
                                                                                          {"clock=-1", "clock="},
                                                                                          {"size=0x10", "size=0x10"},
                                                                                          {"mode=x", "mode=x"},
                                                                                          {"frame=2", "frame=2"}}) {
        const PageParse bad = ParsePageParameters({parameter});
        EXPECT_FALSE(bad.options) << parameter;
        EXPECT_NE(bad.error.find(told), std::string::npos) << parameter << ": " << bad.error;
        EXPECT_EQ(bad.error.find("--"), std::string::npos) << parameter << ": " << bad.error;
    }
}

}  // namespace
