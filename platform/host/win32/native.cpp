/*
 * Puts the platform's windows on the Windows desktop and turns its messages into a queue of
 * events. Display::wait drives this: dispatch empties the message queue, making key and text
 * events itself and passing most others to the window procedure, which appends mouse, focus, move
 * and closing events to the same events_ queue that wait hands out one by one. Each window keeps
 * its pixels in copy_, filled by present and used again by WM_PAINT. Windows hold a reference to
 * their display, which must outlive them.
 */
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "platform/host/win32/native.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"Velkaris";

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so the empty string is answered here.
    if (utf8.empty()) return {};
    // The first call only measures. As the length is passed explicitly, no closing zero is counted
    // and the string has exactly n units.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// UTF-16 units as characters; a lone half of a pair is dropped.
std::u32string Characters(const std::u16string& units) {
    std::u32string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Each half brings ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The ++i steps over the second half, which the loop would otherwise see as a lone
            // one.
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00));
        } else if (u < 0xD800 || u >= 0xE000) {
            out.push_back(u);
        }
    }
    return out;
}

HWND Hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

BITMAPINFO TopDown(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // the first row at the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Rows `top` to `bottom` of a picture `width` wide at `pixels`, drawn with
// the first of them at `top` on the device, from column `left` to `right`.
void DrawRows(HDC dc, const uint32_t* pixels, int width, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    // The rows given make a picture of their own, drawn whole: no question
    // of where the bottom of a top-down picture lies.
    const BITMAPINFO info = TopDown(width, bottom - top);
    // Only the pixel pointer moves down, while the column offset is passed as the source x. For
    // rows 10 to 14 of a picture 100 wide, the pointer skips 1000 pixels and the picture described
    // is 4 rows high.
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0, 0,
                      static_cast<UINT>(bottom - top), pixels + static_cast<size_t>(top) * width, &info,
                      DIB_RGB_COLORS);
}

// The top bit of the key state says the key is down, which makes the value negative. GetKeyState
// answers as of the message last taken from the queue, so it fits the event being made.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

struct Display::Native {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    bool finerTimer = false;
    HCURSOR arrow = nullptr;
    std::vector<HICON> icons;  // largest first
    // Where the pointer was at the last mouse event, in screen coordinates and shared by the
    // display's windows. It starts at a place no pointer has, so the first movement counts.
    std::pair<int, int> lastMouse{INT32_MIN, INT32_MIN};
};

struct Window::Native {
    HWND hwnd = nullptr;
    // Set by the destructor, so that WM_DESTROY can tell our own closing from a window destroyed
    // from elsewhere.
    bool destroying = false;

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Mouse(Window& w, Event::Kind kind, int button, WPARAM wParam, LPARAM lParam);
};

// --- the window procedure -------------------------------------------------------

void Window::Native::Mouse(Window& w, Event::Kind kind, int button, WPARAM wParam, LPARAM lParam) {
    // The signed macros matter: with the mouse captured, or on a monitor left of the primary one,
    // coordinates can be negative.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Event e;
    e.kind = kind;
    e.window = w.id_;
    e.button = button;
    e.windowX = at.x;
    e.windowY = at.y;
    // Turns the point into screen coordinates in place, so the window's own must be stored before
    // this.
    ClientToScreen(w.native_->hwnd, &at);
    e.x = at.x;
    e.y = at.y;
    e.shift = (wParam & MK_SHIFT) != 0;
    e.control = (wParam & MK_CONTROL) != 0;
    e.alt = KeyHeld(VK_MENU);
    auto& last = w.display_.native_->lastMouse;
    if (kind == Event::Kind::MouseMove) {
        // The desktop tells a window that it came under the pointer too:
        // only a new place is a movement.
        if (last == std::make_pair(e.x, e.y)) return;
    } else if (kind == Event::Kind::ButtonDown) {
        // The buttons' up come here wherever the pointer goes meanwhile.
        SetCapture(w.native_->hwnd);
    } else if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        // On a button's release wParam lists the buttons still held. The capture is kept until the
        // last one is up, so a drag with two buttons does not lose its end.
        ReleaseCapture();
    }
    last = {e.x, e.y};
    w.display_.events_.push_back(std::move(e));
}

