/*
 * Shows the system menu of a top-level window as a pop-up and runs a message loop of its own until
 * an entry is chosen or the menu is dismissed. TrackSystemMenu builds the entries from the menu
 * table, lays them out to get the window's size, and moves them into a state object attached to
 * the pop-up, which painting, hit testing and the keyboard then share. MenuPopupProc attaches that
 * object during creation, so it is there as soon as the window has been made. The chosen command
 * is posted to the window only after the pop-up is gone.
 */
#include "platform/user/core/system_menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/cp1252.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/user.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/nonclient.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {

struct MenuEntry {
    UINT command = 0;  // 0: a separator line
    std::string label;
    std::string shortcut;  // shown at the right
    bool enabled = true;
    gdi::Box box;  // in the pop-up's client area
};

// Lives on the pop-up's Window, so pointers to it must be fetched again through StateOf after
// messages have run. `selected` is an index into `entries`, with -1 for none.
struct MenuPopupState : WindowExtra {
    std::vector<MenuEntry> entries;
    int selected = -1;
};

// Null for a window that is gone as well as for one whose extra data is of another kind.
MenuPopupState* StateOf(WindowCore& core, HWND popup) {
    Window* w = core.find(popup);
    return w ? dynamic_cast<MenuPopupState*>(w->extra.get()) : nullptr;
}

struct CommandText {
    UINT command;
    const char* label;
    const char* shortcut;
    bool lineBefore;
};

// The labels are cp1252 bytes. Some literals are split after an escape because a hex escape takes
// in every hex digit that follows: the "e" after \xDF would otherwise become part of the number.
constexpr CommandText kCommandTexts[] = {
    {SC_RESTORE, "&Wiederherstellen", "", false},
    {SC_MOVE, "&Verschieben", "", false},
    {SC_SIZE,
     "&Gr\xF6\xDF"
     "e \xE4ndern",
     "", false},
    {SC_MINIMIZE, "S&ymbol", "", false},
    {SC_MAXIMIZE, "Voll&bild", "", false},
    {SC_CLOSE,
     "&Schlie\xDF"
     "en",
     "Alt+F4", true},
    {SC_TASKLIST, "&Wechseln zu...", "Strg+Esc", true},
};

std::vector<MenuEntry> EntriesOf(WindowCore& core, HWND window) {
    std::vector<MenuEntry> entries;
    Window* w = core.find(window);
    if (!w) return entries;
    const HMENU menu = core.menus().systemMenu(window, w->style);
    for (const MenuTable::Item& item : core.menus().items(menu)) {
        const CommandText* text = nullptr;
        for (const CommandText& t : kCommandTexts)
            if (t.command == item.id) text = &t;
        // Items without a text here are left out. Separator lines come from lineBefore and not
        // from the menu table, and the order of the entries is that of the menu table.
        if (!text) continue;
        // No line is put at the very top, as when the entry with lineBefore is the first one
        // shown.
        if (text->lineBefore && !entries.empty()) entries.push_back(MenuEntry{});
        entries.push_back(
            MenuEntry{item.id, text->label, text->shortcut, (item.state & (MF_GRAYED | MF_DISABLED)) == 0, {}});
    }
    return entries;
}

// Lays the entries out one under the other; the size of the client area.
std::pair<int, int> LayOut(WindowCore& core, std::vector<MenuEntry>& entries, text::Font& font) {
    const int s = Scale(core);
    const int margin = 12 * s;
    const int gap = 3 * text::DialogBaseUnits(font).x;
    int labels = 0, shortcuts = 0;
    for (const MenuEntry& e : entries) {
        labels = std::max(labels, font.TextWidth(text::StripPrefixes(e.label).text));
        shortcuts = std::max(shortcuts, font.TextWidth(e.shortcut));
    }
    // The gap counts only when some entry has a shortcut. At scale 1 with labels 120 wide,
    // shortcuts 50 and a gap of 21, the width is 12 + 120 + 21 + 50 + 12 = 215; without shortcuts
    // it is 144.
    const int width = margin + labels + (shortcuts ? gap + shortcuts : 0) + margin;
    int y = 0;
    for (MenuEntry& e : entries) {
        // With a font 16 pixels high at scale 1, an entry takes 19 pixels and a separator 8.
        const int h = e.command ? font.height() + 3 * s : font.height() / 2;
        e.box = gdi::Box{0, y, width, y + h};
        y += h;
    }
    return {width, y};
}

