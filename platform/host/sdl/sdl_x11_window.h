// What SDL does not do for its windows on X11: tell the desktop's window
// manager and task bar whose program a window is (WM_CLASS, as the desktop
// entry's StartupWMClass names it), the program's icon (_NET_WM_ICON) and
// the window it belongs to (WM_TRANSIENT_FOR), so that a dialog stays above
// its owner and is no entry of the task bar of its own; and show a window
// without giving it the keyboard.
#pragma once

#include <vector>

#include "platform/gdi/surface.h"
#include "platform/host/sdl/sdl_library.h"

namespace platform::sdl {

// WM_CLASS of every window of the program: its instance and class names.
inline constexpr char kWindowInstanceName[] = "velkaris";
inline constexpr char kWindowClassName[] = "Velkaris";

// Sets WM_CLASS, the icon (`icons`: the sizes to offer, pixels 0xAARRGGBB;
// none when empty) and the owner (`owner`: null for a window that belongs to
// none, which then is no transient window at all). Does nothing on a
// display that is not X11's.
void DescribeWindow(const Library& sdl, SDL_Window* window, SDL_Window* owner, const std::vector<gdi::Surface>& icons);

// Shows the window above all others. SDL_ShowWindow gives the keyboard to
// each window it shows when there is no window manager, and SDL then makes
// up key events for the keys held as the keyboard moves; a menu must leave
// it with its dialog. On a display that is not X11's, SDL shows it.
void ShowWithoutKeyboard(const Library& sdl, SDL_Window* window);

}  // namespace platform::sdl
