// The installed program on a display: installed with `cmake --install` into
// a folder of the test's own, it opens its dialogs and the saver in a
// window through the SDL it loads at run time, and the full-screen saver
// and the hack never load SDL at all (the libraries a process has mapped
// are in /proc/PID/maps).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/e2e/display_test.h"

namespace {

using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::Box;
using e2e::Eventually;
using e2e::Surface;

constexpr const char* kSdl = "libSDL2-2.0.so";

// The files a process has mapped, one a line.
std::string MappedFiles(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Maps(pid_t pid, const std::string& library) { return MappedFiles(pid).find(library) != std::string::npos; }

class InstalledProgram : public e2e::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prefix_ = output_ / "installed";
        const std::string install = std::string("'" CMAKE_COMMAND "' --install '" VELKARIS_BUILD_DIR "' --prefix '") +
                                    prefix_.string() + "' >'" + (output_ / "install.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(install.c_str()), 0) << "cmake --install failed; see " << output_ / "install.log";
        desktop_ = e2e::TestPattern(e2e::kWidth, e2e::kHeight);
        e2e::SetRootPicture(display(), desktop_);
    }
    void TearDown() override {
        if (velkaris_ && velkaris_->running()) velkaris_->stop();
    }

    std::string program(const char* path = "bin/velkaris") const { return (prefix_ / path).string(); }

    std::filesystem::path prefix_;
    Surface desktop_;
    std::unique_ptr<ChildProcess> velkaris_;
};

// The configuration dialog shows as its headless picture does (the same
// desktop picture under it, the same clock), from a process that has SDL
// mapped.
TEST_F(InstalledProgram, OpensTheConfigurationDialogThroughTheSdlItLoads) {
    std::string error;
    const std::string picture = (output_ / "desktop.png").string();
    ASSERT_TRUE(platform::gdi::WriteImage(desktop_, picture, error)) << error;
    const std::string expectedFile = (output_ / "expected.png").string();
    ChildProcess headless({program(), "--headless", "1280x1024", "--desktop", picture, "--config-dir", config_.string(),
                           "--frame", expectedFile, "/c"},
                          {}, output_ / "headless.log");
    ASSERT_EQ(headless.waitFor(20s), 1) << headless.output();
    const auto expected = platform::gdi::ReadImage(expectedFile, error);
    ASSERT_TRUE(expected) << error;

    velkaris_ = start({program(), "--config-dir", config_.string(), "/c"}, "velkaris.log");
    ASSERT_TRUE(e2e::WaitForWindow(display(), 10s)) << velkaris_->output();
    const std::vector<Box> windows = e2e::TopLevelWindows(display());
    ASSERT_FALSE(windows.empty());
    EXPECT_TRUE(shows(*expected, windows));
    keep(shot(), "dialog.png");
    EXPECT_TRUE(Maps(velkaris_->pid(), kSdl)) << MappedFiles(velkaris_->pid());
}

// The saver in a window: a window of the size asked for, from a process
// that has SDL mapped, that shows the desktop picture and runs on.
TEST_F(InstalledProgram, RunsTheSaverInAWindowThroughTheSdlItLoads) {
    velkaris_ = start({program(), "--config-dir", config_.string(), "--windowed", "320x240", "/s"}, "velkaris.log");
    ASSERT_TRUE(Eventually([&] {
        const std::vector<Box> windows = e2e::TopLevelWindows(display());
        return windows.size() == 1 && windows[0].width() == 320 && windows[0].height() == 240;
    })) << velkaris_->output();
    EXPECT_TRUE(Maps(velkaris_->pid(), kSdl)) << MappedFiles(velkaris_->pid());
    EXPECT_TRUE(velkaris_->running()) << velkaris_->output();
}

// The full-screen saver and the hack (as xscreensaver starts it, through
// its folder's link) draw through Xlib alone: SDL is never mapped, while
// Xlib is.
struct PlainRun {
    const char* name;
    const char* path;
    std::vector<std::string> arguments;
};

class InstalledPlainRun : public InstalledProgram, public ::testing::WithParamInterface<PlainRun> {};

TEST_P(InstalledPlainRun, NeverMapsSdl) {
    std::vector<std::string> argv{program(GetParam().path), "--config-dir", config_.string()};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Surface before = shot();
    velkaris_ = start(argv, "velkaris.log");
    // Drawn on the screen: it has started its host and shown what it shows.
    ASSERT_TRUE(Eventually([&] {
        return !e2e::TopLevelWindows(display()).empty() || shot().pixels() != before.pixels();
    })) << velkaris_->output();
    ASSERT_TRUE(velkaris_->running()) << velkaris_->output();
    const std::string maps = MappedFiles(velkaris_->pid());
    EXPECT_NE(maps.find("libX11.so"), std::string::npos) << maps;
    EXPECT_EQ(maps.find(kSdl), std::string::npos) << maps;
}

INSTANTIATE_TEST_SUITE_P(Runs, InstalledPlainRun,
                         ::testing::Values(PlainRun{"FullScreenSaver", "bin/velkaris", {"/s"}},
                                           PlainRun{"Hack", "libexec/xscreensaver/velkaris", {"--root"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
