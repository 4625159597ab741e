// The stored form of the desktop's screen-saver password.
#pragma once

#include "platform/types.h"

// The start value of both scrambling passes. Part of the stored format:
// every program that reads or writes the shared password uses the same byte.
#define ScrambleStartValue 0x5A

void ScramblePassword(LPSTR text);
BOOL ScrambleStep(BYTE* c, WORD value);
