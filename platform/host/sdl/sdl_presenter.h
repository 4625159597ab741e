// How the SDL host gets frames to the display: the ways a window's pixels
// can be sent, behind one small interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/surface.h"
#include "platform/host/sdl/sdl_library.h"

namespace platform::sdl {

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual const char* name() const = 0;
    // Copies the boxes of the screen (inside the window) to what the
    // display will show.
    virtual void upload(const gdi::Surface& screen, const std::vector<gdi::Box>& boxes) = 0;
    // Shows the boxes uploaded since the last call.
    virtual void show(const std::vector<gdi::Box>& boxes) = 0;
    // A surface of the window's size that the display shows from as it is,
    // so that uploading it copies nothing; empty when this way has none to
    // give (or has given it and it still lives).
    virtual gdi::Surface lend() { return {}; }
    // Reads the X desktop in `area` (root coordinates, the window's size)
    // before the window shows, into what the window shows; false when this
    // way cannot read it.
    virtual bool captureDesktop(const gdi::Box&) { return false; }
    // What captureDesktop read, as a picture of its own.
    virtual gdi::Surface capturedDesktop() { return {}; }
};

// The window's pixels shared with its X server, copied inside the server
// (MIT-SHM); nothing, with the reason, when SDL does not draw through X11
// on this machine's server.
std::unique_ptr<Presenter> MakeSharedImagePresenter(const Library& sdl, SDL_Window* window, int width, int height,
                                                    std::string& reason);
// SDL's own surface of the window, only the changed rectangles sent; no
// OpenGL is loaded for it. `sdl` outlives it.
std::unique_ptr<Presenter> MakeSurfacePresenter(const Library& sdl, SDL_Window* window);

}  // namespace platform::sdl
