// The opening transition: chosen once from "introType", then one step of
// the chosen effect per timer tick, and a black fill when it ends.
#pragma once

#include "platform/types.h"

#define TypeNotChosen 60825u

extern WORD TransitionType;
extern WORD TransitionRunning;
extern SHORT TransitionCounter;
extern WORD SlideStarted;

BOOL TransitionStep(HWND window);
void RunTransitionEffect(HDC dc, const RECT* client);

void DrawClosingFrames(SHORT kind, const RECT* client, HDC dc);
void DrawBlackSquares(const RECT* client, HDC dc);
void SlidePicture(SHORT kind, const RECT* client, HDC dc);
void CopyRandomSquares(SHORT kind, const RECT* client, HDC dc);
void ShrinkPicture(const RECT* client, HDC dc);
void MeltPicture(const RECT* client, HDC dc);
