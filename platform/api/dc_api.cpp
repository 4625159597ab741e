// Device contexts of windows: the client area, clipped to what can be seen
// of it, on the top-level window's surface.
#include "platform/api/desktop.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/faults.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/paint.h"

using platform::TheDesktop;

HDC GetDC(HWND window) {
    auto& desktop = TheDesktop();
    if (!platform::user::Find(window) || desktop.faults().shouldFail(platform::Fault::GetDC)) return 0;
    HDC dc = platform::user::OpenClientDc(window, nullptr);
    if (dc && desktop.trace().traces(window)) desktop.trace().record(platform::TraceOp::GetDC);
    return dc;
}

SHORT ReleaseDC(HWND window, HDC dc) {
    auto& desktop = TheDesktop();
    auto* context = desktop.dcs().find(dc);
    if (!context || context->target.window != window) return 0;
    if (desktop.trace().traces(window)) desktop.trace().record(platform::TraceOp::ReleaseDC);
    return desktop.dcs().close(dc) ? 1 : 0;
}

void GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    platform::Window* w = platform::user::Find(window);
    if (!w) return;
    platform::gdi::Box c = platform::user::ClientBoxOf(*w);
    rect->right = static_cast<SHORT>(c.width());
    rect->bottom = static_cast<SHORT>(c.height());
}
