// The colours of the display elements (COLOR_*), as the desktop's default
// colour scheme has them.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// The colour of element `index`; black for an index the platform does not know.
gdi::Pixel SystemColor(int index);
// Whether a class's background brush stands for a system colour (COLOR_* + 1).
bool IsSystemColorBrush(HBRUSH background);
// Fills what the device context may draw on with element `index`'s colour,
// as the platform erases a background (nothing goes to the drawing trace).
void FillWithSystemColor(WindowCore& core, HDC dc, int index);

}  // namespace platform::user
