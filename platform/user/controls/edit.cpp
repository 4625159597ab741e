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
#include "platform/user/core/access.h"
#include "platform/user/controls/controls.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_canvas.h"

namespace platform::user {

namespace {

constexpr int kDefaultLimit = 30000;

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

EditState* StateOf(HWND window) {
    Window* w = Find(window);
    return w ? dynamic_cast<EditState*>(w->extra.get()) : nullptr;
}

int Margin() { return 2 * Scale(); }

std::string Shown(const Window& w, const EditState& s) {
    return s.passwordChar ? std::string(w.title.size(), s.passwordChar) : w.title;
}

void Notify(HWND handle, WORD code) {
    Window* w = Find(handle);
    if (!w || !w->parent) return;
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELONG(handle, code));
}

void Paint(HWND handle) {
    Window* w = Find(handle);
    EditState* s = StateOf(handle);
    if (!w || !s) return;
    WindowCanvas c(handle, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int W = c.width(), H = c.height(), scale = Scale();
    c.fill(0, 0, W, H, look::kWindow);
    auto font = FontOf(handle);
    const std::string shown = Shown(*w, *s);
    const std::vector<int> at = text::CharBoundaries(*font, shown);
    const int caretX = at[static_cast<size_t>(s->caret)];
    if (w->style & ES_AUTOHSCROLL) {
        // Keep the caret in sight.
        const int room = std::max(1, W - 2 * Margin());
        if (caretX - s->scroll > room) s->scroll = caretX - room;
        if (caretX < s->scroll) s->scroll = std::max(0, caretX - room / 3);
    } else {
        s->scroll = 0;
    }
    const int x0 = Margin() - s->scroll;
    const int y = (H - font->height()) / 2;
    c.clipTo(0, 0, W, H);
    const gdi::Pixel color = w->disabledStyle() ? look::kGrayText : look::kWindowText;
    c.text(*font, x0, y, shown, color);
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

void Repaint(HWND handle) {
    if (ReallyVisible(handle)) Paint(handle);
}

// Whether a text would still fit the field when it cannot scroll.
bool Fits(HWND handle, const Window& w, const EditState& s, const std::string& text) {
    if (w.style & ES_AUTOHSCROLL) return true;
    RECT client;
    GetClientRect(handle, &client);
    auto font = FontOf(handle);
    std::string shown = s.passwordChar ? std::string(text.size(), s.passwordChar) : text;
    return font->TextWidth(shown) <= client.right - 2 * Margin();
}

// Puts `typed` in place of the selection, as much of it as the limit and
// the field's width allow.
void Replace(HWND handle, std::string typed) {
    Window* w = Find(handle);
    EditState* s = StateOf(handle);
    if (!w || !s) return;
    if (w->style & ES_UPPERCASE)
        for (char& ch : typed) ch = static_cast<char>(cp1252::ToUpper(static_cast<BYTE>(ch)));
    if (w->style & ES_LOWERCASE)
        for (char& ch : typed) ch = static_cast<char>(cp1252::ToLower(static_cast<BYTE>(ch)));
    const int start = s->selStart(), end = s->selEnd();
    const int kept = static_cast<int>(w->title.size()) - (end - start);
    const int room = std::max(0, s->limit - kept);
    bool full = false;
    if (static_cast<int>(typed.size()) > room) {
        typed.resize(static_cast<size_t>(room));
        full = true;
    }
    std::string next;
    for (;;) {
        next = w->title.substr(0, static_cast<size_t>(start)) + typed + w->title.substr(static_cast<size_t>(end));
        if (typed.empty() || Fits(handle, *w, *s, next)) break;
        typed.pop_back();
        full = true;
    }
    if (full && typed.empty() && start == end) {
        MessageBeep(0);
        Notify(handle, EN_MAXTEXT);
        return;
    }
    w->title.swap(next);
    s->caret = s->anchor = start + static_cast<int>(typed.size());
    // What was typed into a password field leaves nothing behind in freed memory.
    if (s->passwordChar) {
        SecureWipe(next);
        SecureWipe(typed);
    }
    s->modified = true;
    Notify(handle, EN_UPDATE);
    Repaint(handle);
    Notify(handle, EN_CHANGE);
    if (full) Notify(handle, EN_MAXTEXT);
}

void MoveCaret(HWND handle, int to, bool extend) {
    EditState* s = StateOf(handle);
    Window* w = Find(handle);
    if (!s || !w) return;
    s->caret = std::clamp(to, 0, static_cast<int>(w->title.size()));
    if (!extend) s->anchor = s->caret;
    Repaint(handle);
}

void KeyDown(HWND handle, WPARAM key) {
    Window* w = Find(handle);
    EditState* s = StateOf(handle);
    if (!w || !s) return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int len = static_cast<int>(w->title.size());
    switch (key) {
        case VK_LEFT:
            if (!shift && s->selStart() != s->selEnd()) MoveCaret(handle, s->selStart(), false);
            else MoveCaret(handle, s->caret - 1, shift);
            break;
        case VK_RIGHT:
            if (!shift && s->selStart() != s->selEnd()) MoveCaret(handle, s->selEnd(), false);
            else MoveCaret(handle, s->caret + 1, shift);
            break;
        case VK_HOME: MoveCaret(handle, 0, shift); break;
        case VK_END: MoveCaret(handle, len, shift); break;
        case VK_DELETE:
            if (s->selStart() == s->selEnd()) {
                if (s->caret >= len) return;
                s->anchor = s->caret + 1;
            }
            Replace(handle, "");
            break;
        default: break;
    }
}

void Char(HWND handle, BYTE c) {
    Window* w = Find(handle);
    EditState* s = StateOf(handle);
    if (!w || !s || (w->style & ES_READONLY)) return;
    if (c == '\b') {
        if (s->selStart() == s->selEnd()) {
            if (s->caret == 0) return;
            s->anchor = s->caret - 1;
        }
        Replace(handle, "");
        return;
    }
    if (c < 0x20 || c == 0x7F) return;  // control characters type nothing
    Replace(handle, std::string(1, static_cast<char>(c)));
}

int IndexAt(HWND handle, LPARAM lParam) {
    Window* w = Find(handle);
    EditState* s = StateOf(handle);
    if (!w || !s) return 0;
    const int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    auto font = FontOf(handle);
    return text::NearestBoundary(text::CharBoundaries(*font, Shown(*w, *s)), x - Margin() + s->scroll);
}

}  // namespace

LRESULT EditProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(handle);
    if (!w) return 0;
    if (message == WM_CREATE) {
        auto state = std::make_unique<EditState>();
        if (w->style & ES_PASSWORD) state->passwordChar = '*';
        w->extra = std::move(state);
        return 0;
    }
    EditState* s = StateOf(handle);
    if (!s) return DefWindowProc(handle, message, wParam, lParam);
    const int len = static_cast<int>(w->title.size());
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            // A new text is told to the parent as a change, as typing is.
            // A password's old text leaves nothing behind in freed memory.
            if (s->passwordChar) SecureWipe(w->title);
            LRESULT r = DefWindowProc(handle, message, wParam, lParam);
            s->caret = s->anchor = 0;
            s->scroll = 0;
            s->modified = false;
            Notify(handle, EN_UPDATE);
            if (!(s = StateOf(handle))) return r;
            Repaint(handle);
            Notify(handle, EN_CHANGE);
            return r;
        }
        case EM_LIMITTEXT: s->limit = wParam ? wParam : kDefaultLimit; return 0;
        case EM_SETSEL: {
            int start = static_cast<WORD>(LOWORD(static_cast<DWORD>(lParam)));
            int end = static_cast<WORD>(HIWORD(static_cast<DWORD>(lParam)));
            s->anchor = std::min(start, len);
            s->caret = std::min(end, len);
            Repaint(handle);
            return 0;
        }
        case EM_GETSEL: return MAKELONG(static_cast<WORD>(s->selStart()), static_cast<WORD>(s->selEnd()));
        case EM_SETPASSWORDCHAR:
            s->passwordChar = static_cast<char>(wParam);
            Repaint(handle);
            return 0;
        case EM_GETPASSWORDCHAR: return static_cast<BYTE>(s->passwordChar);
        case EM_GETMODIFY: return s->modified ? 1 : 0;
        case EM_SETMODIFY: s->modified = wParam != 0; return 0;
        case EM_LINELENGTH: return len;
        case EM_SETREADONLY:
            if (wParam) w->style |= ES_READONLY;
            else w->style &= ~ES_READONLY;
            return TRUE;
        case EM_REPLACESEL: {
            const char* text = static_cast<const char*>(FarPointer(lParam));
            Replace(handle, text ? text : "");
            return 0;
        }
        case WM_SETFOCUS:
            s->focused = true;
            Repaint(handle);
            Notify(handle, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            if (s->tracking) {
                s->tracking = false;
                ReleaseCapture();
            }
            Repaint(handle);
            Notify(handle, EN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN: KeyDown(handle, wParam); return 0;
        case WM_CHAR: Char(handle, static_cast<BYTE>(wParam)); return 0;
        case WM_LBUTTONDOWN: {
            if (Sys().focus().focus != handle) SetFocus(handle);
            if (!(s = StateOf(handle))) return 0;
            const int at = IndexAt(handle, lParam);
            s->caret = at;
            if (!(wParam & MK_SHIFT)) s->anchor = at;
            s->tracking = true;
            SetCapture(handle);
            Repaint(handle);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->tracking) MoveCaret(handle, IndexAt(handle, lParam), true);
            return 0;
        case WM_LBUTTONUP:
            if (s->tracking) {
                s->tracking = false;
                ReleaseCapture();
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            s->anchor = 0;
            s->caret = len;
            Repaint(handle);
            return 0;
        case WM_ENABLE: Repaint(handle); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            ValidateRect(handle, nullptr);
            Paint(handle);
            return 0;
        default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace platform::user
