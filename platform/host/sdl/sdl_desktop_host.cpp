#include "platform/host/sdl/sdl_desktop_host.h"

#include <algorithm>
#include <ctime>

#include "platform/host/builtin_picture.h"
#include "platform/host/sdl/sdl_display.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/sdl/sdl_library.h"
#include "platform/host/sdl/sdl_x11_window.h"
#include "platform/host/x11/x11_lost_connection.h"
#include "platform/host/sdl/sdl_x11_pointer.h"
#include "platform/kernel/cp1252.h"

namespace platform {

namespace {

// Moves that the host asked for itself and has not yet seen come back from
// the desktop; older ones than this are forgotten.
constexpr size_t kRememberedMoves = 16;

SDL_Rect ToRect(const gdi::Box& b) { return SDL_Rect{b.left, b.top, b.width(), b.height()}; }

}  // namespace

class SdlDesktopHost::NativeWindow {
public:
    NativeWindow(const sdl::Library& sdl, SDL_Window* window, uint16_t id, bool menu)
        : sdl_(sdl), window_(window), id_(id), menu_(menu) {}
    ~NativeWindow() { sdl_.DestroyWindow(window_); }
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    SDL_Window* window() const { return window_; }
    uint16_t id() const { return id_; }
    uint32_t sdlId() const { return sdl_.GetWindowID(window_); }
    bool shown() const { return shown_; }
    bool menu() const { return menu_; }
    const gdi::Box& rect() const { return rect_; }

    // Brings the window in line with the platform's: title, place, size and pixels.
    void update(const HostWindow& w, int originX, int originY) {
        if (w.title != title_) {
            title_ = w.title;
            sdl_.SetWindowTitle(window_, cp1252::ToUtf8(title_).c_str());
        }
        if (w.rect.width() != rect_.width() || w.rect.height() != rect_.height()) {
            sdl_.SetWindowSize(window_, std::max(1, w.rect.width()), std::max(1, w.rect.height()));
            whole_ = true;
        }
        if (w.rect.left != rect_.left || w.rect.top != rect_.top) {
            const int x = originX + w.rect.left, y = originY + w.rect.top;
            sdl_.SetWindowPosition(window_, x, y);
            asked_.emplace_back(x, y);
            if (asked_.size() > kRememberedMoves) asked_.pop_front();
        }
        rect_ = w.rect;
        // Mapped before its first frame is sent: what goes to a window
        // before that is lost.
        if (!shown_) {
            // A menu takes no keyboard: the dialog it belongs to keeps it.
            if (menu_) sdl::ShowWithoutKeyboard(sdl_, window_);
            else sdl_.ShowWindow(window_);
            shown_ = true;
        }
        if (w.surface) upload(*w.surface, w.changed);
    }

