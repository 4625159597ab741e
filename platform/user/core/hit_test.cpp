#include "platform/user/core/hit_test.h"

#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/geometry.h"

namespace platform::user {

namespace {

LPARAM ScreenPoint(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The deepest child of `parent` at the point that takes the mouse.
Hit ChildHit(HWND parent, int x, int y) {
    Window* p = Find(parent);
    if (!p) return {};
    const std::vector<HWND> children = p->children;
    for (HWND c : children) {
        Window* child = Find(c);
        if (!child || !child->visibleStyle() || !WindowBoxOnScreen(c).contains(x, y)) continue;
        const SHORT code = static_cast<SHORT>(SendMessage(c, WM_NCHITTEST, 0, ScreenPoint(x, y)));
        if (code == HTTRANSPARENT || !Find(c)) continue;
        if (code == HTCLIENT)
            if (Hit deeper = ChildHit(c, x, y); deeper.window) return deeper;
        return Hit{c, code};
    }
    return {};
}

}  // namespace

Hit HitAt(int x, int y, HWND top) {
    Window* t = Find(top);
    if (!t || t->parent || !t->visibleStyle() || !WindowBoxOnScreen(top).contains(x, y)) {
        top = 0;
        for (HWND h : Windows().topLevel()) {
            Window* w = Find(h);
            if (w && w->visibleStyle() && WindowBoxOnScreen(h).contains(x, y)) {
                top = h;
                break;
            }
        }
    }
    if (!top) return {};
    const SHORT code = static_cast<SHORT>(SendMessage(top, WM_NCHITTEST, 0, ScreenPoint(x, y)));
    if (!Find(top)) return {};
    if (code == HTCLIENT)
        if (Hit child = ChildHit(top, x, y); child.window) return child;
    return Hit{top, code};
}

}  // namespace platform::user
