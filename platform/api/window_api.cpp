// The window manager's calls on window classes and windows.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// The class has to be registered before CreateWindowEx can use its name.
ATOM RegisterClass(const WNDCLASS* windowClass) { return user::RegisterClass(TheWindowCore(), windowClass); }
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    return user::UnregisterClass(TheWindowCore(), className, instance);
}
// Fills in the caller's windowClass. A program can start from such a copy to register a variant of
// an existing class.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass) {
    return user::GetClassInfo(TheWindowCore(), instance, className, windowClass);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, SHORT x, SHORT y, SHORT width,
                    SHORT height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return user::CreateWindowEx(TheWindowCore(), exStyle, className, windowName, style, x, y, width, height, parent,
                                menu, instance, param);
}
// Goes through the global CreateWindowEx with an extended style of 0, so there is one way to make
// a window.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, SHORT x, SHORT y, SHORT width, SHORT height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// By the Windows contract this takes the child windows along, and the handle is not to be used
// afterwards.
BOOL DestroyWindow(HWND window) { return user::DestroyWindow(TheWindowCore(), window); }
BOOL IsWindow(HWND window) { return user::IsWindow(TheWindowCore(), window); }
// In Windows a window counts as visible only if its parents are shown too, so this can be FALSE
// right after ShowWindow on a child.
BOOL IsWindowVisible(HWND window) { return user::IsWindowVisible(TheWindowCore(), window); }
BOOL IsWindowEnabled(HWND window) { return user::IsWindowEnabled(TheWindowCore(), window); }
BOOL IsChild(HWND parent, HWND window) { return user::IsChild(TheWindowCore(), parent, window); }
HWND GetParent(HWND window) { return user::GetParent(TheWindowCore(), window); }
// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, SHORT command) { return user::ShowWindow(TheWindowCore(), window, command); }
BOOL EnableWindow(HWND window, BOOL enable) { return user::EnableWindow(TheWindowCore(), window, enable); }
// For a child the position is relative to the parent's client area, for a top-level window to the
// screen.
BOOL MoveWindow(HWND window, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint) {
    return user::MoveWindow(TheWindowCore(), window, x, y, width, height, repaint);
}
// Gives screen coordinates, while GetClientRect starts at 0, 0, so that its right and bottom are
// the width and height. To place a child by its window rectangle, convert the corners with
// ScreenToClient of the parent.
void GetWindowRect(HWND window, LPRECT rect) { user::GetWindowRect(TheWindowCore(), window, rect); }
void GetClientRect(HWND window, LPRECT rect) { user::GetClientRect(TheWindowCore(), window, rect); }
// Changes the point in place. With the client area at 100, 50 on the screen, the point 5, 5
// becomes 105, 55, and ScreenToClient takes it back.
void ClientToScreen(HWND window, LPPOINT point) { user::ClientToScreen(TheWindowCore(), window, point); }
void ScreenToClient(HWND window, LPPOINT point) { user::ScreenToClient(TheWindowCore(), window, point); }
HWND WindowFromPoint(POINT point) { return user::WindowFromPoint(TheWindowCore(), point); }
void SetWindowText(HWND window, LPCSTR text) { user::SetWindowText(TheWindowCore(), window, text); }
// The capacity includes the terminator, so a buffer for the full text needs GetWindowTextLength
// plus 1.
SHORT GetWindowText(HWND window, LPSTR buffer, SHORT capacity) {
    return user::GetWindowText(TheWindowCore(), window, buffer, capacity);
}
SHORT GetWindowTextLength(HWND window) { return user::GetWindowTextLength(TheWindowCore(), window); }
// As in Windows, an index from 0 up is a byte offset into the extra bytes that the class reserved,
// and negative ones name the window's built-in values.
WORD GetWindowWord(HWND window, SHORT index) { return user::GetWindowWord(TheWindowCore(), window, index); }
// Returns the word that was there before, as SetWindowLong does with its long. A 0 may thus be an
// old value and not a failure.
WORD SetWindowWord(HWND window, SHORT index, WORD value) {
    return user::SetWindowWord(TheWindowCore(), window, index, value);
}
LONG GetWindowLong(HWND window, SHORT index) { return user::GetWindowLong(TheWindowCore(), window, index); }
LONG SetWindowLong(HWND window, SHORT index, LONG value) {
    return user::SetWindowLong(TheWindowCore(), window, index, value);
}
SHORT GetDlgCtrlID(HWND window) { return user::GetDlgCtrlID(TheWindowCore(), window); }
// The token is resolved by the window core and not by a cast here, so code that gets one in an
// lParam should come through this call.
void* FarPointer(LPARAM token) { return user::FarPointer(TheWindowCore(), token); }
