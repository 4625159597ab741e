// Push buttons (and the default push button): pressed with the mouse or
// the space bar, they tell their parent with WM_COMMAND and BN_CLICKED.
// Check boxes toggle their check when automatic. Group boxes only draw a
// titled frame around other controls; the mouse goes through them.
#include <algorithm>
#include <memory>

#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/user.h"
#include "platform/user/controls/controls.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

// Kept in the window's extra data. While the mouse is held, tracking stays true even if the
// pointer leaves the button, whereas pressed follows the pointer and decides how the face is
// drawn.
struct ButtonState : WindowExtra {
    bool pressed = false;
    bool tracking = false;
    bool spaceDown = false;
    bool focused = false;
    WORD check = 0;
};

// Null when the window is gone, when WM_CREATE has not yet attached the state, or when the extra
// data is of another type.
ButtonState* StateOf(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w ? dynamic_cast<ButtonState*>(w->extra.get()) : nullptr;
}

// The button kind is a number in the low four style bits, not a set of flags, so it is compared
// whole. BS_LEFTTEXT (0x20) lies outside the mask and does not disturb it.
DWORD Kind(const Window& w) { return w.style & 0x0F; }
bool IsCheck(const Window& w) {
    return Kind(w) == BS_CHECKBOX || Kind(w) == BS_AUTOCHECKBOX || Kind(w) == BS_3STATE || Kind(w) == BS_AUTO3STATE;
}

void PaintPush(WindowCore& core, WindowCanvas& c, const Window& w, const ButtonState& state) {
    const int W = c.width(), H = c.height(), s = Scale(core);
    c.fill(0, 0, W, H, look::kFace);
    // A black outline whose corner pixels are left out, doubled for the
    // default button; inside it the raised (or pressed) face.
    c.fill(s, 0, W - s, s, look::kFrame);
    c.fill(s, H - s, W - s, H, look::kFrame);
    c.fill(0, s, s, H - s, look::kFrame);
    c.fill(W - s, s, W, H - s, look::kFrame);
    int t = s;
    if (Kind(w) == BS_DEFPUSHBUTTON) {
        c.frame(s, s, W - s, H - s, look::kFrame, s);
        t = 2 * s;
    }
    // The face inside the outline, with right and bottom exclusive. For a default button 60 wide
    // at scale 1, t is 2 and the face runs from 2 to 58.
    const int l = t, top = t, r = W - t, b = H - t;
    int shift = 0;
    if (state.pressed) {
        c.fill(l, top, r, top + s, look::kShadow);
        c.fill(l, top, l + s, b, look::kShadow);
        shift = s;
    } else {
        c.fill(l, top, r - s, top + s, look::kHighlight);
        c.fill(l, top, l + s, b - s, look::kHighlight);
        // The shadow is two units thick but starts one unit in from the left and the top, which
        // leaves the ends of the highlight visible at those corners.
        c.fill(l + s, b - 2 * s, r, b, look::kShadow);
        c.fill(r - 2 * s, top + s, r, b, look::kShadow);
    }
    auto font = FontOf(core, w.handle);
    text::PrefixedText label = text::StripPrefixes(w.title);
    // Measured after the prefixes are stripped, so the marks do not push the label off centre. The
    // pressed shift moves the label and its focus frame together.
    const int tw = font->TextWidth(label.text);
    const int x = (W - tw) / 2 + shift;
    const int y = (H - font->height()) / 2 + shift;
    c.text(*font, x, y, label.text, w.disabledStyle() ? look::kGrayText : look::kWindowText, label.underlined);
    if (state.focused && !label.text.empty())
        c.dottedFrame(x - 2 * s, y, x + tw + 2 * s, y + font->height(), look::kFrame);
}

void PaintCheck(WindowCore& core, WindowCanvas& c, const Window& w, const ButtonState& state) {
    const int W = c.width(), H = c.height(), s = Scale(core);
    c.fill(0, 0, W, H, look::kFace);
    auto font = FontOf(core, w.handle);
    const int box = 12 * s;
    const int by = (H - box) / 2;
    c.fill(0, by, box, by + box, look::kWindow);
    c.frame(0, by, box, by + box, look::kFrame, s);
    if (state.check) {
        // Draws both diagonals in one pass, two units clear of the box edge. At scale 1 the box is
        // 12, i runs from 2 to 9, and the first row gets squares at x = 2 and x = 9.
        for (int i = 2 * s; i < box - 2 * s; ++i) {
            c.fill(i, by + i, i + s, by + i + s, look::kFrame);
            c.fill(box - i - s, by + i, box - i, by + i + s, look::kFrame);
        }
    }
    text::PrefixedText label = text::StripPrefixes(w.title);
    const int x = box + 4 * s;
    const int y = (H - font->height()) / 2;
    c.text(*font, x, y, label.text, w.disabledStyle() ? look::kGrayText : look::kWindowText, label.underlined);
    if (state.focused && !label.text.empty())
        c.dottedFrame(x - s, y, x + font->TextWidth(label.text) + s, y + font->height(), look::kFrame);
}

