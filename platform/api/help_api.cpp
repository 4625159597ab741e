// WinHelp, the one way to the platform's help engine.
#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/help/help_engine.h"

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    platform::Desktop& desktop = platform::TheDesktop();
    return platform::user::WinHelp(desktop.windowCore(), desktop.help(), window, helpFile, command, data);
}
