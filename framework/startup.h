// Start-up and mode selection: the module's entry and its shared globals.
#pragma once

#include "platform/types.h"
#include "settings/settings_store.h"

#define SAVER_CLASS_NAME "WindowsScreenSaverClass"

extern HWND SaverWindow;
extern UINT HelpMessage;
extern FARPROC HookProcInstance;
extern HHOOK HookHandle;
extern const char SaverTitle[];

SHORT WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, SHORT showCommand);
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
BOOL ShowConfiguration(HINSTANCE instance, BOOL owned);
BOOL PrepareConfigControls(HINSTANCE instance);
