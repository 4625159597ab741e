// Invalidation, erasing and painting.
#include "platform/user/core/paint.h"

#include <string>

#include "platform/gdi/dc.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/geometry.h"

namespace platform::user {

namespace {

gdi::Box ClientSize(const Window& w) {
    gdi::Box c = ClientBoxOf(w);
    return gdi::Box{0, 0, c.width(), c.height()};
}

gdi::Box ToBox(const RECT& r) { return gdi::Box{r.left, r.top, r.right, r.bottom}; }

RECT ToRect(const gdi::Box& b) {
    return RECT{static_cast<SHORT>(b.left), static_cast<SHORT>(b.top), static_cast<SHORT>(b.right),
                static_cast<SHORT>(b.bottom)};
}

}  // namespace

void Invalidate(HWND handle, const gdi::Box* part, bool erase) {
    Window* w = Find(handle);
    if (!w) return;
    gdi::Box all = ClientSize(*w);
    gdi::Box b = part ? gdi::Intersect(*part, all) : all;
    if (b.empty()) return;
    w->update = gdi::Union(w->update, b);
    if (erase) w->erasePending = true;
    // Children lying in that part need painting again too: the parent's
    // painting goes over them.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        Window* child = Find(c);
        if (!child) continue;
        gdi::Box inChild{b.left - child->rect.left, b.top - child->rect.top,
                         b.right - child->rect.left, b.bottom - child->rect.top};
        gdi::Box inset = ClientBoxOf(*child);
        inChild = gdi::Box{inChild.left - inset.left, inChild.top - inset.top,
                           inChild.right - inset.left, inChild.bottom - inset.top};
        Invalidate(c, &inChild, erase);
    }
}

HDC OpenClientDc(HWND handle, const gdi::Box* part) {
    auto place = PlaceOf(handle);
    if (!place) return 0;
    gdi::DrawTarget target;
    target.surface = place->top->surface.get();
    target.originX = place->client.left;
    target.originY = place->client.top;
    target.clip = place->clientClip;
    if (part)
        target.clip = gdi::Intersect(
            target.clip, gdi::Box{place->client.left + part->left, place->client.top + part->top,
                                  place->client.left + part->right,
                                  place->client.top + part->bottom});
    target.changed = &place->top->changed;
    target.window = handle;
    return TheDesktop().dcs().open(target);
}

bool EraseIfPending(HWND handle) {
    Window* w = Find(handle);
    if (!w || !w->erasePending) return true;
    w->erasePending = false;
    gdi::Box part = w->update.empty() ? ClientSize(*w) : w->update;
    HDC dc = OpenClientDc(handle, &part);
    if (!dc) return true;
    auto& trace = TheDesktop().trace();
    if (trace.traces(handle) && !(part == ClientSize(*w)))
        trace.comment("clip " + std::to_string(part.left) + " " + std::to_string(part.top) + " " +
                      std::to_string(part.right) + " " + std::to_string(part.bottom));
    LRESULT erased = SendMessage(handle, WM_ERASEBKGND, dc, 0);
    TheDesktop().dcs().close(dc);
    return erased != 0;
}

void PaintFrameAndEraseNow(HWND handle) {
    Window* w = Find(handle);
    if (!w || !ReallyVisible(handle)) return;
    SendMessage(handle, WM_NCPAINT, 0, 0);
    EraseIfPending(handle);
    w = Find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) PaintFrameAndEraseNow(*it);
}

namespace {
HWND FindIn(HWND handle) {
    Window* w = Find(handle);
    if (!w || !w->visibleStyle()) return 0;
    if (!w->update.empty()) return handle;
    // Children lower in the order are painted first, so the top ones end up on top.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (HWND found = FindIn(*it)) return found;
    return 0;
}
}  // namespace

HWND FindWindowToPaint(HWND within) {
    if (within) return ReallyVisible(within) ? FindIn(within) : 0;
    for (HWND h : Windows().topLevel())
        if (HWND found = FindIn(h)) return found;
    return 0;
}

}  // namespace platform::user

using namespace platform::user;

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (rect) {
        platform::gdi::Box b = ToBox(*rect);
        Invalidate(window, &b, erase != 0);
    } else {
        Invalidate(window, nullptr, erase != 0);
    }
}

void ValidateRect(HWND window, const RECT* rect) {
    platform::Window* w = Find(window);
    if (!w) return;
    // The update area is one rectangle: it goes when the validated part
    // covers it.
    if (!rect) {
        w->update = {};
        w->erasePending = false;
        return;
    }
    platform::gdi::Box b = ToBox(*rect);
    if (platform::gdi::Intersect(w->update, b) == w->update) {
        w->update = {};
        w->erasePending = false;
    }
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    platform::Window* w = Find(window);
    if (!w) return FALSE;
    if (rect) *rect = ToRect(w->update);
    if (erase && !w->update.empty()) EraseIfPending(window);
    w = Find(window);
    return w && !w->update.empty() ? TRUE : FALSE;
}

void UpdateWindow(HWND window) {
    platform::Window* w = Find(window);
    if (!w) return;
    if (!w->update.empty() && ReallyVisible(window)) SendMessage(window, WM_PAINT, 0, 0);
    w = Find(window);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateWindow(*it);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    platform::Window* w = Find(window);
    if (!w || !paint) return 0;
    *paint = PAINTSTRUCT{};
    // A child's frame may have been painted over by its parent's erasing.
    if (w->parent && platform::user::ClientBoxOf(*w) != platform::gdi::Box{0, 0, w->width(), w->height()})
        SendMessage(window, WM_NCPAINT, 0, 0);
    w = Find(window);
    if (!w) return 0;
    const bool erased = EraseIfPending(window);
    w = Find(window);
    if (!w) return 0;
    platform::gdi::Box part = w->update;
    w->update = {};
    paint->fErase = erased ? FALSE : TRUE;
    paint->rcPaint = ToRect(part);
    paint->hdc = OpenClientDc(window, &part);
    // In the trace painting starts and ends as any use of a fresh context
    // does, so that a replay starts from the default attributes too.
    auto& trace = platform::TheDesktop().trace();
    if (paint->hdc && trace.traces(window)) trace.record(platform::TraceOp::GetDC);
    return paint->hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return;
    auto& desktop = platform::TheDesktop();
    const auto* dc = desktop.dcs().find(paint->hdc);
    if (!dc || dc->target.window != window) return;
    if (desktop.trace().traces(window)) desktop.trace().record(platform::TraceOp::ReleaseDC);
    desktop.dcs().close(paint->hdc);
}
