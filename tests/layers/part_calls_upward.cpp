// Must not link: a function of a lower part that calls the window manager,
// which only the facade above it exports.
#include "platform/user.h"

LRESULT PlantedUpwardCall() { return SendMessage(0, WM_NULL, 0, 0); }
