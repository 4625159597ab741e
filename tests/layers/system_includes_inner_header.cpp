// Must not build: the system's code cannot reach an inner platform header.
#include "platform/gdi/canvas.h"
