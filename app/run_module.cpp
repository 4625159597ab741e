#include "app/run_module.h"

#include <cstdio>
#include <ctime>

#include "platform/desktop.h"
#include "platform/gdi/image_file.h"
#include "platform/gdi/trace.h"
#include "platform/kernel.h"
#include "platform/profile/profile_store.h"
#include "platform/user/window_table.h"
#include "resources/module_resources.h"
#include "saver/figures.h"
#include "saver/random.h"
#include "settings/settings_store.h"

// Until the window system exists, a saver-mode run draws batches of figures
// headless, one per tick, and writes the picture.
int RunModule(const HostOptions& options) {
    auto& desktop = platform::TheDesktop();
    InstallModuleResources();
    if (!options.configDir.empty()) desktop.profiles().setFolder(options.configDir);
    desktop.StartFreshInstance();

    if (!options.headless || lstrcmpi(options.commandLine.c_str(), "/s") != 0) {
        std::fprintf(stderr, "velkaris: for now only a headless saver run works: "
                             "velkaris --headless 640x480 --ticks 100 --frame out.png /s\n");
        return 1;
    }
    const int w = options.headless->width;
    const int h = options.headless->height;
    platform::Window record;
    record.rect = RECT{0, 0, static_cast<SHORT>(w), static_cast<SHORT>(h)};
    HWND window = desktop.windows().create(std::move(record), 0);
    if (!options.trace.empty()) {
        if (!desktop.trace().start(w, h, options.trace)) {
            std::fprintf(stderr, "velkaris: cannot write the trace %s\n", options.trace.c_str());
            return 2;
        }
        desktop.trace().setWindow(window);
    }

    LoadString(AppInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
    LoadSaverTexts();
    ReadSaverSettings();
    FigureCount = 0;
    long long now = options.clock.value_or(static_cast<long long>(std::time(nullptr)));
    SeedRandom(static_cast<WORD>(now & 0xFFFF));
    long ticks = options.ticks.value_or(100);
    for (long t = 1; t <= ticks; ++t) {
        desktop.trace().comment("tick " + std::to_string(t));
        DrawFigureBatch(window);
    }
    desktop.trace().stop();

    if (!options.frame.empty()) {
        std::string error;
        if (!platform::gdi::WriteImage(*desktop.windows().find(window)->surface, options.frame, error)) {
            std::fprintf(stderr, "velkaris: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}
