#include "platform/user/window_table.h"

#include "platform/kernel/handle_allocator.h"

namespace platform {

WindowTable::WindowTable(HandleAllocator& handles) : handles_(handles) {}
WindowTable::~WindowTable() = default;

HWND WindowTable::create(Window window, gdi::Pixel fill) {
    HWND h = handles_.allocate();
    if (h == 0) return 0;
    auto record = std::make_unique<Window>(std::move(window));
    record->handle = h;
    if (!record->surface && record->parent == 0)
        record->surface = std::make_unique<gdi::Surface>(std::max(0, record->width()),
                                                         std::max(0, record->height()), fill);
    windows_[h] = std::move(record);
    return h;
}

Window* WindowTable::find(HWND handle) {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

bool WindowTable::remove(HWND handle) {
    if (!windows_.erase(handle)) return false;
    handles_.release(handle);
    return true;
}

void WindowTable::reset() {
    for (const auto& [h, w] : windows_) handles_.release(h);
    windows_.clear();
}

}  // namespace platform
