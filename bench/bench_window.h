// A fresh instance of the module on a headless host with one window record
// of the given size, for the benchmarks that draw as the saver does.
#pragma once

#include <memory>

#include "platform/api/desktop.h"
#include "platform/gdi/surface.h"
#include "platform/host/headless/headless_host.h"
#include "platform/user/core/window_tree.h"
#include "resources/module_resources.h"

inline HWND FreshBenchWindow(int width, int height, platform::gdi::Pixel fill = 0) {
    auto& desktop = platform::TheDesktop();
    desktop.setHost(std::make_unique<platform::HeadlessHost>(width, height));
    InstallModuleResources();
    desktop.StartFreshInstance();
    platform::Window record;
    record.rect = RECT{0, 0, static_cast<SHORT>(width), static_cast<SHORT>(height)};
    return desktop.windows().create(std::move(record), fill);
}
