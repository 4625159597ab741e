// The windows of the desktop: their records, by handle, with the order of
// the top-level windows (top first) and of each window's children.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dirty_boxes.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"
#include "platform/user/core/window_class.h"

namespace platform {

class HandleAllocator;
namespace text {
class Font;
}

// State that a window's class keeps for it (a control's text, a dialog's
// procedure); each class defines its own kind.
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct Window {
    HWND handle = 0;
    WindowProcedure procedure;  // none: the default processing
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // child windows: the window they lie in
    HWND owner = 0;   // top-level windows: the window that owns them
    HINSTANCE instance = 0;
    WORD id = 0;  // child windows: the control id
    // Top-level windows: screen coordinates. Child windows: relative to the
    // parent's client area.
    RECT rect{};
    // Top-level windows draw on a surface of their own, as large as the
    // window; children draw on their top-level window's surface.
    std::unique_ptr<gdi::Surface> surface;
    // The surface is the host's display surface: the display shows it as it
    // is, and a host takes a frame in parts (what lies over it comes apart).
    bool surfaceShown = false;
    gdi::DirtyBoxes changed;       // surface pixels changed since the last present
    std::vector<HWND> children;    // top of the order first
    std::vector<BYTE> extraBytes;  // the class's window extra bytes

    // Painting: the part of the client area to paint (client coordinates)
    // and whether it still needs its background erased.
    gdi::Box update;
    bool erasePending = false;
    bool destroying = false;

    std::unique_ptr<WindowExtra> extra;
    // Top-level windows: the font their controls draw their texts with (a
    // dialog's, from its template); none for the desktop's dialog font.
    std::shared_ptr<text::Font> font;

    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
    bool isChild() const { return (style & 0x40000000L) != 0; }
    bool visibleStyle() const { return (style & 0x10000000L) != 0; }
    bool disabledStyle() const { return (style & 0x08000000L) != 0; }
};

class WindowTree {
public:
    explicit WindowTree(HandleAllocator& handles);
    ~WindowTree();

    // A window record; a top-level one gets a surface of its size filled
    // with `fill` unless it comes with one. Top-level windows enter the
    // order at the top of their band (topmost windows above the others),
    // children below their parent's other children, so that the children's
    // order is the order they were made in (a dialog's tab order).
    HWND create(Window window, gdi::Pixel fill = 0);
    Window* find(HWND handle);
    const Window* find(HWND handle) const;
    bool remove(HWND handle);
    size_t count() const { return windows_.size(); }
    void reset();

    // Top-level windows, top first.
    const std::vector<HWND>& topLevel() const { return topLevel_; }
    // Moves a top-level window to the top of its band.
    void bringToTop(HWND handle);
    // The top-level window a window belongs to (itself for a top-level one).
    HWND root(HWND handle) const;
    bool isTopmost(HWND handle) const;

private:
    HandleAllocator& handles_;
    std::map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> topLevel_;
};

}  // namespace platform
