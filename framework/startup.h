// The module's entry, called once by the platform's start-up.
#pragma once

#include "platform/types.h"

SHORT WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, SHORT showCommand);
