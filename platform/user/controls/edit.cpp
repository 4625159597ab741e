// Single-line edit fields: typing, a caret and a selection (Shift with the
// arrows, Home and End, or the mouse), Backspace and Delete, a length limit,
// and a stand-in character for every character of a password field.
// Without ES_AUTOHSCROLL the field takes no more than it can show.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/secure_wipe.h"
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

constexpr int kDefaultLimit = 30000;

// What an edit field keeps beside its text, which lives in Window::title. `caret` and `anchor` are
// offsets from 0 to the text's length; the selection lies between them and is empty when they are
// equal. Anchor 5 with caret 2 selects characters 2, 3 and 4. Code that shortens the title must
// bring both back into range, because Paint uses them as indexes.
struct EditState : WindowExtra {
    int caret = 0;
    int anchor = 0;
    int limit = kDefaultLimit;
    char passwordChar = 0;
    int scroll = 0;
    bool focused = false;
    bool tracking = false;
    bool modified = false;

    int selStart() const { return std::min(caret, anchor); }
    int selEnd() const { return std::max(caret, anchor); }
};

// Gives null when the window is gone, when WM_CREATE has not yet attached the state, or when the
// extra data is of another type.
EditState* StateOf(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w ? dynamic_cast<EditState*>(w->extra.get()) : nullptr;
}

int Margin(WindowCore& core) { return 2 * Scale(core); }

// The masked string is as long as the title ("abc" becomes "***"), so caret and selection offsets
// fit either one.
std::string Shown(const Window& w, const EditState& s) {
    return s.passwordChar ? std::string(w.title.size(), s.passwordChar) : w.title;
}

// Tells the parent through WM_COMMAND, with the control's id in wParam, its handle in the low word
// of lParam and the code in the high word. The parent's code runs before this returns and may
// destroy the field, so callers must look up their pointers again afterwards.
void Notify(WindowCore& core, HWND handle, WORD code) {
    Window* w = core.find(handle);
    if (!w || !w->parent) return;
    SendMessage(core, w->parent, WM_COMMAND, w->id, MAKELONG(handle, code));
}

