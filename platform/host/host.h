// Where pixels and input really go. The platform above it is the same for
// every host, so the headless host the tests drive runs the user's code path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace platform {

struct InputEvent {
    // FocusLost and FocusGained: another program took the keyboard, or gave
    // it back (to `window` when the host shows windows apart). WindowMoved:
    // the desktop moved `window`, its corner now at x, y. CloseRequested:
    // the desktop asked `window` to close. Exposed: the display lost what
    // it showed, and the whole screen is to be presented again.
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        ButtonDown,
        ButtonUp,
        FocusLost,
        FocusGained,
        WindowMoved,
        CloseRequested,
        Exposed,
        Quit
    };
    Kind kind = Kind::MouseMove;
    // Keys: the virtual key (VK_*), the character it types in code page 1252
    // (0 when none), and the modifiers held.
    uint16_t virtualKey = 0;
    char character = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool repeat = false;
    // Mouse: the position on the screen, in screen pixels, and the button
    // (0 left, 1 right, 2 middle).
    int x = 0;
    int y = 0;
    int button = 0;
    // A host that shows each top-level window apart names the one the
    // event happened in (the platform's handle; 0 when it cannot tell).
    uint16_t window = 0;
};

// A top-level window as a host that shows each one apart sees it.
struct HostWindow {
    uint16_t id = 0;     // the platform's handle
    uint16_t owner = 0;  // the window it belongs to, 0 for none
    gdi::Box rect;       // where it is, in screen pixels
    std::string title;   // code page 1252
    // A pop-up menu: no title, kept above everything, never given the keyboard.
    bool menu = false;
    const gdi::Surface* surface = nullptr;  // as large as the window
    std::vector<gdi::Box> changed;          // surface pixels changed since the last present
};

class Host {
public:
    virtual ~Host() = default;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Whole factor by which dialogs are scaled on a high-density display.
    virtual int dialogScale() const { return 1; }

    // Milliseconds of a monotonic clock, and whole calendar seconds since 1970.
    virtual uint32_t milliseconds() = 0;
    virtual int64_t calendarSeconds() = 0;

    // The next input, waiting at most until the clock reads `deadline`;
    // nothing when the deadline passes first. kNoDeadline waits as long as
    // it takes.
    static constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;
    virtual std::optional<InputEvent> waitForInput(uint32_t deadline) = 0;

    // Shows the changed rectangles of the composed screen. A frame may come
    // in more than one call, each with rectangles of its own.
    virtual void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) = 0;
    // A screen-sized surface whose pixels the host shows as they are, from
    // memory it shares with the display, so that presenting it copies
    // nothing; an empty one when it has none to give. There is one at a
    // time: the next only after the last one is gone.
    virtual gdi::Surface displaySurface() { return {}; }

    // Whether every top-level window is a window of the desktop of its own,
    // shown with presentWindows, instead of a part of one screen.
    virtual bool showsWindowsApart() const { return false; }
    // The visible top-level windows, top first, and the one that is to have
    // the keyboard (0 for none).
    virtual void presentWindows(const std::vector<HostWindow>& windows, uint16_t active) {
        (void)windows;
        (void)active;
    }

    // The picture of the desktop the saver starts on, screen-sized. The
    // platform asks once; a host may hand over its only copy.
    virtual gdi::Surface desktopPicture() = 0;

    // The program's icon at the sizes to offer (pixels 0xAARRGGBB, alpha 0
    // or 255), for the windows that the desktop lists in its task bar; a
    // host without such windows ignores it.
    virtual void setIcon(std::vector<gdi::Surface> sizes) { (void)sizes; }

    virtual void setPointerVisible(bool visible) = 0;
    virtual void warpPointer(int x, int y) = 0;

    // The run is over and nothing more is presented: what the host shows
    // goes off the display at once, without waiting on the display. The
    // rest is put away when the host is destroyed.
    virtual void leave() {}

    // After a run that ended because the screen took a new size (the window
    // it is drawn into was resized): takes that size as the screen's for the
    // next run, which starts afresh. False after any other end.
    virtual bool takeNewSize() { return false; }
};

}  // namespace platform
