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
#include "platform/user/core/fonts.h"
#include "platform/user/core/geometry.h"
#include "platform/user/core/look.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_canvas.h"
#include "platform/user/core/window_class.h"
#include "platform/user/core/window_core.h"
#include "platform/user/help/help_engine.h"

namespace platform::user {

namespace {

// The buttons' ids: given as the menu argument when they are made, and compared with wParam in
// WM_COMMAND.
constexpr SHORT kContentsButton = 1;
constexpr SHORT kBackButton = 2;
constexpr gdi::Pixel kLinkColor = 0x008000;
// The bullet of code page 1252, the encoding the parsed text is in.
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
    // Chooses both the font and the colour when the line is painted.
    Style style;
    std::string text;
    int x;
    int y;
    int width;
    // Zero marks a line that is no link, which works because topic numbers start at 1.
    DWORD link = 0;  // the topic a link line leads to
};

// What the window remembers between messages, held in its `extra` from WM_CREATE on. Show fills
// `page` from `file` and `context`; Paint, KeyDown and Click read it, so all three agree on where
// a line is.
struct HelpState : WindowExtra {
    HWND contentsButton = 0;
    HWND backButton = 0;
    // A copy of its own, since the file WinHelp loads is gone when that call returns.
    HelpFile file;
    DWORD context = 0;
    // The topics left behind, the latest at the end; GoBack takes from there.
    std::vector<DWORD> history;
    std::vector<PageLine> page;
    int pageHeight = 0;
    // How many pixels of the page are above the text area, from 0 to MaxScroll.
    int scroll = 0;
    int focusedLink = -1;  // index into the links of the page
};

// Null when the window is not found or its `extra` is of another kind; ShowHelpTopic takes that as
// the sign to make a new window.
HelpState* StateOf(WindowCore& core, HWND window) {
    Window* w = core.find(window);
    return w ? dynamic_cast<HelpState*>(w->extra.get()) : nullptr;
}

// Text and Link share the default font, so the line height KeyDown takes from Text holds for links
// as well.
std::shared_ptr<text::Font> FontFor(WindowCore& core, Style style) {
    switch (style) {
    case Style::Heading:
        return OpenFont(core, "Arial", 12, true);
    case Style::Label:
        return OpenFont(core, "Arial", 9, true);
    default:
        return OpenFont(core, "Arial", 9);
    }
}

gdi::Pixel ColorOf(Style style) { return style == Style::Link ? kLinkColor : look::kWindowText; }

// The topic in lines, wrapped to `width`; the height it takes.
int LayOut(WindowCore& core, const HelpFile& file, const HelpTopic& topic, int width, std::vector<PageLine>& out) {
    const int s = Scale(core);
    const int margin = kMargin * s, indent = kIndent * s;
    int y = margin;
    // Wraps one text from `x` to the right margin, adds a PageLine for each resulting line and
    // moves `y` below them, so the order of the calls is the order on the page.
    auto add = [&](Style style, const std::string& text, int x, DWORD link = 0) {
        auto font = FontFor(core, style);
        text::LayoutOptions options;
        // At scale 1 and a width of 340, a bulleted paragraph starts at 8 + 14 = 22 and gets 340 -
        // 22 - 8 = 310 pixels. The lower bound of 1 keeps the wrap width positive in a very narrow
        // area.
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
            // Added directly, without moving `y`, so that the paragraph's first line lands beside
            // its bullet. The width may be 0 because only link lines have theirs read.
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
    // The bottom margin counts as part of the page, so scrolling to the end leaves it in view.
    return y + margin;
}

// Indexes into `page`, from top to bottom. `focusedLink` counts positions in this list, not in
// `page`, so it has to be looked up here before a line is reached.
std::vector<size_t> LinkLines(const HelpState& state) {
    std::vector<size_t> links;
    for (size_t i = 0; i < state.page.size(); ++i)
        if (state.page[i].link) links.push_back(i);
    return links;
}

// The client area less the bar, in client coordinates. Its width is what Show wraps to, its height
// what scrolling works with.
gdi::Box TextArea(WindowCore& core, HWND window) {
    RECT client;
    GetClientRect(core, window, &client);
    return gdi::Box{0, kBar * Scale(core), client.right, client.bottom};
}

// A page of 500 pixels in an area of 300 can scroll by 200; a page that fits gives 0.
int MaxScroll(WindowCore& core, HWND window, const HelpState& state) {
    return std::max(0, state.pageHeight - TextArea(core, window).height());
}

// The bar under the buttons; they paint themselves.
void PaintBar(WindowCore& core, HWND window) {
    WindowCanvas c(core, window, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int s = Scale(core);
    const gdi::Box area = TextArea(core, window);
    // The last `s` pixels of the bar's height are left for the shadow line drawn next.
    c.fill(0, 0, c.width(), area.top - s, look::kFace);
    c.fill(0, area.top - s, c.width(), area.top, look::kShadow);
}

// The page, below the bar.
void Paint(WindowCore& core, HWND window) {
    HelpState* state = StateOf(core, window);
    if (!state) return;
    WindowCanvas c(core, window, WindowCanvas::Area::Client);
    if (!c.ok()) return;
    const int s = Scale(core);
    const gdi::Box area = TextArea(core, window);
    c.fill(area.left, area.top, area.right, area.bottom, look::kWindow);
    // Without the clip, a line scrolled halfway out at the top would be drawn over the bar.
    c.clipTo(area.left, area.top, area.right, area.bottom);
    const std::vector<size_t> links = LinkLines(*state);
    for (size_t i = 0; i < state->page.size(); ++i) {
        const PageLine& line = state->page[i];
        // From page to client coordinates: with the bar at 24 and a scroll of 50, a line at 100 is
        // drawn at 24 + 100 - 50 = 74.
        const int y = area.top + line.y - state->scroll;
        auto font = FontFor(core, line.style);
        // Skips only lines wholly outside the area; those partly in sight are drawn and clipped.
        if (y + font->height() < area.top || y > area.bottom) continue;
        // Holds the positions of the characters to underline, which for a link is the whole line.
        std::vector<int> underlined;
        if (line.style == Style::Link)
            for (int k = 0; k < static_cast<int>(line.text.size()); ++k) underlined.push_back(k);
        c.text(*font, line.x, y, line.text, ColorOf(line.style), underlined);
        if (state->focusedLink >= 0 && static_cast<size_t>(state->focusedLink) < links.size() &&
            links[static_cast<size_t>(state->focusedLink)] == i)
            c.dottedFrame(line.x - s, y, line.x + line.width + s, y + font->height(), look::kFrame);
    }
}

// Draws the page at once, without the bar. ShowHelpTopic calls Show before ShowWindow, so a new
// window can get here while it is not yet visible.
void Repaint(WindowCore& core, HWND window) {
    if (ReallyVisible(core, window)) Paint(core, window);
}

// Every change of topic comes through here. `remember` puts the topic being left into the history;
// GoBack passes false, or going back would add the topic it leaves. An unknown number leaves the
// page as it was.
void Show(WindowCore& core, HWND window, DWORD context, bool remember) {
    HelpState* state = StateOf(core, window);
    if (!state) return;
    const HelpTopic* topic = state->file.find(context);
    if (!topic) return;
    // Must come before `context` is overwritten. Showing the current topic again adds nothing, but
    // it does scroll back to the top.
    if (remember && state->context != context) state->history.push_back(state->context);
    state->context = context;
    state->page.clear();
    state->pageHeight = LayOut(core, state->file, *topic, TextArea(core, window).width(), state->page);
    state->scroll = 0;
    // The old index counted links of the page just replaced.
    state->focusedLink = -1;
    // The first topic is the contents, so the button is off while that topic is shown.
    EnableWindow(core, state->contentsButton, context != state->file.topics.front().context);
    EnableWindow(core, state->backButton, !state->history.empty());
    Repaint(core, window);
}

void GoBack(WindowCore& core, HWND window) {
    HelpState* state = StateOf(core, window);
    if (!state || state->history.empty()) return;
    const DWORD previous = state->history.back();
    // Taken off before Show, which sets the back button by whether any history is left.
    state->history.pop_back();
    Show(core, window, previous, false);
}

void ScrollTo(WindowCore& core, HWND window, int to) {
    HelpState* state = StateOf(core, window);
    if (!state) return;
    // Callers may ask for positions beyond either end and leave the limiting to this line.
    to = std::clamp(to, 0, MaxScroll(core, window, *state));
    if (to == state->scroll) return;
    state->scroll = to;
    Repaint(core, window);
}

void KeyDown(WindowCore& core, HWND window, WPARAM key) {
    HelpState* state = StateOf(core, window);
    if (!state) return;
    const int line = FontFor(core, Style::Text)->height();
    // One line less than the area, so that a line of the old view stays in sight: 300 high with
    // lines of 15 moves by 285. It is at least one line, however low the area.
    const int page = std::max(line, TextArea(core, window).height() - line);
    const std::vector<size_t> links = LinkLines(*state);
    switch (key) {
    case VK_UP:
        ScrollTo(core, window, state->scroll - line);
        break;
    case VK_DOWN:
        ScrollTo(core, window, state->scroll + line);
        break;
    case VK_PRIOR:
        ScrollTo(core, window, state->scroll - page);
        break;
    case VK_NEXT:
        ScrollTo(core, window, state->scroll + page);
        break;
    case VK_HOME:
        ScrollTo(core, window, 0);
        break;
    case VK_END:
        ScrollTo(core, window, MaxScroll(core, window, *state));
        break;
    case VK_TAB: {
        if (links.empty()) break;
        const int n = static_cast<int>(links.size());
        const bool back = GetKeyState(core, VK_SHIFT) < 0;
        // With no focus yet, Tab takes the first link and Shift+Tab the last. Otherwise it goes
        // round: of 3 links, forward from 2 gives 3 % 3 = 0, and back from 0 gives (0 + 2) % 3 =
        // 2. Adding n - 1 instead of taking 1 away keeps the value from going negative.
        state->focusedLink =
            state->focusedLink < 0 ? (back ? n - 1 : 0) : (state->focusedLink + (back ? n - 1 : 1)) % n;
        // The focused link in sight.
        const PageLine& l = state->page[links[static_cast<size_t>(state->focusedLink)]];
        const int visible = TextArea(core, window).height();
        // Both values are in page coordinates. A link out of sight is brought to about the middle:
        // at 500, with 300 visible, the target is 350, which ScrollTo then limits.
        if (l.y < state->scroll || l.y + line > state->scroll + visible) ScrollTo(core, window, l.y - visible / 2);
        // Needed even after ScrollTo, which draws nothing when the position stays the same, while
        // the focus frame has moved.
        Repaint(core, window);
        break;
    }
    case VK_RETURN:
        // Enter does nothing until Tab has chosen a link, as `focusedLink` is -1 on a new page.
        if (state->focusedLink >= 0 && static_cast<size_t>(state->focusedLink) < links.size())
            Show(core, window, state->page[links[static_cast<size_t>(state->focusedLink)]].link, true);
        break;
    case VK_BACK:
        GoBack(core, window);
        break;
    case VK_ESCAPE:
        DestroyWindow(core, window);
        break;
    default:
        break;
    }
}

void Click(WindowCore& core, HWND window, LPARAM lParam) {
    HelpState* state = StateOf(core, window);
    if (!state) return;
    // The low word is x and the high word y, both signed; the casts to SHORT keep negative values
    // negative.
    const int x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    const int y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
    const gdi::Box area = TextArea(core, window);
    // Keeps a click on the bar from reaching a link that is scrolled up behind it.
    if (!area.contains(x, y)) return;
    for (const PageLine& line : state->page) {
        const int top = area.top + line.y - state->scroll;
        if (line.link && x >= line.x && x < line.x + line.width && y >= top &&
            y < top + FontFor(core, line.style)->height()) {
            // Show clears `page`, and `line` with it, so the loop must be left right afterwards.
            Show(core, window, line.link, true);
            return;
        }
    }
}

// The window's client height for the tallest topic of the file, kept on the screen.
int FittingHeight(WindowCore& core, const HelpFile& file) {
    const int s = Scale(core);
    int tallest = 0;
    for (const HelpTopic& t : file.topics) {
        std::vector<PageLine> lines;
        tallest = std::max(tallest, LayOut(core, file, t, kClientWidth * s, lines));
    }
    // At scale 1 on a screen 480 high, a tallest topic of 500 needs 524 and is held to 400; the
    // rest is reached by scrolling. The inner max keeps the upper bound from falling below 160, as
    // std::clamp needs its bounds in order.
    return std::clamp(tallest + kBar * s, 160 * s, std::max(160 * s, core.host().screenHeight() - 80 * s));
}

// Beside the window that asked for help, at its right where the screen has
// room, else at its left, else at the right edge of the screen (over the
// owner's right, where its labels are not); in the middle of the screen when
// no window asked.
POINT PlaceBeside(WindowCore& core, HWND owner, int width, int height) {
    const int gap = 8 * Scale(core);
    const int maxX = std::max(0, core.host().screenWidth() - width);
    const int maxY = std::max(0, core.host().screenHeight() - height);
    if (!owner || !IsWindow(core, owner)) return POINT{static_cast<SHORT>(maxX / 2), static_cast<SHORT>(maxY / 2)};
    RECT r;
    GetWindowRect(core, owner, &r);
    // On a screen 640 wide, a window of 350 has maxX = 290. An owner from 0 to 200 gives x = 208,
    // which fits. One from 400 to 600 gives 608, too far, so 400 - 8 - 350 = 42 at its left. One
    // from 100 to 400 has room on neither side and gives 290.
    int x = r.right + gap;
    if (x > maxX) x = r.left - gap - width;
    if (x < 0) x = maxX;
    return POINT{static_cast<SHORT>(x), static_cast<SHORT>(std::clamp<int>(r.top, 0, maxY))};
}

// `owner` serves only to choose the place; the window is made without a parent. It is also made
// without WS_VISIBLE, and ShowHelpTopic shows it once the topic is laid out.
HWND MakeWindow(WindowCore& core, const HelpFile& file, HWND owner) {
    const int s = Scale(core);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const Insets in = FrameInsets(core, style, 0);
    // The sizes worked out so far are for the client area; the frame is added to get the outer
    // size that placing and creating need.
    const int width = kClientWidth * s + in.left + in.right;
    const int height = FittingHeight(core, file) + in.top + in.bottom;
    const POINT at = PlaceBeside(core, owner, width, height);
    const std::string title = file.title.empty() ? "Hilfe" : file.title;
    return CreateWindowEx(core, 0, kHelpClass, title.c_str(), style, at.x, at.y, static_cast<SHORT>(width),
                          static_cast<SHORT>(height), 0, 0, 0, nullptr);
}

}  // namespace

// The procedure keeps references to `core` and `help`, so both must outlive the class.
WindowClass HelpWindowClass(WindowCore& core, HelpEngine& help) {
    return SystemClass(
        kHelpClass,
        [&core, &help](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return HelpWindowProc(core, help, window, message, wParam, lParam);
        },
        0);
}

void ShowHelpTopic(WindowCore& core, HelpEngine& help, const HelpFile& file, DWORD context, HWND owner) {
    // The stored handle counts only while its window still exists; otherwise a new window is made.
    HWND window = help.window && IsWindow(core, help.window) ? help.window : 0;
    HelpState* state = StateOf(core, window);
    if (!state) {
        window = MakeWindow(core, file, owner);
        state = StateOf(core, window);
        if (!state) return;
        help.window = window;
        // Set beforehand so that Show sees no change of topic and does not put the initial 0 into
        // the history.
        state->context = context;
    } else if (state->file.title != file.title) {
        state->history.clear();
    }
    // Must come before Show, which looks the topic up in the state's own file.
    state->file = file;
    SetWindowText(core, window, file.title.empty() ? "Hilfe" : file.title.c_str());
    Show(core, window, context, true);
    ShowWindow(core, window, SW_SHOWNORMAL);
    SetActiveWindow(core, window);
}

LRESULT HelpWindowProc(WindowCore& core, HelpEngine& help, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(window);
    if (!w) return 0;
    const int s = Scale(core);
    switch (message) {
    case WM_CREATE: {
        // The state has to be attached first, since the button handles are stored in it below.
        w->extra = std::make_unique<HelpState>();
        const HWND contents =
            CreateWindowEx(core, 0, kButtonClass, "&Inhalt", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                           static_cast<SHORT>(4 * s), static_cast<SHORT>(3 * s), static_cast<SHORT>(64 * s),
                           static_cast<SHORT>(18 * s), window, static_cast<HMENU>(kContentsButton), 0, nullptr);
        // The label is split because a hex escape takes in every hex digit that follows, and the
        // "c" of "ck" is one.
        const HWND back =
            CreateWindowEx(core, 0, kButtonClass,
                           "&Zur\xFC"
                           "ck",
                           WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, static_cast<SHORT>(72 * s), static_cast<SHORT>(3 * s),
                           static_cast<SHORT>(64 * s), static_cast<SHORT>(18 * s), window,
                           static_cast<HMENU>(kBackButton), 0, nullptr);
        if (HelpState* state = StateOf(core, window)) {
            state->contentsButton = contents;
            state->backButton = back;
        }
        return 0;
    }
    case WM_DESTROY:
        // Clears the handle only if it is this window's, so WinHelp and ShowHelpTopic do not go on
        // with a closed window.
        if (help.window == window) help.window = 0;
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
        return PaintItself(core, window, message, [&] {
            PaintBar(core, window);
            Paint(core, window);
        });
    case WM_COMMAND:
        // Remembered like a followed link, so the back button returns to the topic the user came
        // from.
        if (wParam == kContentsButton)
            if (HelpState* state = StateOf(core, window)) Show(core, window, state->file.topics.front().context, true);
        if (wParam == kBackButton) GoBack(core, window);
        // The keyboard stays with the page, not the button clicked.
        SetFocus(core, window);
        return 0;
    case WM_LBUTTONDOWN:
        Click(core, window, lParam);
        return 0;
    case WM_KEYDOWN:
        KeyDown(core, window, wParam);
        return 0;
    case WM_SYSCHAR:
        // Alt with the letter underlined in a button's label takes the same path as a click on it.
        // This also runs while the button is disabled: GoBack then returns on the empty history,
        // and Show adds nothing when the contents are already there.
        if (wParam == 'i' || wParam == 'I') return HelpWindowProc(core, help, window, WM_COMMAND, kContentsButton, 0);
        if (wParam == 'z' || wParam == 'Z') return HelpWindowProc(core, help, window, WM_COMMAND, kBackButton, 0);
        return DefWindowProc(core, window, message, wParam, lParam);
    default:
        return DefWindowProc(core, window, message, wParam, lParam);
    }
}

}  // namespace platform::user