// Draws the whole field and also settles `scroll`, which IndexAt later uses to turn a mouse
// position into a character offset.
void Paint(WindowCore& core, HWND handle) {
    Window* w = core.find(handle);
    EditState* s = StateOf(core, handle);
    if (!w || !s) return;
    WindowCanvas c(core, handle, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int W = c.width(), H = c.height(), scale = Scale(core);
    c.fill(0, 0, W, H, look::kWindow);
    auto font = FontOf(core, handle);
    const std::string shown = Shown(*w, *s);
    // Boundary i is the x position before character i. The caret may stand after the last
    // character, so the list is read at the text's length too.
    const std::vector<int> at = text::CharBoundaries(*font, shown);
    const int caretX = at[static_cast<size_t>(s->caret)];
    if (w->style & ES_AUTOHSCROLL) {
        // Keep the caret in sight.
        const int room = std::max(1, W - 2 * Margin(core));
        // With room 100 and no scroll, a caret at 130 scrolls the text by 30, which puts the caret
        // at the right edge. Going left, a caret at 60 under a scroll of 90 gives 60 - 33 = 27, so
        // some text before the caret comes into view as well.
        if (caretX - s->scroll > room) s->scroll = caretX - room;
        if (caretX < s->scroll) s->scroll = std::max(0, caretX - room / 3);
    } else {
        s->scroll = 0;
    }
    const int x0 = Margin(core) - s->scroll;
    const int y = (H - font->height()) / 2;
    c.clipTo(0, 0, W, H);
    const gdi::Pixel color = w->disabledStyle() ? look::kGrayText : look::kWindowText;
    c.text(*font, x0, y, shown, color);
    // The selected part is painted over the normal text, first its background and then its
    // characters in the selection colour. Without focus the selection is kept but not shown.
    if (s->focused && s->selStart() != s->selEnd()) {
        const int a = at[static_cast<size_t>(s->selStart())];
        const int b = at[static_cast<size_t>(s->selEnd())];
        c.fill(x0 + a, y, x0 + b, y + font->height(), look::kSelection);
        c.text(*font, x0 + a, y,
               std::string_view(shown).substr(static_cast<size_t>(s->selStart()),
                                              static_cast<size_t>(s->selEnd() - s->selStart())),
               look::kSelectionText);
    }
    if (s->focused) c.fill(x0 + caretX, y, x0 + caretX + scale, y + font->height(), look::kWindowText);
}

// Draws at once instead of waiting for WM_PAINT. A field that cannot be seen is skipped, and its
// scroll stays as it was until the next paint.
void Repaint(WindowCore& core, HWND handle) {
    if (ReallyVisible(core, handle)) Paint(core, handle);
}

// Whether a text would still fit the field when it cannot scroll.
bool Fits(WindowCore& core, HWND handle, const Window& w, const EditState& s, const std::string& text) {
    // A scrolling field takes text of any width; the length limit is applied separately in
    // Replace.
    if (w.style & ES_AUTOHSCROLL) return true;
    RECT client;
    GetClientRect(core, handle, &client);
    auto font = FontOf(core, handle);
    std::string shown = s.passwordChar ? std::string(text.size(), s.passwordChar) : text;
    return font->TextWidth(shown) <= client.right - 2 * Margin(core);
}

// Puts `typed` in place of the selection, as much of it as the limit and
// the field's width allow.
void Replace(WindowCore& core, HWND handle, std::string typed) {
    // Typing, Backspace, Delete and EM_REPLACESEL all come through here. An empty `typed` just
    // deletes the selection.
    Window* w = core.find(handle);
    EditState* s = StateOf(core, handle);
    if (!w || !s) return;
    if (w->style & ES_UPPERCASE)
        for (char& ch : typed) ch = static_cast<char>(cp1252::ToUpper(static_cast<BYTE>(ch)));
    if (w->style & ES_LOWERCASE)
        for (char& ch : typed) ch = static_cast<char>(cp1252::ToLower(static_cast<BYTE>(ch)));
    const int start = s->selStart(), end = s->selEnd();
    // The selection's characters are about to go, so they don't count against the limit. With a
    // limit of 10, nine characters held and three selected, `kept` is 6 and `room` is 4, so six
    // new characters are cut to four. The lower bound of 0 covers text already longer than the
    // limit, as after EM_LIMITTEXT lowers it.
    const int kept = static_cast<int>(w->title.size()) - (end - start);
    const int room = std::max(0, s->limit - kept);
    bool full = false;
    if (static_cast<int>(typed.size()) > room) {
        typed.resize(static_cast<size_t>(room));
        full = true;
    }
    std::string next;
    // Characters are dropped from the end of `typed` until the result fits. An empty `typed` ends
    // the loop even if the rest is too wide, so a deletion always goes through.
    for (;;) {
        next = w->title.substr(0, static_cast<size_t>(start)) + typed + w->title.substr(static_cast<size_t>(end));
        if (typed.empty() || Fits(core, handle, *w, *s, next)) break;
        typed.pop_back();
        full = true;
    }
    // Nothing can be inserted and nothing is selected, so the text stays untouched and no change
    // is reported. With a selection the code goes on, and the selection is removed even if no new
    // character fits.
    if (full && typed.empty() && start == end) {
        MessageBeep(core, 0);
        Notify(core, handle, EN_MAXTEXT);
        return;
    }
    // After the swap `next` holds the old text, which is why it is wiped below along with `typed`.
    // The caret is worked out before that wipe, as it needs the length of `typed`.
    w->title.swap(next);
    s->caret = s->anchor = start + static_cast<int>(typed.size());
    // What was typed into a password field leaves nothing behind in freed memory.
    if (s->passwordChar) {
        SecureWipe(next);
        SecureWipe(typed);
    }
    // From here on just the handle is used, not `w` or `s`, because each notification may destroy
    // the window. EN_UPDATE goes out before the new text is drawn and EN_CHANGE after it.
    s->modified = true;
    Notify(core, handle, EN_UPDATE);
    Repaint(core, handle);
    Notify(core, handle, EN_CHANGE);
    if (full) Notify(core, handle, EN_MAXTEXT);
}

// Clamps `to` into the text, so callers may pass one step past either end. With `extend` the
// anchor stays and the selection grows or shrinks; otherwise it collapses at the caret.
void MoveCaret(WindowCore& core, HWND handle, int to, bool extend) {
    EditState* s = StateOf(core, handle);
    Window* w = core.find(handle);
    if (!s || !w) return;
    s->caret = std::clamp(to, 0, static_cast<int>(w->title.size()));
    if (!extend) s->anchor = s->caret;
    Repaint(core, handle);
}

void KeyDown(WindowCore& core, HWND handle, WPARAM key) {
    Window* w = core.find(handle);
    EditState* s = StateOf(core, handle);
    if (!w || !s) return;
    const bool shift = GetKeyState(core, VK_SHIFT) < 0;
    const int len = static_cast<int>(w->title.size());
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow first collapses a selection to the end it points at: with
        // characters 2 to 5 selected, Left puts the caret at 2 and Right at 5.
        if (!shift && s->selStart() != s->selEnd()) MoveCaret(core, handle, s->selStart(), false);
        else MoveCaret(core, handle, s->caret - 1, shift);
        break;
    case VK_RIGHT:
        if (!shift && s->selStart() != s->selEnd()) MoveCaret(core, handle, s->selEnd(), false);
        else MoveCaret(core, handle, s->caret + 1, shift);
        break;
    case VK_HOME:
        MoveCaret(core, handle, 0, shift);
        break;
    case VK_END:
        MoveCaret(core, handle, len, shift);
        break;
    case VK_DELETE:
        if (s->selStart() == s->selEnd()) {
            if (s->caret >= len) return;
            // With no selection, the character after the caret is selected so that Replace removes
            // it. At the end of the text there is none, hence the return above.
            s->anchor = s->caret + 1;
        }
        Replace(core, handle, "");
        break;
    default:
        break;
    }
}

