// The cursor: position, shape and display count, mirrored to the host.
#include <algorithm>

#include "platform/host/host.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user/core/cursor_update.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

// The pointer shows when the display count is at least 0 and a shape is set, so this must follow a
// change to either.
void ShowPointerAsCursorIs(WindowCore& core) { core.host().setPointerVisible(core.cursor().visible()); }

void UpdateCursorShape(WindowCore& core) {
    POINT p = core.cursor().position();
    HWND under = WindowAt(core, p.x, p.y);
    // Sends what a mouse move over the client area would send, so the window picks its shape
    // without the mouse moving.
    if (under && ReallyEnabled(core, under))
        SendMessage(core, under, WM_SETCURSOR, under, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
}

SHORT ShowCursor(WindowCore& core, BOOL show) {
    if (core.trace().active()) core.trace().record(TraceOp::ShowCursor, {show ? 1 : 0});
    // Calls add up: two hides take the count from 0 to -2, and two shows are needed before the
    // pointer is visible again.
    SHORT count = core.cursor().show(show != 0);
    ShowPointerAsCursorIs(core);
    return count;
}

HCURSOR SetCursor(WindowCore& core, HCURSOR cursor) {
    HCURSOR previous = core.cursor().setShape(cursor);
    // Setting the same shape again cannot change visibility, so the host is not told.
    if (previous != cursor) ShowPointerAsCursorIs(core);
    return previous;
}

void GetCursorPos(WindowCore& core, LPPOINT point) {
    if (point) *point = core.cursor().position();
}

void SetCursorPos(WindowCore& core, SHORT x, SHORT y) {
    const int w = core.host().screenWidth();
    const int h = core.host().screenHeight();
    // The cursor stays on the screen.
    x = static_cast<SHORT>(std::clamp<int>(x, 0, std::max(0, w - 1)));
    y = static_cast<SHORT>(std::clamp<int>(y, 0, std::max(0, h - 1)));
    // The clamped position is stored and sent to the host alike, which keeps the two in step. On a
    // screen 640 wide, x = 700 becomes 639.
    core.cursor().setPosition(POINT{x, y});
    core.host().warpPointer(x, y);
}

}  // namespace platform::user
