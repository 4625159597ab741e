// The help window: a bar with "Inhalt" and "Zurück", then the topic on
// white, its heading in bold, its paragraphs, and the topics it links to in
// green, underlined. A link is followed with a click, or with Tab and Enter;
// the arrow and page keys scroll a topic longer than the window; Escape
// closes it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/help/help_engine.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_class.h"

namespace platform::user {

namespace {

constexpr SHORT kContentsButton = 1;
constexpr SHORT kBackButton = 2;
constexpr gdi::Pixel kLinkColor = 0x008000;
constexpr char kBullet = '\x95';

// Sizes at scale 1, in pixels.
constexpr int kClientWidth = 340;
constexpr int kBar = 24;
constexpr int kMargin = 8;
constexpr int kIndent = 14;
constexpr int kParagraphGap = 6;

enum class Style { Heading, Text, Label, Link };

// One line of the laid-out topic, in the text area's coordinates (before
// scrolling).
struct PageLine {
    Style style;
    std::string text;
    int x;
    int y;
    int width;
    DWORD link = 0;  // the topic a link line leads to
};

struct HelpState : WindowExtra {
    HelpFile file;
    DWORD context = 0;
    std::vector<DWORD> history;
    std::vector<PageLine> page;
    int pageHeight = 0;
    int scroll = 0;
    int focusedLink = -1;  // index into the links of the page
};

HelpState* StateOf(HWND window) {
    Window* w = Find(window);
    return w ? dynamic_cast<HelpState*>(w->extra.get()) : nullptr;
}

std::shared_ptr<text::Font> FontFor(Style style) {
    switch (style) {
        case Style::Heading: return OpenFont("Arial", 12, true);
        case Style::Label: return OpenFont("Arial", 9, true);
        default: return OpenFont("Arial", 9);
    }
}

gdi::Pixel ColorOf(Style style) { return style == Style::Link ? kLinkColor : look::kWindowText; }

// The topic in lines, wrapped to `width`; the height it takes.
int LayOut(const HelpFile& file, const HelpTopic& topic, int width, std::vector<PageLine>& out) {
    const int s = Scale();
    const int margin = kMargin * s, indent = kIndent * s;
    int y = margin;
    auto add = [&](Style style, const std::string& text, int x, DWORD link = 0) {
        auto font = FontFor(style);
        text::LayoutOptions options;
        options.wrapWidth = std::max(1, width - x - margin);
        options.prefixes = false;
        const text::TextLayout layout = text::LayoutText(*font, text, options);
        for (const text::TextLine& line : layout.lines)
            out.push_back(PageLine{style, line.text, x + line.left, y + line.top, line.width, link});
        y += layout.height;
    };
    add(Style::Heading, topic.heading, margin);
    for (const HelpParagraph& p : topic.paragraphs) {
        y += kParagraphGap * s;
        if (p.bullet) {
            out.push_back(PageLine{Style::Text, std::string(1, kBullet), margin, y, 0, 0});
            add(Style::Text, p.text, margin + indent);
        } else {
            add(Style::Text, p.text, margin);
        }
    }
    if (!topic.seeAlso.empty()) {
        y += 2 * kParagraphGap * s;
        add(Style::Label, "Siehe auch:", margin);
        for (DWORD link : topic.seeAlso)
            if (const HelpTopic* other = file.find(link)) add(Style::Link, other->heading, margin + indent, link);
    }
    return y + margin;
}

std::vector<size_t> LinkLines(const HelpState& state) {
    std::vector<size_t> links;
    for (size_t i = 0; i < state.page.size(); ++i)
        if (state.page[i].link) links.push_back(i);
    return links;
}

gdi::Box TextArea(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return gdi::Box{0, kBar * Scale(), client.right, client.bottom};
}

int MaxScroll(HWND window, const HelpState& state) {
    return std::max(0, state.pageHeight - TextArea(window).height());
}

// The bar under the buttons; they paint themselves.
void PaintBar(HWND window) {
    WindowCanvas c(window, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int s = Scale();
    const gdi::Box area = TextArea(window);
    c.fill(0, 0, c.width(), area.top - s, look::kFace);
    c.fill(0, area.top - s, c.width(), area.top, look::kShadow);
}

// The page, below the bar.
void Paint(HWND window) {
    HelpState* state = StateOf(window);
    if (!state) return;
    WindowCanvas c(window, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int s = Scale();
    const gdi::Box area = TextArea(window);
    c.fill(area.left, area.top, area.right, area.bottom, look::kWindow);
    c.clipTo(area.left, area.top, area.right, area.bottom);
    const std::vector<size_t> links = LinkLines(*state);
    for (size_t i = 0; i < state->page.size(); ++i) {
        const PageLine& line = state->page[i];
        const int y = area.top + line.y - state->scroll;
        auto font = FontFor(line.style);
        if (y + font->height() < area.top || y > area.bottom) continue;
        std::vector<int> underlined;
        if (line.style == Style::Link)
            for (int k = 0; k < static_cast<int>(line.text.size()); ++k) underlined.push_back(k);
        c.text(*font, line.x, y, line.text, ColorOf(line.style), underlined);
        if (state->focusedLink >= 0 && static_cast<size_t>(state->focusedLink) < links.size() &&
            links[static_cast<size_t>(state->focusedLink)] == i)
            c.dottedFrame(line.x - s, y, line.x + line.width + s, y + font->height(), look::kFrame);
    }
}

void Repaint(HWND window) {
    if (ReallyVisible(window)) Paint(window);
}

void Show(HWND window, DWORD context, bool remember) {
    HelpState* state = StateOf(window);
    if (!state) return;
    const HelpTopic* topic = state->file.find(context);
    if (!topic) return;
    if (remember && state->context != context) state->history.push_back(state->context);
    state->context = context;
    state->page.clear();
    state->pageHeight = LayOut(state->file, *topic, TextArea(window).width(), state->page);
    state->scroll = 0;
    state->focusedLink = -1;
    EnableWindow(GetDlgItem(window, kContentsButton), context != state->file.topics.front().context);
    EnableWindow(GetDlgItem(window, kBackButton), !state->history.empty());
    Repaint(window);
}

void GoBack(HWND window) {
    HelpState* state = StateOf(window);
    if (!state || state->history.empty()) return;
    const DWORD previous = state->history.back();
    state->history.pop_back();
    Show(window, previous, false);
}

void ScrollTo(HWND window, int to) {
    HelpState* state = StateOf(window);
    if (!state) return;
    to = std::clamp(to, 0, MaxScroll(window, *state));
    if (to == state->scroll) return;
    state->scroll = to;
    Repaint(window);
}

void KeyDown(HWND window, WPARAM key) {
    HelpState* state = StateOf(window);
    if (!state) return;
    const int line = FontFor(Style::Text)->height();
    const int page = std::max(line, TextArea(window).height() - line);
    const std::vector<size_t> links = LinkLines(*state);
    switch (key) {
        case VK_UP: ScrollTo(window, state->scroll - line); break;
        case VK_DOWN: ScrollTo(window, state->scroll + line); break;
        case VK_PRIOR: ScrollTo(window, state->scroll - page); break;
        case VK_NEXT: ScrollTo(window, state->scroll + page); break;
        case VK_HOME: ScrollTo(window, 0); break;
        case VK_END: ScrollTo(window, MaxScroll(window, *state)); break;
        case VK_TAB: {
            if (links.empty()) break;
            const int n = static_cast<int>(links.size());
            const bool back = GetKeyState(VK_SHIFT) < 0;
            state->focusedLink = state->focusedLink < 0 ? (back ? n - 1 : 0)
                                                        : (state->focusedLink + (back ? n - 1 : 1)) % n;
            // The focused link in sight.
            const PageLine& l = state->page[links[static_cast<size_t>(state->focusedLink)]];
            const int visible = TextArea(window).height();
            if (l.y < state->scroll || l.y + line > state->scroll + visible)
                ScrollTo(window, l.y - visible / 2);
            Repaint(window);
            break;
        }
        case VK_RETURN:
            if (state->focusedLink >= 0 && static_cast<size_t>(state->focusedLink) < links.size())
                Show(window, state->page[links[static_cast<size_t>(state->focusedLink)]].link, true);
            break;
        case VK_BACK: GoBack(window); break;
        case VK_ESCAPE: DestroyWindow(window); break;
        default: break;
    }
}

void Click(HWND window, LPARAM lParam) {
    HelpState* state = StateOf(window);
    if (!state) return;
    const int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
    const gdi::Box area = TextArea(window);
    if (!area.contains(x, y)) return;
    for (const PageLine& line : state->page) {
        const int top = area.top + line.y - state->scroll;
        if (line.link && x >= line.x && x < line.x + line.width && y >= top &&
            y < top + FontFor(line.style)->height()) {
            Show(window, line.link, true);
            return;
        }
    }
}

// The window's client height for the tallest topic of the file, kept on the screen.
int FittingHeight(const HelpFile& file) {
    const int s = Scale();
    int tallest = 0;
    for (const HelpTopic& t : file.topics) {
        std::vector<PageLine> lines;
        tallest = std::max(tallest, LayOut(file, t, kClientWidth * s, lines));
    }
    return std::clamp(tallest + kBar * s, 160 * s, std::max(160 * s, TheHost().screenHeight() - 80 * s));
}

// Beside the window that asked for help, at its right where the screen has
// room, else at its left, else at the right edge of the screen (over the
// owner's right, where its labels are not); in the middle of the screen when
// no window asked.
POINT PlaceBeside(HWND owner, int width, int height) {
    const int gap = 8 * Scale();
    const int maxX = std::max(0, TheHost().screenWidth() - width);
    const int maxY = std::max(0, TheHost().screenHeight() - height);
    if (!owner || !IsWindow(owner)) return POINT{static_cast<SHORT>(maxX / 2), static_cast<SHORT>(maxY / 2)};
    RECT r;
    GetWindowRect(owner, &r);
    int x = r.right + gap;
    if (x > maxX) x = r.left - gap - width;
    if (x < 0) x = maxX;
    return POINT{static_cast<SHORT>(x), static_cast<SHORT>(std::clamp<int>(r.top, 0, maxY))};
}

HWND MakeWindow(const HelpFile& file, HWND owner) {
    const int s = Scale();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const Insets in = FrameInsets(style, 0);
    const int width = kClientWidth * s + in.left + in.right;
    const int height = FittingHeight(file) + in.top + in.bottom;
    const POINT at = PlaceBeside(owner, width, height);
    const std::string title = file.title.empty() ? "Hilfe" : file.title;
    return CreateWindowEx(0, kHelpClass, title.c_str(), style, at.x, at.y, static_cast<SHORT>(width),
                          static_cast<SHORT>(height), 0, 0, 0, nullptr);
}

}  // namespace

void ShowHelpTopic(const HelpFile& file, DWORD context, HWND owner) {
    HelpEngine& help = Sys().help();
    HWND window = help.window && IsWindow(help.window) ? help.window : 0;
    HelpState* state = StateOf(window);
    if (!state) {
        window = MakeWindow(file, owner);
        state = StateOf(window);
        if (!state) return;
        help.window = window;
        state->context = context;
    } else if (state->file.title != file.title) {
        state->history.clear();
    }
    state->file = file;
    SetWindowText(window, file.title.empty() ? "Hilfe" : file.title.c_str());
    Show(window, context, true);
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
}

LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    const int s = Scale();
    switch (message) {
        case WM_CREATE:
            w->extra = std::make_unique<HelpState>();
            CreateWindowEx(0, kButtonClass, "&Inhalt", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                           static_cast<SHORT>(4 * s), static_cast<SHORT>(3 * s), static_cast<SHORT>(64 * s),
                           static_cast<SHORT>(18 * s), window, static_cast<HMENU>(kContentsButton), 0, nullptr);
            CreateWindowEx(0, kButtonClass, "&Zur\xFC" "ck", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                           static_cast<SHORT>(72 * s), static_cast<SHORT>(3 * s), static_cast<SHORT>(64 * s),
                           static_cast<SHORT>(18 * s), window, static_cast<HMENU>(kBackButton), 0, nullptr);
            return 0;
        case WM_DESTROY:
            if (Sys().help().window == window) Sys().help().window = 0;
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            ValidateRect(window, nullptr);
            PaintBar(window);
            Paint(window);
            return 0;
        case WM_COMMAND:
            if (wParam == kContentsButton)
                if (HelpState* state = StateOf(window)) Show(window, state->file.topics.front().context, true);
            if (wParam == kBackButton) GoBack(window);
            // The keyboard stays with the page, not the button clicked.
            SetFocus(window);
            return 0;
        case WM_LBUTTONDOWN: Click(window, lParam); return 0;
        case WM_KEYDOWN: KeyDown(window, wParam); return 0;
        case WM_SYSCHAR:
            if (wParam == 'i' || wParam == 'I') return HelpWindowProc(window, WM_COMMAND, kContentsButton, 0);
            if (wParam == 'z' || wParam == 'Z') return HelpWindowProc(window, WM_COMMAND, kBackButton, 0);
            return DefWindowProc(window, message, wParam, lParam);
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace platform::user
