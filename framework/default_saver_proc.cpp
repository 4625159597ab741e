// Decides when the saver ends: a key, a mouse button, or a mouse movement of
// more than three pixels (city-block distance) from where the cursor was
// first seen starts the wake check, which may ask for the password.
#include "framework/default_saver_proc.h"

#include "framework/startup.h"
#include "password/password_prompt.h"
#include "platform/kernel.h"
#include "platform/user.h"

WORD CursorOriginSet;
POINT CursorOrigin;
WORD WakeCheckActive;

static void InitDefaultSaverData(void) {
    CursorOriginSet = 0;
    CursorOrigin.x = 0;
    CursorOrigin.y = 0;
    WakeCheckActive = 0;
}
INSTANCE_DATA(InitDefaultSaverData);

static LRESULT WakeCheck(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WakeCheckActive) return 0;
    WakeCheckActive = 1;
    if (CheckPasswordOnWake(SaverWindow)) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        WakeCheckActive = 0;
        SetFocus(window);
        if (message == WM_MOUSEMOVE) CursorOriginSet = 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

static LRESULT MouseMovementRule(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT position;
    if (!CursorOriginSet) {
        GetCursorPos(&CursorOrigin);
        CursorOriginSet = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    GetCursorPos(&position);
    SHORT dx = position.x - CursorOrigin.x;
    SHORT dy = position.y - CursorOrigin.y;
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    SHORT distance = dx + dy;
    if (distance > 3) return WakeCheck(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT position;
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0) return MouseMovementRule(window, message, wParam, lParam);
        break;
    case WM_SETCURSOR:
        SetCursor(0);
        break;
    case WM_NCACTIVATE:
        if (wParam == 0 && !WakeCheckActive) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return WakeCheck(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
        break;
    case WM_MOUSEMOVE:
        return MouseMovementRule(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Nudge the cursor one pixel down and right, read it back, and put it
        // where the button went down.
        GetCursorPos(&position);
        SetCursorPos(position.x + 1, position.y + 1);
        GetCursorPos(&position);
        SetCursorPos((SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        return WakeCheck(window, message, wParam, lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}
