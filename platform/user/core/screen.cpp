/*
 * Builds the screen's picture from the top-level windows' surfaces and the desktop picture, and
 * passes the host what changed. Changes come from each window's own changed area and from
 * invalidate; present gathers both in dirty_, clears them, and then sends a full-screen window's
 * surface, the desktop alone or a composed picture. For a host that shows windows apart it sends a
 * list of windows instead. The snapshot methods use the same composing step but leave the pending
 * changes alone. ensure has to run first, because the size of the desktop picture serves as the
 * screen size everywhere else.
 */
#include "platform/user/core/screen.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_tree.h"

namespace platform {

namespace {

gdi::Box BoxOf(const Window& w) { return gdi::Box{w.rect.left, w.rect.top, w.rect.right, w.rect.bottom}; }

// Copies without any clipping, so callers must pass a box that lies inside both surfaces.
void CopyBox(const gdi::Surface& from, int fromX, int fromY, gdi::Surface& to, int toX, int toY, int width,
             int height) {
    for (int row = 0; row < height; ++row)
        std::copy(from.row(fromY + row) + fromX, from.row(fromY + row) + fromX + width, to.row(toY + row) + toX);
}

}  // namespace

void Screen::ensure(Host& host) {
    if (ready_) return;
    // At least one pixel each way, so that the screen is never an empty box.
    const int w = std::max(1, host.screenWidth());
    const int h = std::max(1, host.screenHeight());
    gdi::Surface picture = host.desktopPicture();
    // The host gives a screen-sized picture; anything else is cut or padded.
    if (picture.width() == w && picture.height() == h) {
        desktop_ = std::move(picture);
    } else {
        desktop_ = gdi::Surface(w, h, 0);
        // A picture of 640x480 on a screen of 800x600 fills the upper left part, and the rest
        // keeps the value 0. A larger picture loses its right and lower edges.
        CopyBox(picture, 0, 0, desktop_, 0, 0, std::min(w, picture.width()), std::min(h, picture.height()));
    }
    dirty_.clear();
    // The whole screen counts as changed, so the first present sends all of it.
    dirty_.add(gdi::Box{0, 0, w, h});
    ready_ = true;
}

void Screen::invalidate(const gdi::Box& box) {
    dirty_.add(gdi::Intersect(box, gdi::Box{0, 0, desktop_.width(), desktop_.height()}));
}

void Screen::compose(const gdi::Box& box, const WindowTree& windows, gdi::Surface& into, int intoX, int intoY,
                     HWND above) const {
    // The visible windows from the bottom up, starting with the highest one
    // that covers the whole box (what lies below it cannot be seen).
    std::vector<const Window*> stack;
    // With `above` given, windows are skipped up to and including that one; if it is not in the
    // order at all, nothing is stacked and only the desktop is copied.
    bool below = above == 0;
    const auto& order = windows.topLevel();
    for (HWND h : order) {
        if (!below) {
            below = h == above;
            continue;
        }
        const Window* w = windows.find(h);
        if (!w || !w->visibleStyle() || !w->surface) continue;
        if (gdi::Intersect(BoxOf(*w), box).empty()) continue;
        stack.push_back(w);
        // The order runs from the top down, so everything after a window that covers the box is
        // hidden by it and need not be drawn.
        if (gdi::Intersect(BoxOf(*w), box) == box) break;
    }
    // The last window stacked is the lowest. Only when it leaves part of the box open is the
    // desktop copied underneath.
    const bool covered = !stack.empty() && gdi::Intersect(BoxOf(*stack.back()), box) == box;
    if (!covered)
        CopyBox(desktop_, box.left, box.top, into, box.left - intoX, box.top - intoY, box.width(), box.height());
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const Window& w = **it;
        gdi::Box part = gdi::Intersect(BoxOf(w), box);
        // The visible part is turned into surface pixels and cut to the surface, whose size may
        // differ from the window's rectangle. For a window at 100,50 the part 120,60..200,100
        // becomes 20,10..100,50.
        gdi::Box onSurface = gdi::Intersect(gdi::Box{part.left - w.rect.left, part.top - w.rect.top,
                                                     part.right - w.rect.left, part.bottom - w.rect.top},
                                            gdi::Box{0, 0, w.surface->width(), w.surface->height()});
        CopyBox(*w.surface, onSurface.left, onSurface.top, into, onSurface.left + w.rect.left - intoX,
                onSurface.top + w.rect.top - intoY, onSurface.width(), onSurface.height());
    }
}

gdi::Surface Screen::snapshot(const gdi::Box& box, const WindowTree& windows, HWND above) const {
    gdi::Surface out(std::max(0, box.width()), std::max(0, box.height()), 0);
    // Compose reads the desktop without clipping, so only the part on the screen is passed on. A
    // box of -10,0..90,50 composes 0,0..90,50 and puts it at column 10 of the result; the first
    // ten columns stay 0.
    gdi::Box on = gdi::Intersect(box, gdi::Box{0, 0, desktop_.width(), desktop_.height()});
    if (!on.empty()) compose(on, windows, out, box.left, box.top, above);
    return out;
}

