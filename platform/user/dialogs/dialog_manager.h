// Dialogs: windows made from a template, their modal loops, the keyboard
// interface (Tab, Enter, Escape, accelerators) and the default button.
#pragma once

#include <functional>
#include <memory>

#include "platform/text/font.h"
#include "platform/types.h"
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
    std::shared_ptr<text::Font> font;
    text::BaseUnits units;
};

DialogState* DialogStateOf(WindowCore& core, HWND window);
// The dialog a window belongs to (itself, or the top-level window it lies
// in), when that is a dialog; else 0.
HWND DialogOf(WindowCore& core, HWND window);

// Makes the dialog window and its controls, and sends WM_INITDIALOG; 0
// when it cannot be made. Its procedure is the module's `proc`, or
// `ownProcedure` when that is given.
HWND CreateDialogWindow(WindowCore& core, const DialogTemplate& dialogTemplate, UINT templateId,
                        HINSTANCE instance, HWND owner, FARPROC proc, LPARAM initParam,
                        OwnDialogProcedure ownProcedure = {});
// Runs a modal loop for the dialog until it ends (the owner disabled
// meanwhile), offering every message to the message-filter hooks with
// `filterCode` first; then destroys the dialog and returns its result.
SHORT RunModalLoop(WindowCore& core, HWND dialog, HWND owner, SHORT filterCode);

// The next message of a modal loop (a dialog's, a menu's, a move's), the
// ones a message-filter hook takes with `filterCode` left out; false when
// the quit message came, which is posted again for the loop outside.
bool NextModalMessage(WindowCore& core, MSG& msg, SHORT filterCode);

// Moves the focus to a control as the dialog manager does: an edit field
// gets all its text selected.
void SetDialogFocus(WindowCore& core, HWND dialog, HWND control);
// The focus has moved within a dialog: the focused push button looks like
// the default one, else the dialog's default button does.
void CheckDefaultButton(WindowCore& core, HWND dialog, HWND focus);

}  // namespace platform::user
