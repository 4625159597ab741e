// The window manager's calls as the window core makes them: each the call
// of the same name in user.h, on the core it is handed. The exported calls
// wrap these; the window manager's own parts call these.
#pragma once

#include "platform/user.h"

namespace platform {

// The name alone is enough here, as the calls take the core by reference; code that reaches into
// the core needs window_core.h.
class WindowCore;

namespace user {

// ---------------------------------------------------------- classes, windows
ATOM RegisterClass(WindowCore& core, const WNDCLASS* windowClass);
// FALSE for a null or unknown name, for a class of the system, and when the instance is not the
// one the class was registered with.
BOOL UnregisterClass(WindowCore& core, LPCSTR className, HINSTANCE instance);
// The instance plays no part in the lookup. The class name written out points into the class
// table, so it must not be used after the class has been removed.
BOOL GetClassInfo(WindowCore& core, HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);

HWND CreateWindowEx(WindowCore& core, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, SHORT x, SHORT y,
                    SHORT width, SHORT height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(WindowCore& core, HWND window);
BOOL IsWindow(WindowCore& core, HWND window);
BOOL IsWindowVisible(WindowCore& core, HWND window);
BOOL IsWindowEnabled(WindowCore& core, HWND window);
BOOL IsChild(WindowCore& core, HWND parent, HWND window);
HWND GetParent(WindowCore& core, HWND window);
BOOL ShowWindow(WindowCore& core, HWND window, SHORT command);
BOOL EnableWindow(WindowCore& core, HWND window, BOOL enable);
BOOL MoveWindow(WindowCore& core, HWND window, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint);
// There is no result to report a failure with; a caller unsure of the handle has to ask IsWindow
// first.
void GetWindowRect(WindowCore& core, HWND window, LPRECT rect);
void GetClientRect(WindowCore& core, HWND window, LPRECT rect);
// The point is converted in place, so a caller that still needs the client coordinates keeps a
// copy.
void ClientToScreen(WindowCore& core, HWND window, LPPOINT point);
void ScreenToClient(WindowCore& core, HWND window, LPPOINT point);
HWND WindowFromPoint(WindowCore& core, POINT point);
void SetWindowText(WindowCore& core, HWND window, LPCSTR text);
// The capacity is a SHORT, so one call can be told of at most 32767 characters of buffer.
SHORT GetWindowText(WindowCore& core, HWND window, LPSTR buffer, SHORT capacity);
// By the Windows convention the length leaves out the closing zero, so a buffer for GetWindowText
// needs one character more.
SHORT GetWindowTextLength(WindowCore& core, HWND window);
WORD GetWindowWord(WindowCore& core, HWND window, SHORT index);
WORD SetWindowWord(WindowCore& core, HWND window, SHORT index, WORD value);
LONG GetWindowLong(WindowCore& core, HWND window, SHORT index);
LONG SetWindowLong(WindowCore& core, HWND window, SHORT index, LONG value);
SHORT GetDlgCtrlID(WindowCore& core, HWND window);
void* FarPointer(WindowCore& core, LPARAM token);

// ---------------------------------------------------------- messages
LRESULT SendMessage(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The result only tells whether the message was posted. A caller that needs the window procedure's
// answer has to use SendMessage.
BOOL PostMessage(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(WindowCore& core, SHORT exitCode);
// By the Windows convention FALSE means that WM_QUIT was taken, which is what ends a message loop.
BOOL GetMessage(WindowCore& core, LPMSG message, HWND window, UINT first, UINT last);
BOOL PeekMessage(WindowCore& core, LPMSG message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(WindowCore& core, const MSG* message);
LRESULT DispatchMessage(WindowCore& core, const MSG* message);
BOOL WaitMessage(WindowCore& core);
DWORD GetMessageTime(WindowCore& core);
DWORD GetMessagePos(WindowCore& core);
// A 32-bit count that wraps, so two times are compared by their signed difference, as ClockReached
// does, and not with a plain less-than.
DWORD GetTickCount(WindowCore& core);
LRESULT DefWindowProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Names that differ only in case share a number. The result is 0 for a null or empty name, a
// failure switched on, or a used-up range, so it has to be checked before use as a message.
UINT RegisterWindowMessage(WindowCore& core, LPCSTR name);
SHORT GetKeyState(WindowCore& core, SHORT virtualKey);

// ---------------------------------------------------------- timers
UINT SetTimer(WindowCore& core, HWND window, UINT id, UINT elapse, FARPROC timerProc);
// Window and id must both match. A timer set without a window is killed with window 0 and the id
// SetTimer returned; a window's timer 0 is killed with id 0, although SetTimer reported 1.
BOOL KillTimer(WindowCore& core, HWND window, UINT id);

// ---------------------------------------------------------- painting
HDC GetDC(WindowCore& core, HWND window);
// Pairs with GetDC and takes the same window and device context.
SHORT ReleaseDC(WindowCore& core, HWND window, HDC dc);
HDC BeginPaint(WindowCore& core, HWND window, PAINTSTRUCT* paint);
// Takes the structure that BeginPaint filled in, so it has to be kept unchanged while painting.
void EndPaint(WindowCore& core, HWND window, const PAINTSTRUCT* paint);
// By the Windows convention a null rectangle stands for the whole client area.
void InvalidateRect(WindowCore& core, HWND window, const RECT* rect, BOOL erase);
void ValidateRect(WindowCore& core, HWND window, const RECT* rect);
void UpdateWindow(WindowCore& core, HWND window);
BOOL GetUpdateRect(WindowCore& core, HWND window, LPRECT rect, BOOL erase);

// ---------------------------------------------------------- activation, focus
HWND SetActiveWindow(WindowCore& core, HWND window);
HWND GetActiveWindow(WindowCore& core);
HWND SetFocus(WindowCore& core, HWND window);
HWND GetFocus(WindowCore& core);
HWND SetCapture(WindowCore& core, HWND window);
void ReleaseCapture(WindowCore& core);
HWND GetCapture(WindowCore& core);

// ---------------------------------------------------------- cursor
SHORT ShowCursor(WindowCore& core, BOOL show);
// By the Windows convention the result is the cursor shown before, which lets a caller put it
// back.
HCURSOR SetCursor(WindowCore& core, HCURSOR cursor);
void GetCursorPos(WindowCore& core, LPPOINT point);
void SetCursorPos(WindowCore& core, SHORT x, SHORT y);

// ---------------------------------------------------------- metrics
SHORT GetSystemMetrics(WindowCore& core, SHORT index);

// ---------------------------------------------------------- hooks
HHOOK SetWindowsHook(WindowCore& core, SHORT kind, FARPROC hook);
// The hook is named by its kind and function, not by the HHOOK, so whoever sets one must keep both
// to remove it.
BOOL UnhookWindowsHook(WindowCore& core, SHORT kind, FARPROC hook);
LRESULT DefHookProc(WindowCore& core, SHORT code, WPARAM wParam, LPMSG message, HHOOK* next);
BOOL CallMsgFilter(WindowCore& core, LPMSG message, SHORT code);

// ---------------------------------------------------------- sounds
void MessageBeep(WindowCore& core, UINT type);

// ---------------------------------------------------------- icons
HICON LoadIcon(WindowCore& core, HINSTANCE instance, UINT id);
BOOL DrawIcon(WindowCore& core, HDC dc, SHORT x, SHORT y, HICON icon);

// ---------------------------------------------------------- system menu
HMENU GetSystemMenu(WindowCore& core, HWND window, BOOL revert);
SHORT EnableMenuItem(WindowCore& core, HMENU menu, UINT item, UINT flags);
SHORT GetMenuState(WindowCore& core, HMENU menu, UINT item, UINT flags);

}  // namespace user
}  // namespace platform
