// What a program that embeds the platform uses of it, besides the API
// headers (platform/*.h) of the system's own code: the desktop, the host it
// asks for, and the files, pictures and traces it reads and writes. The
// program's entries (app/, and web/ for the page) include this and no inner
// header of the platform.
#pragma once

// The desktop: the module's instances, the settings, the trace, what the
// window manager lets be watched.
#include "platform/api/desktop.h"
#include "platform/profile/profile_store.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user/core/window_observers.h"

// The host: chosen by what the run asks for; in memory, with scripted input;
// recorded as it presents.
#include "platform/api/host_factory.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/recording_host.h"
#ifdef __EMSCRIPTEN__
// In the browser: the page's host, and the files it keeps in the browser.
#include "platform/host/web/browser_bridge.h"
#include "platform/host/web/stored_file.h"
#include "platform/host/web/web_host.h"
#endif

// Pictures, files and texts.
#include "platform/gdi/image_file.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/file_system.h"
#include "platform/kernel/output_file.h"

// Drawing traces, for replaying them.
#include "platform/trace/trace_ops.h"

#ifdef _WIN32
// The process on Windows: its start and its memory.
#include "platform/host/win32/win32_process.h"
#endif
