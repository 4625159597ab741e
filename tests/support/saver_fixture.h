// A fresh instance of the module with a window record of a given size whose
// drawing is traced into memory, and control.ini in a temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/desktop.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/host/headless/headless_host.h"
#include "platform/profile/profile_store.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user/core/window_tree.h"
#include "resources/module_resources.h"
#include "tests/support/fresh_instance.h"

class SaverFixture : public testing_support::FreshInstanceTest {
protected:
    void SetUp() override {
        auto& desktop = platform::TheDesktop();
        desktop.setHost(std::make_unique<platform::HeadlessHost>(640, 480));
        InstallModuleResources();
        desktop.StartFreshInstance();
        desktop.profiles().setFolder(dir_.path());
    }
    void TearDown() override { platform::TheDesktop().trace().stop(); }

    // A window record of the size, filled with `fill`, traced from now on.
    HWND MakeWindow(int width, int height, platform::gdi::Pixel fill = 0) {
        auto& desktop = platform::TheDesktop();
        platform::Window record;
        record.rect = RECT{0, 0, static_cast<SHORT>(width), static_cast<SHORT>(height)};
        HWND window = desktop.windows().create(std::move(record), fill);
        desktop.trace().start(width, height);
        desktop.trace().setWindow(window);
        return window;
    }

    const std::vector<std::string>& TraceLines() { return platform::TheDesktop().trace().lines(); }

    // The trace lines that start with `call`, in order.
    std::vector<std::string> Calls(const std::string& call) {
        std::vector<std::string> out;
        for (const auto& line : TraceLines())
            if (line.rfind(call + " ", 0) == 0 || line == call) out.push_back(line);
        return out;
    }

    platform::gdi::Surface& SurfaceOf(HWND window) { return *platform::TheDesktop().windows().find(window)->surface; }

    std::string IniText() { return testing_support::ReadFile(dir_.path() / "control.ini"); }
    void WriteIni(const std::string& text) { testing_support::WriteFile(dir_.path() / "control.ini", text); }
};
