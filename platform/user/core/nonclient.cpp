/*
 * Works out where the title bar and system menu box lie, and uses that one layout both to name the
 * part under a point and to paint the frame, so the two agree. Positions are relative to the
 * window's corner, and the look's sizes are multiplied by the scale. Painting goes from the outer
 * frame inwards and ends with the title.
 */
#include "platform/user/core/nonclient.h"

#include "platform/text/font.h"
#include "platform/user.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

CaptionParts CaptionPartsOf(WindowCore& core, HWND handle) {
    CaptionParts parts;
    Window* w = core.find(handle);
    if (!w || w->parent || !HasCaption(w->style)) return parts;
    const Insets in = FrameInsets(core, w->style, w->exStyle);
    const int s = Scale(core);
    const int bar = look::kCaption * s - s;  // the bar; a black line follows
    // in.left also serves as the top, so the bar starts as far from the upper edge as from the
    // left one.
    parts.bar = gdi::Box{in.left, in.left, w->width() - in.right, in.left + bar};
    if (w->style & WS_SYSMENU) parts.systemMenu = gdi::Box{in.left, in.left, in.left + bar, in.left + bar};
    return parts;
}

SHORT HitTestFrame(WindowCore& core, HWND handle, int x, int y) {
    Window* w = core.find(handle);
    if (!w) return HTNOWHERE;
    const gdi::Box box = WindowBoxOnScreen(core, handle);
    if (!box.contains(x, y)) return HTNOWHERE;
    const int wx = x - box.left, wy = y - box.top;
    const gdi::Box client = ClientBoxOf(core, *w);
    if (client.contains(wx, wy)) return HTCLIENT;
    const CaptionParts parts = CaptionPartsOf(core, handle);
    // The box lies inside the bar, so it has to be tested first or it would answer HTCAPTION.
    if (parts.systemMenu.contains(wx, wy)) return HTSYSMENU;
    if (parts.bar.contains(wx, wy)) return HTCAPTION;
    return HTBORDER;
}

void DrawFrame(WindowCore& core, HWND handle, bool active) {
    Window* w = core.find(handle);
    if (!w) return;
    const Insets in = FrameInsets(core, w->style, w->exStyle);
    if (in.left == 0 && in.top == 0) return;
    WindowCanvas c(core, handle, WindowCanvas::Area::Window);
    if (!c.ok()) return;
    const int s = Scale(core);
    const int W = c.width();
    const int H = c.height();
    const bool caption = HasCaption(w->style);
    // The modal frame is known by its thickness, not by a style bit: at scale 2, a left inset of 8
    // or more.
    const bool modal = in.left >= look::kDialogFrame * s;
    if (modal) {
        // Black outside, then a white and two face-coloured lines.
        c.frame(0, 0, W, H, look::kFrame, s);
        c.frame(s, s, W - s, H - s, look::kHighlight, s);
        c.frame(2 * s, 2 * s, W - 2 * s, H - 2 * s, look::kFace, 2 * s);
    } else {
        c.frame(0, 0, W, H, look::kFrame, in.left);
    }
    if (!caption) return;
    const CaptionParts parts = CaptionPartsOf(core, handle);
    const int left = parts.bar.left;
    const int right = parts.bar.right;
    const int top = parts.bar.top;
    const int bar = parts.bar.height();
    c.fill(left, top + bar, right, top + bar + s, look::kFrame);
    const gdi::Pixel barColor = active ? look::kActiveCaption : look::kInactiveCaption;
    const gdi::Pixel textColor = active ? look::kCaptionText : look::kInactiveCaptionText;
    int textLeft = left;
    if (w->style & WS_SYSMENU) {
        // The system menu box: a face-coloured square with a bar in it.
        c.fill(left, top, left + bar, top + bar, look::kFace);
        c.fill(left + bar, top, left + bar + s, top + bar, look::kFrame);
        const int bx = left + bar / 4;
        const int by = top + bar / 2 - s;
        // Shadow, face and outline are painted in that order, each over the last. At scale 1 with
        // an 18 pixel bar, the mark is 10 wide and 3 high, starting 4 across and 8 down, its
        // shadow one pixel right and below.
        c.fill(bx + s, by + s, left + bar - bar / 4 + s, by + 3 * s + s, look::kShadow);
        c.fill(bx, by, left + bar - bar / 4, by + 3 * s, look::kHighlight);
        c.frame(bx, by, left + bar - bar / 4, by + 3 * s, look::kFrame, s);
        textLeft = left + bar + s;
    }
    c.fill(textLeft, top, right, top + bar, barColor);
    auto font = CaptionFont(core);
    const int width = font->TextWidth(w->title);
    int x = textLeft + (right - textLeft - width) / 2;
    // A title wider than the bar would start left of it: 100 pixels of room and a width of 140
    // give an offset of -20, raised here to 2 at scale 1. The clip then cuts off the end.
    if (x < textLeft + 2 * s) x = textLeft + 2 * s;
    c.clipTo(textLeft, top, right, top + bar);
    c.text(*font, x, top + (bar - font->height()) / 2, w->title, textColor);
}

}  // namespace platform::user
