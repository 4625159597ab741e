// The controls of a dialog by id: their texts, numbers and checks.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"
#include "platform/user/dialogs/dialog_calls.h"

namespace platform::user {

HWND GetDlgItem(WindowCore& core, HWND dialog, SHORT id) {
    Window* d = core.find(dialog);
    if (!d) return 0;
    for (HWND c : d->children)
        if (Window* w = core.find(c); w && w->id == static_cast<WORD>(id)) return c;
    return 0;
}

SHORT GetDlgItemText(WindowCore& core, HWND dialog, SHORT id, LPSTR buffer, SHORT capacity) {
    if (buffer && capacity > 0) buffer[0] = 0;
    HWND control = GetDlgItem(core, dialog, id);
    if (!control) return 0;
    return GetWindowText(core, control, buffer, capacity);
}

void SetDlgItemText(WindowCore& core, HWND dialog, SHORT id, LPCSTR text) {
    if (HWND control = GetDlgItem(core, dialog, id)) SetWindowText(core, control, text);
}

LRESULT SendDlgItemMessage(WindowCore& core, HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(core, dialog, id);
    return control ? SendMessage(core, control, message, wParam, lParam) : 0;
}

void SetDlgItemInt(WindowCore& core, HWND dialog, SHORT id, UINT value, BOOL isSigned) {
    // The number's 16 bits, signed or not.
    const int shown = isSigned ? static_cast<SHORT>(value) : static_cast<int>(value);
    SetDlgItemText(core, dialog, id, std::to_string(shown).c_str());
}

UINT GetDlgItemInt(WindowCore& core, HWND dialog, SHORT id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND control = GetDlgItem(core, dialog, id);
    if (!control) return 0;
    std::string text(static_cast<size_t>(std::max<SHORT>(0, GetWindowTextLength(core, control))) + 1, '\0');
    GetWindowText(core, control, text.data(), static_cast<SHORT>(text.size()));
    text.resize(std::strlen(text.c_str()));
    // Blanks around the number are allowed; anything else makes it no number.
    size_t at = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ') + 1;
    if (at == std::string::npos) return 0;
    bool negative = false;
    if (isSigned && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= end) return 0;
    long value = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9') return 0;
        value = value * 10 + (text[at] - '0');
        if (value > 65535) return 0;
    }
    if (negative) value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(WindowCore& core, HWND dialog, SHORT id, UINT check) {
    SendDlgItemMessage(core, dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(WindowCore& core, HWND dialog, SHORT id) {
    return static_cast<UINT>(SendDlgItemMessage(core, dialog, id, BM_GETCHECK, 0, 0));
}

}  // namespace platform::user
