// The window manager's calls on the cursor.
#include <iterator>

#include "platform/api/desktop.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"

using platform::TheWindowCore;
namespace user = platform::user;

SHORT ShowCursor(BOOL show) { return user::ShowCursor(TheWindowCore(), show); }
HCURSOR SetCursor(HCURSOR cursor) { return user::SetCursor(TheWindowCore(), cursor); }
void GetCursorPos(LPPOINT point) { user::GetCursorPos(TheWindowCore(), point); }
void SetCursorPos(SHORT x, SHORT y) { user::SetCursorPos(TheWindowCore(), x, y); }

// The platform's own cursors, by id. Their handles are their places in this
// list counted from 1 (the arrow is 1, the shape the cursor starts with):
// small numbers that no handle table hands out. The host shows its own
// pointer for every one of them.
HCURSOR LoadCursor(HINSTANCE instance, UINT id) {
    static constexpr UINT kSystemCursors[] = {IDC_ARROW, IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                                              IDC_ICON,  IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS};
    // The module has no cursors of its own.
    if (instance != 0) return 0;
    for (HCURSOR i = 0; i < std::size(kSystemCursors); ++i)
        if (kSystemCursors[i] == id) return static_cast<HCURSOR>(i + 1);
    return 0;
}
