// A message-filter hook on the dialogs' modal loops: F1 going down posts the
// program's help message to the dialog the key belongs to, and the key
// itself goes no further.
#include "framework/help_hook.h"

#include "framework/startup.h"
#include "platform/user.h"

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(SHORT code, WPARAM wParam, LPMSG message) {
    if (code < 0) return DefHookProc(code, wParam, message, &HookHandle);
    if (code > 0) return 0;
    if (message->message != WM_KEYDOWN || message->wParam != VK_F1)
        return DefHookProc(code, wParam, message, &HookHandle);
    HWND candidate = 0;
    HWND window = message->hwnd;
    while (window) {
        candidate = window;
        if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD)) break;
        window = (HWND)GetWindowWord(window, GWW_HWNDPARENT);
    }
    if (candidate) PostMessage(candidate, HelpMessage, 0, 0);
    return 1;
}
