// Invalidation, erasing and painting.
#include "platform/user/core/paint.h"

#include <string>

#include "platform/gdi/dc.h"
#include "platform/kernel/faults.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

// Moves the client box to the origin, because client pixels count from the client area's own
// corner: a client box of 4,20..104,80 gives 0,0..100,60.
gdi::Box ClientSize(WindowCore& core, const Window& w) {
    gdi::Box c = ClientBoxOf(core, w);
    return gdi::Box{0, 0, c.width(), c.height()};
}

gdi::Box ToBox(const RECT& r) { return gdi::Box{r.left, r.top, r.right, r.bottom}; }

// RECT holds 16-bit fields, so only coordinates from -32768 to 32767 come through unchanged.
RECT ToRect(const gdi::Box& b) {
    return RECT{static_cast<SHORT>(b.left), static_cast<SHORT>(b.top), static_cast<SHORT>(b.right),
                static_cast<SHORT>(b.bottom)};
}

}  // namespace

void Invalidate(WindowCore& core, HWND handle, const gdi::Box* part, bool erase) {
    Window* w = core.find(handle);
    if (!w) return;
    gdi::Box all = ClientSize(core, *w);
    gdi::Box b = part ? gdi::Intersect(*part, all) : all;
    if (b.empty()) return;
    // The area is a single rectangle, so it also takes in what lies between two parts: 0,0..10,10
    // joined with 50,50..60,60 gives 0,0..60,60.
    w->update = gdi::Union(w->update, b);
    // The flag is only ever raised here: a later call without `erase` leaves an erase that is
    // already pending in force.
    if (erase) w->erasePending = true;
    // Children lying in that part need painting again too: the parent's
    // painting goes over them.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        Window* child = core.find(c);
        if (!child) continue;
        // A child's rectangle is in its parent's client pixels, so the part is first made relative
        // to the child's window corner and then, below, to its client corner. With the child at
        // 30,40 and a frame of 1 pixel, 0,0..100,100 becomes -30,-40..70,60 and then
        // -31,-41..69,59.
        gdi::Box inChild{b.left - child->rect.left, b.top - child->rect.top, b.right - child->rect.left,
                         b.bottom - child->rect.top};
        gdi::Box inset = ClientBoxOf(core, *child);
        inChild = gdi::Box{inChild.left - inset.left, inChild.top - inset.top, inChild.right - inset.left,
                           inChild.bottom - inset.top};
        // The recursive call crops the part to the child's client area and returns at once when
        // nothing is left, so children outside the part keep their state.
        Invalidate(core, c, &inChild, erase);
    }
}

// Drawing goes to the top-level window's surface, with the origin at this window's client corner.
// Whoever opens the context has to close it, as EraseIfPending, EndPaint and ReleaseDC do.
HDC OpenClientDc(WindowCore& core, HWND handle, const gdi::Box* part) {
    auto place = PlaceOf(core, handle);
    if (!place) return 0;
    gdi::DrawTarget target;
    target.surface = place->top->surface.get();
    target.originX = place->client.left;
    target.originY = place->client.top;
    target.clip = place->clientClip;
    // The clip is in surface pixels, so `part` is shifted by the client corner first: with the
    // client area at 10,30 a part of 0,0..20,20 becomes 10,30..30,50. Intersecting can only narrow
    // the visible clip.
    if (part)
        target.clip =
            gdi::Intersect(target.clip, gdi::Box{place->client.left + part->left, place->client.top + part->top,
                                                 place->client.left + part->right, place->client.top + part->bottom});
    // What is drawn is noted on the top-level window, where Screen::present looks for changes.
    target.changed = &place->top->changed;
    target.window = handle;
    return core.dcs().open(target);
}

bool EraseIfPending(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w || !w->erasePending) return true;
    // Cleared before the message goes out, so that a nested call from the window's procedure finds
    // nothing pending and does not send the erase again.
    w->erasePending = false;
    // An erase can be pending with no update area left; then the whole client area is erased.
    gdi::Box part = w->update.empty() ? ClientSize(core, *w) : w->update;
    HDC dc = OpenClientDc(core, handle, &part);
    if (!dc) return true;
    auto& trace = core.trace();
    if (trace.traces(handle) && !(part == ClientSize(core, *w)))
        trace.comment("clip " + std::to_string(part.left) + " " + std::to_string(part.top) + " " +
                      std::to_string(part.right) + " " + std::to_string(part.bottom));
    LRESULT erased = SendMessage(core, handle, WM_ERASEBKGND, dc, 0);
    core.dcs().close(dc);
    return erased != 0;
}

void PaintFrameAndEraseNow(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w || !ReallyVisible(core, handle)) return;
    SendMessage(core, handle, WM_NCPAINT, 0, 0);
    EraseIfPending(core, handle);
    // Either message may have destroyed the window, so the old pointer must not be used after
    // them.
    w = core.find(handle);
    if (!w) return;
    // A copy, because the procedures called on the way may add or remove children. Walking it
    // backwards handles the lowest child first.
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) PaintFrameAndEraseNow(core, *it);
}

namespace {
HWND FindIn(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    // A hidden window ends the search for its whole subtree, so on the way down each window needs
    // only its own style checked.
    if (!w || !w->visibleStyle()) return 0;
    if (!w->update.empty()) return handle;
    // Children lower in the order are painted first, so the top ones end up on top.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (HWND found = FindIn(core, *it)) return found;
    return 0;
}
}  // namespace

