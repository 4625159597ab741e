// End-to-end tests: the real programs in an X server of their own (Xvfb),
// driven with xdotool, looked at through screenshots.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "password/scramble.h"
#include "platform/gdi/image_file.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/display_test.h"
#include "tests/e2e/test_pictures.h"
#include "tests/e2e/x11_probe.h"
#include "tests/e2e/xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;
using e2e::ChildProcess;
using e2e::DisplayTest;
using e2e::Eventually;
using e2e::HasLine;
using e2e::kHeight;
using e2e::kWidth;
using e2e::Surface;
using e2e::Throughout;
using e2e::WaitForLine;

// ---- A host on the display alone --------------------------------------------

struct DisplayHostCase {
    const char* name;
    std::vector<std::string> options;  // the demo's, before the others
    bool fullScreenOnly;               // the keyboard test runs full screen
};

class DisplayHostTest : public DisplayTest, public ::testing::WithParamInterface<DisplayHostCase> {
protected:
    std::vector<std::string> demo(std::vector<std::string> more) const {
        std::vector<std::string> command{HOST_DEMO};
        command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
        command.insert(command.end(), more.begin(), more.end());
        return command;
    }
};

INSTANTIATE_TEST_SUITE_P(Hosts, DisplayHostTest,
                         ::testing::Values(DisplayHostCase{"Sdl", {}, false},
                                           DisplayHostCase{"Xlib", {"--xlib"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DisplayHostTest, CoversTheScreenAndPresentsOnlyTheChangedBoxes) {
    auto demo = start(this->demo({}), "demo.log");
    ASSERT_TRUE(WaitForLine(*demo, "presented", 15s)) << demo->output();
    EXPECT_NE(demo->output().find("screen 1280 1024 scale 1"), std::string::npos) << demo->output();

    Surface expected = e2e::TestPattern(kWidth, kHeight);
    EXPECT_TRUE(shows(expected));
    shot("full.png");

    // P paints two boxes and presents only the first: the second must not show.
    xdotool({"key", "p"});
    ASSERT_TRUE(WaitForLine(*demo, "partial", 5s)) << demo->output();
    const Surface before = expected;
    const Box hidden = e2e::PartialChange(expected).second;
    for (int y = hidden.top; y < hidden.bottom; ++y)
        for (int x = hidden.left; x < hidden.right; ++x) expected.set(x, y, before.at(x, y));
    EXPECT_TRUE(shows(expected));
    shot("partial.png");

    EXPECT_EQ(demo->stop(), 0) << "SIGTERM should end it as a quit request\n" << demo->output();
    EXPECT_NE(demo->output().find("\nquit\n"), std::string::npos);
}

// Without a compositing manager the window shows before the desktop is read
// (the screen under it is the picture); with one, after.
TEST_P(DisplayHostTest, DesktopPictureIsTheScreenBeforeTheWindowCameUp) {
    const Surface desktop = e2e::TestPattern(kWidth, kHeight);
    Surface flipped(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) flipped.set(x, y, desktop.at(kWidth - 1 - x, y) ^ 0x808080);
    e2e::SetRootPicture(display(), flipped);

    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "under a compositing manager" : "without a compositing manager");
        std::unique_ptr<ChildProcess> manager;
        if (composited) {
            manager = start({VELKARIS_X11PROBE, "compositing-manager"}, "compositing-manager.log");
            ASSERT_TRUE(Eventually([&] { return manager->output().find("window ") != std::string::npos; }))
                << manager->output();
        }
        const auto picture = output_ / (composited ? "desktop-read-composited.png" : "desktop-read.png");
        auto demo = start(this->demo({"--write-desktop", picture.string()}), composited ? "demo-composited.log"
                                                                                          : "demo.log");
        ASSERT_TRUE(WaitForLine(*demo, "presented", 15s)) << demo->output();
        EXPECT_TRUE(shows(e2e::TestPattern(kWidth, kHeight)));
        std::string error;
        auto read = platform::gdi::ReadImage(picture.string(), error);
        ASSERT_TRUE(read) << error;
        long differing = 0;
        EXPECT_TRUE(e2e::DifferenceBounds(flipped, *read, &differing).empty()) << differing << " pixels differ";
        EXPECT_EQ(demo->stop(), 0);
        // The desktop is back before the next run reads it.
        ASSERT_TRUE(shows(flipped));
    }
}

TEST_P(DisplayHostTest, KeyboardAndMouseBecomeInputEvents) {
    xdotool({"mousemove", "10", "20"});
    e2e::AddKeys(display(), {"adiaeresis", "EuroSign", "Lstroke"});
    const bool full = GetParam().fullScreenOnly;
    auto demo = start(this->demo(full ? std::vector<std::string>{} : std::vector<std::string>{"--windowed", "640x480"}),
                      "demo.log");
    ASSERT_TRUE(WaitForLine(*demo, "presented", 15s)) << demo->output();
    ASSERT_TRUE(e2e::WaitForWindow(display(), 5s));
    // A normal window is centred; its client area is the host's screen.
    const int left = full ? 0 : (kWidth - 640) / 2;
    const int top = full ? 0 : (kHeight - 480) / 2;
    xdotool({"mousemove", std::to_string(left + 5), std::to_string(top + 5)});
    ASSERT_TRUE(WaitForLine(*demo, "move 5 5", 5s)) << demo->output();

    struct Case {
        std::vector<std::string> xdotool;
        std::string expected;  // a line the demo must print
    };
    const Case cases[] = {
        {{"key", "a"}, "key-down vk=0x41 char=0x61 shift=0 ctrl=0 alt=0"},
        {{"key", "shift+a"}, "key-down vk=0x41 char=0x41 shift=1 ctrl=0 alt=0"},
        {{"key", "ctrl+a"}, "key-down vk=0x41 char=0x01 shift=0 ctrl=1 alt=0"},
        {{"key", "alt+k"}, "key-down vk=0x4B char=0x6B shift=0 ctrl=0 alt=1"},
        {{"key", "7"}, "key-down vk=0x37 char=0x37 shift=0 ctrl=0 alt=0"},
        {{"key", "Return"}, "key-down vk=0x0D char=0x0D shift=0 ctrl=0 alt=0"},
        {{"key", "KP_Enter"}, "key-down vk=0x0D char=0x0D shift=0 ctrl=0 alt=0"},
        {{"key", "BackSpace"}, "key-down vk=0x08 char=0x08 shift=0 ctrl=0 alt=0"},
        {{"key", "Tab"}, "key-down vk=0x09 char=0x09 shift=0 ctrl=0 alt=0"},
        {{"key", "shift+Tab"}, "key-down vk=0x09 char=0x09 shift=1 ctrl=0 alt=0"},
        {{"key", "Escape"}, "key-down vk=0x1B char=0x1B shift=0 ctrl=0 alt=0"},
        {{"key", "space"}, "key-down vk=0x20 char=0x20 shift=0 ctrl=0 alt=0"},
        {{"key", "Home"}, "key-down vk=0x24 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "End"}, "key-down vk=0x23 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "Left"}, "key-down vk=0x25 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "Down"}, "key-down vk=0x28 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "Delete"}, "key-down vk=0x2E char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "F1"}, "key-down vk=0x70 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "F12"}, "key-down vk=0x7B char=0x00 shift=0 ctrl=0 alt=0"},
        {{"key", "alt+F4"}, "key-down vk=0x73 char=0x00 shift=0 ctrl=0 alt=1"},
        {{"key", "shift"}, "key-down vk=0x10 char=0x00 shift=1 ctrl=0 alt=0"},
        {{"key", "a"}, "key-up vk=0x41 char=0x00 shift=0 ctrl=0 alt=0"},
        {{"mousemove", std::to_string(left + 100), std::to_string(top + 200)}, "move 100 200"},
        {{"click", "1"}, "button-down 0 100 200"},
        {{"click", "1"}, "button-up 0 100 200"},
        {{"click", "3"}, "button-down 1 100 200"},
        {{"click", "2"}, "button-down 2 100 200"},
    };
    int step = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("xdotool " + c.xdotool[0] + " " + c.xdotool[1]);
        const std::string marker = "-- " + std::to_string(++step);
        // Each case's lines are those after the previous case's last line.
        const std::string before = demo->output();
        xdotool(c.xdotool);
        EXPECT_TRUE(Eventually([&] { return HasLine(demo->output().substr(before.size()), c.expected); }, 5s))
            << "expected \"" << c.expected << "\", got:\n"
            << demo->output().substr(before.size());
    }

    // Characters of code page 1252 outside ASCII arrive converted; one that
    // the code page lacks arrives as 0.
    for (const auto& [text, character] : {std::pair{"\xC3\xA4", "char=0xE4"}, std::pair{"\xE2\x82\xAC", "char=0x80"},
                                          std::pair{"\xC5\x81", "char=0x00"}}) {
        const std::string expected = character;
        const std::string before = demo->output();
        xdotool({"type", text});
        std::string now;
        Eventually(
            [&] {
                now = demo->output().substr(before.size());
                return now.find(expected) != std::string::npos;
            },
            5s);
        EXPECT_NE(now.find(std::string("key-down vk=")), std::string::npos) << now;
        EXPECT_NE(now.find(expected), std::string::npos) << "typing " << text << " gave:\n" << now;
    }
    EXPECT_EQ(demo->stop(), 0);
}

