// The window manager's calls on messages: sending, posting, the queue and
// the key states.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

// By the Windows contract SendMessage waits for the window procedure and returns its result, while
// PostMessage only queues the message and reports whether that worked.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::SendMessage(TheWindowCore(), window, message, wParam, lParam);
}
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::PostMessage(TheWindowCore(), window, message, wParam, lParam);
}
void PostQuitMessage(SHORT exitCode) { user::PostQuitMessage(TheWindowCore(), exitCode); }
// Returns FALSE for WM_QUIT, which PostQuitMessage asks for, and so ends the usual while loop. A
// first and last of 0 mean no filter.
BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last) {
    return user::GetMessage(TheWindowCore(), message, window, first, last);
}
// Unlike GetMessage it does not wait. The remove flags say whether the message leaves the queue.
BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    return user::PeekMessage(TheWindowCore(), message, window, first, last, remove);
}
// Leaves the message as it is and, for key messages, adds character messages to the queue, so it
// belongs before DispatchMessage in the loop.
BOOL TranslateMessage(const MSG* message) { return user::TranslateMessage(TheWindowCore(), message); }
LRESULT DispatchMessage(const MSG* message) { return user::DispatchMessage(TheWindowCore(), message); }
BOOL WaitMessage(void) { return user::WaitMessage(TheWindowCore()); }
DWORD GetMessageTime(void) { return user::GetMessageTime(TheWindowCore()); }
DWORD GetMessagePos(void) { return user::GetMessagePos(TheWindowCore()); }
DWORD GetTickCount(void) { return user::GetTickCount(TheWindowCore()); }
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::DefWindowProc(TheWindowCore(), window, message, wParam, lParam);
}
UINT RegisterWindowMessage(LPCSTR name) { return user::RegisterWindowMessage(TheWindowCore(), name); }
// As in Windows, a negative result means the key is down, and the lowest bit tells the toggle
// state of keys such as Caps Lock.
SHORT GetKeyState(SHORT virtualKey) { return user::GetKeyState(TheWindowCore(), virtualKey); }