HWND FindWindowToPaint(WindowCore& core, HWND within) {
    // The search may start in the middle of the tree here, so the windows above `within` have to
    // be checked for visibility as well.
    if (within) return ReallyVisible(core, within) ? FindIn(core, within) : 0;
    for (HWND h : core.windows().topLevel())
        if (HWND found = FindIn(core, h)) return found;
    return 0;
}

void InvalidateRect(WindowCore& core, HWND window, const RECT* rect, BOOL erase) {
    if (rect) {
        gdi::Box b = ToBox(*rect);
        Invalidate(core, window, &b, erase != 0);
    } else {
        Invalidate(core, window, nullptr, erase != 0);
    }
}

void ValidateRect(WindowCore& core, HWND window, const RECT* rect) {
    Window* w = core.find(window);
    if (!w) return;
    // The update area is one rectangle: it goes when the validated part
    // covers it.
    if (!rect) {
        w->update = {};
        w->erasePending = false;
        return;
    }
    gdi::Box b = ToBox(*rect);
    // With an update area of 10,10..20,20, validating 0,0..30,30 clears it, while 0,0..15,30
    // changes nothing, as the rest could not be kept as one exact part. Children keep their own
    // update areas.
    if (gdi::Intersect(w->update, b) == w->update) {
        w->update = {};
        w->erasePending = false;
    }
}

BOOL GetUpdateRect(WindowCore& core, HWND window, LPRECT rect, BOOL erase) {
    Window* w = core.find(window);
    if (!w) return FALSE;
    // Copied before the erase below, whose message may change the area or destroy the window. The
    // area itself stays in place: asking for it validates nothing.
    if (rect) *rect = ToRect(w->update);
    if (erase && !w->update.empty()) EraseIfPending(core, window);
    w = core.find(window);
    return w && !w->update.empty() ? TRUE : FALSE;
}

void UpdateWindow(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    if (!w) return;
    // The message is sent directly and handled before the children get theirs, so a parent's
    // painting is finished before the children paint over it.
    if (!w->update.empty() && ReallyVisible(core, window)) SendMessage(core, window, WM_PAINT, 0, 0);
    w = core.find(window);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateWindow(core, *it);
}

HDC BeginPaint(WindowCore& core, HWND window, PAINTSTRUCT* paint) {
    Window* w = core.find(window);
    if (!w || !paint) return 0;
    *paint = PAINTSTRUCT{};
    // A child's frame may have been painted over by its parent's erasing.
    if (w->parent && ClientBoxOf(core, *w) != gdi::Box{0, 0, w->width(), w->height()})
        SendMessage(core, window, WM_NCPAINT, 0, 0);
    w = core.find(window);
    if (!w) return 0;
    // Has to come before the update area is taken, since EraseIfPending clips to that area.
    const bool erased = EraseIfPending(core, window);
    w = core.find(window);
    if (!w) return 0;
    gdi::Box part = w->update;
    // Emptied before the window paints, so that anything invalidated during painting stays noted
    // for the next WM_PAINT.
    w->update = {};
    // fErase tells the painter that the background is still to be erased, hence the reversed
    // value.
    paint->fErase = erased ? FALSE : TRUE;
    paint->rcPaint = ToRect(part);
    paint->hdc = OpenClientDc(core, window, &part);
    // In the trace painting starts and ends as any use of a fresh context
    // does, so that a replay starts from the default attributes too.
    auto& trace = core.trace();
    if (paint->hdc && trace.traces(window)) trace.record(TraceOp::GetDC);
    return paint->hdc;
}

void EndPaint(WindowCore& core, HWND window, const PAINTSTRUCT* paint) {
    if (!paint || !paint->hdc) return;
    const auto* dc = core.dcs().find(paint->hdc);
    // Only a context opened for this very window is closed; an unknown handle or one of another
    // window is left alone.
    if (!dc || dc->target.window != window) return;
    if (core.trace().traces(window)) core.trace().record(TraceOp::ReleaseDC);
    core.dcs().close(paint->hdc);
}

LRESULT PaintItself(WindowCore& core, HWND window, UINT message, const std::function<void()>& paint) {
    // A result other than 0 makes EraseIfPending report the background as erased, and BeginPaint
    // then leaves fErase FALSE.
    if (message != WM_PAINT) return 1;  // the background needs no erasing
    // Validated first: an invalidation made inside `paint` would otherwise be wiped out along with
    // the old area.
    ValidateRect(core, window, nullptr);
    paint();
    return 0;
}

// Device contexts of windows: the client area, clipped to what can be seen
// of it, on the top-level window's surface.
HDC GetDC(WindowCore& core, HWND window) {
    // The fault switch makes the call fail just as it does for an unknown window, with 0 as the
    // result.
    if (!core.find(window) || core.faults().shouldFail(Fault::GetDC)) return 0;
    HDC dc = OpenClientDc(core, window, nullptr);
    if (dc && core.trace().traces(window)) core.trace().record(TraceOp::GetDC);
    return dc;
}

SHORT ReleaseDC(WindowCore& core, HWND window, HDC dc) {
    auto* context = core.dcs().find(dc);
    // The owner is compared before anything is recorded, so a refused release returns 0 and leaves
    // no ReleaseDC in the trace.
    if (!context || context->target.window != window) return 0;
    if (core.trace().traces(window)) core.trace().record(TraceOp::ReleaseDC);
    return core.dcs().close(dc) ? 1 : 0;
}

}  // namespace platform::user