TEST(X11Capture, SixteenBitScreensGiveFullScaleColours) {
    if (!e2e::HaveProgram("Xvfb")) SKIP_UNLESS_ON_CI("Xvfb is not installed");
    const auto log = std::filesystem::path(VELKARIS_TEST_OUTPUT) / "e2e" / "xvfb-16.log";
    std::filesystem::create_directories(log.parent_path());
    e2e::XvfbServer server(64, 8, log, 16);
    // 5-6-5 bits: full red, full green, full blue, white, and the middle of each.
    const std::pair<unsigned long, uint32_t> cases[] = {
        {0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF},
        {0xFFFF, 0xFFFFFF}, {0x0000, 0x000000}, {0x8410, 0x848284},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        e2e::FillRoot(server.display(), Box{static_cast<int>(i) * 8, 0, static_cast<int>(i) * 8 + 8, 8},
                      cases[i].first);
    const Surface s = e2e::Screenshot(server.display());
    ASSERT_EQ(s.width(), 64);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(s.at(static_cast<int>(i) * 8 + 3, 4), cases[i].second) << "pixel value " << cases[i].first;
}

// ---- The saver ------------------------------------------------------------

constexpr const char* kSaverSection = "[Screen Saver.Velkaris Varo1 Fac]";

long ColouredPixels(const Surface& s) {
    long n = 0;
    for (auto p : s.pixels()) n += (p & 0xFFFFFF) != 0;
    return n;
}

// The middle of the screen, inside a dialog centred on it such as the
// password prompt, and the share of a box in the dialogs' face colour.
const Box kMiddle{kWidth / 2 - 100, kHeight / 2 - 50, kWidth / 2 + 100, kHeight / 2 + 50};
double FaceShare(const Surface& s, const Box& box) {
    long face = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) face += (s.at(x, y) & 0xFFFFFF) == 0xC0C0C0;
    return static_cast<double>(face) / (static_cast<double>(box.width()) * box.height());
}

