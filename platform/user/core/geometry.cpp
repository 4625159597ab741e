/*
 * Works out where windows lie from their rectangles and styles. PlaceOf is the base: it climbs to
 * the top-level window, then adds up the client corners on the way down and clips at each step.
 * Screen positions add the top-level window's corner to that result. Nothing is cached, so each
 * call reads the tree as it stands, and a SurfacePlace should not outlive the window it points to.
 */
#include "platform/user/core/geometry.h"

#include "platform/user.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

// At least 1, since a factor of 0 would make every frame vanish.
int Scale(WindowCore& core) { return std::max(1, core.host().dialogScale()); }

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; testing for any one of them would
// take a plain border for a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

Insets FrameInsets(WindowCore& core, DWORD style, DWORD exStyle) {
    const int s = Scale(core);
    Insets in;
    // DS_MODALFRAME is a dialog's style; on a child window the same bit
    // is its class's own (ES_AUTOHSCROLL, say).
    const bool dialogFrame = (!(style & WS_CHILD) && (style & DS_MODALFRAME)) || (exStyle & WS_EX_DLGMODALFRAME) ||
                             ((style & WS_DLGFRAME) && !(style & WS_BORDER));
    int side = 0;
    // A dialog frame wins over the plain border, with or without a caption. At scale 2 a captioned
    // window without one gets kBorder * 2 on each side, and kCaption * 2 more at the top.
    if (dialogFrame || HasCaption(style)) side = (dialogFrame ? look::kDialogFrame : look::kBorder) * s;
    else if (style & WS_BORDER) side = look::kBorder * s;
    in.left = in.right = in.bottom = in.top = side;
    if (HasCaption(style)) in.top += look::kCaption * s;
    return in;
}

gdi::Box ClientBoxOf(WindowCore& core, const Window& w) {
    Insets in = FrameInsets(core, w.style, w.exStyle);
    gdi::Box b{in.left, in.top, w.width() - in.right, w.height() - in.bottom};
    // A window smaller than its frame gets an empty client box instead of one turned inside out.
    if (b.right < b.left) b.right = b.left;
    if (b.bottom < b.top) b.bottom = b.top;
    return b;
}

namespace {
gdi::Box Offset(const gdi::Box& b, int dx, int dy) {
    return gdi::Box{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
}
}  // namespace

std::optional<SurfacePlace> PlaceOf(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w) return std::nullopt;
    if (w->parent == 0) {
        if (!w->surface) return std::nullopt;
        SurfacePlace p;
        p.top = w;
        p.window = gdi::Box{0, 0, w->width(), w->height()};
        p.client = ClientBoxOf(core, *w);
        gdi::Box all{0, 0, w->surface->width(), w->surface->height()};
        p.windowClip = gdi::Intersect(p.window, all);
        // The surface can be smaller than the window, so both clips stop at its edge.
        p.clientClip = gdi::Intersect(p.client, all);
        return p;
    }
    auto parent = PlaceOf(core, w->parent);
    if (!parent) return std::nullopt;
    SurfacePlace p;
    p.top = parent->top;
    // A child's rectangle counts from its parent's client corner: with that corner at (4, 20), a
    // child at (10, 5) starts at (14, 25) on the surface.
    p.window = gdi::Box{parent->client.left + w->rect.left, parent->client.top + w->rect.top,
                        parent->client.left + w->rect.right, parent->client.top + w->rect.bottom};
    gdi::Box c = ClientBoxOf(core, *w);
    p.client = Offset(c, p.window.left, p.window.top);
    // Both clips start from the parent's client clip, which already holds the limits of all
    // windows further up, so a child does not reach over a parent's frame.
    p.windowClip = gdi::Intersect(p.window, parent->clientClip);
    p.clientClip = gdi::Intersect(p.client, parent->clientClip);
    return p;
}

bool ReallyVisible(WindowCore& core, HWND handle) {
    for (Window* w = core.find(handle); w; w = core.find(w->parent)) {
        if (!w->visibleStyle()) return false;
        if (w->parent == 0) return true;
    }
    // The chain broke before a top-level window was reached, or the handle was unknown.
    return false;
}

bool ReallyEnabled(WindowCore& core, HWND handle) {
    for (Window* w = core.find(handle); w; w = core.find(w->parent)) {
        if (w->disabledStyle()) return false;
        if (w->parent == 0) return true;
    }
    return false;
}

POINT ClientOriginOnScreen(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w) return POINT{0, 0};
    auto place = PlaceOf(core, handle);
    Window* top = place ? place->top : w;
    // Without a place, as for a top-level window that has no surface, the corner of the window's
    // own rectangle is used.
    int x = top->rect.left + (place ? place->client.left : 0);
    int y = top->rect.top + (place ? place->client.top : 0);
    return POINT{static_cast<SHORT>(x), static_cast<SHORT>(y)};
}

gdi::Box WindowBoxOnScreen(WindowCore& core, HWND handle) {
    auto place = PlaceOf(core, handle);
    if (!place) return gdi::Box{};
    return Offset(place->window, place->top->rect.left, place->top->rect.top);
}

namespace {
HWND ChildAt(WindowCore& core, Window& parent, int x, int y) {
    // The first child that contains the point wins, so the order of the list decides between
    // overlapping ones.
    for (HWND c : parent.children) {
        Window* child = core.find(c);
        if (!child || !child->visibleStyle()) continue;
        gdi::Box b = WindowBoxOnScreen(core, c);
        if (b.contains(x, y)) {
            HWND deeper = ChildAt(core, *child, x, y);
            return deeper ? deeper : c;
        }
    }
    return 0;
}
}  // namespace

HWND WindowAt(WindowCore& core, int x, int y) {
    for (HWND h : core.windows().topLevel()) {
        Window* w = core.find(h);
        if (!w || !w->visibleStyle()) continue;
        // The rectangle is used directly, so a top-level window is found even without a surface.
        gdi::Box b{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
        if (!b.contains(x, y)) continue;
        HWND child = ChildAt(core, *w, x, y);
        return child ? child : h;
    }
    return 0;
}

}  // namespace platform::user
