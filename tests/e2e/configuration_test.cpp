// Configuration mode end to end: the real binary's dialogs as windows of an
// X server's desktop (with and without a window manager), driven with
// xdotool as a user would, with control.ini and the exit code looked at
// afterwards. Pictures of the dialogs and the help window are kept in the
// test output folder, and the last ones also in build/test-output/.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "password/scramble.h"
#include "platform/api/desktop.h"
#include "platform/kernel/registered_resources.h"
#include "platform/text/icon_pictures.h"
#include "platform/user/core/icon_table.h"
#include "resources/module_resources.h"
#include "resources/resource_ids.h"
#include "tests/e2e/display_test.h"
#include "tests/e2e/x11_clients.h"

namespace {

using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::Eventually;
using e2e::Throughout;

constexpr const char* kConfigure = "Velkaris: Varo 1 Facettra";
constexpr const char* kChange = "ndere Kennwort";  // "Ändere Kennwort...", and its boxes
constexpr const char* kInformation = "VELKARIS - Information";
constexpr const char* kHelp = "Velkaris-Hilfe";
constexpr const char* kSection = "[Screen Saver.Velkaris Varo1 Fac]";

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class ConfigurationTest : public e2e::DisplayTest {
protected:
    void TearDown() override {
        if (velkaris_ && velkaris_->running()) velkaris_->stop();
        if (windowManager_) windowManager_->stop();
    }

    static std::string Stored(const std::string& password) {
        char buffer[21] = {};
        password.copy(buffer, 20);
        ScramblePassword(buffer);
        return buffer;
    }

    int windowsNamed(const std::string& name) {
        const std::string ids = ask({"search", "--onlyvisible", "--name", name});
        int n = 0;
        std::istringstream in(ids);
        for (std::string line; std::getline(in, line);) n += !line.empty();
        return n;
    }
    Geometry geometry(const std::string& name) {
        Geometry g;
        std::istringstream in(ask({"search", "--onlyvisible", "--name", name, "getwindowgeometry", "--shell"}));
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const int v = std::atoi(line.c_str() + eq + 1);
            const std::string key = line.substr(0, eq);
            if (key == "X") g.x = v;
            if (key == "Y") g.y = v;
            if (key == "WIDTH") g.width = v;
            if (key == "HEIGHT") g.height = v;
        }
        return g;
    }

    // Starts velkaris with the settings folder and `text` as its command
    // line, and waits for the configuration dialog to have the keyboard.
    void startConfiguration(const std::string& text) {
        std::vector<std::string> argv{VELKARIS_BINARY, "--config-dir", config_.string()};
        if (!text.empty()) argv.push_back(text);
        velkaris_ = start(argv, "velkaris.log");
        ASSERT_TRUE(focusOn(kConfigure)) << velkaris_->output();
    }
    void expectEnds(int code) {
        const auto ended = velkaris_->waitFor(10s);
        ASSERT_TRUE(ended) << "velkaris still runs:\n" << velkaris_->output();
        EXPECT_EQ(*ended, code) << velkaris_->output();
    }
    // A point of the configuration dialog, in its client area's pixels (the
    // frame is 4 pixels, the title bar 19).
    void clickConfiguration(int x, int y) {
        const Geometry g = geometry(kConfigure);
        xdotool({"mousemove", std::to_string(g.x + 4 + x), std::to_string(g.y + 23 + y), "click", "1"});
    }
    // Keeps the screen (or `s`) in the test's folder and as the picture.
    void keepPicture(const std::string& name) { keepPicture(shot(), name); }
    void keepPicture(const e2e::Surface& s, const std::string& name) {
        keep(s, name);
        std::string error;
        platform::gdi::WriteImage(s, (std::filesystem::path(VELKARIS_TEST_OUTPUT) / name).string(), error);
    }

    std::unique_ptr<ChildProcess> velkaris_;
};

