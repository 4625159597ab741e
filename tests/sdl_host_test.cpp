// The display host's translations and pictures that need no display: keys
// and text to the platform's codes, the dialog scale, the desktop pictures.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/host/builtin_picture.h"
#include "platform/host/host_calendar.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/x11/x11_resource_dpi.h"
#include "tests/support/test_support.h"

namespace {

using platform::gdi::Surface;

// A chosen start advances with the host's clock in whole seconds, also
// across the wrap of its 32-bit milliseconds; without one it is the system's.
TEST(HostCalendar, AChosenStartAdvancesWithTheClock) {
    const platform::HostCalendar chosen(1000000, 4294966000u);
    EXPECT_EQ(chosen.seconds(4294966000u), 1000000);
    EXPECT_EQ(chosen.seconds(4294966999u), 1000000);
    EXPECT_EQ(chosen.seconds(4294967000u), 1000001);
    EXPECT_EQ(chosen.seconds(3704u), 1000005);  // 1296 ms before the wrap, 3704 after
    const platform::HostCalendar system;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(system.seconds(0), now);
    EXPECT_LE(system.seconds(0), now + 1);
}

TEST(SdlInput, VirtualKeysFollowTheOldPlatformsCodes) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint16_t vk;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},
        {SDLK_z, SDL_SCANCODE_Y, 0x5A},  // a German keyboard: the layout's letter counts
        {SDLK_0, SDL_SCANCODE_0, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0x12},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {0x0444, SDL_SCANCODE_A, 0x41},  // a Cyrillic letter: named by its place
        {0xFC, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::sdl::VirtualKeyFromSdl(c.key, c.scancode), c.vk) << "SDL key " << c.key;
}

TEST(SdlInput, TextBecomesCodePage1252) {
    struct Case {
        const char* utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"Kennwort", "Kennwort"},
        {"\xC3\xA4\xC3\x9F\xC3\x9C", "\xE4\xDF\xDC"},                      // äßÜ
        {"\xE2\x82\xAC\xC5\xA0\xE2\x80\x9E\xC5\xB8", "\x80\x8A\x84\x9F"},  // €Š„Ÿ
        {"\xC5\x81", std::string(1, '\0')},                                // Ł is not in the code page
        {"\xF0\x9F\x98\x80!", std::string("\0!", 2)},                      // nor is an emoji
        {"\xC2\x81", "\x81"},                                              // an undefined byte's C1 control
        {"\xC2\x80", std::string(1, '\0')},                                // other C1 controls are not
        {"\xC3", std::string(1, '\0')},                                    // cut short
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::sdl::Cp1252FromUtf8(c.utf8), c.cp1252) << c.utf8;
}

TEST(SdlInput, KeysWithoutTextStillTypeTheirControlCharacters) {
    using platform::sdl::CharacterWithoutText;
    EXPECT_EQ(CharacterWithoutText(SDLK_RETURN, KMOD_NONE), '\r');
    EXPECT_EQ(CharacterWithoutText(SDLK_KP_ENTER, KMOD_NONE), '\r');
    EXPECT_EQ(CharacterWithoutText(SDLK_BACKSPACE, KMOD_NONE), '\b');
    EXPECT_EQ(CharacterWithoutText(SDLK_TAB, KMOD_LSHIFT), '\t');
    EXPECT_EQ(CharacterWithoutText(SDLK_ESCAPE, KMOD_NONE), '\x1B');
    EXPECT_EQ(CharacterWithoutText(SDLK_a, KMOD_LCTRL), '\x01');
    EXPECT_EQ(CharacterWithoutText(SDLK_z, KMOD_RCTRL), '\x1A');
    EXPECT_EQ(CharacterWithoutText(SDLK_k, KMOD_LALT), 'k');
    EXPECT_EQ(CharacterWithoutText(SDLK_k, KMOD_LALT | KMOD_LSHIFT), 'K');
    EXPECT_EQ(CharacterWithoutText(SDLK_k, KMOD_LALT | KMOD_LCTRL), 0);
    EXPECT_EQ(CharacterWithoutText(SDLK_F1, KMOD_NONE), 0);
    EXPECT_EQ(CharacterWithoutText(SDLK_LEFT, KMOD_LCTRL), 0);
}

TEST(SdlHost, DialogScaleIsAWholeFactorOfTheDisplayDensity) {
    std::string warning;
    for (const auto& [dpi, scale] : {std::pair{96.f, 1},
                                     {143.f, 1},
                                     {144.f, 2},
                                     {192.f, 2},
                                     {240.f, 3},
                                     {288.f, 3},
                                     {0.f, 1},
                                     {-5.f, 1},
                                     {2000.f, 8}})
        EXPECT_EQ(platform::DialogScaleFor(dpi, nullptr, warning), scale) << dpi << " dpi";
    EXPECT_TRUE(warning.empty());

    EXPECT_EQ(platform::DialogScaleFor(96.f, "3", warning), 3);
    EXPECT_EQ(platform::DialogScaleFor(192.f, "1", warning), 1);
    EXPECT_TRUE(warning.empty());
    for (const char* bad : {"0", "9", "two", "2x", "-1"}) {
        warning.clear();
        EXPECT_EQ(platform::DialogScaleFor(192.f, bad, warning), 2) << bad;
        EXPECT_NE(warning.find("VELKARIS_SCALE"), std::string::npos) << bad;
    }
}