void Paint(WindowCore& core, HWND popup) {
    MenuPopupState* state = StateOf(core, popup);
    if (!state) return;
    WindowCanvas c(core, popup, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int s = Scale(core);
    auto font = CaptionFont(core);
    c.fill(0, 0, c.width(), c.height(), look::kWindow);
    for (size_t i = 0; i < state->entries.size(); ++i) {
        const MenuEntry& e = state->entries[i];
        const gdi::Box& b = e.box;
        if (!e.command) {
            c.fill(b.left, (b.top + b.bottom) / 2, b.right, (b.top + b.bottom) / 2 + s, look::kFrame);
            continue;
        }
        const bool selected = static_cast<int>(i) == state->selected;
        if (selected) c.fill(b.left, b.top, b.right, b.bottom, look::kSelection);
        // Grey wins over the selection colour, so a disabled entry still looks disabled while it
        // is selected.
        const gdi::Pixel color = !e.enabled ? look::kGrayText : selected ? look::kSelectionText : look::kWindowText;
        const text::PrefixedText label = text::StripPrefixes(e.label);
        const int y = b.top + (b.height() - font->height()) / 2;
        c.text(*font, 12 * s, y, label.text, color, label.underlined);
        if (!e.shortcut.empty()) c.text(*font, b.right - 12 * s - font->TextWidth(e.shortcut), y, e.shortcut, color);
    }
}

void Select(WindowCore& core, HWND popup, int index) {
    MenuPopupState* state = StateOf(core, popup);
    // An unchanged selection returns early, so moving the mouse within one entry does not repaint
    // the menu.
    if (!state || state->selected == index) return;
    state->selected = index;
    Paint(core, popup);
}

// The entry (not a separator) under a point of the screen, or -1.
int EntryAt(WindowCore& core, HWND popup, POINT p) {
    MenuPopupState* state = StateOf(core, popup);
    if (!state) return -1;
    ScreenToClient(core, popup, &p);
    for (size_t i = 0; i < state->entries.size(); ++i)
        if (state->entries[i].command && state->entries[i].box.contains(p.x, p.y)) return static_cast<int>(i);
    return -1;
}

// The next entry up or down that is not a separator, round the end.
int Step(const MenuPopupState& state, int from, int direction) {
    const int n = static_cast<int>(state.entries.size());
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        // From no selection the first try is the first entry going down or the last going up.
        // Adding n keeps the remainder from going negative: with 5 entries, up from 0 gives (0 - 1
        // + 5) % 5 = 4. Disabled entries are stopped at; only separators are passed over.
        i = from < 0 && tries == 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (state.entries[static_cast<size_t>(i)].command) return i;
    }
    return -1;
}

gdi::Box SystemMenuBoxOnScreen(WindowCore& core, HWND window) {
    const Window* w = core.find(window);
    const gdi::Box b = CaptionPartsOf(core, window).systemMenu;
    // The caption parts are relative to the window's corner. A top-level window's rectangle is in
    // screen pixels, so adding it gives the place on the screen.
    return gdi::Box{b.left + w->rect.left, b.top + w->rect.top, b.right + w->rect.left, b.bottom + w->rect.top};
}

}  // namespace

WindowClass MenuClass(WindowCore& core) {
    return SystemClass(
        kMenuClass,
        [&core](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            // The procedure keeps a reference to `core`, which therefore has to outlive the window
            // class.
            return MenuPopupProc(core, window, message, wParam, lParam);
        },
        CS_SAVEBITS);
}

LRESULT MenuPopupProc(WindowCore& core, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(handle);
    if (!w) return 0;
    switch (message) {
    case WM_CREATE:
        w->extra = std::make_unique<MenuPopupState>();
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
        return PaintItself(core, handle, message, [&] { Paint(core, handle); });
    default:
        return DefWindowProc(core, handle, message, wParam, lParam);
    }
}

