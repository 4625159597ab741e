// The saver on an X screen of two monitors side by side: its window covers
// both, the desktop picture it starts on is the whole X screen, and under a
// window manager it has the keyboard.
#include <algorithm>
#include <tuple>

#include "tests/e2e/display_test.h"
#include "tests/e2e/test_pictures.h"

namespace {

using e2e::ChildProcess;
using e2e::Eventually;
using e2e::Surface;
using namespace std::chrono_literals;

constexpr int kLeftWidth = 640, kLeftHeight = 480;
constexpr int kRightWidth = 600, kRightHeight = 400;

class MonitorsTest : public e2e::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        if (!e2e::HaveProgram("Xephyr")) SKIP_UNLESS_ON_CI("Xephyr is not installed");
        monitors_ = std::make_unique<e2e::MonitorsServer>(
            display(), std::vector<std::pair<int, int>>{{kLeftWidth, kLeftHeight}, {kRightWidth, kRightHeight}},
            output_ / "xephyr.log");
    }

    void TearDown() override {
        if (windowManager_) windowManager_->stop();  // before the server it runs on
    }

    std::unique_ptr<e2e::MonitorsServer> monitors_;
};

// The share of the pixels of the box that show the test pattern.
double PatternShare(const Surface& screen, const Surface& pattern, int left, int top, int right, int bottom) {
    long same = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) same += screen.at(x, y) == pattern.at(x, y);
    return static_cast<double>(same) / ((right - left) * (bottom - top));
}

TEST_F(MonitorsTest, TheSaverCoversEveryMonitorAndStartsOnTheWholeScreen) {
    const int width = kLeftWidth + kRightWidth;
    const Surface pattern = e2e::TestPattern(width, kLeftHeight);
    e2e::SetRootPicture(monitors_->display(), pattern);
    // No opening transition: a few figures go straight onto the desktop
    // picture, a batch every half second.
    writeSettings(
        "[Screen Saver.Velkaris]\r\nintroType=-3\r\n"
        "[Screen Saver.Velkaris Varo1 Fac]\r\nSpeed=500\r\n");
    ChildProcess saver({VELKARIS_BINARY, "--config-dir", config_.string(), "/s"}, {monitors_->environment()},
                       output_ / "velkaris.log");
    ASSERT_TRUE(e2e::WaitForWindow(monitors_->display(), 20s)) << saver.output();

    // Figures on both monitors (each is mirrored into all four quarters of
    // the screen); the rest of each monitor is still the picture the desktop
    // showed there.
    const std::tuple<int, int, int> monitors[] = {{0, kLeftWidth, kLeftHeight}, {kLeftWidth, width, kRightHeight}};
    Surface screen;
    const bool figures = Eventually([&] {
        screen = e2e::Screenshot(monitors_->display());
        return std::all_of(std::begin(monitors), std::end(monitors), [&](const auto& m) {
            return PatternShare(screen, pattern, std::get<0>(m), 0, std::get<1>(m), std::get<2>(m)) < 1.0;
        });
    });
    keep(screen, "monitors.png");
    EXPECT_TRUE(figures) << "no figures on one of the monitors";
    EXPECT_TRUE(saver.running()) << saver.output();
    for (const auto& [left, right, bottom] : monitors) {
        SCOPED_TRACE(testing::Message() << "the monitor from x " << left);
        EXPECT_GT(PatternShare(screen, pattern, left, 0, right, bottom), 0.6)
            << "the desktop picture is not the screen's";
    }
}

// The window over both monitors is one the window manager leaves alone;
// the saver gives it the keyboard itself, or a key would go to whatever
// the window manager had focused.
TEST_F(MonitorsTest, UnderAWindowManagerAKeyEndsTheSaver) {
    startWindowManager(monitors_->display());
    if (IsSkipped() || HasFatalFailure()) return;

    ChildProcess saver({VELKARIS_BINARY, "--config-dir", config_.string(), "/s"}, {monitors_->environment()},
                       output_ / "velkaris.log");
    ASSERT_TRUE(e2e::WaitForWindow(monitors_->display(), 20s)) << saver.output();
    // The saver's window gets the keyboard.
    const auto focusedPid = [&] {
        ChildProcess focus({"xdotool", "getwindowfocus", "getwindowpid"}, {monitors_->environment()},
                           output_ / "focus.out");
        focus.waitFor(10s);
        return focus.output();
    };
    ASSERT_TRUE(Eventually([&] { return focusedPid() == std::to_string(saver.pid()) + "\n"; }))
        << "the keyboard is with the process " << focusedPid() << saver.output();
    ASSERT_TRUE(saver.running()) << saver.output();
    ASSERT_EQ(e2e::Run({"xdotool", "key", "a"}, {monitors_->environment()}), 0);
    const auto ended = saver.waitFor(5s);
    ASSERT_TRUE(ended) << "the key did not reach the saver:\n" << saver.output();
    EXPECT_EQ(*ended, 0) << saver.output();
}

}  // namespace
