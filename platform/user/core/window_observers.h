// What a program that embeds the platform (the app, a test) may watch of
// the window manager.
#pragma once

#include <functional>

#include "platform/types.h"

namespace platform {

struct WindowObservers {
    // A top-level window has been made, before its WM_CREATE.
    std::function<void(HWND)> topLevelCreated;
    // A WM_TIMER message has been dispatched to a window.
    std::function<void(HWND)> timerDispatched;
    // A dialog window has been made from template `id`, before WM_INITDIALOG.
    std::function<void(HWND, UINT id)> dialogCreated;
};

}  // namespace platform
