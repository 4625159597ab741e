// Prepares the run when the saver window is created, skips its first erase
// so the desktop picture stays for the opening transition, and drives the
// animation from the timer: transition steps first, then figure batches.
#include "saver/saver_window.h"

#include "framework/default_saver_proc.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "saver/figures.h"
#include "saver/random.h"
#include "saver/transition.h"
#include "settings/settings_store.h"

WORD AnimationTimer;
WORD FirstEraseDone;

static void InitSaverWindowData(void) {
    AnimationTimer = 0;
    FirstEraseDone = 0;
}
INSTANCE_DATA(InitSaverWindowData);

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RECT client;
    switch (message) {
    case WM_CREATE:
        LoadSaverTexts();
        ReadSaverSettings();
        AnimationTimer = SetTimer(window, ANIMATION_TIMER_ID, SpeedSetting, 0);
        FigureCount = 0;
        SeedRandom((WORD)(GetCalendarSeconds() & 0xFFFF));
        FirstEraseDone = 0;
        break;
    case WM_DESTROY:
        if (AnimationTimer) KillTimer(window, ANIMATION_TIMER_ID);
        break;
    case WM_ERASEBKGND:
        if (!FirstEraseDone) {
            FirstEraseDone = 1;
        } else {
            GetClientRect(window, &client);
            FillRect((HDC)wParam, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
        }
        return 0;
    case WM_TIMER:
        if (!TransitionStep(window)) DrawFigureBatch(window);
        break;
    }
    return DefaultSaverProc(window, message, wParam, lParam);
}
