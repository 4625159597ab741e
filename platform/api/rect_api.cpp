// Rectangle helpers.
#include "platform/user.h"

// Left and top belong to the rectangle, right and bottom do not: from 0 to 10, x = 0 is inside and
// x = 10 is outside. Neighbours thus share no point, and an empty rectangle holds none.
BOOL PtInRect(const RECT* rect, POINT point) {
    if (!rect) return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                            : FALSE;
}

void CopyRect(LPRECT dest, const RECT* source) {
    if (dest && source) *dest = *source;
}
