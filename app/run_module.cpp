#include "app/run_module.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/instance_lock.h"
#include "framework/startup.h"
#include "platform/desktop.h"
#include "platform/gdi/image_file.h"
#include "platform/gdi/trace.h"
#include "platform/host/headless_host.h"
#include "platform/host/sdl_desktop_host.h"
#include "platform/host/sdl_host.h"
#include "platform/kernel.h"
#include "platform/kernel/handle_allocator.h"
#include "platform/profile/profile_store.h"
#include "platform/user.h"
#include "platform/user/message_pump.h"
#include "platform/user/window_system.h"
#include "platform/user/window_table.h"
#include "resources/module_resources.h"

namespace {

// A headless run without --ticks ends after this many ticks.
constexpr long kDefaultHeadlessTicks = 100;

bool IsSaverCommand(const std::string& text) {
    for (const char* word : {"/s", "-s", "s"})
        if (lstrcmpi(text.c_str(), word) == 0) return true;
    return false;
}

// Whether a file can be written there, tried before the run starts so that
// a bad path is told at once.
bool Writable(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(out);
}

std::unique_ptr<platform::Host> MakeHost(const HostOptions& options,
                                         platform::HeadlessHost*& headless, std::string& error) {
    if (options.headless) {
        auto host = std::make_unique<platform::HeadlessHost>(options.headless->width,
                                                             options.headless->height);
        if (options.clock) host->setCalendarStart(*options.clock);
        if (!options.desktopImage.empty()) {
            auto picture = platform::gdi::ReadImage(options.desktopImage, error);
            if (!picture) return nullptr;
            host->setDesktopPicture(*picture);
        }
        headless = host.get();
        return host;
    }
    platform::SdlHostOptions sdl;
    if (options.windowed) sdl.windowedSize = std::make_pair(options.windowed->width, options.windowed->height);
    sdl.desktopImage = options.desktopImage;
    if (options.clock) sdl.calendarStart = *options.clock;
    // The dialogs of configuration mode are windows of the desktop, each of
    // its own; the saver, or a run in one window, is one screen.
    if (!IsSaverCommand(options.commandLine) && !options.windowed)
        return platform::SdlDesktopHost::Create(sdl, error);
    return platform::SdlHost::Create(sdl, error);
}

// The help file lies beside the program in the build, and in the data
// folder once installed.
std::vector<std::filesystem::path> HelpFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(program.parent_path());
    folders.emplace_back(VELKARIS_DATA_DIR);
    return folders;
}

}  // namespace

int RunModule(const HostOptions& options) {
    auto& desktop = platform::TheDesktop();
    if (options.root || options.windowId) {
        std::fprintf(stderr, "velkaris: drawing into an existing X window is not available yet\n");
        return 1;
    }
    if (!options.record.empty()) {
        std::fprintf(stderr, "velkaris: recording a run as an animated picture is not available yet\n");
        return 1;
    }
    if (!options.trace.empty() && !Writable(options.trace)) {
        std::fprintf(stderr, "velkaris: cannot write the trace %s\n", options.trace.c_str());
        return 2;
    }
    if (!options.frame.empty()) {
        if (!options.headless) {
            std::fprintf(stderr, "velkaris: --frame goes with --headless\n");
            return 2;
        }
        if (!Writable(options.frame)) {
            std::fprintf(stderr, "velkaris: cannot write the picture %s\n", options.frame.c_str());
            return 2;
        }
    }
    if (!options.configDir.empty()) desktop.profiles().setFolder(options.configDir);
    desktop.windowSystem().help().setFolders(HelpFolders());

    std::string error;
    std::vector<ScriptedInput> script;
    if (!options.input.empty()) {
        auto read = ReadInputScript(options.input, error);
        if (!read) {
            std::fprintf(stderr, "velkaris: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*read);
    }
    platform::HeadlessHost* headless = nullptr;
    auto host = MakeHost(options, headless, error);
    if (!host) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return options.headless ? 2 : 1;
    }
    for (const ScriptedInput& input : script) headless->schedule(input.at, input.event);
    desktop.setHost(std::move(host));

    // A running instance holds the lock, in either mode; any instance that
    // finds it taken has a previous instance (a saver then ends at once,
    // the configuration dialog opens all the same).
    std::optional<InstanceLock> lock = InstanceLock::Acquire(desktop.profiles().folder());
    const bool previousRuns = !lock.has_value();

    InstallModuleResources();
    desktop.StartFreshInstance();
    const HINSTANCE instance = desktop.handles().allocate();
    const HINSTANCE previous = previousRuns ? static_cast<HINSTANCE>(instance + 1) : 0;

    HWND saver = 0;
    long ticks = 0;
    const long tickLimit = headless ? options.ticks.value_or(kDefaultHeadlessTicks) : 0;
    auto& observers = desktop.windowSystem().observers();
    observers.topLevelCreated = [&](HWND window) {
        const platform::Window* w = desktop.windows().find(window);
        if (saver || !w || lstrcmpi(w->className.c_str(), SAVER_CLASS_NAME) != 0) return;
        saver = window;
        if (!options.trace.empty() && desktop.trace().start(w->width(), w->height(), options.trace))
            desktop.trace().setWindow(window);
    };
    observers.timerDispatched = [&](HWND window) {
        if (window != saver || tickLimit <= 0 || ++ticks != tickLimit) return;
        // The picture of the last tick is shown before the run ends.
        platform::user::Present();
        headless->requestQuit();
    };

    std::string commandLine = options.commandLine;
    const SHORT exitCode = WinMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);
    desktop.trace().stop();

    if (headless && !options.frame.empty()) {
        if (!platform::gdi::WriteImage(headless->finalScreen(), options.frame, error)) {
            std::fprintf(stderr, "velkaris: %s\n", error.c_str());
            return 2;
        }
    }
    return static_cast<unsigned short>(exitCode) & 0xFF;
}