TEST(SdlHost, DensityFromTheXResources) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"Xft.dpi:\t192\n", 192.f},
        {"Xcursor.size: 48\nXft.antialias: 1\nXft.dpi: 144.5\n", 144.5f},
        {"*dpi: 120\n", 120.f},  // a wildcard that names it too
        {"Xft.dpi: 0\n", std::nullopt},
        {"Xft.dpi: -96\n", std::nullopt},
        {"Xft.dpi: 192dpi\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.hinting: 1\n", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [resources, dpi] : cases)
        EXPECT_EQ(platform::x11::DpiFromResources(resources), dpi) << (resources ? resources : "(none)");
}

// Without a display server SDL falls back to a driver that shows nothing,
// and the saver would run unseen and never end.
TEST(SdlHost, RefusesToRunUnseenWithoutADisplay) {
    struct Case {
        const char* x11;
        const char* wayland;
        const char* chosen;
        const char* driver;
        bool usable;
    } cases[] = {
        {":0", nullptr, nullptr, nullptr, true},
        {":0", nullptr, nullptr, "x11", true},
        {nullptr, "wayland-0", nullptr, "wayland", true},
        {nullptr, nullptr, nullptr, nullptr, false},
        {"", "", nullptr, nullptr, false},
        {":0", nullptr, nullptr, "offscreen", false},
        {":0", nullptr, nullptr, "dummy", false},
        {nullptr, nullptr, "kmsdrm", "kmsdrm", true},
        {nullptr, nullptr, "offscreen", "offscreen", true},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(platform::DisplayUsable(c.x11, c.wayland, c.chosen, c.driver, reason), c.usable)
            << (c.x11 ? c.x11 : "-") << " " << (c.driver ? c.driver : "-");
        EXPECT_EQ(reason.find("--headless") != std::string::npos, !c.usable);
    }
}

// SDL is loaded when a dialog or a window is to be shown: where the system's
// loader finds a file of its name that is no library, or a library without
// SDL's calls, the run ends with one line that says so and exit code 1,
// before any display is opened (the display named here does not exist).
TEST(SdlHost, AnSdlThatCannotBeLoadedIsOneLineAndExitOne) {
    // A library that is not SDL: the X library this test has loaded.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(x11);
    link_map* loaded = nullptr;
    ASSERT_EQ(dlinfo(x11, RTLD_DI_LINKMAP, &loaded), 0);
    const std::filesystem::path notSdl = loaded->l_name;
    dlclose(x11);

    struct Case {
        const char* name;
        bool isLibrary;
        const char* told;
    };
    for (const Case& c :
         {Case{"an empty file", false, "cannot load SDL 2, which the dialogs and the saver in a window need"},
          Case{"another library", true, "is too old for the dialogs and the saver in a window"}}) {
        testing_support::TempDir libraries;
        const auto file = libraries.path() / "libSDL2-2.0.so.0";
        if (c.isLibrary) std::filesystem::create_symlink(notSdl, file);
        else testing_support::WriteFile(file, "");
        for (const char* run : {"/c", "--windowed 64x48 /s"}) {
            const auto r = testing_support::RunVelkaris(
                run, "DISPLAY=:97 WAYLAND_DISPLAY= LD_LIBRARY_PATH='" + libraries.path().string() + "'");
            EXPECT_EQ(r.exitCode, 1) << c.name << ", " << run << ": " << r.output;
            EXPECT_NE(r.output.find(c.told), std::string::npos) << c.name << ", " << run << ": " << r.output;
            EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << c.name << ", " << run << ": one line: " << r.output;
        }
    }
}

TEST(DesktopPicture, BuiltInPictureIsColourfulAndTheSameEveryTime) {
    const Surface a = platform::BuiltInDesktopPicture(320, 200);
    ASSERT_EQ(a.width(), 320);
    ASSERT_EQ(a.height(), 200);
    EXPECT_EQ(a.pixels(), platform::BuiltInDesktopPicture(320, 200).pixels());
    std::set<uint32_t> colours(a.pixels().begin(), a.pixels().end());
    EXPECT_GT(colours.size(), 500u);
    for (auto p : a.pixels()) ASSERT_EQ(p & 0xFF000000u, 0u);
    EXPECT_EQ(platform::BuiltInDesktopPicture(0, 0).pixels().size(), 0u);
    EXPECT_EQ(platform::BuiltInDesktopPicture(1, 1).pixels().size(), 1u);
}

TEST(DesktopPicture, FittingKeepsProportionsCropsEvenlyAndAverages) {
    // Columns 0..7 of a wide picture; a square screen shows the middle two,
    // each twice as wide on a screen twice as large.
    Surface wide(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) wide.set(x, y, static_cast<uint32_t>(x * 0x10));
    const Surface square = platform::FitPicture(wide, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(square.at(x, y), static_cast<uint32_t>((3 + x / 2) * 0x10));

    // Halving averages each 2 x 2 block, channel by channel.
    Surface blocks(4, 2);
    const uint32_t values[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x101010, 0x303030, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 8; ++i) blocks.set(i % 4, i / 4, values[i]);
    const Surface half = platform::FitPicture(blocks, 2, 1);
    EXPECT_EQ(half.at(0, 0), 0x501010u);  // red (0 + FF + 10 + 30) / 4 rounded, ...
    EXPECT_EQ(half.at(1, 0), 0x80BFBFu);

    const Surface same = platform::FitPicture(wide, 8, 2);
    EXPECT_EQ(same.pixels(), wide.pixels());
}

}  // namespace
