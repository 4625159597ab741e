// Short ways to the desktop's window manager parts, for the platform's
// window code.
#pragma once

#include "platform/api/desktop.h"
#include "platform/host/host.h"
#include "platform/user/core/window_core.h"
#include "platform/user/core/window_tree.h"

namespace platform::user {

inline WindowSystem& Sys() { return TheDesktop().windowSystem(); }
inline WindowTable& Windows() { return TheDesktop().windows(); }
inline Host& TheHost() { return TheDesktop().host(); }
inline Window* Find(HWND window) { return window ? Windows().find(window) : nullptr; }

}  // namespace platform::user
