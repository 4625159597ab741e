#include "platform/host/sdl/sdl_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/sdl/sdl_host.h"
#include "platform/host/x11/x11_resource_dpi.h"
#include "platform/host/x11/x11_root_size.h"

namespace platform::sdl {

std::unique_ptr<Library> LoadForDisplay(std::string& error) {
    if (!DisplayUsable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"), nullptr,
                       error))
        return nullptr;
    return Library::Load(error);
}

std::optional<Display> OpenDisplay(const Library& sdl, std::string& error) {
    const char* x11Display = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + sdl.GetError();
        return std::nullopt;
    }
    Display display;
    if (!DisplayUsable(x11Display, waylandDisplay, chosenDriver, sdl.GetCurrentVideoDriver(), error)) {
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        return std::nullopt;
    }
    display.count = std::max(1, sdl.GetNumVideoDisplays());
    for (int i = 0; i < display.count; ++i) {
        SDL_Rect one{};
        if (sdl.GetDisplayBounds(i, &one) != 0) {
            error = std::string("cannot find the size of the screen: ") + sdl.GetError();
            sdl.QuitSubSystem(SDL_INIT_VIDEO);
            return std::nullopt;
        }
        if (i == 0) display.primary = display.all = one;
        else sdl.UnionRect(&display.all, &one, &display.all);
    }
    display.several = display.count > 1;
    // SDL lists the monitors of the X server's RandR outputs; a screen made
    // of heads it does not list (Xinerama alone) is larger than their union.
    // The X server's own size of the screen is what the saver must cover.
    if (std::strcmp(sdl.GetCurrentVideoDriver(), "x11") == 0) {
        if (auto root = x11::RootSize();
            root && (root->first > display.all.x + display.all.w || root->second > display.all.y + display.all.h)) {
            display.all = SDL_Rect{0, 0, root->first, root->second};
            display.several = true;
        }
    }
    // The density the user set for the desktop (Xft.dpi) first; else the
    // one of the first monitor's size in millimetres, as SDL has it from
    // RandR (none when RandR gives no size).
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (sdl.GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0) hdpi = 0;
    if (std::strcmp(sdl.GetCurrentVideoDriver(), "x11") == 0)
        if (auto set = x11::ResourceDpi()) hdpi = *set;
    std::string warning;
    display.dialogScale = DialogScaleFor(hdpi, std::getenv("VELKARIS_SCALE"), warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return display;
}

}  // namespace platform::sdl
