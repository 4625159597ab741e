#include "platform/host/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/host/builtin_picture.h"
#include "platform/host/present_boxes.h"
#include "platform/host/sdl/sdl_display.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/sdl/sdl_library.h"
#include "platform/host/sdl/sdl_presenter.h"
#include "platform/host/sdl/sdl_x11_window.h"
#include "platform/host/x11/x11_lost_connection.h"
#include "platform/host/x11/x11_screenshot.h"

namespace platform {

// SDL's video subsystem, open for as long as the host lives.
struct SdlHost::Video {
    Video() = default;
    ~Video() {
        if (window) sdl->DestroyWindow(window);
        if (initialised) sdl->QuitSubSystem(SDL_INIT_VIDEO);
    }
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    const sdl::Library* sdl = nullptr;
    bool initialised = false;
    SDL_Rect bounds{};  // the screen in desktop coordinates
    SDL_Window* window = nullptr;
};

SdlHost::SdlHost()
    : exitOnLostDisplay_(std::make_unique<x11::LostConnectionExit>()), video_(std::make_unique<Video>()) {}

SdlHost::~SdlHost() {
    presenter_.reset();
    video_.reset();
}

bool DisplayUsable(const char* x11Display, const char* waylandDisplay, const char* chosenDriver, const char* driver,
                   std::string& reason) {
    const bool chosen = chosenDriver && *chosenDriver;
    const bool named = (x11Display && *x11Display) || (waylandDisplay && *waylandDisplay);
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (chosen || (named && !invisible)) return true;
    reason = "there is no display to draw on (DISPLAY is not set); use --headless WxH to run without one";
    return false;
}

std::unique_ptr<SdlHost> SdlHost::Create(const SdlHostOptions& options, std::string& error) {
    std::unique_ptr<SdlHost> host(new SdlHost());
    host->sdl_ = sdl::LoadForDisplay(error);
    if (!host->sdl_) return nullptr;
    const sdl::Library& sdl = *host->sdl_;
    Video& video = *host->video_;
    video.sdl = &sdl;
    host->fullScreen_ = !options.windowedSize;

    // The saver must stay up when another window takes the focus, and a
    // click that activates a normal window is a click like any other.
    sdl.SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    sdl.SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl.SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    auto display = sdl::OpenDisplay(sdl, error);
    if (!display) return nullptr;
    video.initialised = true;
    // The screen is all displays together: the saver covers every monitor.
    video.bounds = display->all;
    const bool severalMonitors = display->several;
    host->dialogScale_ = display->dialogScale;
    if (options.windowedSize) {
        host->width_ = options.windowedSize->first;
        host->height_ = options.windowedSize->second;
        if (host->width_ <= 0 || host->height_ <= 0 || host->width_ > 16384 || host->height_ > 16384) {
            error = "a window must be from 1 to 16384 pixels wide and high";
            return nullptr;
        }
    } else {
        host->width_ = video.bounds.w;
        host->height_ = video.bounds.h;
    }

    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED_DISPLAY(0);
    int y = SDL_WINDOWPOS_CENTERED_DISPLAY(0);
    if (host->fullScreen_) {
        // Full screen is one monitor's; over several, a window that the
        // window manager leaves where it is put (override-redirect, as
        // screen savers' windows are) covers them all.
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        flags |= severalMonitors ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = video.bounds.x;
        y = video.bounds.y;
    }
    // Without this SDL would give the window's pixels to a renderer, which
    // loads OpenGL for one texture drawn whole on every update.
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video.window = sdl.CreateWindow(options.title.c_str(), x, y, host->width_, host->height_, flags);
    if (!video.window) {
        error = std::string("cannot open a window: ") + sdl.GetError();
        return nullptr;
    }
    std::string unshared;
    host->presenter_ = sdl::MakeSharedImagePresenter(sdl, video.window, host->width_, host->height_, unshared);
    if (!host->presenter_) host->presenter_ = sdl::MakeSurfacePresenter(sdl, video.window);

    // The desktop picture, read while the window is still hidden.
    if (!options.desktopImage.empty()) {
        auto picture = ReadDesktopPicture(options.desktopImage, error);
        if (!picture) return nullptr;
        host->desktop_ = FitPicture(std::move(*picture), host->width_, host->height_);
    } else {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        const bool wayland = session && std::strcmp(session, "wayland") == 0;
        const gdi::Box area{video.bounds.x, video.bounds.y, video.bounds.x + video.bounds.w,
                            video.bounds.y + video.bounds.h};
        std::string reason;
        std::optional<gdi::Surface> shot;
        if (!wayland && std::strcmp(sdl.GetCurrentVideoDriver(), "x11") == 0) {
            if (host->presenter_->captureDesktop(area)) {
                shot = host->presenter_->capturedDesktop();
            } else {
                shot = x11::CaptureRootWindow("", area, reason);
            }
        }
        host->desktop_ = shot ? FitPicture(std::move(*shot), host->width_, host->height_)
                              : BuiltInDesktopPicture(host->width_, host->height_);
    }
    host->calendar_ = HostCalendar(options.calendarStart, sdl.GetTicks());
    return host;
}

const char* SdlHost::presentPath() const { return presenter_->name(); }

gdi::Surface SdlHost::displaySurface() { return presenter_->lend(); }

uint32_t SdlHost::milliseconds() { return sdl_->GetTicks(); }

int64_t SdlHost::calendarSeconds() { return calendar_.seconds(milliseconds()); }

void SdlHost::setPointerVisible(bool visible) { sdl_->ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlHost::warpPointer(int x, int y) { sdl_->WarpMouseInWindow(video_->window, x, y); }

void SdlHost::setIcon(std::vector<gdi::Surface> sizes) { sdl::DescribeWindow(*sdl_, video_->window, nullptr, sizes); }

std::optional<InputEvent> SdlHost::waitForInput(uint32_t deadline) {
    return sdl::WaitForInput(*sdl_, pending_, deadline, [this](const SDL_Event& event) { translate(event); });
}

void SdlHost::translate(const SDL_Event& event) {
    if (sdl::TranslateKeyboard(*sdl_, event, pending_)) return;
    if (auto mouse = sdl::TranslateMouse(*sdl_, event)) {
        // A window that the window manager places (after the first position
        // above was taken) or moves under a still pointer gets motion in its
        // new coordinates: not a movement of the mouse, which would end the
        // saver.
        if (mouse->event.kind == InputEvent::Kind::MouseMove) {
            const auto [wx, wy] = windowOrigin();
            const int x = mouse->event.x + wx, y = mouse->event.y + wy;
            const bool still = windowMoved_ && pointerOnScreen_ == std::pair{x, y};
            windowMoved_ = false;
            if (still) return;
            pointerOnScreen_ = std::pair{x, y};
        }
        pending_.push_back(mouse->event);
        return;
    }
    InputEvent in;
    switch (event.type) {
    case SDL_QUIT:
        in.kind = InputEvent::Kind::Quit;
        pending_.push_back(in);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MOVED) windowMoved_ = true;
        // What the window showed is lost, or it has new pixels: the
        // platform presents everything again.
        if (shown_ &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            in.kind = InputEvent::Kind::Exposed;
            pending_.push_back(in);
        }
        if (shown_ &&
            (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
            in.kind = event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? InputEvent::Kind::FocusLost
                                                                       : InputEvent::Kind::FocusGained;
            pending_.push_back(in);
        }
        return;
    default:
        return;
    }
}

void SdlHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    // The window maps before its first frame is sent, whole: what goes to a
    // window before it is mapped is lost, and SDL makes the window's
    // surface anew as it takes the full screen.
    const bool first = !shown_;
    if (first) showWindow();
    const std::vector<gdi::Box> boxes = BoxesToPresent(screen, width_, height_, changed, first);
    if (boxes.empty()) return;
    presenter_->upload(screen, boxes);
    presenter_->show(boxes);
}

std::pair<int, int> SdlHost::windowOrigin() const {
    if (fullScreen_) return {video_->bounds.x, video_->bounds.y};
    int x = 0, y = 0;
    sdl_->GetWindowPosition(video_->window, &x, &y);
    return {x, y};
}

void SdlHost::showWindow() {
    SDL_Window* window = video_->window;
    sdl_->ShowWindow(window);
    sdl_->RaiseWindow(window);
    // The window over several monitors is one the window manager leaves
    // alone, so that no one else gives it the keyboard.
    if (sdl_->GetWindowFlags(window) & SDL_WINDOW_POPUP_MENU) sdl_->SetWindowInputFocus(window);
    if (fullScreen_) sdl_->SetWindowGrab(window, SDL_TRUE);
    shown_ = true;
    // Where the pointer is, as a first movement over the window: the
    // platform learns the cursor position before the user moves it.
    int gx = 0, gy = 0;
    sdl_->GetGlobalMouseState(&gx, &gy);
    const auto [wx, wy] = windowOrigin();
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.x = gx - wx;
    move.y = gy - wy;
    if (move.x >= 0 && move.y >= 0 && move.x < width_ && move.y < height_) {
        pending_.push_back(move);
        pointerOnScreen_ = std::pair{gx, gy};
    }
}

}  // namespace platform