// What a file of /proc holds; empty when its process is gone, also while
// it is being read.
std::string ProcFile(const std::filesystem::path& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// A process's state letter and its parent, from its /proc stat; nothing
// when it is gone.
struct ProcessState {
    char state;
    pid_t parent;
};
std::optional<ProcessState> StateOf(const std::filesystem::path& procFolder) {
    const std::string text = ProcFile(procFolder / "stat");
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    ProcessState s{};
    if (!(fields >> s.state >> s.parent)) return std::nullopt;
    return s;
}
std::optional<ProcessState> StateOf(pid_t pid) { return StateOf("/proc/" + std::to_string(pid)); }

// Whether the process has ended (a zombie not yet reaped has).
bool Ended(pid_t pid) {
    const auto s = StateOf(pid);
    return !s || s->state == 'Z';
}

// Whether the process has a child process running.
bool HasChildren(pid_t pid) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto s = StateOf(entry.path());
        if (s && s->parent == pid && s->state != 'Z') return true;
    }
    return false;
}

// Whether a process that has not ended has `argument` among its arguments
// (which a process sharing another's memory shares too).
bool AnyProcessWithArgument(const std::string& argument) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string args = ProcFile(entry.path() / "cmdline");
        if (args.find('\0' + argument + '\0') != std::string::npos && !Ended(std::stoi(name))) return true;
    }
    return false;
}

