/*
 * Turns a HostRequest into a host that the caller owns. MakeHost picks one of three helpers by the
 * requested screen: in memory, into a foreign window, or on the display. The memory helper is the
 * same on every platform, while the other two are compiled in one of three versions, for Windows,
 * for the browser and for the rest. Each helper copies the request's fields into its backend's
 * options and hands on the error string, and only the memory helper fills in the headless pointer.
 */
#include "platform/api/host_factory.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/image_file.h"
#include "platform/host/headless/headless_host.h"
#ifdef _WIN32
#include "platform/host/win32/win32_hosts.h"
#include "platform/host/win32/win32_preview_host.h"
#elif !defined(__EMSCRIPTEN__)
#include "platform/host/sdl/sdl_desktop_host.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/x11/x11_screen_host.h"
#include "platform/host/x11/x11_window_host.h"
#endif

namespace platform {

namespace {

MadeHost InMemory(const HostRequest& request, std::string& error) {
    // Without a size the screen in memory is 640 by 480.
    const auto [width, height] = request.size.value_or(std::make_pair(640, 480));
    auto host = std::make_unique<HeadlessHost>(width, height);
    if (request.calendarStart) host->setCalendarStart(*request.calendarStart);
    if (!request.desktopImage.empty()) {
        auto picture = gdi::ReadImage(request.desktopImage, error);
        // An unreadable picture ends the whole request: the half-built host is destroyed on return
        // and the caller gets an empty MadeHost.
        if (!picture) return {};
        host->setDesktopPicture(*picture);
    }
    // Taken before the move, because host.get() is null afterwards. The pointer owns nothing and
    // is valid only as long as the host that MadeHost::host owns.
    HeadlessHost* headless = host.get();
    return MadeHost{std::move(host), headless};
}

#ifdef _WIN32

// Shared by the three kinds of Windows host. The size stays an optional, so a missing size reaches
// the backend as missing and not as some default.
Win32HostOptions Win32OptionsFor(const HostRequest& request) {
    Win32HostOptions options;
    options.windowedSize = request.size;
    options.desktopImage = request.desktopImage;
    options.calendarStart = request.calendarStart;
    options.owner = request.owner;
    return options;
}

MadeHost IntoForeignWindow(const HostRequest& request, std::string& error) {
    return MadeHost{Win32PreviewHost::Create(request.window, Win32OptionsFor(request), error), nullptr};
}

MadeHost OnDisplay(const HostRequest& request, std::string& error) {
    if (request.screen == HostRequest::Screen::DesktopWindows)
        return MadeHost{MakeWin32DesktopHost(Win32OptionsFor(request), error), nullptr};
    return MadeHost{MakeWin32ScreenHost(Win32OptionsFor(request), error), nullptr};
}

#elif defined(__EMSCRIPTEN__)
// In the browser there is no display but the page's canvas, whose host the
// page makes itself (platform/host/web).
MadeHost IntoForeignWindow(const HostRequest&, std::string& error) {
    // The reason is set by hand here, as no backend is called that could give one.
    error = "there is no X display in the browser";
    return {};
}

MadeHost OnDisplay(const HostRequest&, std::string& error) {
    error = "there is no display in the browser but the page's canvas";
    return {};
}
#else
// Only the window, the picture and the start time go over: size and owner of the request have no
// part here.
MadeHost IntoForeignWindow(const HostRequest& request, std::string& error) {
    X11WindowHostOptions options;
    options.window = request.window;
    options.desktopImage = request.desktopImage;
    options.calendarStart = request.calendarStart;
    return MadeHost{X11WindowHost::Create(options, error), nullptr};
}

// Whether the display is an X server that the saver's window can go to
// directly: DISPLAY names one, no Wayland desktop is there (whose X server
// is one client of many), and SDL is not asked for another driver.
bool OnX11() {
    // A variable that is present but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // The pointer may be null. The strcmp below is reached only after set() has found a value that
    // is not empty. With DISPLAY=:0 and no WAYLAND_DISPLAY, the driver "x11" gives true and
    // "wayland" gives false.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return set("DISPLAY") && !set("WAYLAND_DISPLAY") && (!set("SDL_VIDEODRIVER") || std::strcmp(driver, "x11") == 0);
}

MadeHost OnDisplay(const HostRequest& request, std::string& error) {
    // The full screen on X11 goes without SDL: it shows and goes at once.
    if (request.screen == HostRequest::Screen::Display && !request.size && OnX11()) {
        X11ScreenHostOptions options;
        options.desktopImage = request.desktopImage;
        options.calendarStart = request.calendarStart;
        return MadeHost{X11ScreenHost::Create(options, error), nullptr};
    }
    // What is left for SDL: any request with a size, separate desktop windows, and a full screen
    // where OnX11 says no.
    SdlHostOptions options;
    options.windowedSize = request.size;
    options.desktopImage = request.desktopImage;
    options.calendarStart = request.calendarStart;
    if (request.screen == HostRequest::Screen::DesktopWindows)
        return MadeHost{SdlDesktopHost::Create(options, error), nullptr};
    return MadeHost{SdlHost::Create(options, error), nullptr};
}
#endif

}  // namespace

MadeHost MakeHost(const HostRequest& request, std::string& error) {
    switch (request.screen) {
    case HostRequest::Screen::Memory:
        return InMemory(request, error);
    case HostRequest::Screen::ForeignWindow:
        return IntoForeignWindow(request, error);
    case HostRequest::Screen::Display:
    case HostRequest::Screen::DesktopWindows:
        return OnDisplay(request, error);
    }
    // The switch names each enumerator and has no default, so a compiler can warn when a new one
    // is added. Only a value outside the enum gets here, and error is then left untouched.
    return {};
}

}  // namespace platform