// An etched frame whose top runs through the middle of the title; the
// inside is left as it is, for the controls in it.
void PaintGroup(WindowCore& core, WindowCanvas& c, const Window& w) {
    const int W = c.width(), H = c.height(), s = Scale(core);
    auto font = FontOf(core, w.handle);
    const int top = font->height() / 2;
    // The shadow frame stops one unit short of the right and bottom edges, leaving room for the
    // highlight lines that give the etched look.
    c.frame(0, top, W - s, H - s, look::kShadow, s);
    c.fill(s, top + s, W - 2 * s, top + 2 * s, look::kHighlight);
    c.fill(s, top + s, 2 * s, H - 2 * s, look::kHighlight);
    c.fill(0, H - s, W, H, look::kHighlight);
    c.fill(W - s, top, W, H, look::kHighlight);
    text::PrefixedText label = text::StripPrefixes(w.title);
    if (label.text.empty()) return;
    const int x = text::DialogBaseUnits(*font).x;
    const int tw = font->TextWidth(label.text);
    // Erases the frame line behind the title with one unit to spare on each side, so this has to
    // come after the frame and before the text. The right end is held to the window's width.
    c.fill(x - s, 0, std::min(W, x + tw + s), font->height(), look::kFace);
    c.text(*font, x, 0, label.text, w.disabledStyle() ? look::kGrayText : look::kWindowText, label.underlined);
}

void Paint(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    ButtonState* state = StateOf(core, handle);
    if (!w || !state) return;
    WindowCanvas c(core, handle, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    if (Kind(*w) == BS_GROUPBOX) PaintGroup(core, c, *w);
    else if (IsCheck(*w)) PaintCheck(core, c, *w, *state);
    else PaintPush(core, c, *w, *state);
}

// Paints at once instead of invalidating, so a state change shows before the caller goes on, for
// instance before the parent hears of a click.
void Repaint(WindowCore& core, HWND handle) {
    if (ReallyVisible(core, handle)) Paint(core, handle);
}

void Click(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    ButtonState* state = StateOf(core, handle);
    if (!w || !state) return;
    // The automatic kinds change their check before the parent is told, so a parent that asks with
    // BM_GETCHECK gets the new value. BS_AUTO3STATE goes 0, 1, 2 and back to 0; BS_CHECKBOX and
    // BS_3STATE keep their check until BM_SETCHECK arrives.
    if (Kind(*w) == BS_AUTOCHECKBOX) state->check = state->check ? 0 : 1;
    if (Kind(*w) == BS_AUTO3STATE) state->check = static_cast<WORD>((state->check + 1) % 3);
    if (IsCheck(*w)) Repaint(core, handle);
    const HWND parent = w->parent;
    const WORD id = w->id;
    // Kept last because the parent's handler may destroy this button; neither w nor state may be
    // used afterwards. The low word carries the button's handle, the high word the notification.
    SendMessage(core, parent, WM_COMMAND, id, MAKELONG(handle, BN_CLICKED));
}

bool Inside(WindowCore& core, HWND handle, LPARAM lParam) {
    RECT r;
    GetClientRect(core, handle, &r);
    // The words are read as signed because a captured mouse can be left of or above the window:
    // 0xFFFF becomes -1 and counts as outside.
    const SHORT x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    const SHORT y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
    return x >= 0 && y >= 0 && x < r.right && y < r.bottom;
}

}  // namespace

