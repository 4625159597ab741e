// The fixture of the end-to-end tests: an X server of the test's own, the
// test's output folder under build/test-output/e2e/, xdotool, screenshots
// and programs started by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/image_file.h"
#include "tests/e2e/child_process.h"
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

    // Starts openbox on the display and waits until it manages it; skips
    // the test when it is not installed. Openbox names its own window on the
    // root early in its start; a window mapped before its start ends may
    // wait unmanaged until openbox's next event, so the test waits until
    // openbox has given the keyboard to its own window, the last step of
    // its start.
    void startWindowManager() {
        if (!e2e::HaveProgram("openbox")) SKIP_UNLESS_ON_CI("openbox is not installed");
        windowManager_ = start({"openbox"}, "openbox.log");
        ASSERT_TRUE(Eventually([&] { return focusName() == "Openbox"; }))
            << "openbox did not take the display:\n" << windowManager_->output();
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

    // Polls until `holds` is true; false after the timeout.
    template <typename Condition>
    static bool Eventually(Condition holds, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            if (holds()) return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    // The window of that name has the keyboard.
    ::testing::AssertionResult focusOn(const std::string& name) {
        if (Eventually([&] { return focusName().find(name) != std::string::npos; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the keyboard is with \"" << focusName() << "\", not \"" << name
                                             << "\"";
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

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv, const std::string& log) {
        return std::make_unique<ChildProcess>(argv, environment(), output_ / log);
    }

    // Waits until the screen differs from `before`, then a little for the
    // drawing to finish; the new screen.
    Surface waitForChange(const Surface& before, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            Surface now = shot();
            if (!e2e::DifferenceBounds(before, now).empty()) {
                std::this_thread::sleep_for(300ms);
                return shot();
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "the screen did not change";
        return shot();
    }

    std::filesystem::path output_;
    std::filesystem::path config_;
    std::unique_ptr<e2e::XvfbServer> server_;
    std::unique_ptr<ChildProcess> windowManager_;  // goes before the server
};

inline bool WaitForLine(const ChildProcess& child, const std::string& line, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        std::istringstream in(child.output());
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace e2e
