#include "platform/api/desktop.h"
#include "platform/host/host.h"
#include "platform/kernel.h"

DWORD GetCalendarSeconds(void) { return static_cast<DWORD>(platform::TheDesktop().host().calendarSeconds()); }