// Works in two stages: the first switch handles messages that do not need a ButtonState, the
// second those that read or change it. Handlers that can run other windows' code must look the
// state up again or finish with that call.
LRESULT ButtonProc(WindowCore& core, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(handle);
    if (!w) return 0;
    ButtonState* state = StateOf(core, handle);
    switch (message) {
    case WM_CREATE:
        w->extra = std::make_unique<ButtonState>();
        return 0;
    case WM_GETDLGCODE:
        if (Kind(*w) == BS_GROUPBOX) return DLGC_STATIC;
        if (Kind(*w) == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (Kind(*w) == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (Kind(*w) == BS_RADIOBUTTON || Kind(*w) == BS_AUTORADIOBUTTON) return DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_SETTEXT: {
        // The default handling runs first so that the repaint draws the title as it stands
        // afterwards.
        LRESULT r = DefWindowProc(core, handle, message, wParam, lParam);
        Repaint(core, handle);
        return r;
    }
    case WM_NCHITTEST:
        if (Kind(*w) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(core, handle, message, wParam, lParam);
    case WM_ENABLE:
        Repaint(core, handle);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
        return PaintItself(core, handle, message, [&] { Paint(core, handle); });
    default:
        break;
    }
    // Guards the second switch, whose cases use state without checking it. Messages that arrive
    // before WM_CREATE end here.
    if (!state) return DefWindowProc(core, handle, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
        state->focused = true;
        Repaint(core, handle);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        // Losing the focus cancels a press in progress: with spaceDown and tracking cleared, the
        // later key or mouse release sends no click.
        state->spaceDown = false;
        state->pressed = false;
        if (state->tracking) {
            state->tracking = false;
            ReleaseCapture(core);
        }
        Repaint(core, handle);
        return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick repeated clicks are not lost.
    case WM_LBUTTONDBLCLK:
        if (core.focus().focus != handle) SetFocus(core, handle);
        // Changing the focus can run handlers that destroy this button, so the pointer fetched
        // earlier may be stale.
        if (!(state = StateOf(core, handle))) return 0;
        SetCapture(core, handle);
        state->tracking = true;
        state->pressed = true;
        Repaint(core, handle);
        return 0;
    case WM_MOUSEMOVE:
        // Repaints only when the pointer crosses the edge: dragging out raises the button,
        // dragging back in presses it again.
        if (state->tracking && state->pressed != Inside(core, handle, lParam)) {
            state->pressed = !state->pressed;
            Repaint(core, handle);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!state->tracking) return 0;
        state->tracking = false;
        ReleaseCapture(core);
        // Decided before pressed is cleared. A release outside the button ends the tracking
        // without a click.
        const bool clicked = state->pressed && Inside(core, handle, lParam);
        state->pressed = false;
        Repaint(core, handle);
        if (clicked) Click(core, handle);
        return 0;
    }
    case WM_KEYDOWN:
        // The spaceDown test ignores the repeated key messages of a held space bar; the click
        // itself waits for the release.
        if (wParam == VK_SPACE && !state->spaceDown) {
            state->spaceDown = true;
            state->pressed = true;
            Repaint(core, handle);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            state->spaceDown = false;
            state->pressed = false;
            Repaint(core, handle);
            Click(core, handle);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case BM_SETSTYLE:
        // Replaces only the kind and keeps the other style bits, so a push button can become the
        // default one and back. A nonzero lParam asks for an immediate repaint.
        w->style = (w->style & ~0x0FL) | (wParam & 0x0F);
        if (lParam) Repaint(core, handle);
        return 0;
    case BM_GETSTATE:
        // The check fills the low two bits, 4 means pressed and 8 focused, so a checked box with
        // the focus gives 9.
        return static_cast<LRESULT>(state->check | (state->pressed ? 4 : 0) | (state->focused ? 8 : 0));
    case BM_SETSTATE:
        // Changes the look only: no capture is taken and the parent gets no WM_COMMAND.
        state->pressed = wParam != 0;
        Repaint(core, handle);
        return 0;
    case BM_GETCHECK:
        return state->check;
    // A wParam of 5 is stored as 2 in a three-state box and as 1 in others. The parent is not
    // notified, so it can call this from its own click handler without causing another click.
    case BM_SETCHECK:
        // Only a three-state box has a third state; any other check is on or off.
        state->check = (Kind(*w) == BS_3STATE || Kind(*w) == BS_AUTO3STATE)
                           ? static_cast<WORD>(std::min<WPARAM>(wParam, 2))
                           : static_cast<WORD>(wParam ? 1 : 0);
        Repaint(core, handle);
        return 0;
    default:
        return DefWindowProc(core, handle, message, wParam, lParam);
    }
}

}  // namespace platform::user
