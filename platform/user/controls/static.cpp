// Static controls: text (left, centred or right, with line breaks and word
// wrap, "&" accelerators underlined), icons, and plain rectangles.
#include <memory>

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

// The icon an SS_ICON control shows, 0 until STM_SETICON sets one. Text stays in Window::title.
struct StaticState : WindowExtra {
    HICON icon = 0;
};

// Null when the window is gone or WM_CREATE has not yet attached the state.
StaticState* StateOf(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w ? dynamic_cast<StaticState*>(w->extra.get()) : nullptr;
}

void Paint(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    if (!w) return;
    WindowCanvas c(core, handle, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    // The low four bits of the style hold one kind, not separate flags, so they are compared as a
    // number. SS_NOPREFIX lies outside them and is tested by itself.
    const DWORD kind = w->style & 0x0F;
    const int W = c.width(), H = c.height(), s = Scale(core);
    switch (kind) {
    case SS_BLACKRECT:
        c.fill(0, 0, W, H, look::kFrame);
        return;
    case SS_GRAYRECT:
        c.fill(0, 0, W, H, look::kShadow);
        return;
    case SS_WHITERECT:
        c.fill(0, 0, W, H, look::kHighlight);
        return;
    case SS_BLACKFRAME:
        // Frames return before the background fill below, so their inside is left as it was.
        c.frame(0, 0, W, H, look::kFrame, s);
        return;
    case SS_GRAYFRAME:
        c.frame(0, 0, W, H, look::kShadow, s);
        return;
    case SS_WHITEFRAME:
        c.frame(0, 0, W, H, look::kHighlight, s);
        return;
    default:
        break;
    }
    c.fill(0, 0, W, H, look::kFace);
    if (kind == SS_ICON) {
        // Without a state just the background is drawn.
        if (StaticState* state = StateOf(core, handle)) c.icon(state->icon, 0, 0);
        return;
    }
    auto font = FontOf(core, handle);
    text::LayoutOptions options;
    // The three aligned kinds wrap at the control's width. Any other kind that gets here passes a
    // wrap width of 0 and is aligned left.
    const bool wraps = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
    options.wrapWidth = wraps ? W : 0;
    options.boxWidth = W;
    // SS_NOPREFIX turns off the "&" handling, so an ampersand in the title is treated as ordinary
    // text.
    options.prefixes = (w->style & SS_NOPREFIX) == 0;
    options.align = kind == SS_CENTER ? text::Align::Center : kind == SS_RIGHT ? text::Align::Right : text::Align::Left;
    text::TextLayout layout = text::LayoutText(*font, w->title, options);
    const gdi::Pixel color = w->disabledStyle() ? look::kGrayText : look::kWindowText;
    for (const text::TextLine& line : layout.lines)
        c.text(*font, line.left, line.top, line.text, color, line.underlined);
}

// Draws at once, without waiting for a WM_PAINT, and skips a control that cannot be seen.
void Repaint(WindowCore& core, HWND handle) {
    if (ReallyVisible(core, handle)) Paint(core, handle);
}

}  // namespace

LRESULT StaticProc(WindowCore& core, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(handle);
    if (!w) return 0;
    switch (message) {
    case WM_CREATE:
        w->extra = std::make_unique<StaticState>();
        return 0;
    case WM_SETTEXT: {
        // The default handling stores the new title, so it has to run before the repaint that
        // reads it.
        LRESULT r = DefWindowProc(core, handle, message, wParam, lParam);
        Repaint(core, handle);
        return r;
    }
    case STM_SETICON: {
        StaticState* state = StateOf(core, handle);
        if (!state) return 0;
        // The previous icon is handed back to the sender. The control just keeps the handle and
        // does not destroy the old icon here.
        HICON old = state->icon;
        state->icon = wParam;
        Repaint(core, handle);
        return old;
    }
    case STM_GETICON: {
        StaticState* state = StateOf(core, handle);
        return state ? state->icon : 0;
    }
    case WM_ENABLE:
        // The text colour depends on the disabled style, so a change of state needs a redraw.
        Repaint(core, handle);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
        return PaintItself(core, handle, message, [&] { Paint(core, handle); });
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(core, handle, message, wParam, lParam);
    }
}

}  // namespace platform::user