// The process that runs the binary with these arguments, if one does.
std::optional<pid_t> ProcessRunning(const std::string& commandLine) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string args = ProcFile(entry.path() / "cmdline");
        std::replace(args.begin(), args.end(), '\0', ' ');
        if (args == commandLine + " " && !Ended(std::stoi(name))) return std::stoi(name);
    }
    return std::nullopt;
}

class SaverTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        desktop_ = e2e::TestPattern(kWidth, kHeight);
        e2e::SetRootPicture(display(), desktop_);
    }

    // The stored password line for `password`.
    static std::string PasswordLine(const std::string& password) {
        char buffer[21] = {};
        password.copy(buffer, 20);
        ScramblePassword(buffer);
        return std::string("Password=") + buffer + "\r\n";
    }

    // Starts `velkaris --config-dir D /s` and waits for its window.
    void startSaver() {
        saver_ = start({VELKARIS_BINARY, "--config-dir", config_.string(), "/s"}, "velkaris.log");
        const bool up = Eventually([&] { return !saver_->running() || !e2e::TopLevelWindows(display()).empty(); }, 20s);
        ASSERT_TRUE(saver_->running()) << "velkaris ended before its window showed, exit "
                                       << saver_->waitFor(0ms).value_or(-1) << ":\n"
                                       << saver_->output();
        ASSERT_TRUE(up) << "no window within 20 s:\n" << saver_->output();
    }

    // It goes on running for a second.
    void expectRunning(const std::string& why) {
        EXPECT_TRUE(Throughout([&] { return saver_->running(); }, 1s))
            << why << "; it ended with " << saver_->waitFor(0ms).value_or(-1) << ":\n"
            << saver_->output();
    }

    void expectEnds(int code, const std::string& why) {
        const auto ended = saver_->waitFor(10s);
        ASSERT_TRUE(ended) << why << ", but it still runs:\n" << saver_->output();
        EXPECT_EQ(*ended, code) << saver_->output();
        // Nothing of the run stays behind it, nor holds its memory.
        EXPECT_TRUE(Eventually([&] { return !AnyProcessWithArgument(config_.string()); }, e2e::kAtOnce))
            << "a process of the run is still there after it ended";
    }

    Surface desktop_;
    std::unique_ptr<ChildProcess> saver_;
};

TEST_F(SaverTest, MovementOfThreePixelsKeepsItAndFourEndIt) {
    xdotool({"mousemove", "200", "200"});
    startSaver();
    if (IsSkipped() || HasFatalFailure()) return;
    // Its window came up under the pointer, which set where movements count from.
    ASSERT_TRUE(screenChangesFrom(desktop_)) << "the saver does not draw";
    shot("running.png");

    xdotool({"mousemove", "202", "201"});
    expectRunning("a movement of 3 pixels must not end the saver");
    xdotool({"mousemove", "204", "200"});
    expectEnds(0, "a movement of 4 pixels must end the saver");
}

