// Device contexts of windows.
#include "platform/desktop.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/trace.h"
#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/window_table.h"

using platform::TheDesktop;

HDC GetDC(HWND window) {
    auto& desktop = TheDesktop();
    platform::Window* w = desktop.windows().find(window);
    if (!w || !w->surface || desktop.faults().shouldFail(platform::Fault::GetDC)) return 0;
    platform::gdi::DrawTarget target;
    target.surface = w->surface.get();
    target.clip = platform::gdi::Box{0, 0, w->surface->width(), w->surface->height()};
    target.changed = &w->changed;
    target.window = window;
    HDC dc = desktop.dcs().open(target);
    if (dc && desktop.trace().traces(window)) desktop.trace().line("GetDC");
    return dc;
}

SHORT ReleaseDC(HWND window, HDC dc) {
    auto& desktop = TheDesktop();
    auto* context = desktop.dcs().find(dc);
    if (!context || context->target.window != window) return 0;
    if (desktop.trace().traces(window)) desktop.trace().line("ReleaseDC");
    return desktop.dcs().close(dc) ? 1 : 0;
}

void GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return;
    platform::Window* w = TheDesktop().windows().find(window);
    *rect = RECT{0, 0, 0, 0};
    if (!w) return;
    rect->right = static_cast<SHORT>(w->width());
    rect->bottom = static_cast<SHORT>(w->height());
}
