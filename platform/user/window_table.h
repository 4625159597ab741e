// The windows of the desktop: their records, by handle.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform {

class HandleAllocator;

struct Window {
    HWND handle = 0;
    WNDPROC proc = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;
    HINSTANCE instance = 0;
    RECT rect{};  // screen coordinates for top-level windows
    // Top-level windows draw on a surface of their own, as large as the window.
    std::unique_ptr<gdi::Surface> surface;
    gdi::Box changed;  // surface pixels changed since the last present

    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

class WindowTable {
public:
    explicit WindowTable(HandleAllocator& handles);
    ~WindowTable();

    // A window record with a surface of its size, filled with `fill`.
    HWND create(Window window, gdi::Pixel fill = 0);
    Window* find(HWND handle);
    bool remove(HWND handle);
    size_t count() const { return windows_.size(); }
    void reset();

private:
    HandleAllocator& handles_;
    std::map<HWND, std::unique_ptr<Window>> windows_;
};

}  // namespace platform