void Screen::snapshotInto(const gdi::Box& box, const WindowTree& windows, gdi::Surface& into) const {
    gdi::Box on = gdi::Intersect(box, gdi::Box{0, 0, desktop_.width(), desktop_.height()});
    // Parts of the box off the screen are not written: `into` keeps what it held there.
    if (!on.empty()) compose(on, windows, into, box.left, box.top, 0);
}

void Screen::presentApart(Host& host, WindowTree& windows, HWND active) {
    std::vector<HostWindow> shown;
    for (HWND h : windows.topLevel()) {
        Window* w = windows.find(h);
        if (!w) continue;
        if (w->visibleStyle() && w->surface) {
            HostWindow v;
            v.id = h;
            v.owner = w->owner;
            v.rect = BoxOf(*w);
            v.title = w->title;
            v.menu = w->className == kMenuClass;
            // A plain pointer to the window's surface, which the window goes on owning.
            v.surface = w->surface.get();
            v.changed = w->changed.boxes(gdi::Box{0, 0, w->surface->width(), w->surface->height()});
            shown.push_back(std::move(v));
        }
        // A hidden window shows whole when it comes back.
        w->changed.clear();
    }
    // Each window carries its own changes in this mode, so the changes gathered for the composed
    // screen are dropped.
    dirty_.clear();
    host.presentWindows(shown, active);
}

void Screen::present(Host& host, WindowTree& windows, HWND active) {
    if (host.showsWindowsApart()) {
        presentApart(host, windows, active);
        return;
    }
    for (HWND h : windows.topLevel()) {
        Window* w = windows.find(h);
        if (!w || w->changed.empty()) continue;
        if (w->visibleStyle()) {
            // What of the window lies on the screen.
            const gdi::Box on =
                gdi::Intersect(gdi::Box{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top},
                               gdi::Box{-w->rect.left, -w->rect.top, desktop_.width() - w->rect.left,
                                        desktop_.height() - w->rect.top});
            // `on` is in window pixels and the last two arguments move the boxes to screen pixels.
            // A 200x100 window at -20,30 on a 640x480 screen gives 20,0..200,100, leaving out the
            // columns beyond the left edge.
            dirty_.addMoved(w->changed, on, w->rect.left, w->rect.top);
        }
        w->changed.clear();
    }
    if (dirty_.empty()) return;
    const gdi::Box all{0, 0, desktop_.width(), desktop_.height()};
    // The highest visible window whose surface is the whole screen, and the
    // visible windows above it.
    const Window* base = nullptr;
    std::vector<gdi::Box> above;
    for (HWND h : windows.topLevel()) {
        const Window* w = windows.find(h);
        if (!w || !w->visibleStyle() || !w->surface) continue;
        // Both the rectangle and the surface must match the screen exactly, because this surface
        // may go to the host as if it were the screen.
        if (BoxOf(*w) == all && w->surface->width() == all.right && w->surface->height() == all.bottom) {
            base = w;
            break;
        }
        // Filled only until a base is found; without a base it ends up holding every visible
        // window that has a surface.
        above.push_back(BoxOf(*w));
    }
    std::vector<gdi::Box> changed = dirty_.boxes(all);
    dirty_.clear();
    if (base && (above.empty() || base->surfaceShown)) {
        // Where no window lies above it, the base is what the screen shows.
        std::vector<gdi::Box> own, covered;
        // A changed rectangle goes as a whole to one side: touching any window above, even by one
        // pixel, puts it among those to compose.
        for (const gdi::Box& d : changed) {
            const bool under = std::any_of(above.begin(), above.end(),
                                           [&](const gdi::Box& a) { return !gdi::Intersect(a, d).empty(); });
            (under ? covered : own).push_back(d);
        }
        if (!own.empty()) host.present(*base->surface, own);
        // The composed picture is then made only where windows lie above.
        composedStale_ = true;
        if (covered.empty()) {
            // Nothing needs the composed picture now, so its memory is given back.
            composed_ = gdi::Surface();
            return;
        }
        if (composed_.width() != all.right || composed_.height() != all.bottom)
            composed_ = gdi::Surface(all.right, all.bottom);
        for (const gdi::Box& d : covered) compose(d, windows, composed_, 0, 0, 0);
        host.present(composed_, covered);
        return;
    }
    if (!base && above.empty()) {
        // Nothing but the desktop.
        composedStale_ = true;
        composed_ = gdi::Surface();
        host.present(desktop_, changed);
        return;
    }
    // A picture of the whole screen, composed afresh where it changed.
    if (composedStale_ || composed_.width() != all.right || composed_.height() != all.bottom) {
        composed_ = gdi::Surface(all.right, all.bottom);
        // The old picture lacks whatever was shown directly in the meantime. Composing only the
        // changed boxes would leave outdated pixels elsewhere in it, so the whole screen is done
        // once.
        changed = {all};
        composedStale_ = false;
    }
    for (const gdi::Box& d : changed) compose(d, windows, composed_, 0, 0, 0);
    host.present(composed_, changed);
}

}  // namespace platform
