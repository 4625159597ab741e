// The saver window's own procedure.
#pragma once

#include "platform/types.h"

#define ANIMATION_TIMER_ID 200

extern WORD AnimationTimer;
extern WORD FirstEraseDone;

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