TEST_F(SaverTest, WrongPasswordShowsTheBoxAndTheRightOneEndsIt) {
    // A slow timer keeps the screen still, so every change is a dialog's.
    writeSettings(std::string(kSaverSection) + "\r\nSpeed=60000\r\nPWProtected=1\r\n\r\n[ScreenSaver]\r\n" +
                  PasswordLine("geheim"));
    startSaver();
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_TRUE(Throughout([&] { return showsNow(desktop_); }, 1s)) << "the saver should start on the desktop picture";
    const Surface still = shot("before.png");

    // Shift types nothing, so the field starts empty whatever becomes of
    // the waking key.
    xdotool({"key", "shift"});
    const Surface prompt = waitForNewPicture(still);
    keep(prompt, "prompt-still.png");
    const Box promptBox = e2e::DifferenceBounds(still, prompt);
    const int cx = (promptBox.left + promptBox.right) / 2;
    const int cy = (promptBox.top + promptBox.bottom) / 2;
    EXPECT_NEAR(cx, kWidth / 2, 8) << "the prompt should be centred";
    EXPECT_NEAR(cy, kHeight / 2, 8) << "the prompt should be centred";
    EXPECT_TRUE(saver_->running());

    xdotool({"type", "--delay", "60", "falsch"});
    xdotool({"key", "Return"});
    const Surface box = waitForNewPicture(prompt);
    keep(box, "wrong-password.png");
    const Box boxChange = e2e::DifferenceBounds(prompt, box);
    EXPECT_GE(boxChange.width(), 100) << "the wrong-password box should show";
    EXPECT_GE(boxChange.height(), 40) << "the wrong-password box should show";
    expectRunning("a wrong password must not end the saver");

    xdotool({"key", "Return"});
    EXPECT_TRUE(shows(still)) << "the box and the prompt should both be gone, leaving the saver window as it was";
    shot("after-box.png");
    expectRunning("the saver runs on after a wrong password");

    // A letter wakes it this time: the letter must not land in the field.
    xdotool({"key", "a"});
    waitForNewPicture(still);
    xdotool({"type", "--delay", "60", "GeHeIm"});
    xdotool({"key", "Return"});
    expectEnds(0, "the right password (in any case) must end the saver");
}

TEST_F(SaverTest, PromptOverTheFiguresIsKeptForALook) {
    // The instant black opening, so that figures come from the second tick.
    writeSettings(std::string(kSaverSection) +
                  "\r\nPWProtected=1\r\n\r\n[Screen Saver.Velkaris]\r\nintroType=-2\r\n\r\n"
                  "[ScreenSaver]\r\n" +
                  PasswordLine("geheim"));
    startSaver();
    if (IsSkipped() || HasFatalFailure()) return;
    const Surface figures = screenWhen([](const Surface& s) { return ColouredPixels(s) > 10000; });
    keep(figures, "figures.png");
    EXPECT_GT(ColouredPixels(figures), 10000) << "figures should come on the black screen";
    xdotool({"key", "space"});
    const Surface empty = screenWhen([](const Surface& s) { return FaceShare(s, kMiddle) > 0.7; });
    EXPECT_GT(FaceShare(empty, kMiddle), 0.7) << "the prompt should show in the middle of the screen";
    xdotool({"type", "--delay", "80", "abc"});
    // The hidden characters and the caret after them change more of the
    // prompt than the caret's blink.
    const e2e::Area middle(kWidth, kHeight, {kMiddle});
    const Surface prompt =
        screenWhen([&](const Surface& s) { return e2e::Compare(empty, s, middle).bounds.width() > 4; });
    keep(prompt, "prompt.png");
    keep(prompt, "../../prompt.png");
    EXPECT_GT(e2e::Compare(empty, prompt, middle).bounds.width(), 4) << "the typed characters should show";
    expectRunning("the saver runs while the prompt is up");

    xdotool({"key", "Escape"});
    expectRunning("Abbruch keeps the saver running");
    saver_->stop();
}

// ---- As an xscreensaver hack ------------------------------------------------

Surface DesktopPattern() { return e2e::TestPattern(kWidth, kHeight); }

using XscreensaverTest = DisplayTest;

