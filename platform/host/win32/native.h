// The Windows desktop as the Win32 hosts see it, in plain types: the
// screen, windows of our own, their input and the clock. Only the files
// behind this header include <windows.h>, whose names (HWND, RECT, GetDC,
// ...) are the platform's own names for other things; the hosts above it
// never see them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::win32 {

// A window of the desktop by its handle's value: another program's (the
// preview's parent, the dialog's owner) or one of ours.
using WindowHandle = std::uintptr_t;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Pixels 0x00RRGGBB, row after row, `width` to a row.
struct PixelsView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// A picture with straight alpha, 0xAARRGGBB.
struct IconPicture {
    int size = 0;
    std::vector<uint32_t> pixels;
};

// What happened to a window of ours or on the keyboard and mouse.
struct Event {
    enum class Kind {
        KeyDown,
        KeyUp,  // virtualKey, repeat, modifiers; a key-down's typed characters in text
        Text,   // characters typed without a key of their own (an input method's)
        MouseMove,
        ButtonDown,
        ButtonUp,  // x, y on the screen (and in the window); button 0 left, 1 right, 2 middle
        FocusGained,
        FocusLost,       // the keyboard came to the window, or went to another program
        Moved,           // the desktop moved the window: its corner now at x, y
        CloseRequested,  // the desktop asked the window to close
        Destroyed,       // the window is gone (its parent went)
        Quit,            // the session ends
    };
    Kind kind = Kind::MouseMove;
    int window = 0;  // the id the window was made with, 0 for none
    uint16_t virtualKey = 0;
    bool repeat = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    std::u32string text;
    int x = 0;  // on the screen
    int y = 0;
    int windowX = 0;  // in the window's client area
    int windowY = 0;
    int button = 0;
};

struct WindowSpec {
    enum class Kind {
        FullScreen,  // a window over the rect, above all others, without a task bar button
        Framed,      // a normal window of the desktop whose client area is the rect
        Popup,       // a window without a frame of the desktop's (a dialog that draws its own)
        Menu,        // a popup that never takes the keyboard, above all others
        Child,       // a child of `relative`, over its client area
    };
    Kind kind = Kind::Popup;
    int id = 0;
    Rect rect;          // on the screen; in the parent's client area for a child
    std::string title;  // UTF-8
    // A popup's owner, which it stays above (0: it has a task bar button of
    // its own); a child's parent.
    WindowHandle relative = 0;
};

class Display;

// A window of ours. It keeps a copy of what it shows, so that it repaints
// itself whenever the desktop asks it to.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int id() const { return id_; }
    WindowHandle handle() const { return handle_; }

    void setTitle(const std::string& utf8);
    // New place and size (screen, or parent's client area for a child),
    // without an event of its own; keeps the picture.
    void place(const Rect& rect);
    Rect rect() const { return rect_; }
    // Shows the window, given the keyboard or not.
    void show(bool activate);
    bool shown() const { return shown_; }
    // Raised above the desktop's other windows and given the keyboard.
    void activate();
    // Above every window, without the keyboard.
    void raise();
    // Puts these boxes of `pixels` (as large as the window) on the window.
    void present(const PixelsView& pixels, const std::vector<Rect>& boxes);

    struct Native;  // what the window procedure reaches

private:
    friend class Display;
    Window(Display& display, const WindowSpec& spec);
    void paint();   // from the copy, for the desktop's paint request
    void forget();  // the desktop destroyed the window
    void applyIcons();

    Display& display_;
    int id_;
    WindowSpec::Kind kind_;
    WindowHandle handle_ = 0;
    Rect rect_;
    bool shown_ = false;
    std::vector<uint32_t> copy_;  // rect_.width() x rect_.height()
    std::unique_ptr<Native> native_;
};

// The desktop: the screen, the cursor, the clock, and the windows of ours
// with their input. One at a time in a process.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // All monitors together, and the first one, on the desktop's coordinates.
    Rect virtualScreen() const;
    Rect primaryMonitor() const;
    // The density of the screen, in dots per inch.
    int dpi() const;
    // What the screen shows in `area` (0x00RRGGBB rows); empty when it
    // cannot be read.
    std::vector<uint32_t> capture(const Rect& area) const;

    // Milliseconds since the desktop was opened.
    uint32_t milliseconds() const;
    // The next event, waiting until milliseconds() reads `deadline`, or as
    // long as it takes without one; nothing when the deadline passes first.
    std::optional<Event> wait(std::optional<uint32_t> deadline);

    std::unique_ptr<Window> create(const WindowSpec& spec);
    // The program's icon at the sizes to offer, for the windows made after.
    void setIcons(const std::vector<IconPicture>& icons);

    void setCursorVisible(bool visible);
    void moveCursor(int x, int y);
    // Where the cursor is on the screen.
    std::pair<int, int> cursor() const;

    // Another program's window: whether it is still there, and its client area's size.
    static bool exists(WindowHandle window);
    static std::optional<std::pair<int, int>> clientSize(WindowHandle window);

    struct Native;

private:
    friend class Window;
    void dispatch();  // the queued messages of the desktop, as events
    Window* ours(WindowHandle window) const;

    std::unique_ptr<Native> native_;
    std::deque<Event> events_;
    std::vector<Window*> windows_;
    bool cursorVisible_ = true;
    // Set while we move a window ourselves: its move is no news.
    bool placing_ = false;
};

}  // namespace platform::win32
