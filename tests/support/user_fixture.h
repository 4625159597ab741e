// A fresh instance of the module on a headless host of 640 x 480, with
// control.ini in a temporary folder, an instance handle, and a log of the
// messages that windows of the test class receive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/desktop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/kernel.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/profile/profile_store.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/window_core.h"
#include "platform/user/core/window_tree.h"
#include "platform/user/help/help_engine.h"
#include "resources/module_resources.h"
#include "tests/support/fresh_instance.h"

namespace user_testing {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What windows of the class "TestWindow" are told, and how they answer:
// a reply for a message number overrides DefWindowProc.
struct TestWindows {
    std::vector<Logged> log;
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> replies;

    std::vector<UINT> messagesOf(HWND window) const {
        std::vector<UINT> out;
        for (const Logged& l : log)
            if (l.window == window) out.push_back(l.message);
        return out;
    }
    size_t count(HWND window, UINT message) const {
        size_t n = 0;
        for (const Logged& l : log) n += l.window == window && l.message == message;
        return n;
    }
};

inline TestWindows& Windows() {
    static TestWindows windows;
    return windows;
}

inline LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Windows().log.push_back(Logged{window, message, wParam, lParam});
    auto it = Windows().replies.find(message);
    if (it != Windows().replies.end()) return it->second(window, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

class UserFixture : public testing_support::FreshInstanceTest {
protected:
    // No test runs for longer than this on the virtual clock.
    static constexpr uint32_t kTimeLimit = 3600 * 1000;

    void SetUp() override { Start(640, 480, 1); }
    void TearDown() override {
        platform::TheDesktop().trace().stop();
        EXPECT_FALSE(host_->timedOut()) << "the run went on for an hour of virtual time";
    }

    void Start(int width, int height, int scale) {
        auto& desktop = platform::TheDesktop();
        auto host = std::make_unique<platform::HeadlessHost>(width, height, scale);
        host_ = host.get();
        host_->setTimeLimit(kTimeLimit);
        desktop.setHost(std::move(host));
        InstallModuleResources();
        desktop.StartFreshInstance();
        desktop.profiles().setFolder(dir_.path());
        instance_ = desktop.handles().allocate();
        Windows() = TestWindows{};
        WNDCLASS wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = instance_;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = "TestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    // A top-level window of the test class.
    HWND Popup(SHORT x, SHORT y, SHORT w, SHORT h, HWND owner = 0, DWORD exStyle = 0,
               DWORD style = WS_POPUP | WS_VISIBLE) {
        return CreateWindowEx(exStyle, "TestWindow", "", style, x, y, w, h, owner, 0, instance_, nullptr);
    }

    // Runs the message loop as WinMain does until the quit message.
    SHORT RunLoop() {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return static_cast<SHORT>(msg.wParam);
    }

    // Handles every message there is now, then shows the screen.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        platform::TheDesktop().present();
    }

    // No window waits to be painted.
    bool AllPainted() {
        auto& table = platform::TheDesktop().windows();
        std::function<bool(HWND)> painted = [&](HWND h) {
            const platform::Window* w = table.find(h);
            if (!w) return true;
            if (!w->update.empty() && IsWindowVisible(h)) return false;
            for (HWND c : w->children)
                if (!painted(c)) return false;
            return true;
        };
        for (HWND h : table.topLevel())
            if (!painted(h)) return false;
        return true;
    }

    platform::gdi::Surface& SurfaceOf(HWND window) { return *platform::TheDesktop().windows().find(window)->surface; }

    platform::HeadlessHost& host() { return *host_; }
    platform::WindowCore& system() { return platform::TheDesktop().windowCore(); }
    platform::HelpEngine& helpEngine() { return platform::TheDesktop().help(); }

    platform::HeadlessHost* host_ = nullptr;
    HINSTANCE instance_ = 0;
};

}  // namespace user_testing