TEST_F(XscreensaverTest, ActivateStartsTheHackAndDeactivateEndsItAtOnce) {
    for (const char* program : {"xscreensaver", "xscreensaver-command", "setpriv"})
        if (!e2e::HaveProgram(program)) SKIP_UNLESS_ON_CI(program + std::string(" is not installed"));
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // xscreensaver runs hacks only as an ordinary user, with its settings
    // in that user's home.
    const auto home = output_ / "home";
    std::filesystem::create_directories(home);
    std::ofstream(home / ".xscreensaver") << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\n"
                                             "splash: False\nfade: False\nunfade: False\n"
                                             "grabDesktopImages: False\n"
                                             "programs: " VELKARIS_BINARY " --root \\n\n";
    for (const auto& path : {home, home / ".xscreensaver"})
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const auto asNobody = [&](std::vector<std::string> argv) {
        std::vector<std::string> all{"setpriv",
                                     "--reuid",
                                     "nobody",
                                     "--regid",
                                     std::to_string(nobody->pw_gid),
                                     "--clear-groups",
                                     "env",
                                     "HOME=" + home.string()};
        all.insert(all.end(), argv.begin(), argv.end());
        return all;
    };
    e2e::SetRootPicture(display(), DesktopPattern());
    auto daemon = start(asNobody({"xscreensaver", "-no-splash", "-verbose"}), "xscreensaver.log");

    // The daemon takes commands once it is up.
    const auto activate = asNobody({"xscreensaver-command", "-activate"});
    ASSERT_TRUE(Eventually([&] { return e2e::Run(activate, environment()) == 0; }, 20s)) << daemon->output();
    const auto hack = Eventually([] { return ProcessRunning(std::string(VELKARIS_BINARY) + " --root"); }, 15s);
    ASSERT_TRUE(hack) << "xscreensaver did not start velkaris:\n" << daemon->output();

    // The screen shows the saver's start picture (the built-in one, since
    // desktop grabs are off; xscreensaver's image helper runs first and may
    // take 4 s of its own), and it moves on.
    const Surface first = screenWhen([](const Surface& s) { return ColouredPixels(s) >= kWidth * kHeight / 2; }, 30s);
    keep(first, "running.png");
    EXPECT_FALSE(e2e::DifferenceBounds(DesktopPattern(), first).empty());
    EXPECT_GT(ColouredPixels(first), kWidth * kHeight / 2) << "the start picture should fill the screen";
    EXPECT_TRUE(screenChangesFrom(first)) << "the saver should move on from its start picture";

    // xscreensaver's process that runs the hack stops it and goes, without
    // waiting for it; from then on velkaris ends at once.
    const auto runner = StateOf(*hack);
    ASSERT_TRUE(runner) << "velkaris ended before -deactivate";
    ASSERT_EQ(e2e::Run(asNobody({"xscreensaver-command", "-deactivate"}), environment()), 0);
    ASSERT_TRUE(Eventually([&] { return Ended(runner->parent); })) << daemon->output();
    EXPECT_TRUE(Eventually([&] { return Ended(*hack); }, e2e::kAtOnce, 5ms))
        << "velkaris should be gone at once after -deactivate\n"
        << daemon->output();
    daemon->stop();
    // A hack takes no instance lock.
    EXPECT_FALSE(std::filesystem::exists(home / ".config" / "velkaris" / ".velkaris-saver.lock"));
}

// The colour another program paints its window in (the probe takes it as RRGGBB).
constexpr uint32_t kWindowColour = 0x336699;

class WindowIdTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        e2e::SetRootPicture(display(), DesktopPattern());
    }

    // Another program's window on `box`, painted in kWindowColour (or an
    // input-only one there).
    void showWindow(const Box& box, bool inputOnly = false) {
        OtherWindow window = otherWindow(box, inputOnly ? "" : "336699", "window.log");
        owner_ = std::move(window.process);
        id_ = window.id;
        ASSERT_FALSE(id_.empty()) << owner_->output();
    }

    void startHack(const std::vector<std::string>& more = {}, const std::vector<std::string>& environment = {}) {
        std::vector<std::string> argv{VELKARIS_BINARY, "--window-id", id_, "--config-dir", config_.string()};
        argv.insert(argv.end(), more.begin(), more.end());
        std::vector<std::string> env = this->environment();
        env.insert(env.end(), environment.begin(), environment.end());
        hack_ = std::make_unique<ChildProcess>(argv, env, output_ / "velkaris.log");
    }

    std::unique_ptr<ChildProcess> owner_;
    std::unique_ptr<ChildProcess> hack_;
    std::string id_;
};

// How many pixels of `box` still show the owner's own colour.
long OwnerPixels(const Surface& s, const Box& box) {
    long n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += s.at(x, y) == kWindowColour;
    return n;
}

// Whether velkaris has drawn over all of `box`: none of the owner's colour
// is left, and the desktop does not show there (as it does while
// xscreensaver's image helper hides the window to grab what is under it).
bool Covered(const Surface& s, const Box& box) {
    const Surface desktop = DesktopPattern();
    long desktopPixels = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) desktopPixels += s.at(x, y) == desktop.at(x, y);
    return OwnerPixels(s, box) == 0 && desktopPixels < box.width() * box.height() / 100;
}