    // Whether the desktop's report of a move is the echo of one asked for.
    bool echoOfOwnMove(int x, int y) {
        auto it = std::find(asked_.begin(), asked_.end(), std::make_pair(x, y));
        if (it == asked_.end()) return false;
        asked_.erase(asked_.begin(), it + 1);
        return true;
    }
    void moved(const gdi::Box& rect) { rect_ = rect; }
    void lost() { whole_ = true; }
    void refresh() { sdl_.UpdateWindowSurface(window_); }

private:
    void upload(const gdi::Surface& pixels, const std::vector<gdi::Box>& changed) {
        SDL_Surface* target = sdl_.GetWindowSurface(window_);
        if (!target) return;
        const gdi::Box all{0, 0, std::min(target->w, pixels.width()), std::min(target->h, pixels.height())};
        std::vector<gdi::Box> boxes;
        if (whole_) {
            boxes.push_back(all);
            whole_ = false;
        } else {
            for (const gdi::Box& b : changed)
                if (const gdi::Box inside = gdi::Intersect(b, all); !inside.empty()) boxes.push_back(inside);
        }
        if (boxes.empty()) return;
        std::vector<SDL_Rect> rects;
        for (const gdi::Box& b : boxes) {
            sdl_.ConvertPixels(
                b.width(), b.height(), SDL_PIXELFORMAT_RGB888, pixels.row(b.top) + b.left,
                pixels.width() * static_cast<int>(sizeof(gdi::Pixel)), target->format->format,
                static_cast<Uint8*>(target->pixels) + b.top * target->pitch + b.left * target->format->BytesPerPixel,
                target->pitch);
            rects.push_back(ToRect(b));
        }
        sdl_.UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    const sdl::Library& sdl_;
    SDL_Window* window_;
    uint16_t id_;
    bool menu_;
    std::string title_;
    gdi::Box rect_{-1, -1, -1, -1};
    bool shown_ = false;
    bool whole_ = true;
    std::deque<std::pair<int, int>> asked_;
};

SdlDesktopHost::SdlDesktopHost() : exitOnLostDisplay_(std::make_unique<x11::LostConnectionExit>()) {}

SdlDesktopHost::~SdlDesktopHost() {
    windows_.clear();
    if (videoStarted_) sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlDesktopHost> SdlDesktopHost::Create(const SdlHostOptions& options, std::string& error) {
    std::unique_ptr<SdlDesktopHost> host(new SdlDesktopHost());
    host->sdl_ = sdl::LoadForDisplay(error);
    if (!host->sdl_) return nullptr;
    const sdl::Library& sdl = *host->sdl_;
    // The program's windows come and go: the last one closing is no reason
    // to quit, and a click that activates one is a click like any other.
    sdl.SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    sdl.SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The windows' surfaces go to the X server as they are. Without this SDL
    // would make each window anew for OpenGL at its first frame, losing what
    // the desktop was told of it, and the software GL's memory would stay
    // behind at the end.
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto display = sdl::OpenDisplay(sdl, error);
    if (!display) return nullptr;
    host->videoStarted_ = true;
    // The dialogs come up on the first display; they may be moved to others.
    host->originX_ = display->primary.x;
    host->originY_ = display->primary.y;
    host->width_ = display->primary.w;
    host->height_ = display->primary.h;
    host->dialogScale_ = display->dialogScale;
    // What lies under the windows is never shown; a picture is only asked
    // for with --desktop.
    host->desktop_ = gdi::Surface(host->width_, host->height_, 0);
    if (!options.desktopImage.empty()) {
        auto picture = ReadDesktopPicture(options.desktopImage, error);
        if (!picture) return nullptr;
        host->desktop_ = FitPicture(std::move(*picture), host->width_, host->height_);
    }
    // The X server's own events, for the pointer's place on the screen.
    sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    host->calendar_ = HostCalendar(options.calendarStart, sdl.GetTicks());
    return host;
}

uint32_t SdlDesktopHost::milliseconds() { return sdl_->GetTicks(); }

int64_t SdlDesktopHost::calendarSeconds() { return calendar_.seconds(milliseconds()); }

void SdlDesktopHost::setPointerVisible(bool visible) { sdl_->ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlDesktopHost::warpPointer(int x, int y) { sdl_->WarpMouseGlobal(originX_ + x, originY_ + y); }

void SdlDesktopHost::presentWindows(const std::vector<HostWindow>& windows, uint16_t active) {
    const auto staying = [&](uint16_t id) {
        return std::any_of(windows.begin(), windows.end(), [&](const HostWindow& w) { return w.id == id; });
    };
    // The keyboard goes to the active window before the windows that went
    // are destroyed: one of them that has it would take it along, leaving it
    // with no window until it is given again, and keys typed meanwhile would
    // be lost.
    const bool closing =
        std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return !staying(w.first); });
    const auto kept = windows_.find(active);
    if (closing && kept != windows_.end() && kept->second->shown() && staying(active)) {
        active_ = 0;
        makeActive(active);
    }
    // The windows that went go first; what they uncover of the others is
    // sent again with this present rather than when the desktop asks.
    std::vector<gdi::Box> uncovered;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (staying(it->first)) {
            ++it;
            continue;
        }
        uncovered.push_back(it->second->rect());
        it = windows_.erase(it);
    }
    bool mapped = false;
    // From the bottom up: an owner is there before the windows it owns, and
    // a window shown later comes up above those shown before.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const HostWindow& w = *it;
        auto& native = windows_[w.id];
        if (!native) {
            Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
            // A menu is left alone by the window manager and takes no
            // keyboard: the dialog it belongs to keeps it.
            if (w.menu) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
            SDL_Window* window =
                sdl_->CreateWindow(cp1252::ToUtf8(w.title).c_str(), originX_ + w.rect.left, originY_ + w.rect.top,
                                   std::max(1, w.rect.width()), std::max(1, w.rect.height()), flags);
            if (!window) {
                windows_.erase(w.id);
                continue;
            }
            native = std::make_unique<NativeWindow>(*sdl_, window, w.id, w.menu);
            // A dialog belongs to its owner: the window manager keeps it
            // above, and the task bar lists the owner only.
            auto owner = windows_.find(w.owner);
            const bool owned = !w.menu && owner != windows_.end() && owner->second;
            sdl::DescribeWindow(*sdl_, window, owned ? owner->second->window() : nullptr, icons_);
        }
        const bool appearing = !native->shown();
        if (std::any_of(uncovered.begin(), uncovered.end(),
                        [&](const gdi::Box& u) { return !gdi::Intersect(u, native->rect()).empty(); }))
            native->lost();
        native->update(w, originX_, originY_);
        mapped = mapped || appearing;
        if (appearing && w.id == active) active_ = 0;  // a new window takes the keyboard as it shows
    }
    // The keyboard may have gone with a closed window (to none at all,
    // without a window manager): the active window is given it again.
    if (!uncovered.empty()) active_ = 0;
    const bool raised = makeActive(active);
    // A menu stays above every window, also one raised or shown after it.
    if (mapped || raised)
        for (auto& [id, native] : windows_)
            if (native->menu() && native->shown()) sdl_->RaiseWindow(native->window());
}

