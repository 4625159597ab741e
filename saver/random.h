// The saver's one random source.
#pragma once

#include "platform/types.h"

extern DWORD RandomState;

void SeedRandom(WORD seed);
SHORT NextRandom(void);