TEST_F(WindowIdTest, DrawsIntoThatWindowOnlyAndFollowsItsSize) {
    const Box first{100, 80, 420, 320};
    showWindow(first);
    if (HasFatalFailure()) return;
    // The instant black: the window turns black at once, then figures come.
    startHack({"--intro", "-2"});
    Surface s = screenWhen([&](const Surface& shot) { return Covered(shot, first); });
    keep(s, "drawn.png");
    EXPECT_EQ(OwnerPixels(s, first), 0) << "velkaris should cover the window:\n" << hack_->output();
    const Box changed = e2e::DifferenceBounds(DesktopPattern(), s);
    EXPECT_EQ(platform::gdi::Union(changed, first), first) << "nothing may be drawn outside the window";

    const Box larger{100, 80, 580, 380};
    xdotool({"windowsize", id_, "480", "300"});
    const Box strip{421, 81, 579, 379};
    s = screenWhen([&](const Surface& shot) { return Covered(shot, larger); });
    keep(s, "resized.png");
    EXPECT_EQ(OwnerPixels(s, strip), 0) << "the grown part of the window should be drawn too";
    EXPECT_EQ(platform::gdi::Union(e2e::DifferenceBounds(DesktopPattern(), s), larger), larger);
    // The new run goes on from the black to its figures.
    const auto figures = [&](const Surface& shot) {
        long n = 0;
        for (int y = larger.top; y < larger.bottom; ++y)
            for (int x = larger.left; x < larger.right; ++x) n += (shot.at(x, y) & 0xFFFFFF) != 0;
        return n > 0;
    };
    EXPECT_TRUE(figures(screenWhen(figures))) << "figures should follow in the resized window";
    EXPECT_TRUE(hack_->running()) << hack_->output();

    // The window goes: so does velkaris, at once, leaving nothing behind.
    owner_->stop();
    const auto code = hack_->waitFor(e2e::kAtOnce);
    ASSERT_TRUE(code) << "velkaris should end when its window is destroyed";
    EXPECT_EQ(*code, 0) << hack_->output();
    EXPECT_TRUE(!std::filesystem::exists(config_) || std::filesystem::is_empty(config_))
        << "no lock or other file should be left";
}

TEST_F(WindowIdTest, StartsOnThePictureThatXscreensaversHelperGives) {
    if (!std::filesystem::exists("/usr/libexec/xscreensaver/xscreensaver-getimage"))
        SKIP_UNLESS_ON_CI("xscreensaver's image helper is not installed");
    const Box box{200, 100, 520, 340};
    showWindow(box);
    if (HasFatalFailure()) return;
    // The user allows desktop grabs: the helper gives the desktop under the
    // window, and with no opening and a slow timer it stays on show.
    const auto home = output_ / "home";
    std::filesystem::create_directories(home);
    std::ofstream(home / ".xscreensaver") << "grabDesktopImages: True\ngrabVideoFrames: False\n"
                                             "chooseRandomImages: False\n";
    startHack({"--intro", "-3", "--speed", "60000"}, {"HOME=" + home.string()});
    // The helper (velkaris's child) hides the window while it grabs; once
    // it is done and the window back, the window shows what was under it.
    const auto back = [&] {
        const auto windows = e2e::TopLevelWindows(display());
        return std::find(windows.begin(), windows.end(), box) != windows.end() && showsNow(DesktopPattern(), {box}) &&
               !HasChildren(hack_->pid());
    };
    EXPECT_TRUE(Eventually(back)) << "the window should show the desktop that was under it\n" << hack_->output();
    // A new desktop shows around it, and the window keeps the old one.
    Surface changed = DesktopPattern();
    for (auto& p : changed.pixels()) p ^= 0xFFFFFF;
    e2e::SetRootPicture(display(), changed);
    Surface expected = changed;
    const Surface old = DesktopPattern();
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) expected.set(x, y, old.at(x, y));
    EXPECT_TRUE(shows(expected)) << hack_->output();
    shot("grabbed.png");
    hack_->stop();
}

