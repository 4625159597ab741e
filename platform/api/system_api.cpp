// The window manager's calls on timers, hooks, icons, the system menu, the
// system's metrics and colours.
#include "platform/api/desktop.h"
#include "platform/gdi/surface.h"
#include "platform/user.h"
#include "platform/user/core/system_colors.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// By the Windows contract a timerProc of 0 makes the timer arrive as WM_TIMER messages. Otherwise
// it is a FARPROC, as the TIMERPROC form of MakeProcInstance returns.
UINT SetTimer(HWND window, UINT id, UINT elapse, FARPROC timerProc) {
    return user::SetTimer(TheWindowCore(), window, id, elapse, timerProc);
}
BOOL KillTimer(HWND window, UINT id) { return user::KillTimer(TheWindowCore(), window, id); }

HHOOK SetWindowsHook(SHORT kind, FARPROC hook) { return user::SetWindowsHook(TheWindowCore(), kind, hook); }
// Takes the same kind and hook that were given to SetWindowsHook, not the HHOOK it returned.
BOOL UnhookWindowsHook(SHORT kind, FARPROC hook) { return user::UnhookWindowsHook(TheWindowCore(), kind, hook); }
// A hook calls this to hand the event on to the hook installed before it, which next refers to.
LRESULT DefHookProc(SHORT code, WPARAM wParam, LPMSG message, HHOOK* next) {
    return user::DefHookProc(TheWindowCore(), code, wParam, message, next);
}
BOOL CallMsgFilter(LPMSG message, SHORT code) { return user::CallMsgFilter(TheWindowCore(), message, code); }

HICON LoadIcon(HINSTANCE instance, UINT id) { return user::LoadIcon(TheWindowCore(), instance, id); }
BOOL DrawIcon(HDC dc, SHORT x, SHORT y, HICON icon) { return user::DrawIcon(TheWindowCore(), dc, x, y, icon); }

// In Windows a TRUE revert puts the standard menu back and drops the window's changes to it.
HMENU GetSystemMenu(HWND window, BOOL revert) { return user::GetSystemMenu(TheWindowCore(), window, revert); }
// The flags carry both the new state and whether item is a command id or a position.
SHORT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return user::EnableMenuItem(TheWindowCore(), menu, item, flags);
}
SHORT GetMenuState(HMENU menu, UINT item, UINT flags) { return user::GetMenuState(TheWindowCore(), menu, item, flags); }

SHORT GetSystemMetrics(SHORT index) { return user::GetSystemMetrics(TheWindowCore(), index); }

COLORREF GetSysColor(SHORT index) {
    // COLOR_ENDCOLORS itself is let through, as the last index. Anything outside the range gives
    // 0, which as a COLORREF is black.
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    // The colours come as pixels of the platform's surfaces, so they are converted to the COLORREF
    // form callers expect. No window core is needed for them.
    return platform::gdi::ColorrefFromPixel(user::SystemColor(index));
}
