// Dialog windows from templates and their modal loops.
#include "platform/user/dialogs/dialog_manager.h"

#include <algorithm>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/int_math.h"
#include "platform/kernel/proc_instances.h"
#include "platform/kernel/registered_resources.h"
#include "platform/text/layout.h"
#include "platform/user.h"
#include "platform/user/core/far_pointers.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/system_colors.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_core.h"
#include "platform/user/dialogs/dialog_calls.h"

namespace platform::user {

namespace {

bool IsPushButton(WindowCore& core, HWND control) {
    LRESULT code = SendMessage(core, control, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool Usable(WindowCore& core, HWND control) {
    Window* w = core.find(control);
    return w && w->visibleStyle() && !w->disabledStyle();
}

bool IsStatic(const Window& w) { return w.className == kStaticClass; }
bool IsGroupBox(const Window& w) { return w.className == kButtonClass && (w.style & 0x0F) == BS_GROUPBOX; }
// Controls that only name the one after them: a text, a group box.
bool IsLabel(const Window& w) { return IsStatic(w) || IsGroupBox(w); }

// The character a control's text names it by ("&O" in "&OK"); 0 when none.
char AcceleratorOf(const Window& w) {
    if (IsStatic(w)) {
        const DWORD kind = w.style & 0x0F;
        const bool showsText = kind <= SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
        if (!showsText || (w.style & SS_NOPREFIX)) return 0;
    } else if (w.className != kButtonClass) {
        return 0;
    }
    return text::StripPrefixes(w.title).accelerator;
}

// Alt+letter, or a letter where the focus takes no characters: the control
// with that accelerator. A push button is pressed, a check box or another
// button gets the focus and is clicked; a static text or a group box
// passes the focus to the control after it.
bool HandleAccelerator(WindowCore& core, HWND dialog, char typed) {
    Window* d = core.find(dialog);
    if (!d || typed == 0) return false;
    const BYTE wanted = cp1252::ToUpper(static_cast<BYTE>(typed));
    const std::vector<HWND> controls = d->children;
    if (controls.empty()) return false;
    // The search starts after the focus, so that equal letters take turns.
    size_t start = 0;
    auto at = std::find(controls.begin(), controls.end(), core.focus().focus);
    if (at != controls.end()) start = static_cast<size_t>(at - controls.begin()) + 1;
    for (size_t i = 0; i < controls.size(); ++i) {
        const size_t index = (start + i) % controls.size();
        Window* w = core.find(controls[index]);
        if (!w || !w->visibleStyle()) continue;
        char a = AcceleratorOf(*w);
        if (a == 0 || cp1252::ToUpper(static_cast<BYTE>(a)) != wanted) continue;
        if (IsLabel(*w)) {
            for (size_t j = index + 1; j < controls.size(); ++j) {
                Window* next = core.find(controls[j]);
                if (next && !IsLabel(*next) && Usable(core, controls[j])) {
                    SetDialogFocus(core, dialog, controls[j]);
                    return true;
                }
            }
            return true;
        }
        if (w->disabledStyle()) return true;
        HWND button = controls[index];
        const WORD id = w->id;
        if (IsPushButton(core, button)) {
            SendMessage(core, dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
            return true;
        }
        // As a click of the mouse would: the button takes the focus, sets
        // its own check when it is automatic, and tells the dialog.
        SetDialogFocus(core, dialog, button);
        SendMessage(core, button, WM_LBUTTONDOWN, 0, 0);
        SendMessage(core, button, WM_LBUTTONUP, 0, 0);
        return true;
    }
    return false;
}

WORD DefaultCommand(WindowCore& core, HWND dialog) {
    HWND focus = core.focus().focus;
    if (focus && IsChild(core, dialog, focus) && IsPushButton(core, focus)) return core.find(focus)->id;
    DWORD def = static_cast<DWORD>(SendMessage(core, dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(def) == DC_HASDEFID) return LOWORD(def);
    return IDOK;
}

// Enter and Escape press a button by its id, unless that button is there
// and disabled.
bool PressById(WindowCore& core, HWND dialog, WORD id) {
    HWND button = GetDlgItem(core, dialog, static_cast<SHORT>(id));
    if (button && !IsWindowEnabled(core, button)) return true;
    SendMessage(core, dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
    return true;
}

// The result a dialog procedure's message gets when the procedure took it.
bool ResultIsProcedures(UINT message) {
    return message == WM_INITDIALOG || message == WM_CTLCOLOR || message == 0x0037 /* WM_QUERYDRAGICON */ ||
           message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */;
}

void RestoreFocus(WindowCore& core, HWND dialog) {
    DialogState* state = DialogStateOf(core, dialog);
    if (!state) return;
    HWND focus = core.focus().focus;
    if (focus && IsChild(core, dialog, focus)) return;
    HWND saved = state->savedFocus;
    if (saved && IsChild(core, dialog, saved) && Usable(core, saved)) {
        SetFocus(core, saved);
        return;
    }
    if (HWND first = GetNextDlgTabItem(core, dialog, 0, FALSE)) SetDialogFocus(core, dialog, first);
}

}  // namespace

DialogState* DialogStateOf(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w ? dynamic_cast<DialogState*>(w->extra.get()) : nullptr;
}

void SetDialogFocus(WindowCore& core, HWND, HWND control) {
    if (!control) return;
    if (SendMessage(core, control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(core, control, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    SetFocus(core, control);
}

void CheckDefaultButton(WindowCore& core, HWND dialog, HWND focus) {
    DialogState* state = DialogStateOf(core, dialog);
    Window* d = core.find(dialog);
    if (!state || !d) return;
    HWND shown = 0;
    if (focus && IsChild(core, dialog, focus) && IsPushButton(core, focus)) shown = focus;
    else if (state->defaultId) shown = GetDlgItem(core, dialog, static_cast<SHORT>(state->defaultId));
    const std::vector<HWND> controls = d->children;
    for (HWND c : controls) {
        LRESULT code = SendMessage(core, c, WM_GETDLGCODE, 0, 0);
        if (c == shown && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(core, c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (c != shown && (code & DLGC_DEFPUSHBUTTON)) SendMessage(core, c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

HWND CreateDialogWindow(WindowCore& core, const DialogTemplate& t, UINT templateId, HINSTANCE instance, HWND owner,
                        FARPROC proc, LPARAM initParam, OwnDialogProcedure ownProcedure) {
    std::shared_ptr<text::Font> font =
        (t.style & DS_SETFONT) ? OpenFont(core, t.fontName, t.pointSize) : OpenFont(core, "System", 10, true);
    const text::BaseUnits units = text::DialogBaseUnits(*font);
    auto X = [&](int du) { return MulDiv(du, units.x, 4); };
    auto Y = [&](int du) { return MulDiv(du, units.y, 8); };

    const DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    const Insets in = FrameInsets(core, style, exStyle);
    int cx = X(t.x), cy = Y(t.y);
    if (!(t.style & DS_ABSALIGN) && owner) {
        POINT o = ClientOriginOnScreen(core, owner);
        cx += o.x;
        cy += o.y;
    }
    int left = cx - in.left, top = cy - in.top;
    const int width = X(t.cx) + in.left + in.right;
    const int height = Y(t.cy) + in.top + in.bottom;
    const int sw = core.host().screenWidth(), sh = core.host().screenHeight();
    // A dialog without an owner has nothing to be placed by: it comes up in
    // the middle of the screen, as a program's first window does.
    if (!(t.style & DS_ABSALIGN) && !owner) {
        left = (sw - width) / 2;
        top = (sh - height) / 2;
    }
    // Dialogs are kept on the screen.
    left = std::max(0, std::min(left, sw - width));
    top = std::max(0, std::min(top, sh - height));

    HWND dialog = CreateWindowEx(core, exStyle, kDialogClass, t.caption.c_str(), style, static_cast<SHORT>(left),
                                 static_cast<SHORT>(top), static_cast<SHORT>(width), static_cast<SHORT>(height), owner,
                                 0, instance, nullptr);
    if (!dialog) return 0;
    auto state = std::make_unique<DialogState>();
    state->templateId = templateId;
    state->units = units;
    Window* w = core.find(dialog);
    w->extra = std::move(state);
    // Its controls draw with the template's font.
    w->font = font;
    if (core.observers().dialogCreated) core.observers().dialogCreated(dialog, templateId);

    WORD defaultId = 0;
    for (const DialogItemTemplate& item : t.items) {
        HWND control =
            CreateWindowEx(core, 0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                           static_cast<SHORT>(X(item.x)), static_cast<SHORT>(Y(item.y)), static_cast<SHORT>(X(item.cx)),
                           static_cast<SHORT>(Y(item.cy)), dialog, static_cast<HMENU>(item.id), instance, nullptr);
        if (!control) {
            DestroyWindow(core, dialog);
            return 0;
        }
        if (item.className == kButtonClass && (item.style & 0x0F) == BS_DEFPUSHBUTTON && !defaultId)
            defaultId = static_cast<WORD>(item.id);
    }
    DialogState* s = DialogStateOf(core, dialog);
    if (!s) return 0;
    s->defaultId = defaultId;
    s->proc = proc;
    s->ownProcedure = std::move(ownProcedure);

    HWND first = GetNextDlgTabItem(core, dialog, 0, FALSE);
    LRESULT focusFirst = SendMessage(core, dialog, WM_INITDIALOG, first, initParam);
    if (!core.find(dialog)) return 0;
    if (focusFirst && first && core.find(first)) SetDialogFocus(core, dialog, first);
    if ((t.style & WS_VISIBLE) && core.find(dialog)) ShowWindow(core, dialog, SW_SHOWNORMAL);
    return core.find(dialog) ? dialog : 0;
}

SHORT RunModalLoop(WindowCore& core, HWND dialog, HWND owner, SHORT filterCode) {
    const bool disabledOwner = owner && core.find(owner) && IsWindowEnabled(core, owner);
    if (disabledOwner) EnableWindow(core, owner, FALSE);
    bool shownOnce = false;
    SHORT result = 0;
    for (;;) {
        DialogState* state = DialogStateOf(core, dialog);
        if (!state) break;  // destroyed from outside: the dialog counts as cancelled
        if (state->ended) {
            result = state->result;
            break;
        }
        // A dialog the template and its procedure left hidden is shown once
        // the queue is empty.
        if (!shownOnce && !IsWindowVisible(core, dialog) && !MessageWaiting(core)) {
            shownOnce = true;
            ShowWindow(core, dialog, SW_SHOWNORMAL);
            continue;
        }
        shownOnce = shownOnce || IsWindowVisible(core, dialog);
        MSG msg;
        if (!NextModalMessage(core, msg, filterCode)) break;
        if (!IsDialogMessage(core, dialog, &msg)) {
            TranslateMessage(core, &msg);
            DispatchMessage(core, &msg);
        }
    }
    if (disabledOwner && core.find(owner)) EnableWindow(core, owner, TRUE);
    if (core.find(dialog)) DestroyWindow(core, dialog);
    return result;
}

WindowClass DialogClass(WindowCore& core) {
    WindowClass c = SystemClass(
        kDialogClass,
        [&core](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return DialogWindowProc(core, window, message, wParam, lParam);
        },
        CS_SAVEBITS, kDialogWindowExtra);
    c.focusMoved = [&core](HWND dialog, HWND focus) { CheckDefaultButton(core, dialog, focus); };
    return c;
}

LRESULT DialogWindowProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(core, window);
    // A copy: the procedure may end and destroy the dialog.
    OwnDialogProcedure procedure = state ? state->ownProcedure : OwnDialogProcedure{};
    if (!procedure && state && state->proc)
        if (DLGPROC proc = core.procInstances().find<DLGPROC>(state->proc)) procedure = proc;
    if (procedure) {
        SetWindowLong(core, window, DWL_MSGRESULT, 0);
        BOOL taken = procedure(window, message, wParam, lParam);
        if (taken) {
            if (ResultIsProcedures(message)) return taken;
            return core.find(window) ? GetWindowLong(core, window, DWL_MSGRESULT) : 0;
        }
    }
    if (!core.find(window)) return 0;
    return DefDlgProc(core, window, message, wParam, lParam);
}

LRESULT DefDlgProc(WindowCore& core, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(core, dialog);
    switch (message) {
    case WM_ERASEBKGND:
        FillWithSystemColor(core, wParam, COLOR_BTNFACE);
        return 1;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(core, dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(core, cancel))
            PostMessage(core, dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (!state) break;
        if (wParam != WA_INACTIVE) {
            RestoreFocus(core, dialog);
        } else if (HWND focus = core.focus().focus; focus && IsChild(core, dialog, focus)) {
            state->savedFocus = focus;
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(core, dialog);
        return 0;
    case WM_NEXTDLGCTL: {
        // lParam's low word set: wParam is the control; else wParam 0
        // means the next tab stop and non-zero the previous one.
        HWND target = LOWORD(static_cast<DWORD>(lParam))
                          ? static_cast<HWND>(wParam)
                          : GetNextDlgTabItem(core, dialog, core.focus().focus, wParam != 0);
        if (target && IsChild(core, dialog, target)) SetDialogFocus(core, dialog, target);
        return 0;
    }
    case DM_GETDEFID:
        return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state) {
            state->defaultId = wParam;
            CheckDefaultButton(core, dialog, core.focus().focus);
        }
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(core, dialog, message, wParam, lParam);
}

SHORT DialogBoxParam(WindowCore& core, HINSTANCE instance, UINT templateId, HWND owner, FARPROC dialogProc,
                     LPARAM initParam) {
    if (core.faults().shouldFail(Fault::DialogBox)) return -1;
    const DIALOGRESOURCE* resource = core.resources().findDialog(templateId);
    if (!resource || !core.procInstances().find<DLGPROC>(dialogProc)) return -1;
    owner = core.find(owner) ? core.windows().root(owner) : 0;
    HWND dialog =
        CreateDialogWindow(core, DialogTemplateFrom(*resource), templateId, instance, owner, dialogProc, initParam);
    if (!dialog) return -1;
    return RunModalLoop(core, dialog, owner, MSGF_DIALOGBOX);
}

void EndDialog(WindowCore& core, HWND dialog, SHORT result) {
    if (DialogState* state = DialogStateOf(core, dialog)) {
        state->ended = true;
        state->result = result;
    }
}

BOOL IsDialogMessage(WindowCore& core, HWND dialog, LPMSG msg) {
    if (!msg || !core.find(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(core, dialog, msg->hwnd)) return FALSE;
    ScopedFarPointer msgPointer(core.pointers(), msg);
    switch (msg->message) {
    case WM_KEYDOWN: {
        const LRESULT code = SendMessage(core, msg->hwnd, WM_GETDLGCODE, msg->wParam, msgPointer.token());
        if (code & DLGC_WANTALLKEYS) break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            SetDialogFocus(core, dialog,
                           GetNextDlgTabItem(core, dialog, core.focus().focus, GetKeyState(core, VK_SHIFT) < 0));
            return TRUE;
        case VK_RETURN:
            PressById(core, dialog, DefaultCommand(core, dialog));
            return TRUE;
        case VK_ESCAPE:
            PressById(core, dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const BYTE c = static_cast<BYTE>(msg->wParam);
        if (c == '\t' || c == '\r' || c == 0x1B) return TRUE;  // done on the key-down
        const LRESULT code = SendMessage(core, msg->hwnd, WM_GETDLGCODE, msg->wParam, msgPointer.token());
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (HandleAccelerator(core, dialog, static_cast<char>(c))) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (HandleAccelerator(core, dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(core, msg);
    DispatchMessage(core, msg);
    return TRUE;
}

HWND GetNextDlgTabItem(WindowCore& core, HWND dialog, HWND control, BOOL previous) {
    Window* d = core.find(dialog);
    if (!d) return 0;
    std::vector<HWND> stops;
    for (HWND c : d->children) {
        Window* w = core.find(c);
        if (w && (w->style & WS_TABSTOP) && w->visibleStyle() && !w->disabledStyle()) stops.push_back(c);
    }
    if (stops.empty()) return 0;
    auto at = std::find(stops.begin(), stops.end(), control);
    if (at == stops.end()) {
        if (!control) return previous ? stops.back() : stops.front();
        // A control that is no tab stop: from its place among the children.
        auto place = std::find(d->children.begin(), d->children.end(), control);
        if (place == d->children.end()) return previous ? stops.back() : stops.front();
        if (previous) {
            for (auto it = std::make_reverse_iterator(place); it != d->children.rend(); ++it)
                if (std::find(stops.begin(), stops.end(), *it) != stops.end()) return *it;
            return stops.back();
        }
        for (auto it = place + 1; it != d->children.end(); ++it)
            if (std::find(stops.begin(), stops.end(), *it) != stops.end()) return *it;
        return stops.front();
    }
    size_t i = static_cast<size_t>(at - stops.begin());
    return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

}  // namespace platform::user
