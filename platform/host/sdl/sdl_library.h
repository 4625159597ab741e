// SDL 2, loaded when a host on the display first needs it rather than
// linked: a run that never starts SDL (the full screen and the hacks on
// X11, headless runs) does not pay for mapping it and the libraries it
// brings (audio, Wayland, D-Bus) before main. The hosts call SDL through
// this table of the calls they use, typed as SDL's headers declare them.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>

namespace platform::sdl {

class Library {
public:
    // The library with every call bound; nothing, with a reason for the
    // user in `error`, when it cannot be loaded or lacks a call.
    static std::unique_ptr<Library> Load(std::string& error);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The name the system's loader finds it by.
    static constexpr char kFileName[] = "libSDL2-2.0.so.0";

    decltype(&::SDL_ConvertPixels) ConvertPixels = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_EventState) EventState = nullptr;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&::SDL_GetDisplayBounds) GetDisplayBounds = nullptr;
    decltype(&::SDL_GetDisplayDPI) GetDisplayDPI = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_GetGlobalMouseState) GetGlobalMouseState = nullptr;
    decltype(&::SDL_GetModState) GetModState = nullptr;
    decltype(&::SDL_GetNumVideoDisplays) GetNumVideoDisplays = nullptr;
    decltype(&::SDL_GetTicks) GetTicks = nullptr;
    decltype(&::SDL_GetWindowFlags) GetWindowFlags = nullptr;
    decltype(&::SDL_GetWindowFromID) GetWindowFromID = nullptr;
    decltype(&::SDL_GetWindowID) GetWindowID = nullptr;
    decltype(&::SDL_GetWindowPosition) GetWindowPosition = nullptr;
    decltype(&::SDL_GetWindowSurface) GetWindowSurface = nullptr;
    decltype(&::SDL_GetWindowWMInfo) GetWindowWMInfo = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_PeepEvents) PeepEvents = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_RaiseWindow) RaiseWindow = nullptr;
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_SetWindowGrab) SetWindowGrab = nullptr;
    decltype(&::SDL_SetWindowInputFocus) SetWindowInputFocus = nullptr;
    decltype(&::SDL_SetWindowPosition) SetWindowPosition = nullptr;
    decltype(&::SDL_SetWindowSize) SetWindowSize = nullptr;
    decltype(&::SDL_SetWindowTitle) SetWindowTitle = nullptr;
    decltype(&::SDL_ShowCursor) ShowCursor = nullptr;
    decltype(&::SDL_ShowWindow) ShowWindow = nullptr;
    decltype(&::SDL_UnionRect) UnionRect = nullptr;
    decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface = nullptr;
    decltype(&::SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects = nullptr;
    decltype(&::SDL_WaitEvent) WaitEvent = nullptr;
    decltype(&::SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
    decltype(&::SDL_WarpMouseGlobal) WarpMouseGlobal = nullptr;
    decltype(&::SDL_WarpMouseInWindow) WarpMouseInWindow = nullptr;

private:
    explicit Library(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace platform::sdl