LRESULT CALLBACK Window::Native::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message to carry the Window pointer given to CreateWindowExW. It is stored with
    // the window, so that later messages find their object.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE, and any after WM_NCDESTROY, have no Window and get the default
    // handling.
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    auto& events = w->display_.events_;
    Event e;
    e.window = w->id_;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the area as painted, so it is called even with nothing to draw;
        // otherwise WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc && !w->copy_.empty()) {
            const RECT& r = paint.rcPaint;
            // The area to paint is clipped to rect_, whose width and height are those of copy_, so
            // no pixel outside the copy is read.
            DrawRows(dc, w->copy_.data(), w->rect_.width(), std::max<int>(r.left, 0), std::max<int>(r.top, 0),
                     std::min<int>(r.right, w->rect_.width()), std::min<int>(r.bottom, w->rect_.height()));
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the picture covers it all
    case WM_SETCURSOR:
        // Over the frame the default handling picks the cursor. Over the picture it is the arrow,
        // or none while hidden, and TRUE stops any further choice.
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(w->display_.cursorVisible_ ? w->display_.native_->arrow : nullptr);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        Mouse(*w, Event::Kind::MouseMove, 0, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        Mouse(*w, Event::Kind::ButtonDown, 0, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        Mouse(*w, Event::Kind::ButtonDown, 1, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        Mouse(*w, Event::Kind::ButtonDown, 2, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        Mouse(*w, Event::Kind::ButtonUp, 0, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        Mouse(*w, Event::Kind::ButtonUp, 1, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        Mouse(*w, Event::Kind::ButtonUp, 2, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on a menu or child is still delivered, but the active window keeps the keyboard.
        if (w->kind_ == WindowSpec::Kind::Menu || w->kind_ == WindowSpec::Kind::Child) return MA_NOACTIVATE;
        break;
    case WM_ACTIVATE:
        // Menus take no part in focus, so they report neither gain nor loss.
        if (w->kind_ == WindowSpec::Kind::Menu) return 0;
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The keyboard going to another window of ours is no loss.
            if (w->display_.ours(static_cast<WindowHandle>(lParam))) return 0;
            e.kind = Event::Kind::FocusLost;
        } else {
            e.kind = Event::Kind::FocusGained;
        }
        events.push_back(e);
        break;
    case WM_MOVE:
        // Moves made by place, and those before the window is shown, are not reported: the event
        // tells of moves that came from the desktop. A child's position is relative to its parent,
        // so it is left out.
        if (w->display_.placing_ || !w->shown_ || w->kind_ == WindowSpec::Kind::Child) break;
        e.kind = Event::Kind::Moved;
        e.x = GET_X_LPARAM(lParam);
        e.y = GET_Y_LPARAM(lParam);
        // WM_MOVE gives the corner of the client area, which is what rect_ describes for framed
        // windows too; the size is kept.
        w->rect_ = Rect{e.x, e.y, e.x + w->rect_.width(), e.y + w->rect_.height()};
        events.push_back(e);
        return 0;
    // Returning without the default handling leaves the window open. The receiver of the event
    // decides whether to close it.
    case WM_CLOSE:
        e.kind = Event::Kind::CloseRequested;
        events.push_back(e);
        return 0;
    case WM_SYSCOMMAND:
        // A screen saver is running already: none is started over it,
        // and the screen is not turned off under it.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // wParam is zero when the end of the session was called off, and then nothing is to be
        // done.
        if (wParam) {
            e.kind = Event::Kind::Quit;
            events.push_back(e);
        }
        return 0;
    case WM_DESTROY:
        if (!w->native_->destroying) {
            e.kind = Event::Kind::Destroyed;
            events.push_back(e);
        }
        break;
    case WM_NCDESTROY:
        // The last message of the window. Clearing the handle keeps the destructor from destroying
        // it again, and clearing the stored pointer cuts the tie to an object that may soon be
        // gone.
        w->forget();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// --- windows --------------------------------------------------------------------

Window::Window(Display& display, const WindowSpec& spec)
    : display_(display), id_(spec.id), kind_(spec.kind), rect_(spec.rect), native_(std::make_unique<Native>()) {
    DWORD style = WS_POPUP;
    DWORD extended = 0;
    HWND relative = Hwnd(spec.relative);
    // The rectangle asked for is the client area; a framed window grows outwards from it by its
    // caption and borders.
    RECT outer{spec.rect.left, spec.rect.top, spec.rect.right, spec.rect.bottom};
    switch (spec.kind) {
    case WindowSpec::Kind::FullScreen:
        extended = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        break;
    case WindowSpec::Kind::Framed:
        style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        AdjustWindowRectEx(&outer, style, FALSE, extended);
        break;
    case WindowSpec::Kind::Popup:
        // Without an owner, a button of its own in the task bar.
        style |= WS_SYSMENU | WS_MINIMIZEBOX;
        if (!relative) extended = WS_EX_APPWINDOW;
        break;
    case WindowSpec::Kind::Menu:
        extended = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        break;
    case WindowSpec::Kind::Child:
        // A disabled child takes no input of its own, so the mouse goes to the window under it.
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_DISABLED;
        break;
    }
    // Made before the window is, as CreateWindowExW already sends messages to the procedure while
    // it runs.
    copy_.assign(static_cast<size_t>(std::max(rect_.width(), 0)) * std::max(rect_.height(), 0), 0);
    native_->hwnd =
        CreateWindowExW(extended, kWindowClass, Wide(spec.title).c_str(), style, outer.left, outer.top,
                        std::max<int>(outer.right - outer.left, 1), std::max<int>(outer.bottom - outer.top, 1),
                        relative, nullptr, GetModuleHandleW(nullptr), this);
    // On failure the window never joins windows_, and its unset handle tells Display::create to
    // return null.
    if (!native_->hwnd) return;
    handle_ = reinterpret_cast<WindowHandle>(native_->hwnd);
    display_.windows_.push_back(this);
    applyIcons();
}

void Window::applyIcons() {
    const auto& icons = display_.native_->icons;
    // Children and menus show no icon. The list is sorted by size, so the front is the largest and
    // the back the smallest.
    if (icons.empty() || !native_->hwnd || kind_ == WindowSpec::Kind::Child || kind_ == WindowSpec::Kind::Menu) return;
    SendMessageW(native_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.front()));
    SendMessageW(native_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.back()));
}

Window::~Window() {
    if (native_->hwnd) {
        native_->destroying = true;
        DestroyWindow(native_->hwnd);
    }
    // Does the same again after WM_NCDESTROY without harm, and covers a window that had no handle
    // left.
    forget();
}

void Window::forget() {
    native_->hwnd = nullptr;
    auto& windows = display_.windows_;
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void Window::setTitle(const std::string& utf8) {
    if (native_->hwnd) SetWindowTextW(native_->hwnd, Wide(utf8).c_str());
}

void Window::place(const Rect& rect) {
    if (rect == rect_) return;
    // A new size throws the old pixels away and leaves black until the next present; a mere move
    // keeps them.
    if (rect.width() != rect_.width() || rect.height() != rect_.height())
        copy_.assign(static_cast<size_t>(std::max(rect.width(), 0)) * std::max(rect.height(), 0), 0);
    rect_ = rect;
    if (!native_->hwnd) return;
    RECT outer{rect.left, rect.top, rect.right, rect.bottom};
    if (kind_ == WindowSpec::Kind::Framed)
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(native_->hwnd, GWL_STYLE)), FALSE, 0);
    // SetWindowPos sends WM_MOVE before it returns, and this flag keeps the procedure from
    // reporting our own move. The rectangle and copy are already the new ones by then, so painting
    // on the way finds them matching.
    display_.placing_ = true;
    SetWindowPos(native_->hwnd, nullptr, outer.left, outer.top, std::max<int>(outer.right - outer.left, 1),
                 std::max<int>(outer.bottom - outer.top, 1), SWP_NOZORDER | SWP_NOACTIVATE);
    display_.placing_ = false;
}

void Window::show(bool activate) {
    if (!native_->hwnd) return;
    ShowWindow(native_->hwnd, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    // Set after ShowWindow, so a WM_MOVE sent during the first showing is not reported as a move.
    shown_ = true;
    if (activate) this->activate();
}

void Window::activate() {
    if (!native_->hwnd) return;
    SetForegroundWindow(native_->hwnd);
    SetActiveWindow(native_->hwnd);
    SetFocus(native_->hwnd);
}

void Window::raise() {
    if (!native_->hwnd) return;
    // Changes the order only: place, size and activation stay. A menu goes back to the top of the
    // topmost windows, which an ordinary raise would take it out of.
    SetWindowPos(native_->hwnd, kind_ == WindowSpec::Kind::Menu ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::present(const PixelsView& pixels, const std::vector<Rect>& boxes) {
    const int width = rect_.width(), height = rect_.height();
    std::vector<Rect> drawn;
    for (const Rect& b : boxes) {
        // Clipped to the window and to the picture given, which may differ in size. Each has its
        // own row length: with a window 320 wide and a picture 640 wide, row 2 starts at pixel 640
        // in one and 1280 in the other.
        const Rect box{std::max(b.left, 0), std::max(b.top, 0), std::min({b.right, width, pixels.width}),
                       std::min({b.bottom, height, pixels.height})};
        if (box.width() <= 0 || box.height() <= 0) continue;
        for (int y = box.top; y < box.bottom; ++y)
            std::memcpy(copy_.data() + static_cast<size_t>(y) * width + box.left,
                        pixels.pixels + static_cast<size_t>(y) * pixels.width + box.left,
                        static_cast<size_t>(box.width()) * sizeof(uint32_t));
        drawn.push_back(box);
    }
    // The copy is brought up to date even while the window is hidden, so its first WM_PAINT shows
    // the latest picture.
    if (drawn.empty() || !native_->hwnd || !shown_) return;
    HDC dc = GetDC(native_->hwnd);
    if (!dc) return;
    for (const Rect& box : drawn) DrawRows(dc, copy_.data(), width, box.left, box.top, box.right, box.bottom);
    ReleaseDC(native_->hwnd, dc);
}

// --- the display ------------------------------------------------------------------

Display::Display() : native_(std::make_unique<Native>()) {
    QueryPerformanceFrequency(&native_->frequency);
    QueryPerformanceCounter(&native_->start);
    // The timers of the saver tick every few tens of milliseconds: waits
    // end on time, not on the system's default 15.6 ms steps.
    native_->finerTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
    native_->arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Window::Native::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    // Made once for the process; a second display finds it there.
    RegisterClassExW(&windowClass);
}

Display::~Display() {
    // Windows use these icons without owning them; they belong to the display.
    for (HICON icon : native_->icons) DestroyIcon(icon);
    // Each successful timeBeginPeriod needs its matching timeEndPeriod, hence the flag.
    if (native_->finerTimer) timeEndPeriod(1);
}

Rect Display::virtualScreen() const {
    // The corner can be negative: a 1920-wide monitor left of an equal primary one gives x from
    // -1920 to 1920.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Rect Display::primaryMonitor() const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The primary monitor has its top left corner at 0, 0, so that point finds it.
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoW(monitor, &info))
        return Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Display::dpi() const {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

std::vector<uint32_t> Display::capture(const Rect& area) const {
    std::vector<uint32_t> out;
    if (area.width() <= 0 || area.height() <= 0) return out;
    HDC screen = GetDC(nullptr);
    if (!screen) return out;
    HDC memory = CreateCompatibleDC(screen);
    const BITMAPINFO info = TopDown(area.width(), area.height());
    void* bits = nullptr;
    HBITMAP bitmap = memory ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // CAPTUREBLT takes in layered windows as well. If the copy fails, the result stays empty.
        if (BitBlt(memory, 0, 0, area.width(), area.height(), screen, area.left, area.top, SRCCOPY | CAPTUREBLT)) {
            // GDI may hold drawing back in a batch; it must be finished before the bits are read
            // directly.
            GdiFlush();
            const auto* pixels = static_cast<const uint32_t*>(bits);
            out.assign(pixels, pixels + static_cast<size_t>(area.width()) * area.height());
            // The top byte is not part of the colour and is cleared, leaving 0x00RRGGBB.
            for (uint32_t& p : out) p &= 0x00FFFFFF;
        }
        // A bitmap cannot be deleted while selected, so the old one goes back in first.
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

uint32_t Display::milliseconds() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Multiplied before dividing, to keep the fraction of a second: 25,000,000 counts at
    // 10,000,000 a second are 2500 ms. The cast wraps after about 49.7 days.
    return static_cast<uint32_t>((now.QuadPart - native_->start.QuadPart) * 1000 / native_->frequency.QuadPart);
}

std::unique_ptr<Window> Display::create(const WindowSpec& spec) {
    std::unique_ptr<Window> window(new Window(*this, spec));
    if (!window->handle()) return nullptr;
    return window;
}

void Display::setIcons(const std::vector<IconPicture>& icons) {
    for (HICON icon : native_->icons) DestroyIcon(icon);
    native_->icons.clear();
    std::vector<const IconPicture*> bySize;
    for (const IconPicture& icon : icons) bySize.push_back(&icon);
    // Largest first, the order applyIcons relies on.
    std::sort(bySize.begin(), bySize.end(), [](auto* a, auto* b) { return a->size > b->size; });
    for (const IconPicture* icon : bySize) {
        const int size = icon->size;
        const BITMAPINFO info = TopDown(size, size);
        void* bits = nullptr;
        HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!colour || !bits) continue;
        std::memcpy(bits, icon->pixels.data(), static_cast<size_t>(size) * size * sizeof(uint32_t));
        // The alpha says what shows; the mask is left all clear.
        std::vector<uint8_t> clear(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
        // Rows of the one-bit mask are padded to 16 bits: a size of 20 takes (20 + 15) / 16 * 2 =
        // 4 bytes a row.
        HBITMAP mask = CreateBitmap(size, size, 1, 1, clear.data());
        ICONINFO iconInfo{TRUE, 0, 0, mask, colour};
        if (HICON made = CreateIconIndirect(&iconInfo)) native_->icons.push_back(made);
        // CreateIconIndirect copies both bitmaps, so they are deleted whether or not the icon was
        // made.
        DeleteObject(mask);
        DeleteObject(colour);
    }
    for (Window* w : windows_) w->applyIcons();
}

void Display::setCursorVisible(bool visible) {
    // Kept for WM_SETCURSOR, which applies it whenever the pointer next moves over a window of
    // ours.
    cursorVisible_ = visible;
    POINT at;
    // At once where the pointer is over one of ours; elsewhere it is not ours to change.
    if (GetCursorPos(&at) && ours(reinterpret_cast<WindowHandle>(WindowFromPoint(at))))
        SetCursor(visible ? native_->arrow : nullptr);
}

void Display::moveCursor(int x, int y) { SetCursorPos(x, y); }

std::pair<int, int> Display::cursor() const {
    POINT at{0, 0};
    GetCursorPos(&at);
    return {at.x, at.y};
}

bool Display::exists(WindowHandle window) { return window && IsWindow(Hwnd(window)); }

std::optional<std::pair<int, int>> Display::clientSize(WindowHandle window) {
    RECT r;
    if (!window || !GetClientRect(Hwnd(window), &r)) return std::nullopt;
    return std::make_pair(static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

Window* Display::ours(WindowHandle window) const {
    for (Window* w : windows_)
        if (w->handle() == window) return w;
    return nullptr;
}

std::optional<Event> Display::wait(std::optional<uint32_t> deadline) {
    for (;;) {
        // Messages are handled before the deadline is looked at, so input already there is
        // returned even when the time is up.
        dispatch();
        if (!events_.empty()) {
            Event next = std::move(events_.front());
            events_.pop_front();
            return next;
        }
        DWORD timeout = INFINITE;
        if (deadline) {
            // The signed difference works across the wrap: a deadline of 5 seen at 0xFFFFFFFB
            // leaves 10 ms, while one just passed comes out negative.
            const auto remaining = static_cast<int32_t>(*deadline - milliseconds());
            if (remaining <= 0) return std::nullopt;
            timeout = static_cast<DWORD>(remaining);
        }
        // MWMO_INPUTAVAILABLE also wakes for input that was seen earlier but is still queued. The
        // loop then starts over, since a message need not produce an event.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Display::dispatch() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        Window* w = ours(reinterpret_cast<WindowHandle>(msg.hwnd));
        if (msg.message == WM_QUIT) {
            Event quit;
            quit.kind = Event::Kind::Quit;
            events_.push_back(quit);
            continue;
        }
        const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        const bool keyUp = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
        if (w && (keyDown || keyUp)) {
            // The keys are the platform's own, Alt and F10 too: the desktop's
            // menu keys never reach its default handling.
            Event e;
            e.kind = keyDown ? Event::Kind::KeyDown : Event::Kind::KeyUp;
            e.window = w->id();
            e.virtualKey = static_cast<uint16_t>(msg.wParam);
            // Bit 30 of lParam says the key was already down before this message.
            e.repeat = keyDown && (msg.lParam & (1 << 30));
            e.shift = KeyHeld(VK_SHIFT);
            e.control = KeyHeld(VK_CONTROL);
            e.alt = KeyHeld(VK_MENU);
            if (keyDown) {
                // The characters of the key come right behind it, once translated.
                TranslateMessage(&msg);
                std::u16string units;
                MSG c;
                // Dead characters are taken out as well but add no text, so an accent key gives a
                // key event with empty text. Left in the queue, the characters would come round
                // again as Text events.
                while (PeekMessageW(&c, msg.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
                       PeekMessageW(&c, msg.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE))
                    if (c.message == WM_CHAR || c.message == WM_SYSCHAR)
                        units.push_back(static_cast<char16_t>(c.wParam));
                e.text = Characters(units);
            }
            events_.push_back(std::move(e));
            continue;
        }
        if (w && (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)) {
            // Text without a key of its own.
            Event e;
            e.kind = Event::Kind::Text;
            e.window = w->id();
            std::u16string units(1, static_cast<char16_t>(msg.wParam));
            MSG c;
            // A character beyond 0xFFFF arrives as two WM_CHAR messages; gathering what is queued
            // lets Characters join the pair.
            while (PeekMessageW(&c, msg.hwnd, WM_CHAR, WM_CHAR, PM_REMOVE))
                units.push_back(static_cast<char16_t>(c.wParam));
            e.text = Characters(units);
            e.shift = KeyHeld(VK_SHIFT);
            e.control = KeyHeld(VK_CONTROL);
            e.alt = KeyHeld(VK_MENU);
            events_.push_back(std::move(e));
            continue;
        }
        if (w && (msg.message == WM_DEADCHAR || msg.message == WM_SYSDEADCHAR)) continue;
        // Mouse, paint and window messages reach the window procedure from here, as do messages
        // for windows that are not ours.
        DispatchMessageW(&msg);
    }
}

}  // namespace platform::win32
