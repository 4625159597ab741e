/*
 * Owns the window manager's state, and makes the fonts on first use. The constructor only stores
 * the parts handed in, so setHost must come before the first call of host(), which otherwise ends
 * the program. reset() clears the state table by table for a new instance.
 */
#include "platform/user/core/window_core.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/graphics.h"
#include "platform/text/font.h"

namespace platform {

// Windows, icons and menus are all given the same handle allocator.
WindowCore::WindowCore(const WindowCoreParts& parts)
    : parts_(parts), windows_(parts.handles), icons_(parts.handles), menus_(parts.handles) {}

WindowCore::~WindowCore() = default;

text::FontCatalog& WindowCore::fonts() {
    if (!fonts_)
        fonts_ = std::make_unique<text::FontCatalog>(
            [](const std::string& message) { std::fprintf(stderr, "velkaris: %s\n", message.c_str()); });
    return *fonts_;
}

DcTable& WindowCore::dcs() { return parts_.graphics.dcs(); }

Host& WindowCore::host() {
    if (!host_) {
        // A programming error of the caller: app/ (or a test) chooses the
        // host before anything reaches the screen, the clock or the input.
        std::fputs("velkaris: the platform was used before a host was set\n", stderr);
        std::abort();
    }
    return *host_;
}

void WindowCore::setHost(Host* host) {
    // A null host leaves the present one in place, but the screen is still reset.
    if (host) host_ = host;
    screen_.reset();
}

long WindowCore::tickOfTracedWindow(HWND window) {
    // Only one window is counted at a time; asking for another starts again at 1.
    if (window != tickWindow_) {
        tickWindow_ = window;
        ticks_ = 0;
    }
    return ++ticks_;
}

void WindowCore::reset() {
    windows_.reset();
    classes_.removeModuleClasses();
    registeredMessages_.reset();
    queue_.reset();
    timers_.reset();
    hooks_.reset();
    focus_ = FocusState{};
    keys_.reset();
    screen_.reset();
    icons_.reset();
    menus_.reset();
    pointers_.reset();
    // Callbacks are dropped too, so observers must be set again after a reset; the host stays.
    observers_ = WindowObservers{};
    tickWindow_ = 0;
    ticks_ = 0;
    cursor_.reset();
}

}  // namespace platform
