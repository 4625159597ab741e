// Where a window lies: its frame insets, and where it and its client area
// are on its top-level window's surface, clipped by the windows it lies in.
#pragma once

#include <optional>

#include "platform/gdi/canvas.h"
#include "platform/types.h"

namespace platform {

class WindowCore;

struct Window;

namespace user {

// The factor the frames and dialogs are drawn at.
int Scale(WindowCore& core);

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Insets FrameInsets(WindowCore& core, DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);

// The client area in the window's own pixels (0, 0 at the window's corner).
gdi::Box ClientBoxOf(WindowCore& core, const Window& window);

struct SurfacePlace {
    Window* top = nullptr;  // whose surface it is
    gdi::Box window;        // the whole window, on the surface
    gdi::Box client;        // its client area, on the surface
    gdi::Box windowClip;    // the window as far as it can be seen
    gdi::Box clientClip;    // the client area as far as it can be seen
};
std::optional<SurfacePlace> PlaceOf(WindowCore& core, HWND window);

// The window and its parents all have WS_VISIBLE.
bool ReallyVisible(WindowCore& core, HWND window);
// The window and its parents are all enabled.
bool ReallyEnabled(WindowCore& core, HWND window);

// The client area's corner in screen pixels.
POINT ClientOriginOnScreen(WindowCore& core, HWND window);
// The whole window in screen pixels.
gdi::Box WindowBoxOnScreen(WindowCore& core, HWND window);

// The deepest visible window at a screen point, or 0.
HWND WindowAt(WindowCore& core, int x, int y);

}  // namespace user
}  // namespace platform