void TrackSystemMenu(WindowCore& core, HWND window, bool byMouse) {
    Window* w = core.find(window);
    // A child window or one without WS_SYSMENU gets no menu.
    if (!w || w->parent || !(w->style & WS_SYSMENU)) return;
    std::vector<MenuEntry> entries = EntriesOf(core, window);
    if (entries.empty()) return;
    auto font = CaptionFont(core);
    const auto [cx, cy] = LayOut(core, entries, *font);
    // These styles must match those given to CreateWindowEx below, or the client area would not
    // have the size that was laid out.
    const Insets frame = FrameInsets(core, WS_POPUP | WS_BORDER, 0);
    const int width = cx + frame.left + frame.right, height = cy + frame.top + frame.bottom;
    // Under the system menu box, kept on the screen.
    const gdi::Box box = SystemMenuBoxOnScreen(core, window);
    int x = box.left, y = box.bottom + Scale(core);
    const int sw = core.host().screenWidth(), sh = core.host().screenHeight();
    // No room below, so the menu goes above the box. On a screen 480 high with the box at 400..418
    // and a menu of 150, y starts at 419, and as 569 is past the edge it becomes 250.
    if (y + height > sh) y = box.top - height;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires; a menu wider than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, sw - width));
    y = std::clamp(y, 0, std::max(0, sh - height));

    HWND popup = CreateWindowEx(core, WS_EX_TOPMOST, kMenuClass, "", WS_POPUP | WS_BORDER, static_cast<SHORT>(x),
                                static_cast<SHORT>(y), static_cast<SHORT>(width), static_cast<SHORT>(height), window, 0,
                                0, nullptr);
    MenuPopupState* state = StateOf(core, popup);
    if (!state) {
        if (popup) DestroyWindow(core, popup);
        return;
    }
    state->entries = std::move(entries);
    // Opened from the keyboard, the menu starts with its first entry selected; opened by mouse,
    // with none.
    state->selected = byMouse ? -1 : Step(*state, -1, 1);
    ShowWindow(core, popup, SW_SHOWNA);
    // The capture brings mouse messages from outside the pop-up here too, which is how a click
    // elsewhere can close it. Losing it ends the loop.
    SetCapture(core, popup);

    // While the press that opened the menu is down, letting go over the box
    // keeps the menu open; letting go over an item chooses it.
    bool openingPress = byMouse;
    UINT chosen = 0;
    bool done = false;
    auto choose = [&](int index) {
        if (index < 0) return;
        const MenuEntry& e = StateOf(core, popup)->entries[static_cast<size_t>(index)];
        // A disabled entry sets neither variable, so clicking it leaves the menu open.
        if (e.enabled) {
            chosen = e.command;
            done = true;
        }
    };
    // Checked anew for each message, because handling the last one may have destroyed either
    // window or moved the capture.
    while (!done && core.find(popup) && core.find(window) && GetCapture(core) == popup) {
        MSG msg;
        if (!NextModalMessage(core, msg, MSGF_MENU)) break;
        // Fetched again after waiting, since the pop-up and its state may have gone in the
        // meantime.
        if (!(state = StateOf(core, popup))) break;
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            const int at = EntryAt(core, popup, msg.pt);
            // A menu opened by mouse loses its selection when the pointer leaves the entries; one
            // opened from the keyboard keeps it until the pointer reaches another entry.
            if (at >= 0 || byMouse) Select(core, popup, at);
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (EntryAt(core, popup, msg.pt) < 0 && !WindowBoxOnScreen(core, popup).contains(msg.pt.x, msg.pt.y))
                done = true;  // outside the menu: it goes
            break;
        case WM_LBUTTONUP: {
            const int at = EntryAt(core, popup, msg.pt);
            if (at >= 0) {
                choose(at);
            } else if (openingPress && !SystemMenuBoxOnScreen(core, window).contains(msg.pt.x, msg.pt.y) &&
                       !WindowBoxOnScreen(core, popup).contains(msg.pt.x, msg.pt.y)) {
                done = true;  // dragged off and let go
            }
            // Only the first release can close the menu by being outside. After that, a release
            // that hits no entry does nothing and it takes a press outside.
            openingPress = false;
            break;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!WindowBoxOnScreen(core, popup).contains(msg.pt.x, msg.pt.y)) done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            TranslateMessage(core, &msg);  // the letters come as characters
            switch (msg.wParam) {
            case VK_UP:
                Select(core, popup, Step(*state, state->selected, -1));
                break;
            case VK_DOWN:
                Select(core, popup, Step(*state, state->selected, 1));
                break;
            case VK_RETURN:
                choose(state->selected);
                // Enter closes the menu in any case; on a disabled entry or with none selected,
                // `chosen` stays 0 and no command is sent.
                done = true;
                break;
            case VK_ESCAPE:
            case VK_MENU:
                done = true;
                break;
            default:
                break;
            }
            break;
        case WM_CHAR:
        case WM_SYSCHAR: {
            // Both sides are raised to upper case in cp1252, so the letter works with or without
            // Shift. The first entry with that letter is taken; if it is disabled, it is selected
            // but the menu stays open.
            const BYTE typed = cp1252::ToUpper(static_cast<BYTE>(msg.wParam));
            for (size_t i = 0; i < state->entries.size(); ++i) {
                const char a = text::StripPrefixes(state->entries[i].label).accelerator;
                if (a && cp1252::ToUpper(static_cast<BYTE>(a)) == typed) {
                    Select(core, popup, static_cast<int>(i));
                    choose(static_cast<int>(i));
                    break;
                }
            }
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            break;  // the menu takes the keyboard and the mouse
        default:
            // Other messages, such as painting and timers, go on to their windows, so the rest of
            // the desktop keeps working while the menu is open.
            TranslateMessage(core, &msg);
            DispatchMessage(core, &msg);
            break;
        }
    }
    // Released only while the pop-up still holds it, so as not to take the capture from a window
    // that got it since.
    if (GetCapture(core) == popup) ReleaseCapture(core);
    if (core.find(popup)) DestroyWindow(core, popup);
    // 0 means dismissed, as only separators have that command and they cannot be chosen. Posting
    // lets the command run from the normal message loop, after this function has returned.
    if (chosen && core.find(window)) PostMessage(core, window, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
}

}  // namespace platform::user
