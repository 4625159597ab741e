#include "platform/user/core/window_tree.h"

#include <algorithm>

#include "platform/kernel/handle_allocator.h"
#include "platform/kernel/secure_wipe.h"

namespace platform {

namespace {
constexpr DWORD kTopmost = 0x00000008L;
}

WindowTree::WindowTree(HandleAllocator& handles) : handles_(handles) {}
WindowTree::~WindowTree() = default;

HWND WindowTree::create(Window window, gdi::Pixel fill) {
    HWND h = handles_.allocate();
    if (h == 0) return 0;
    auto record = std::make_unique<Window>(std::move(window));
    record->handle = h;
    const bool child = record->isChild() && record->parent != 0;
    if (!child) record->parent = 0;
    if (!record->surface && !child)
        record->surface =
            std::make_unique<gdi::Surface>(std::max(0, record->width()), std::max(0, record->height()), fill);
    if (child) {
        Window* parent = find(record->parent);
        if (!parent) {
            handles_.release(h);
            return 0;
        }
        parent->children.push_back(h);
    }
    windows_[h] = std::move(record);
    if (!child) {
        topLevel_.push_back(h);
        bringToTop(h);
    }
    return h;
}

Window* WindowTree::find(HWND handle) {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

const Window* WindowTree::find(HWND handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

bool WindowTree::remove(HWND handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return false;
    if (Window* parent = find(it->second->parent)) std::erase(parent->children, handle);
    std::erase(topLevel_, handle);
    // A window's text may be what was typed into a password field.
    SecureWipe(it->second->title);
    windows_.erase(it);
    handles_.release(handle);
    return true;
}

void WindowTree::reset() {
    for (const auto& [h, w] : windows_) {
        SecureWipe(w->title);
        handles_.release(h);
    }
    windows_.clear();
    topLevel_.clear();
}

bool WindowTree::isTopmost(HWND handle) const {
    const Window* w = find(handle);
    return w && (w->exStyle & kTopmost) != 0;
}

void WindowTree::bringToTop(HWND handle) {
    auto it = std::find(topLevel_.begin(), topLevel_.end(), handle);
    if (it == topLevel_.end()) return;
    topLevel_.erase(it);
    // Topmost windows stay above the others: a topmost window goes to the
    // very top, another one just below the last topmost window.
    auto place = topLevel_.begin();
    if (!isTopmost(handle))
        while (place != topLevel_.end() && isTopmost(*place)) ++place;
    topLevel_.insert(place, handle);
}

HWND WindowTree::root(HWND handle) const {
    const Window* w = find(handle);
    while (w && w->parent != 0) {
        const Window* p = find(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : 0;
}

}  // namespace platform
