// The module's entry: prepares what both modes need (instance, pen
// extension, section name, help message and its key hook), runs the mode the
// command line names, and undoes its preparations before it returns.
#include "framework/startup.h"

#include "framework/help_hook.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/resource_ids.h"
#include "saver/saver_window.h"
#include "settings/config_dialog.h"
#include "settings/settings_store.h"

HWND SaverWindow;
UINT HelpMessage;
FARPROC HookProcInstance;
HHOOK HookHandle;
const char SaverTitle[] = "VELKARIS: VARO 1 FACETTRA";

static void InitStartupData(void) {
    SaverWindow = 0;
    HelpMessage = 0;
    HookProcInstance = 0;
    HookHandle = 0;
}
INSTANCE_DATA(InitStartupData);

#define PENAPP_FLAGS 1

SHORT WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, SHORT showCommand) {
    (void)showCommand;
    SHORT exitCode;
    MSG msg;

    AppInstance = instance;

    FARPROC registerPenApp = 0;
    HMODULE penWindows = (HMODULE)GetSystemMetrics(SM_PENWINDOWS);
    if (penWindows) registerPenApp = GetProcAddress(penWindows, "RegisterPenApp");
    if (registerPenApp) CallPenAppEntry(registerPenApp, PENAPP_FLAGS, TRUE);

    LoadString(instance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
    HelpMessage = RegisterWindowMessage(SaverSectionName);
    if (HelpMessage) {
        HookProcInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, AppInstance);
        HookHandle = SetWindowsHook(WH_MSGFILTER, HookProcInstance);
    }

    if (lstrcmpi(commandLine, "/s") == 0 || lstrcmpi(commandLine, "-s") == 0 || lstrcmpi(commandLine, "s") == 0) {
        exitCode = 0;
        if (CreateSaverWindow(instance, previous)) {
            while (GetMessage(&msg, 0, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            exitCode = (SHORT)msg.wParam;
        }
    } else if (lstrcmpi(commandLine, "/c") == 0 || lstrcmpi(commandLine, "-c") == 0 ||
               lstrcmpi(commandLine, "c") == 0) {
        exitCode = ShowConfiguration(instance, TRUE);
    } else {
        exitCode = ShowConfiguration(instance, FALSE);
    }

    if (registerPenApp) CallPenAppEntry(registerPenApp, PENAPP_FLAGS, FALSE);
    if (HelpMessage) {
        UnhookWindowsHook(WH_MSGFILTER, HookProcInstance);
        FreeProcInstance(HookProcInstance);
    }
    return exitCode;
}

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous) {
    WNDCLASS wc;
    if (previous) return 0;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, IDI_SAVER_ICON);
    wc.hCursor = 0;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = 0;
    wc.lpszClassName = SAVER_CLASS_NAME;
    if (!RegisterClass(&wc)) return 0;
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SAVER_CLASS_NAME, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, 0);
    return SaverWindow ? 1 : 0;
}

BOOL ShowConfiguration(HINSTANCE instance, BOOL owned) {
    HWND owner;
    FARPROC proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
    if (!proc) return 0;
    owner = owned ? GetActiveWindow() : 0;
    if (PrepareConfigControls(instance)) {
        SaverWindow = 0;
        DialogBox(instance, IDD_CONFIGURE, owner, proc);
    }
    FreeProcInstance(proc);
    return 1;
}

BOOL PrepareConfigControls(HINSTANCE instance) {
    (void)instance;
    return 1;
}
