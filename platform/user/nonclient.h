// The frames of windows: a black border, the modal dialog frame, and the
// title bar with the system menu box, drawn active or inactive.
#pragma once

#include "platform/types.h"

namespace platform::user {

void DrawFrame(HWND window, bool active);

}  // namespace platform::user