bool SdlDesktopHost::makeActive(uint16_t active) {
    if (active == active_) return false;
    active_ = active;
    auto it = windows_.find(active);
    if (it == windows_.end()) return false;
    // Raised, and the keyboard given at once: without a window manager
    // nobody else would.
    sdl_->RaiseWindow(it->second->window());
    sdl_->SetWindowInputFocus(it->second->window());
    return true;
}

SdlDesktopHost::NativeWindow* SdlDesktopHost::nativeFor(uint32_t sdlWindowId) {
    for (auto& [id, native] : windows_)
        if (native->sdlId() == sdlWindowId) return native.get();
    return nullptr;
}

std::optional<InputEvent> SdlDesktopHost::waitForInput(uint32_t deadline) {
    return sdl::WaitForInput(*sdl_, pending_, deadline, [this](const SDL_Event& event) { translate(event); });
}

void SdlDesktopHost::translate(const SDL_Event& event) {
    if (sdl::TranslateKeyboard(*sdl_, event, pending_)) return;
    InputEvent in;
    const Uint16 mod = static_cast<Uint16>(sdl_->GetModState());
    in.shift = mod & KMOD_SHIFT;
    in.control = mod & KMOD_CTRL;
    in.alt = mod & KMOD_ALT;
    // Where the pointer was on the screen: as the X server told it with the
    // event, for a window that is being dragged may have moved since; else
    // from the window's place.
    const auto pointer = [&](uint32_t sdlWindow, int x, int y) {
        if (rootPointer_) {
            x = rootPointer_->first;
            y = rootPointer_->second;
            rootPointer_.reset();
        } else if (SDL_Window* w = sdl_->GetWindowFromID(sdlWindow)) {
            int wx = 0, wy = 0;
            sdl_->GetWindowPosition(w, &wx, &wy);
            x += wx;
            y += wy;
        }
        in.x = x - originX_;
        in.y = y - originY_;
    };
    switch (event.type) {
    case SDL_SYSWMEVENT:
        rootPointer_ = sdl::RootPointerOf(*event.syswm.msg);
        return;
    case SDL_QUIT:
        in.kind = InputEvent::Kind::Quit;
        pending_.push_back(in);
        return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto mouse = sdl::TranslateMouse(*sdl_, event);
        if (!mouse) return;
        in = mouse->event;
        if (NativeWindow* n = nativeFor(mouse->sdlWindow)) in.window = n->id();
        pointer(mouse->sdlWindow, in.x, in.y);
        pending_.push_back(in);
        return;
    }
    case SDL_WINDOWEVENT: {
        NativeWindow* n = nativeFor(event.window.windowID);
        if (!n) return;
        in.window = n->id();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            n->refresh();
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            n->lost();
            return;
        case SDL_WINDOWEVENT_MOVED:
            if (n->echoOfOwnMove(event.window.data1, event.window.data2)) return;
            in.kind = InputEvent::Kind::WindowMoved;
            in.x = event.window.data1 - originX_;
            in.y = event.window.data2 - originY_;
            pending_.push_back(in);
            return;
        case SDL_WINDOWEVENT_CLOSE:
            in.kind = InputEvent::Kind::CloseRequested;
            pending_.push_back(in);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (n->menu()) {
                // A menu never has the keyboard, but SDL gives it to
                // every window it shows when no window manager runs:
                // back to the window that has it.
                if (auto it = windows_.find(active_); it != windows_.end())
                    sdl_->SetWindowInputFocus(it->second->window());
                return;
            }
            active_ = n->id();
            in.kind = InputEvent::Kind::FocusGained;
            pending_.push_back(in);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            if (n->menu()) return;  // it never had the keyboard
            // The keyboard going to another window of ours is no loss.
            SDL_Event next[8];
            const int count = sdl_->PeepEvents(next, 8, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
            for (int i = 0; i < count; ++i)
                if (next[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED && nativeFor(next[i].window.windowID)) return;
            if (active_ == n->id()) active_ = 0;
            in.kind = InputEvent::Kind::FocusLost;
            pending_.push_back(in);
            return;
        }
        default:
            return;
        }
    }
    default:
        return;
    }
}

}  // namespace platform
