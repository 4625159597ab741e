// The module's resources, declared to the platform as a resource script
// declares them: a string table, dialog templates and icons, all plain
// static data of the module. The platform keeps pointers to what is
// registered, so the data must stay for as long as the module runs (static
// arrays, as in a resource segment). Registering an id again replaces it;
// registering a null dialog or icon takes it away.
#pragma once

#include "platform/types.h"

// ---------------------------------------------------------- strings
// One entry of a string table; the text is in code page 1252.
struct STRINGRESOURCE {
    UINT id;
    LPCSTR text;
};

// Registers `count` strings, each found later by LoadString with its id.
void RegisterStringTable(const STRINGRESOURCE* table, SHORT count);

// ---------------------------------------------------------- dialogs
// One control of a dialog template, in the order of a script's CONTROL
// statement. Positions and sizes are in dialog units.
struct DLGITEMRESOURCE {
    LPCSTR text;       // code page 1252; "&" marks the accelerator
    SHORT id;          // -1 for a control the dialog never asks for
    LPCSTR className;  // "BUTTON", "EDIT", "STATIC" or a registered class
    DWORD style;       // the whole style: WS_CHILD, WS_VISIBLE, WS_ and the class's own
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
};

// A dialog template: place and size in dialog units, the dialog's style
// (DS_SETFONT when the font is given), caption, font and its controls in
// tab order.
struct DIALOGRESOURCE {
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    DWORD style;
    LPCSTR caption;
    SHORT pointSize;
    LPCSTR fontName;
    const DLGITEMRESOURCE* items;
    SHORT itemCount;
};

// Registers the dialog template found later by DialogBox with `id`.
void RegisterDialogResource(UINT id, const DIALOGRESOURCE* dialog);

// The items of a DIALOGRESOURCE from an array: its address and its count.
#define DIALOG_ITEMS(items) (items), (SHORT)(sizeof(items) / sizeof((items)[0]))

// The statements of a resource script, with the styles the resource
// compiler gives them; `style` is added to those (0 for none). They use the
// style names of platform/user.h. Every control is a visible child window.
#define CONTROL(text, id, className, style, x, y, cx, cy) \
    { (text), (id), (className), WS_CHILD | WS_VISIBLE | (style), (x), (y), (cx), (cy) }
#define LTEXT(text, id, x, y, cx, cy, style) CONTROL(text, id, "STATIC", SS_LEFT | WS_GROUP | (style), x, y, cx, cy)
#define CTEXT(text, id, x, y, cx, cy, style) CONTROL(text, id, "STATIC", SS_CENTER | WS_GROUP | (style), x, y, cx, cy)
#define RTEXT(text, id, x, y, cx, cy, style) CONTROL(text, id, "STATIC", SS_RIGHT | WS_GROUP | (style), x, y, cx, cy)
// A static control that shows an icon, which the dialog sets with STM_SETICON.
#define ICON(id, x, y, cx, cy, style) CONTROL("", id, "STATIC", SS_ICON | (style), x, y, cx, cy)
#define EDITTEXT(id, x, y, cx, cy, style) \
    CONTROL("", id, "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP | (style), x, y, cx, cy)
#define PUSHBUTTON(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | (style), x, y, cx, cy)
#define DEFPUSHBUTTON(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | (style), x, y, cx, cy)
#define CHECKBOX(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_CHECKBOX | WS_TABSTOP | (style), x, y, cx, cy)
#define AUTOCHECKBOX(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | (style), x, y, cx, cy)
#define RADIOBUTTON(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_RADIOBUTTON | WS_TABSTOP | (style), x, y, cx, cy)
#define AUTORADIOBUTTON(text, id, x, y, cx, cy, style) \
    CONTROL(text, id, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | (style), x, y, cx, cy)
#define GROUPBOX(text, id, x, y, cx, cy, style) CONTROL(text, id, "BUTTON", BS_GROUPBOX | (style), x, y, cx, cy)
// The black and grey frames and rectangles are CONTROL statements of the
// class "STATIC" with SS_BLACKFRAME, SS_GRAYFRAME and so on.

// ---------------------------------------------------------- icons
// An icon as an icon resource holds it: 32 x 32 pixels in 16 colours and a
// mask. Rows run from the top; the colour of a pixel is a 4-bit index into
// `colors`, the left pixel of each byte in its high half; the mask has a bit
// a pixel, the left pixel in the high bit, set where the icon lets what is
// under it show through (those pixels' colour is not used).
#define ICON_RESOURCE_SIZE 32
struct ICONRESOURCE {
    COLORREF colors[16];  // RGB()
    BYTE pixels[ICON_RESOURCE_SIZE * ICON_RESOURCE_SIZE / 2];
    BYTE mask[ICON_RESOURCE_SIZE * ICON_RESOURCE_SIZE / 8];
};

// Registers the icon found later by LoadIcon (the module's instance, `id`).
void RegisterIconResource(UINT id, const ICONRESOURCE* icon);
