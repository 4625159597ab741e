// Where pixels and input really go. The platform above it is the same for
// every host, so the headless host the tests drive runs the user's code path.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"

namespace platform {

struct InputEvent {
    // FocusLost and FocusGained: another program took the keyboard, or gave it back.
    enum class Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, FocusLost, FocusGained, Quit };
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

    // Shows the changed rectangles of the composed screen.
    virtual void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) = 0;

    // The picture of the desktop the saver starts on, screen-sized.
    virtual gdi::Surface desktopPicture() = 0;

    virtual void setPointerVisible(bool visible) = 0;
    virtual void warpPointer(int x, int y) = 0;
};

}  // namespace platform
