// Dialogs: windows made from a template, their modal loops, the keyboard
// interface (Tab, Enter, Escape, accelerators) and the default button.
#pragma once

#include <functional>
#include <memory>

#include "platform/text/font.h"
#include "platform/types.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_tree.h"
#include "platform/user/dialogs/dialog_template.h"

namespace platform {
class WindowCore;
}

namespace platform::user {

// A dialog procedure of the platform's own (a message box's).
using OwnDialogProcedure = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

struct DialogState : WindowExtra {
    FARPROC proc = 0;  // the module's dialog procedure instance
    OwnDialogProcedure ownProcedure;
    UINT templateId = 0;
    bool ended = false;
    SHORT result = 0;
    HWND savedFocus = 0;
    WORD defaultId = 0;  // the default push button's id, 0 when none
    text::BaseUnits units;
};

// The class of dialog windows, its procedure working on `core`: the
// dialog's own procedure first, then the default dialog processing; and the
// default button's look following the focus.
WindowClass DialogClass(WindowCore& core);
// The procedure of a dialog window.
LRESULT DialogWindowProc(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The extra bytes of a dialog window (its message result lives at 0).
inline constexpr SHORT kDialogWindowExtra = 30;

DialogState* DialogStateOf(WindowCore& core, HWND window);

// Makes the dialog window and its controls, and sends WM_INITDIALOG; 0
// when it cannot be made. Its procedure is the module's `proc`, or
// `ownProcedure` when that is given.
HWND CreateDialogWindow(WindowCore& core, const DialogTemplate& dialogTemplate, UINT templateId, HINSTANCE instance,
                        HWND owner, FARPROC proc, LPARAM initParam, OwnDialogProcedure ownProcedure = {});
// Runs a modal loop for the dialog until it ends (the owner disabled
// meanwhile), offering every message to the message-filter hooks with
// `filterCode` first; then destroys the dialog and returns its result.
SHORT RunModalLoop(WindowCore& core, HWND dialog, HWND owner, SHORT filterCode);

// Moves the focus to a control as the dialog manager does: an edit field
// gets all its text selected.
void SetDialogFocus(WindowCore& core, HWND dialog, HWND control);
// The focus has moved within a dialog: the focused push button looks like
// the default one, else the dialog's default button does.
void CheckDefaultButton(WindowCore& core, HWND dialog, HWND focus);

}  // namespace platform::user
