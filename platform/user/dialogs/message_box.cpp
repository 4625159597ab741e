// Message boxes: a text, an icon and a row of buttons in a small modal
// dialog made on the spot, centred on the screen. Its loop offers messages
// to the hooks with MSGF_MESSAGEBOX.
#include <algorithm>

#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/user.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"
#include "platform/user/dialogs/dialog_calls.h"
#include "platform/user/dialogs/dialog_manager.h"

namespace platform::user {

namespace {

constexpr SHORT kIconId = 20;
constexpr SHORT kTextId = 21;

struct ButtonSpec {
    SHORT id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO:
        return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
    default:
        return {{IDOK, "OK"}};
    }
}

UINT IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return 0;
    }
}

BOOL MessageBoxProc(WindowCore& core, HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (lParam)
            SendDlgItemMessage(core, box, kIconId, STM_SETICON, LoadIcon(core, 0, static_cast<UINT>(lParam)), 0);
        return TRUE;
    case WM_COMMAND: {
        SHORT id = static_cast<SHORT>(wParam);
        if (id == IDCANCEL && !GetDlgItem(core, box, IDCANCEL)) {
            // Escape in a box without a cancel button: only a box with
            // just OK may be left that way.
            if (!GetDlgItem(core, box, IDOK) || GetDlgItem(core, box, IDNO)) return TRUE;
            id = IDOK;
        }
        if (GetDlgItem(core, box, id)) EndDialog(core, box, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

SHORT MessageBox(WindowCore& core, HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    owner = core.find(owner) ? core.windows().root(owner) : 0;
    auto font = OpenFont(core, "MS Sans Serif", 8);
    const text::BaseUnits units = text::DialogBaseUnits(*font);
    const int s = Scale(core);
    auto duX = [&](int px) { return (px * 4 + units.x - 1) / units.x; };
    auto duY = [&](int px) { return (px * 8 + units.y - 1) / units.y; };

    const UINT icon = IconFor(type);
    const int iconPx = icon ? 32 * s : 0;
    const int maxTextPx = std::max(100 * s, core.host().screenWidth() * 5 / 8);
    text::LayoutOptions options;
    options.wrapWidth = maxTextPx;
    options.prefixes = false;
    auto layout = text::LayoutText(*font, text ? text : "", options);

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = caption ? caption : "Fehler";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const SHORT margin = 8;
    SHORT textX = margin;
    if (icon) {
        t.items.push_back({kIconId, "STATIC", SS_ICON | WS_VISIBLE, margin, margin, static_cast<SHORT>(duX(iconPx)),
                           static_cast<SHORT>(duY(iconPx)), ""});
        textX = static_cast<SHORT>(margin + duX(iconPx) + margin);
    }
    const SHORT textW = static_cast<SHORT>(duX(layout.width) + 2);
    const SHORT textH = static_cast<SHORT>(duY(std::max(layout.height, iconPx / 2)));
    SHORT textY = margin;
    if (icon && duY(iconPx) > textH) textY = static_cast<SHORT>(margin + (duY(iconPx) - textH) / 2);
    t.items.push_back(
        {kTextId, "STATIC", SS_LEFT | SS_NOPREFIX | WS_VISIBLE, textX, textY, textW, textH, text ? text : ""});
    const auto buttons = ButtonsFor(type);
    const SHORT bw = 40, bh = 14, gap = 6;
    const SHORT rowW = static_cast<SHORT>(buttons.size() * bw + (buttons.size() - 1) * gap);
    const SHORT contentH = std::max<SHORT>(static_cast<SHORT>(textY + textH), static_cast<SHORT>(margin + duY(iconPx)));
    const SHORT width =
        std::max<SHORT>(static_cast<SHORT>(textX + textW + margin), static_cast<SHORT>(rowW + 2 * margin));
    SHORT bx = static_cast<SHORT>((width - rowW) / 2);
    const SHORT by = static_cast<SHORT>(contentH + margin);
    const size_t def = std::min<size_t>(buttons.size() - 1, (type >> 8) & 0x0F);
    for (size_t i = 0; i < buttons.size(); ++i) {
        t.items.push_back({buttons[i].id, "BUTTON",
                           static_cast<DWORD>((i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE),
                           bx, by, bw, bh, buttons[i].text});
        bx = static_cast<SHORT>(bx + bw + gap);
    }
    t.cx = width;
    t.cy = static_cast<SHORT>(by + bh + margin);
    // Centred on the screen.
    const int pw = t.cx * units.x / 4, ph = t.cy * units.y / 8;
    t.x = static_cast<SHORT>(duX(std::max(0, (core.host().screenWidth() - pw) / 2)));
    t.y = static_cast<SHORT>(duY(std::max(0, (core.host().screenHeight() - ph) / 2)));
    t.style |= DS_ABSALIGN;

    auto procedure = [&core](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return MessageBoxProc(core, window, message, wParam, lParam);
    };
    HWND box = CreateDialogWindow(core, t, 0, 0, owner, 0, static_cast<LPARAM>(icon), procedure);
    SHORT result = 0;
    if (box) {
        ShowWindow(core, box, SW_SHOWNORMAL);
        if (HWND b = GetDlgItem(core, box, buttons[def].id)) SetDialogFocus(core, box, b);
        result = RunModalLoop(core, box, owner, MSGF_MESSAGEBOX);
    }
    return result;
}

}  // namespace platform::user
