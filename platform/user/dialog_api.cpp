// The controls of a dialog by id.
#include "platform/user.h"
#include "platform/user/access.h"

using namespace platform::user;

HWND GetDlgItem(HWND dialog, SHORT id) {
    platform::Window* d = Find(dialog);
    if (!d) return 0;
    for (HWND c : d->children)
        if (platform::Window* w = Find(c); w && w->id == static_cast<WORD>(id)) return c;
    return 0;
}

SHORT GetDlgItemText(HWND dialog, SHORT id, LPSTR buffer, SHORT capacity) {
    if (buffer && capacity > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    return GetWindowText(control, buffer, capacity);
}

void SetDlgItemText(HWND dialog, SHORT id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

LRESULT SendDlgItemMessage(HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}
