// The fixture of the end-to-end tests: an X server of the test's own, the
// test's output folder under build/test-output/e2e/, xdotool, screenshots
// and programs started by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/image_file.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/test_pictures.h"
#include "tests/e2e/x11_probe.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/ci.h"

namespace e2e {

using namespace std::chrono_literals;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "xdotool"})
            if (!e2e::HaveProgram(program)) SKIP_UNLESS_ON_CI(program + std::string(" is not installed"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        output_ = std::filesystem::path(VELKARIS_TEST_OUTPUT) / "e2e" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(output_);
        std::filesystem::create_directories(output_);
        config_ = output_ / "config";
        server_ = std::make_unique<e2e::XvfbServer>(kWidth, kHeight, output_ / "xvfb.log", 24, serverArguments());
    }
    // More arguments for the test's X server.
    virtual std::vector<std::string> serverArguments() const { return {}; }

    // control.ini in the settings folder of the programs the test starts
    // (`config_`, made when first written).
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(config_);
        std::ofstream out(config_ / "control.ini", std::ios::binary);
        out << text;
    }
    std::string settings() const {
        std::ifstream in(config_ / "control.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Starts openbox on the display (or on `display`, an X server nested in
    // the test's own) and waits until it manages it; skips the test when it
    // is not installed. Openbox names its own window on the root early in
    // its start; a window mapped before its start ends may wait unmanaged
    // until openbox's next event, so the test waits until openbox has given
    // the keyboard to its own window, the last step of its start.
    void startWindowManager(const std::string& display = "") {
        if (!e2e::HaveProgram("openbox")) SKIP_UNLESS_ON_CI("openbox is not installed");
        const std::vector<std::string> on = {"DISPLAY=" + (display.empty() ? this->display() : display)};
        windowManager_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, on, output_ / "openbox.log");
        ASSERT_TRUE(Eventually([&] {
            ChildProcess focus({"xdotool", "getwindowfocus", "getwindowname"}, on, output_ / "openbox-focus.out");
            focus.waitFor(10s);
            return focus.output() == "Openbox\n";
        })) << "openbox did not take the display:\n"
            << windowManager_->output();
    }

    // What a program prints, without the last line end.
    std::string outputOf(const std::vector<std::string>& argv) {
        ChildProcess run(argv, environment(), output_ / "asked.out");
        run.waitFor(10s);
        std::string text = run.output();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // What xdotool answers.
    std::string ask(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return outputOf(argv);
    }
    std::string focusName() { return ask({"getwindowfocus", "getwindowname"}); }

    // The window of that name has the keyboard, or gets it in time.
    ::testing::AssertionResult focusOn(const std::string& name) {
        return Eventually([&]() -> ::testing::AssertionResult {
            const std::string now = focusName();
            if (now.find(name) != std::string::npos) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the keyboard is with \"" << now << "\", not \"" << name << "\"";
        });
    }

    const std::string& display() const { return server_->display(); }
    std::vector<std::string> environment() const { return {server_->environment()}; }

    void xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(e2e::Run(argv, environment()), 0) << "xdotool failed";
    }

    Surface shot(const std::string& keepAs = "") {
        Surface s = e2e::Screenshot(display());
        if (!keepAs.empty()) keep(s, keepAs);
        return s;
    }

    void keep(const Surface& s, const std::string& name) {
        std::string error;
        EXPECT_TRUE(platform::gdi::WriteImage(s, (output_ / name).string(), error)) << error;
    }

    // Starts a program with its output into `log` in the test's folder; what
    // an earlier program wrote there is gone before the new one starts.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, const std::string& log) {
        std::filesystem::remove(output_ / log);
        return std::make_unique<ChildProcess>(argv, environment(), output_ / log);
    }

    // Looks at the screen until `holds` says yes of it (or the time is up);
    // the last look.
    template <typename Condition>
    Surface screenWhen(Condition holds, std::chrono::milliseconds timeout = kPatience) {
        Surface s;
        Eventually([&] { return holds(s = shot()); }, timeout);
        return s;
    }
    // Whether the screen comes to differ from `before`.
    bool screenChangesFrom(const Surface& before) {
        return Eventually([&] { return !e2e::DifferenceBounds(before, shot()).empty(); });
    }
    // Waits until the screen differs from `before`, and then until it
    // stands still (two looks alike, so that a dialog is drawn whole); that
    // screen. A screen that does not change fails the test.
    Surface waitForNewPicture(const Surface& before) {
        if (!screenChangesFrom(before)) {
            ADD_FAILURE() << "the screen did not change";
            return shot();
        }
        Surface last = shot();
        return screenWhen([&](const Surface& now) {
            const bool still = now.pixels() == last.pixels();
            last = now;
            return still;
        });
    }
    // Whether the screen shows `expected` (a picture of all of it) in
    // `areas` (everywhere when none); else how many pixels differ where.
    ::testing::AssertionResult showsNow(const Surface& expected, const std::vector<Box>& areas = {}) {
        const e2e::Area area(expected.width(), expected.height(),
                             areas.empty() ? std::vector<Box>{Box{0, 0, expected.width(), expected.height()}} : areas);
        const e2e::Comparison c = e2e::Compare(shot(), expected, area);
        if (c.differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << c.differing << " of " << c.compared << " pixels differ within " << c.bounds.left << ","
               << c.bounds.top << " - " << c.bounds.right << "," << c.bounds.bottom;
    }
    // The same, now or in time.
    ::testing::AssertionResult shows(const Surface& expected, const std::vector<Box>& areas = {}) {
        return Eventually([&] { return showsNow(expected, areas); });
    }

    // Another program's window on `box` of the screen, painted in `rgb`
    // (hex RRGGBB; an input-only window when empty), there while the
    // process lives.
    struct OtherWindow {
        std::unique_ptr<ChildProcess> process;
        std::string id;  // its X id, as the probe prints it
    };
    OtherWindow otherWindow(const Box& box, const std::string& rgb, const std::string& log) {
        const std::string geometry = std::to_string(box.width()) + "x" + std::to_string(box.height()) + "+" +
                                     std::to_string(box.left) + "+" + std::to_string(box.top);
        OtherWindow w;
        w.process = rgb.empty() ? start({VELKARIS_X11PROBE, "input-window", geometry}, log)
                                : start({VELKARIS_X11PROBE, "window", geometry, rgb}, log);
        const auto id = Eventually([&]() -> std::optional<std::string> {
            std::istringstream in(w.process->output());
            for (std::string line; std::getline(in, line);)
                if (line.rfind("window ", 0) == 0) return line.substr(7);
            return std::nullopt;
        });
        if (id) w.id = *id;
        return w;
    }

    std::filesystem::path output_;
    std::filesystem::path config_;
    std::unique_ptr<e2e::XvfbServer> server_;
    std::unique_ptr<ChildProcess> windowManager_;  // goes before the server
};

// Whether `text` holds `line` as a line of its own.
inline bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

// Waits until the program has printed `line`.
inline bool WaitForLine(const ChildProcess& child, const std::string& line, std::chrono::milliseconds timeout) {
    return Eventually([&] { return HasLine(child.output(), line); }, timeout);
}

}  // namespace e2e
