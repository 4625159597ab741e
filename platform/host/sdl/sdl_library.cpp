#include "platform/host/sdl/sdl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace platform::sdl {

std::unique_ptr<Library> Library::Load(std::string& error) {
    // Kept until the process ends, as a linked library would be: what SDL
    // started (its threads, the handlers it gave other libraries) may
    // outlive the last host. A second load finds the same library.
    void* handle = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load SDL 2, which the dialogs and the saver in a window need: ") +
                (why ? why : kFileName);
        return nullptr;
    }
    std::unique_ptr<Library> library(new Library(handle));
    const char* missing = nullptr;
    const auto bind = [&](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
        if (!call && !missing) missing = name;
    };
#define VELKARIS_BIND_SDL(name) bind("SDL_" #name, library->name)
    VELKARIS_BIND_SDL(ConvertPixels);
    VELKARIS_BIND_SDL(CreateWindow);
    VELKARIS_BIND_SDL(DestroyWindow);
    VELKARIS_BIND_SDL(EventState);
    VELKARIS_BIND_SDL(GetCurrentVideoDriver);
    VELKARIS_BIND_SDL(GetDisplayBounds);
    VELKARIS_BIND_SDL(GetDisplayDPI);
    VELKARIS_BIND_SDL(GetError);
    VELKARIS_BIND_SDL(GetGlobalMouseState);
    VELKARIS_BIND_SDL(GetModState);
    VELKARIS_BIND_SDL(GetNumVideoDisplays);
    VELKARIS_BIND_SDL(GetTicks);
    VELKARIS_BIND_SDL(GetWindowFlags);
    VELKARIS_BIND_SDL(GetWindowFromID);
    VELKARIS_BIND_SDL(GetWindowID);
    VELKARIS_BIND_SDL(GetWindowPosition);
    VELKARIS_BIND_SDL(GetWindowSurface);
    VELKARIS_BIND_SDL(GetWindowWMInfo);
    VELKARIS_BIND_SDL(InitSubSystem);
    VELKARIS_BIND_SDL(PeepEvents);
    VELKARIS_BIND_SDL(PollEvent);
    VELKARIS_BIND_SDL(QuitSubSystem);
    VELKARIS_BIND_SDL(RaiseWindow);
    VELKARIS_BIND_SDL(SetHint);
    VELKARIS_BIND_SDL(SetWindowGrab);
    VELKARIS_BIND_SDL(SetWindowInputFocus);
    VELKARIS_BIND_SDL(SetWindowPosition);
    VELKARIS_BIND_SDL(SetWindowSize);
    VELKARIS_BIND_SDL(SetWindowTitle);
    VELKARIS_BIND_SDL(ShowCursor);
    VELKARIS_BIND_SDL(ShowWindow);
    VELKARIS_BIND_SDL(UnionRect);
    VELKARIS_BIND_SDL(UpdateWindowSurface);
    VELKARIS_BIND_SDL(UpdateWindowSurfaceRects);
    VELKARIS_BIND_SDL(WaitEvent);
    VELKARIS_BIND_SDL(WaitEventTimeout);
    VELKARIS_BIND_SDL(WarpMouseGlobal);
    VELKARIS_BIND_SDL(WarpMouseInWindow);
#undef VELKARIS_BIND_SDL
    if (missing) {
        error = std::string("the SDL 2 found (") + kFileName +
                ") is too old for the dialogs and the saver in a window: it lacks " + missing;
        return nullptr;
    }
    return library;
}

Library::~Library() { dlclose(handle_); }

}  // namespace platform::sdl
