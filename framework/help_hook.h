// The F1 key in the program's dialogs.
#pragma once

#include "platform/types.h"

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(SHORT code, WPARAM wParam, LPMSG message);
