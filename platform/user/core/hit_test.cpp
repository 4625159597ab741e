/*
 * Finds the window under a point by asking from the top-level window down. Only an answer of
 * HTCLIENT leads on to the children, and the deepest one that takes the mouse wins. Since the
 * questions are messages, a handler may destroy windows, so handles are looked up again after
 * each.
 */
#include "platform/user/core/hit_test.h"

#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

LPARAM ScreenPoint(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The deepest child of `parent` at the point that takes the mouse.
Hit ChildHit(WindowCore& core, HWND parent, int x, int y) {
    Window* p = core.find(parent);
    if (!p) return {};
    // A copy, because a WM_NCHITTEST handler may add or remove children during the loop.
    const std::vector<HWND> children = p->children;
    for (HWND c : children) {
        Window* child = core.find(c);
        if (!child || !child->visibleStyle() || !WindowBoxOnScreen(core, c).contains(x, y)) continue;
        // Narrowed to a signed 16-bit value so that HTTRANSPARENT, which is -1, compares equal.
        const SHORT code = static_cast<SHORT>(SendMessage(core, c, WM_NCHITTEST, 0, ScreenPoint(x, y)));
        if (code == HTTRANSPARENT || !core.find(c)) continue;
        if (code == HTCLIENT)
            if (Hit deeper = ChildHit(core, c, x, y); deeper.window) return deeper;
        return Hit{c, code};
    }
    return {};
}

}  // namespace

Hit HitAt(WindowCore& core, int x, int y, HWND top) {
    Window* t = core.find(top);
    // A given window that is a child, hidden or not under the point is dropped, and the order from
    // the top decides.
    if (!t || t->parent || !t->visibleStyle() || !WindowBoxOnScreen(core, top).contains(x, y)) {
        top = 0;
        for (HWND h : core.windows().topLevel()) {
            Window* w = core.find(h);
            if (w && w->visibleStyle() && WindowBoxOnScreen(core, h).contains(x, y)) {
                top = h;
                break;
            }
        }
    }
    if (!top) return {};
    const SHORT code = static_cast<SHORT>(SendMessage(core, top, WM_NCHITTEST, 0, ScreenPoint(x, y)));
    if (!core.find(top)) return {};
    if (code == HTCLIENT)
        if (Hit child = ChildHit(core, top, x, y); child.window) return child;
    return Hit{top, code};
}

}  // namespace platform::user
