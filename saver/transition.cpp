// Choosing the opening transition and driving it tick by tick.
#include "saver/transition.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "saver/random.h"
#include "settings/settings_store.h"

WORD TransitionType = TypeNotChosen;
WORD TransitionRunning;
SHORT TransitionCounter;
WORD SlideStarted;

static void InitTransitionData(void) {
    TransitionType = TypeNotChosen;
    TransitionRunning = 0;
    TransitionCounter = 0;
    SlideStarted = 0;
}
INSTANCE_DATA(InitTransitionData);

BOOL TransitionStep(HWND window) {
    if (TransitionType == TypeNotChosen) {
        SHORT v = GetPrivateProfileInt(COLLECTION_SECTION, "introType", -1, IniFileName);
        if (v == -3) {
            TransitionRunning = 0;
            TransitionType = 0;
            return FALSE;
        }
        if (v == -2) {
            TransitionType = 13;
        } else if (v == -1) {
            WriteIntSetting(COLLECTION_SECTION, "introType", -1);
            v = NextRandom();
            TransitionType = (WORD)(v % 14);
        } else {
            TransitionType = (WORD)(SHORT)(v % 14);
        }
        TransitionRunning = 1;
    }
    if (!TransitionRunning) return FALSE;

    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    ShowCursor(FALSE);
    RunTransitionEffect(dc, &client);
    if (!TransitionRunning) FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ShowCursor(TRUE);
    ReleaseDC(window, dc);
    return TRUE;
}

void RunTransitionEffect(HDC dc, const RECT* client) {
    switch (TransitionType) {
    case 0:
    case 1:
        DrawClosingFrames((SHORT)TransitionType, client, dc);
        break;
    case 2:
        DrawBlackSquares(client, dc);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        SlidePicture((SHORT)(TransitionType - 3), client, dc);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        CopyRandomSquares((SHORT)(TransitionType - 7), client, dc);
        break;
    case 11:
        ShrinkPicture(client, dc);
        break;
    case 12:
        MeltPicture(client, dc);
        break;
    default:
        TransitionRunning = 0;
        break;
    }
}