TEST_F(ConfigurationTest, TypedValuesAreStoredAsBoundedAndEveryOtherByteIsKept) {
    const std::string before = "; shared with other programs\r\n[Desktop]\r\nWallpaper=(None)\r\n\r\n" +
                               std::string(kSection) +
                               "\r\nSpeed=50\r\n; mine\r\nusedObjects=1000\r\n"
                               "PWProtected=0\r\n\r\n[Other]\r\nusedObjects=3\r\n";
    writeSettings(before);
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    keepPicture("configuration.png");
    // The interval field has the keyboard with its text selected.
    xdotool({"type", "--delay", "50", "7"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "50", "3"});
    xdotool({"key", "Return"});
    expectEnds(1);
    std::string expected = before;
    expected.replace(expected.find("Speed=50"), 8, "Speed=7");
    expected.replace(expected.find("usedObjects=1000"), 16, "usedObjects=5");
    EXPECT_EQ(settings(), expected);
}

TEST_F(ConfigurationTest, TheSwitchByClickSpaceAndLetterWithTheButtonFollowing) {
    writeSettings(std::string(kSection) + "\nPWProtected=0\n");
    startConfiguration("-c");
    if (HasFatalFailure()) return;
    clickConfiguration(21, 118);  // the check box: on
    xdotool({"key", "space"});    // the click gave it the keyboard: off
    xdotool({"key", "alt+s"});    // "Setze Kennwort..." is disabled: nothing opens
    EXPECT_TRUE(Throughout([&] { return windowsNamed(kChange) == 0; }, 500ms));
    xdotool({"key", "alt+k"});  // on
    xdotool({"key", "alt+s"});
    EXPECT_TRUE(focusOn(kChange));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(focusOn(kConfigure));
    EXPECT_EQ(windowsNamed(kChange), 0);
    xdotool({"key", "Return"});  // the keyboard is on OK after the change-password dialog
    expectEnds(1);
    EXPECT_NE(settings().find("PWProtected=1"), std::string::npos) << settings();
}

TEST_F(ConfigurationTest, AbbruchWritesNothing) {
    const std::string before = std::string(kSection) + "\r\nSpeed=80\r\n";
    writeSettings(before);
    startConfiguration("");  // no command line: the unowned form
    if (HasFatalFailure()) return;
    xdotool({"type", "--delay", "50", "12"});
    xdotool({"key", "alt+k"});
    clickConfiguration(234, 46);  // Abbruch
    expectEnds(1);
    EXPECT_EQ(settings(), before);
}