// The canvas size of an animated WebP file (its VP8X chunk); 0x0 when it is none.
std::pair<int, int> WebpCanvas(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(30, '\0');
    if (!in.read(head.data(), 30) || head.compare(0, 4, "RIFF") || head.compare(8, 8, "WEBPVP8X")) return {0, 0};
    const auto u24 = [&](int at) {
        return (static_cast<uint8_t>(head[at]) | static_cast<uint8_t>(head[at + 1]) << 8 |
                static_cast<uint8_t>(head[at + 2]) << 16) +
               1;
    };
    return {u24(24), u24(27)};
}

// A run is recorded as it is shown; each new size of the window is a fresh
// run, and so a file of its own.
TEST_F(WindowIdTest, RecordsEachSizeOfTheWindowIntoAFileOfItsOwn) {
    const Box first{100, 80, 420, 320};
    showWindow(first);
    if (HasFatalFailure()) return;
    const auto record = output_ / "run.webp";
    startHack({"--intro", "-2", "--speed", "100", "--record", record.string()});
    // Each size is shown for a while, a few frames of figures.
    ASSERT_TRUE(Eventually([&] { return Covered(shot(), first); })) << hack_->output();
    std::this_thread::sleep_for(800ms);
    xdotool({"windowsize", id_, "480", "300"});
    const Box larger{100, 80, 580, 380};
    ASSERT_TRUE(Eventually([&] { return Covered(shot(), larger); })) << hack_->output();
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(hack_->running()) << hack_->output();
    ::kill(hack_->pid(), SIGTERM);
    const auto code = hack_->waitFor(10s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0) << hack_->output();
    EXPECT_EQ(WebpCanvas(record), std::make_pair(320, 240)) << hack_->output();
    EXPECT_EQ(WebpCanvas(output_ / "run-2.webp"), std::make_pair(480, 300)) << hack_->output();
    EXPECT_FALSE(std::filesystem::exists(output_ / "run-3.webp"));
    for (const char* name : {"run.webp", "run-2.webp"})
        EXPECT_NE(hack_->output().find("wrote " + (output_ / name).string() + ": "), std::string::npos) << name;
}

TEST_F(WindowIdTest, RefusesAnInputOnlyWindowAtOnce) {
    showWindow(Box{0, 0, 200, 150}, true);
    if (HasFatalFailure()) return;
    startHack();
    const auto code = hack_->waitFor(5s);
    ASSERT_TRUE(code) << "velkaris should refuse the window at start";
    EXPECT_EQ(*code, 1);
    EXPECT_EQ(hack_->output(),
              "velkaris: the X window " + id_ + " is an input-only window, which cannot be drawn into\n");
}

TEST_F(WindowIdTest, EndsAtOnceOnSigtermAndWhenTheDisplayGoes) {
    showWindow(Box{0, 0, 200, 150});
    if (HasFatalFailure()) return;
    startHack({"--intro", "-2"});
    ASSERT_TRUE(Eventually([&] { return Covered(shot(), Box{0, 0, 200, 150}); })) << hack_->output();
    ASSERT_TRUE(hack_->running()) << hack_->output();
    ::kill(hack_->pid(), SIGTERM);
    auto code = hack_->waitFor(e2e::kAtOnce);
    ASSERT_TRUE(code) << "SIGTERM should end it at once";
    EXPECT_EQ(*code, 0) << hack_->output();

    // Another run, in a window of its own, is drawing when the display goes.
    // Its owner connects first, so the server, closing its clients in that
    // order, destroys the window before it closes velkaris' connection.
    owner_->stop();
    showWindow(Box{300, 0, 500, 150});
    if (HasFatalFailure()) return;
    startHack({"--intro", "-2"});
    ASSERT_TRUE(Eventually([&] { return Covered(shot(), Box{300, 0, 500, 150}); })) << hack_->output();
    ASSERT_TRUE(hack_->running()) << hack_->output();
    // The figures run a while: a run that has settled into its frames
    // meets the destroyed window before the closed connection.
    std::this_thread::sleep_for(1s);
    server_.reset();
    code = hack_->waitFor(e2e::kAtOnce);
    ASSERT_TRUE(code) << "a lost display should end it at once";
    EXPECT_EQ(*code, 1);
    EXPECT_NE(hack_->output().find("velkaris: the connection to the X display was lost"), std::string::npos)
        << hack_->output();
    EXPECT_TRUE(!std::filesystem::exists(config_) || std::filesystem::is_empty(config_));
}

}  // namespace
