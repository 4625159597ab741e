// The window manager's calls on painting: device contexts of windows and
// their update areas.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// Each GetDC needs its ReleaseDC with the same window, as each BeginPaint needs its EndPaint.
HDC GetDC(HWND window) { return user::GetDC(TheWindowCore(), window); }
SHORT ReleaseDC(HWND window, HDC dc) { return user::ReleaseDC(TheWindowCore(), window, dc); }
// Meant for WM_PAINT: it also clears the update area, without which the window would be asked to
// paint again and again.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) { return user::BeginPaint(TheWindowCore(), window, paint); }
void EndPaint(HWND window, const PAINTSTRUCT* paint) { user::EndPaint(TheWindowCore(), window, paint); }
// By the Windows contract a null rect means the whole client area.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    user::InvalidateRect(TheWindowCore(), window, rect, erase);
}
void ValidateRect(HWND window, const RECT* rect) { user::ValidateRect(TheWindowCore(), window, rect); }
// Paints at once if anything is invalid, rather than when the queue runs empty.
void UpdateWindow(HWND window) { user::UpdateWindow(TheWindowCore(), window); }
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    return user::GetUpdateRect(TheWindowCore(), window, rect, erase);
}
