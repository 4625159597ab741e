// Short ways to the desktop's window manager parts, for the platform's
// window code.
#pragma once

#include "platform/desktop.h"
#include "platform/host/host.h"
#include "platform/user/window_system.h"
#include "platform/user/window_table.h"

namespace platform::user {

inline WindowSystem& Sys() { return TheDesktop().windowSystem(); }
inline WindowTable& Windows() { return TheDesktop().windows(); }
inline Host& TheHost() { return TheDesktop().host(); }
inline Window* Find(HWND window) { return window ? Windows().find(window) : nullptr; }

}  // namespace platform::user
