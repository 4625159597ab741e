// The cursor: position, shape and display count, mirrored to the host.
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/api/desktop.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/cursor.h"
#include "platform/user/core/cursor_update.h"
#include "platform/user/core/geometry.h"

namespace platform::user {

void ShowPointerAsCursorIs() { TheHost().setPointerVisible(TheDesktop().cursor().visible()); }

void UpdateCursorShape() {
    POINT p = TheDesktop().cursor().position();
    HWND under = WindowAt(p.x, p.y);
    if (under && ReallyEnabled(under))
        SendMessage(under, WM_SETCURSOR, under, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace platform::user

using platform::TheDesktop;

SHORT ShowCursor(BOOL show) {
    auto& desktop = TheDesktop();
    if (desktop.trace().active()) desktop.trace().record(platform::TraceOp::ShowCursor, {show ? 1 : 0});
    SHORT count = desktop.cursor().show(show != 0);
    platform::user::ShowPointerAsCursorIs();
    return count;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = TheDesktop().cursor().setShape(cursor);
    if (previous != cursor) platform::user::ShowPointerAsCursorIs();
    return previous;
}

// The platform's own cursors, by id. Their handles are their places in this
// list counted from 1 (the arrow is 1, the shape the cursor starts with):
// small numbers that no handle table hands out. The host shows its own
// pointer for every one of them.
HCURSOR LoadCursor(HINSTANCE instance, UINT id) {
    static constexpr UINT kSystemCursors[] = {IDC_ARROW,   IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,
                                              IDC_UPARROW, IDC_SIZE,     IDC_ICON,     IDC_SIZENWSE,
                                              IDC_SIZENESW, IDC_SIZEWE,  IDC_SIZENS};
    // The module has no cursors of its own.
    if (instance != 0) return 0;
    for (HCURSOR i = 0; i < std::size(kSystemCursors); ++i)
        if (kSystemCursors[i] == id) return static_cast<HCURSOR>(i + 1);
    return 0;
}

void GetCursorPos(LPPOINT point) {
    if (point) *point = TheDesktop().cursor().position();
}

void SetCursorPos(SHORT x, SHORT y) {
    const int w = TheDesktop().host().screenWidth();
    const int h = TheDesktop().host().screenHeight();
    // The cursor stays on the screen.
    x = static_cast<SHORT>(std::clamp<int>(x, 0, std::max(0, w - 1)));
    y = static_cast<SHORT>(std::clamp<int>(y, 0, std::max(0, h - 1)));
    TheDesktop().cursor().setPosition(POINT{x, y});
    TheDesktop().host().warpPointer(x, y);
}
