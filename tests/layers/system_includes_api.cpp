// Builds: the system's code sees every API header of the platform, and the
// system's own folders.
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/profile.h"
#include "platform/types.h"
#include "platform/user.h"
#include "saver/figures.h"
