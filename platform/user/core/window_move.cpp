#include "platform/user/core/window_move.h"

#include "platform/user.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/nonclient.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"
#include "platform/user/core/message_pump.h"

namespace platform::user {

namespace {

// How far one press of an arrow key moves the window, at scale 1.
constexpr int kKeyStep = 8;

POINT TitleMiddle(WindowCore& core, HWND handle) {
    const Window* w = core.find(handle);
    const CaptionParts parts = CaptionPartsOf(core, handle);
    const gdi::Box b = parts.bar.empty() ? gdi::Box{0, 0, w->width(), w->height()} : parts.bar;
    return POINT{static_cast<SHORT>(w->rect.left + (b.left + b.right) / 2),
                 static_cast<SHORT>(w->rect.top + (b.top + b.bottom) / 2)};
}

}  // namespace

void RunMoveLoop(WindowCore& core, HWND handle, bool byMouse, POINT grab) {
    Window* w = core.find(handle);
    if (!w || w->parent) return;
    if (byMouse && GetKeyState(core, VK_LBUTTON) >= 0) return;  // the button is already up again
    const RECT original = w->rect;
    const SHORT width = static_cast<SHORT>(w->width()), height = static_cast<SHORT>(w->height());
    if (!byMouse) {
        grab = TitleMiddle(core, handle);
        SetCursorPos(core, grab.x, grab.y);
    }
    auto follow = [&](POINT pointer) {
        MoveWindow(core, handle, static_cast<SHORT>(original.left + pointer.x - grab.x),
                   static_cast<SHORT>(original.top + pointer.y - grab.y), width, height, TRUE);
    };
    SetCapture(core, handle);
    bool done = false;
    while (!done && core.find(handle) && GetCapture(core) == handle) {
        MSG msg;
        if (!NextModalMessage(core, msg, MSGF_MOVE)) break;
        switch (msg.message) {
        case WM_MOUSEMOVE:
            follow(msg.pt);
            break;
        case WM_LBUTTONUP:
            if (byMouse) {
                follow(msg.pt);
                done = true;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            done = !byMouse;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const int step = kKeyStep * Scale(core);
            POINT p;
            GetCursorPos(core, &p);
            switch (msg.wParam) {
            case VK_LEFT:
                p.x = static_cast<SHORT>(p.x - step);
                break;
            case VK_RIGHT:
                p.x = static_cast<SHORT>(p.x + step);
                break;
            case VK_UP:
                p.y = static_cast<SHORT>(p.y - step);
                break;
            case VK_DOWN:
                p.y = static_cast<SHORT>(p.y + step);
                break;
            case VK_RETURN:
                done = true;
                continue;
            case VK_ESCAPE:
                MoveWindow(core, handle, original.left, original.top, width, height, TRUE);
                done = true;
                continue;
            default:
                continue;
            }
            SetCursorPos(core, p.x, p.y);
            GetCursorPos(core, &p);
            follow(p);
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            break;  // the move takes the keyboard and the mouse
        default:
            TranslateMessage(core, &msg);
            DispatchMessage(core, &msg);
            break;
        }
    }
    if (GetCapture(core) == handle) ReleaseCapture(core);
}

}  // namespace platform::user
