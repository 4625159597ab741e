// Linear congruential generator modulo 2^32; every random choice of the
// saver is a draw from it, so the order of the draws fixes the picture.
#include "saver/random.h"

#include "platform/kernel.h"

DWORD RandomState = 1;

static void InitRandomData(void) { RandomState = 1; }
INSTANCE_DATA(InitRandomData);

void SeedRandom(WORD seed) { RandomState = seed; }

SHORT NextRandom(void) {
    RandomState = RandomState * 214013UL + 2531011UL;
    return (SHORT)((RandomState >> 16) & 0x7FFF);
}