void Char(WindowCore& core, HWND handle, BYTE c) {
    Window* w = core.find(handle);
    EditState* s = StateOf(core, handle);
    if (!w || !s || (w->style & ES_READONLY)) return;
    if (c == '\b') {
        if (s->selStart() == s->selEnd()) {
            if (s->caret == 0) return;
            // Backspace selects the character before the caret and lets Replace delete it.
            s->anchor = s->caret - 1;
        }
        Replace(core, handle, "");
        return;
    }
    if (c < 0x20 || c == 0x7F) return;  // control characters type nothing
    Replace(core, handle, std::string(1, static_cast<char>(c)));
}

int IndexAt(WindowCore& core, HWND handle, LPARAM lParam) {
    Window* w = core.find(handle);
    EditState* s = StateOf(core, handle);
    if (!w || !s) return 0;
    // The coordinate is signed: while the mouse is captured it can lie left of the field, and read
    // as unsigned it would become a large position on the right.
    const int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    auto font = FontOf(core, handle);
    // Undoes the offset Paint draws with, margin minus scroll, and picks the boundary nearest to
    // the mouse.
    return text::NearestBoundary(text::CharBoundaries(*font, Shown(*w, *s)), x - Margin(core) + s->scroll);
}

}  // namespace

LRESULT EditProc(WindowCore& core, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(handle);
    if (!w) return 0;
    if (message == WM_CREATE) {
        auto state = std::make_unique<EditState>();
        if (w->style & ES_PASSWORD) state->passwordChar = '*';
        w->extra = std::move(state);
        return 0;
    }
    EditState* s = StateOf(core, handle);
    // Messages that arrive before WM_CREATE, such as WM_NCCREATE, find no state and get the
    // default handling.
    if (!s) return DefWindowProc(core, handle, message, wParam, lParam);
    const int len = static_cast<int>(w->title.size());
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        // A new text is told to the parent as a change, as typing is.
        // A password's old text leaves nothing behind in freed memory.
        if (s->passwordChar) SecureWipe(w->title);
        LRESULT r = DefWindowProc(core, handle, message, wParam, lParam);
        // The new text may be shorter, so the old offsets must be reset before anything paints.
        // The modified flag is cleared because the program set this text, not the user.
        s->caret = s->anchor = 0;
        s->scroll = 0;
        s->modified = false;
        Notify(core, handle, EN_UPDATE);
        // The parent may have destroyed the field while handling EN_UPDATE.
        if (!(s = StateOf(core, handle))) return r;
        Repaint(core, handle);
        Notify(core, handle, EN_CHANGE);
        return r;
    }
    case EM_LIMITTEXT:
        // Zero restores the default limit. Text already in the field is not shortened.
        s->limit = wParam ? wParam : kDefaultLimit;
        return 0;
    case EM_SETSEL: {
        // The low word of lParam becomes the anchor and the high word the caret. Both are read as
        // unsigned and cut to the text's length, so 0 and 0xFFFF on "hello" select characters 0 to
        // 5, the whole text.
        int start = static_cast<WORD>(LOWORD(static_cast<DWORD>(lParam)));
        int end = static_cast<WORD>(HIWORD(static_cast<DWORD>(lParam)));
        s->anchor = std::min(start, len);
        s->caret = std::min(end, len);
        Repaint(core, handle);
        return 0;
    }
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(s->selStart()), static_cast<WORD>(s->selEnd()));
    case EM_SETPASSWORDCHAR:
        s->passwordChar = static_cast<char>(wParam);
        Repaint(core, handle);
        return 0;
    case EM_GETPASSWORDCHAR:
        // Going through BYTE keeps a character above 0x7F from coming back as a negative number.
        return static_cast<BYTE>(s->passwordChar);
    case EM_GETMODIFY:
        return s->modified ? 1 : 0;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_LINELENGTH:
        return len;
    case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~ES_READONLY;
        return TRUE;
    case EM_REPLACESEL: {
        const char* text = static_cast<const char*>(FarPointer(core, lParam));
        // A null pointer counts as an empty string and deletes the selection. The limit and width
        // rules apply as they do for typing.
        Replace(core, handle, text ? text : "");
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        Repaint(core, handle);
        Notify(core, handle, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus in the middle of a drag ends it, so later mouse moves don't go on
        // changing the selection.
        if (s->tracking) {
            s->tracking = false;
            ReleaseCapture(core);
        }
        Repaint(core, handle);
        Notify(core, handle, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(core, handle, wParam);
        return 0;
    case WM_CHAR:
        Char(core, handle, static_cast<BYTE>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        if (core.focus().focus != handle) SetFocus(core, handle);
        // Changing the focus sends messages that can run other code, so the state is looked up
        // again before use.
        if (!(s = StateOf(core, handle))) return 0;
        const int at = IndexAt(core, handle, lParam);
        s->caret = at;
        // A plain click starts a new selection here; with Shift the old anchor stays and the
        // selection stretches to the click.
        if (!(wParam & MK_SHIFT)) s->anchor = at;
        s->tracking = true;
        // Capture keeps mouse moves coming when the drag leaves the field, until the button is
        // released or the focus is lost.
        SetCapture(core, handle);
        Repaint(core, handle);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->tracking) MoveCaret(core, handle, IndexAt(core, handle, lParam), true);
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            ReleaseCapture(core);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click selects everything and leaves the caret at the end.
        s->anchor = 0;
        s->caret = len;
        Repaint(core, handle);
        return 0;
    case WM_ENABLE:
        Repaint(core, handle);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
        return PaintItself(core, handle, message, [&] { Paint(core, handle); });
    default:
        return DefWindowProc(core, handle, message, wParam, lParam);
    }
}

}  // namespace platform::user