TEST_F(ConfigurationTest, AFirstPasswordThenAWrongOldOneThenAChange) {
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    xdotool({"key", "alt+k"});
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(focusOn(kChange));
    keepPicture("change-password.png");
    xdotool({"type", "--delay", "50", "geheim"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "50", "GEHEIM"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(focusOn(kConfigure));
    xdotool({"key", "Return"});
    expectEnds(1);
    const std::string first = settings();
    EXPECT_NE(first.find("Password=" + Stored("geheim")), std::string::npos) << first;

    // Change mode: a wrong old password brings the box and changes nothing.
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(focusOn(kChange));
    xdotool({"type", "--delay", "50", "falsch"});
    const std::string dialog = ask({"getwindowfocus"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(Eventually([&] { return windowsNamed(kChange) == 2; })) << "the wrong-old-password box";
    // The box bears the dialog's title: it is the one with the keyboard
    // once the focus has left the dialog's window.
    ASSERT_TRUE(Eventually([&] {
        return ask({"getwindowfocus"}) != dialog && focusName().find(kChange) != std::string::npos;
    })) << "the wrong-old-password box should have the keyboard";
    keepPicture("wrong-old-password.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(Eventually([&] { return windowsNamed(kChange) == 1; }));
    EXPECT_EQ(settings(), first);
    xdotool({"type", "--delay", "50", "geheim"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "50", "neu"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "50", "neu"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(focusOn(kConfigure));
    xdotool({"key", "Escape"});  // Abbruch does not undo the stored password
    expectEnds(1);
    EXPECT_NE(settings().find("Password=" + Stored("neu")), std::string::npos) << settings();
}

TEST_F(ConfigurationTest, F1InEachDialog) {
    writeSettings(std::string(kSection) + "\nPWProtected=1\n");
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    xdotool({"key", "F1"});
    ASSERT_TRUE(focusOn(kInformation));
    keepPicture("information.png");
    xdotool({"key", "F1"});  // in the information box: nothing
    EXPECT_TRUE(Throughout([&] { return windowsNamed(kInformation) == 1 && windowsNamed(kHelp) == 0; }, 500ms));
    xdotool({"key", "Return"});
    ASSERT_TRUE(focusOn(kConfigure));

    xdotool({"key", "alt+s"});
    ASSERT_TRUE(focusOn(kChange));
    xdotool({"key", "F1"});
    ASSERT_TRUE(focusOn(kHelp));
    keepPicture("help.png");
    // Back to the dialog with a click; Abbruch there closes the help.
    const Geometry change = geometry(kChange);
    xdotool({"mousemove", std::to_string(change.x + 60), std::to_string(change.y + 10), "click", "1"});
    ASSERT_TRUE(focusOn(kChange));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(focusOn(kConfigure));
    EXPECT_TRUE(Eventually([&] { return windowsNamed(kHelp) == 0; })) << "HELP_QUIT closes the help window";
    xdotool({"key", "Escape"});
    expectEnds(1);
}

// A newly shown dialog takes the keyboard, its owner cannot have it while it
// is up, and the dialog moves by its title bar: with a window manager and
// without one.
class DesktopWindowsTest : public ConfigurationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DesktopWindowsTest, AModalDialogHasTheKeyboardAndStaysAboveItsOwner) {
    if (GetParam()) startWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    writeSettings(std::string(kSection) + "\nPWProtected=1\n");
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    Geometry configure = geometry(kConfigure);
    EXPECT_NEAR(configure.x + configure.width / 2, e2e::kWidth / 2, 2) << "the first dialog is centred";
    EXPECT_NEAR(configure.y + configure.height / 2, e2e::kHeight / 2, 2);
    if (GetParam()) {
        // The window manager moves it (Alt and a drag): the platform learns where it is.
        const int x = configure.x + 100, y = configure.y + 60;
        xdotool(
            {"mousemove", std::to_string(x), std::to_string(y), "keydown", "alt", "sleep", "0.2", "mousedown", "1"});
        for (int step = 1; step <= 5; ++step)
            xdotool({"sleep", "0.05", "mousemove", std::to_string(x + 10 * step), std::to_string(y + 8 * step)});
        xdotool({"sleep", "0.2", "mouseup", "1", "keyup", "alt"});
        // The move follows the pointer: 50 right and 40 down in all.
        const Geometry from = configure;
        EXPECT_TRUE(Eventually([&] {
            configure = geometry(kConfigure);
            return configure.x == from.x + 50 && configure.y == from.y + 40;
        })) << "the window manager's move ended at "
            << configure.x << "," << configure.y;
    }
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(focusOn(kChange));
    // 8,16 dialog units from its owner's client area.
    EXPECT_EQ(geometry(kChange).x, configure.x + 12);
    EXPECT_EQ(geometry(kChange).y, configure.y + 24);

    // A click on the owner's title bar, which the dialog does not cover.
    xdotool({"mousemove", std::to_string(configure.x + 100), std::to_string(configure.y + 10), "click", "1"});
    // A while for the click to be handled: a window manager gives the owner
    // the keyboard for a moment, and it must come back to the dialog.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(focusOn(kChange));
    const Geometry change = geometry(kChange);
    const e2e::Surface screen = shot(GetParam() ? "owner-clicked-wm.png" : "owner-clicked.png");
    // The dialog's active title bar is on top where the two overlap.
    EXPECT_EQ(screen.at(change.x + change.width - 12, change.y + 10), 0x000080u);

    // Dragged by its title bar, 40 right and 30 down.
    const int gx = change.x + change.width / 2, gy = change.y + 10;
    xdotool({"mousemove", std::to_string(gx), std::to_string(gy), "mousedown", "1"});
    xdotool({"mousemove", std::to_string(gx + 20), std::to_string(gy + 15)});
    xdotool({"mousemove", std::to_string(gx + 40), std::to_string(gy + 30), "mouseup", "1"});
    EXPECT_TRUE(Eventually([&] {
        const Geometry moved = geometry(kChange);
        return moved.x == change.x + 40 && moved.y == change.y + 30;
    })) << "the dialog is at "
        << geometry(kChange).x << "," << geometry(kChange).y;
    EXPECT_TRUE(focusOn(kChange));

    // Its system menu's "Schließen": the menu opened with Alt+Space (a
    // window manager may keep that key for its own menu) or a click on the
    // system menu box, then the item's letter.
    const e2e::Surface withoutMenu = shot();
    if (GetParam()) {
        const Geometry moved = geometry(kChange);
        xdotool({"mousemove", std::to_string(moved.x + 12), std::to_string(moved.y + 12), "click", "1"});
    } else {
        xdotool({"key", "alt+space"});
    }
    keepPicture(waitForNewPicture(withoutMenu), GetParam() ? "system-menu-wm.png" : "system-menu.png");
    xdotool({"key", "s"});
    EXPECT_TRUE(focusOn(kConfigure));
    EXPECT_TRUE(Eventually([&] { return windowsNamed(kChange) == 0; }));
    xdotool({"key", "Escape"});
    expectEnds(1);
}

// On a screen of high density the dialogs grow by a whole factor: from the
// density the user's X resources set (as desktops do), unless VELKARIS_SCALE
// says otherwise.
TEST_F(ConfigurationTest, DialogsGrowWithTheDensityTheXResourcesSet) {
    struct Case {
        const char* resources;
        const char* scale;  // VELKARIS_SCALE, none when null
        int width, height;
    };
    const Case cases[] = {
        {"", nullptr, 284, 168},
        {"Xft.antialias:\t1\nXft.dpi:\t192\n", nullptr, 568, 336},
        {"Xft.dpi:\t192\n", "1", 284, 168},
        {"Xft.dpi:\t96\n", "3", 852, 504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resources \"" << c.resources << "\", VELKARIS_SCALE "
                                        << (c.scale ? c.scale : "not set"));
        e2e::SetResources(display(), c.resources);
        std::vector<std::string> env = environment();
        if (c.scale) env.push_back(std::string("VELKARIS_SCALE=") + c.scale);
        velkaris_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{VELKARIS_BINARY, "--config-dir", config_.string(), "/c"}, env,
            output_ / "velkaris.log");
        ASSERT_TRUE(focusOn(kConfigure)) << velkaris_->output();
        const Geometry g = geometry(kConfigure);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        xdotool({"key", "Escape"});
        expectEnds(1);
    }
}

// The value of a key of the installed desktop entry of the dialog.
std::string DesktopEntryValue(const std::string& key) {
    std::ifstream in(std::string(VELKARIS_SOURCE_DIR) + "/dist/velkaris-settings.desktop");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// The module's icon as the desktop should get it, `scale` pixels a pixel.
e2e::Surface ModuleIcon(int scale) {
    InstallModuleResources();
    const ICONRESOURCE* icon = platform::TheDesktop().resources().findIcon(IDI_SAVER_ICON);
    return icon ? platform::text::IconWithAlpha(platform::IconImageFrom(*icon, scale)) : e2e::Surface();
}

// The desktop sees the dialogs as windows of one program, of the class its
// desktop entry names, with the module's icon, and a dialog as its owner's,
// so that a task bar lists the configuration dialog alone.
TEST_P(DesktopWindowsTest, TheDesktopSeesOneProgramWithItsIcon) {
    if (GetParam()) startWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    writeSettings(std::string(kSection) + "\nPWProtected=1\n");
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(focusOn(kChange));

    const std::vector<e2e::ClientWindow> clients = e2e::ClientWindows(display());
    const e2e::ClientWindow* configure = nullptr;
    const e2e::ClientWindow* change = nullptr;
    for (const auto& c : clients) {
        if (c.title == kConfigure) configure = &c;
        if (c.title.find(kChange) != std::string::npos) change = &c;
    }
    ASSERT_TRUE(configure && change) << clients.size() << " windows";
    const std::string startupClass = DesktopEntryValue("StartupWMClass");
    EXPECT_FALSE(startupClass.empty()) << "the desktop entry names no StartupWMClass";
    for (const e2e::ClientWindow* w : {configure, change}) {
        SCOPED_TRACE(w->title);
        EXPECT_EQ(w->instance, "velkaris");
        EXPECT_EQ(w->className, startupClass);
        ASSERT_EQ(w->icons.size(), 3u);
        for (size_t i = 0; i < w->icons.size(); ++i) {
            const e2e::Surface expected = ModuleIcon(1 << i);
            ASSERT_EQ(w->icons[i].width(), expected.width());
            ASSERT_EQ(w->icons[i].height(), expected.height());
            EXPECT_TRUE(w->icons[i].pixels() == expected.pixels()) << "the icon of " << expected.width() << " pixels";
        }
    }
    EXPECT_EQ(change->transientFor, configure->id) << "the change-password dialog belongs to its owner";
    EXPECT_EQ(configure->transientFor, 0u) << "the configuration dialog belongs to no other window";
    EXPECT_EQ(std::count_if(clients.begin(), clients.end(), [](const auto& c) { return c.listed(); }), 1)
        << "a task bar should list one window";
    xdotool({"key", "Escape"});
    ASSERT_TRUE(focusOn(kConfigure));
    xdotool({"key", "Escape"});
    expectEnds(1);
}

// A saver in a window is the same program for the desktop, with its icon;
// placed by a window manager under the still pointer, it runs on.
TEST_P(DesktopWindowsTest, TheSaverInAWindowIsTheSameProgramWithItsIcon) {
    if (GetParam()) startWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    velkaris_ = start({VELKARIS_BINARY, "--config-dir", config_.string(), "--windowed", "320x240", "/s"}, "saver.log");
    const auto shown = Eventually([&]() -> std::optional<e2e::ClientWindow> {
        for (const auto& c : e2e::ClientWindows(display()))
            if (c.title == "Velkaris") return c;
        return std::nullopt;
    });
    if (!shown) {
        std::string seen;
        for (const auto& c : e2e::ClientWindows(display())) seen += " \"" + c.title + "\"";
        FAIL() << "no window \"Velkaris\" among" << seen << "; velkaris " << (velkaris_->running() ? "runs" : "ended")
               << ":\n"
               << velkaris_->output();
    }
    EXPECT_EQ(shown->instance, "velkaris");
    EXPECT_EQ(shown->className, DesktopEntryValue("StartupWMClass"));
    ASSERT_EQ(shown->icons.size(), 3u);
    const e2e::Surface expected = ModuleIcon(1);
    EXPECT_TRUE(shown->icons[0].pixels() == expected.pixels()) << "the icon of 32 pixels";
    EXPECT_TRUE(shown->listed());
    EXPECT_TRUE(velkaris_->running()) << velkaris_->output();
    velkaris_->stop();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DesktopWindowsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOpenbox" : "Bare"; });

TEST_F(ConfigurationTest, AnOpenDialogCountsAsARunningInstance) {
    startConfiguration("/c");
    if (HasFatalFailure()) return;
    // A saver started meanwhile sees a previous instance and ends at once.
    auto saver = start({VELKARIS_BINARY, "--config-dir", config_.string(), "/s"}, "saver.log");
    const auto ended = saver->waitFor(10s);
    ASSERT_TRUE(ended) << "the saver should end at once";
    EXPECT_EQ(*ended, 0);
    // A headless run (a preview, a test) goes on beside it all the same.
    const auto trace = output_ / "beside.trace";
    const auto frame = output_ / "beside.png";
    // No opening: the figures come straight onto the start picture (an
    // opening of the seed the clock gives may still be black at tick 20).
    auto headless = start({VELKARIS_BINARY, "--config-dir", config_.string(), "--headless", "160x120", "--ticks", "20",
                           "--intro", "-3", "--trace", trace.string(), "--frame", frame.string(), "/s"},
                          "headless.log");
    const auto headlessEnded = headless->waitFor(10s);
    ASSERT_TRUE(headlessEnded) << headless->output();
    EXPECT_EQ(*headlessEnded, 0) << headless->output();
    std::ifstream traced(trace);
    std::stringstream traceText;
    traceText << traced.rdbuf();
    EXPECT_NE(traceText.str().find("# tick 20\n"), std::string::npos);
    std::string error;
    const auto picture = platform::gdi::ReadImage(frame.string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_FALSE(std::all_of(picture->pixels().begin(), picture->pixels().end(), [](auto p) { return p == 0; }))
        << "the picture is black";
    xdotool({"key", "Escape"});
    expectEnds(1);

    // While a saver runs, the configuration dialog still opens.
    saver = start({VELKARIS_BINARY, "--config-dir", config_.string(), "/s"}, "saver2.log");
    ASSERT_TRUE(e2e::WaitForWindow(display(), 20s)) << saver->output();
    std::vector<std::string> argv{VELKARIS_BINARY, "--config-dir", config_.string(), "/c"};
    velkaris_ = start(argv, "velkaris2.log");
    EXPECT_TRUE(Eventually([&] { return windowsNamed(kConfigure) == 1; })) << velkaris_->output();
    velkaris_->stop();
    saver->stop();
}

}  // namespace
