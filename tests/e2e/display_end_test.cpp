// How a run on a display ends when it is not the user who ends it: the X
// server going away under it (killed, shut down, reset) and SIGTERM, in
// every mode there is on a display.
#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/display_test.h"
#include "tests/e2e/test_pictures.h"

namespace {

using namespace std::chrono_literals;

struct Mode {
    const char* name;
    std::vector<std::string> arguments;
    int exitOnSigterm;  // the configuration dialog always ends with 1
};

const Mode kModes[] = {
    {"FullScreen", {"/s"}, 0},
    {"Windowed", {"--windowed", "640x480", "/s"}, 0},
    // The configuration dialog with the information box over it: two
    // windows of the desktop, a modal loop inside another.
    {"Dialogs", {"/c"}, 1},
    // Drawing into the root window, as an xscreensaver hack.
    {"Hack", {"--root", "--intro", "-2"}, 0},
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class DisplayEndTest : public e2e::DisplayTest {
protected:
    // Starts velkaris in `mode`, with these variables, and waits until it
    // is up on the display.
    void startIn(const Mode& mode, const std::vector<std::string>& variables = {}) {
        std::vector<std::string> argv{VELKARIS_BINARY, "--config-dir", config_.string()};
        argv.insert(argv.end(), mode.arguments.begin(), mode.arguments.end());
        std::vector<std::string> env = environment();
        env.insert(env.end(), variables.begin(), variables.end());
        const e2e::Surface before = shot();
        velkaris_ = std::make_unique<e2e::ChildProcess>(argv, env, output_ / "velkaris.log");
        if (std::string(mode.name) == "Hack") {
            ASSERT_TRUE(screenChangesFrom(before)) << velkaris_->output();  // the root window turns black
        } else {
            ASSERT_TRUE(e2e::WaitForWindow(display(), 20s)) << velkaris_->output();
        }
        if (std::string(mode.name) == "Dialogs") {
            xdotool({"key", "F1"});
            ASSERT_TRUE(e2e::Eventually([&] {
                return e2e::Run({"xdotool", "search", "--onlyvisible", "--name", "VELKARIS - Information"},
                                environment()) == 0;
            })) << "the information box did not show:\n"
                << velkaris_->output();
        }
        // The run goes on for a while, so that its end finds it well past its start.
        ASSERT_TRUE(e2e::Throughout([&] { return velkaris_->running(); }, 500ms)) << velkaris_->output();
    }

    std::unique_ptr<e2e::ChildProcess> velkaris_;
};

struct ServerEnd {
    const char* name;
    int signal;
};

void PrintTo(const ServerEnd& end, std::ostream* out) { *out << end.name; }

const ServerEnd kServerEnds[] = {{"Killed", SIGKILL}, {"ShutDown", SIGTERM}, {"Reset", SIGHUP}};

class ServerGoneTest : public DisplayEndTest, public ::testing::WithParamInterface<std::tuple<Mode, ServerEnd>> {};

TEST_P(ServerGoneTest, EndsWithinASecondWithOneLine) {
    const auto& [mode, end] = GetParam();
    startIn(mode);
    if (HasFatalFailure()) return;
    ::kill(server_->pid(), end.signal);
    const auto code = velkaris_->waitFor(e2e::kAtOnce);
    ASSERT_TRUE(code) << "velkaris still runs " << e2e::kAtOnce.count() << " ms after the X server went:\n"
                      << velkaris_->output();
    EXPECT_EQ(*code, 1);
    EXPECT_EQ(velkaris_->output(), "velkaris: the connection to the X display was lost\n");
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ServerGoneTest,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kServerEnds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

class SigtermTest : public DisplayEndTest, public ::testing::WithParamInterface<Mode> {};

// As a user starts it: a sanitizer build passes without the test run's
// sanitizer options too.
TEST_P(SigtermTest, EndsTheRunAtOnce) {
    startIn(GetParam(), {"LSAN_OPTIONS="});
    if (HasFatalFailure()) return;
    ::kill(velkaris_->pid(), SIGTERM);
    const auto code = velkaris_->waitFor(e2e::kAtOnce);
    ASSERT_TRUE(code) << "velkaris still runs " << e2e::kAtOnce.count() << " ms after SIGTERM:\n"
                      << velkaris_->output();
    EXPECT_EQ(*code, GetParam().exitOnSigterm) << velkaris_->output();
    EXPECT_EQ(velkaris_->output(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SigtermTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
