/*
 * Draws the saver as a child window over another program's client area and turns what happens to
 * that parent into the end of a run. Create measures the parent, takes a background picture and
 * makes the window; after that waitForInput drives the run, polling the parent through look() and
 * reporting an end as a Quit event. The reason stays in end_, and after a resize the caller must
 * call takeNewSize before it waits again, or it gets Quit at once.
 */
#include "platform/host/win32/win32_preview_host.h"

#include <algorithm>

#include "platform/host/builtin_picture.h"
#include "platform/host/present_boxes.h"
#include "platform/host/win32/win32_pictures.h"

namespace platform {

namespace {

// A new size counts once it has held this long (the settings may be
// dragged through many).
constexpr uint32_t kResizeSettleMs = 250;
// How often the parent is looked at: the desktop tells another program's
// window nothing of its changes.
constexpr uint32_t kLookEveryMs = 100;
constexpr int kMaxSide = 16384;

// Compares by signed difference so that the 32-bit clock may wrap: now 5 and when 0xFFFFFFFB
// differ by 10, so the time has come. This holds for times less than 2^31 ms apart.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

}  // namespace

std::unique_ptr<Win32PreviewHost> Win32PreviewHost::Create(uintptr_t parent, const Win32HostOptions& options,
                                                           std::string& error) {
    std::unique_ptr<Win32PreviewHost> host(new Win32PreviewHost());
    host->display_ = std::make_unique<win32::Display>();
    const auto size = win32::Display::exists(parent) ? win32::Display::clientSize(parent) : std::nullopt;
    if (!size) {
        error = "/p: there is no window " + std::to_string(parent) + " to show the preview in";
        return nullptr;
    }
    host->parent_ = parent;
    // A parent without area still gives a screen of 1 by 1. look() clamps the same way, or its
    // comparison would see a resize that never happened.
    host->width_ = std::clamp(size->first, 1, kMaxSide);
    host->height_ = std::clamp(size->second, 1, kMaxSide);
    if (!options.desktopImage.empty()) {
        auto picture = ReadDesktopPicture(options.desktopImage, error);
        if (!picture) return nullptr;
        host->picture_ = std::move(*picture);
    } else {
        // The screen the saver would start on, in small.
        const win32::Rect screen = host->display_->virtualScreen();
        // A failed capture is no error, unlike an unreadable image file: picture_ stays empty and
        // desktopPicture() falls back to the built-in one.
        if (auto shot = win32::SurfaceOf(host->display_->capture(screen), screen.width(), screen.height()))
            host->picture_ = std::move(*shot);
    }
    win32::WindowSpec spec;
    spec.kind = win32::WindowSpec::Kind::Child;
    spec.rect = win32::Rect{0, 0, host->width_, host->height_};
    spec.relative = parent;
    spec.title = options.title;
    host->window_ = host->display_->create(spec);
    if (!host->window_) {
        error = "/p: cannot make the preview's window in window " + std::to_string(parent);
        return nullptr;
    }
    host->calendar_ = HostCalendar(options.calendarStart, host->display_->milliseconds());
    return host;
}

bool Win32PreviewHost::takeNewSize() {
    if (end_ != End::Resized || !newSize_) return false;
    width_ = newSize_->first;
    height_ = newSize_->second;
    newSize_.reset();
    end_ = End::Running;
    window_->place(win32::Rect{0, 0, width_, height_});
    return true;
}

gdi::Surface Win32PreviewHost::desktopPicture() {
    if (picture_.width() == 0) return BuiltInDesktopPicture(width_, height_);
    return FitPicture(picture_, width_, height_);
}

void Win32PreviewHost::look() {
    const uint32_t now = display_->milliseconds();
    lookedAt_ = now;
    if (!win32::Display::exists(parent_)) {
        end_ = End::WindowGone;
        return;
    }
    const auto size = win32::Display::clientSize(parent_);
    if (!size) return;
    const int w = std::clamp(size->first, 1, kMaxSide), h = std::clamp(size->second, 1, kMaxSide);
    // Back at the current size, a pending change is dropped. Otherwise the settle time restarts
    // whenever the size differs from the pending one, so a drag keeps putting the resize off.
    if (w == width_ && h == height_) {
        newSize_.reset();
    } else if (!newSize_ || newSize_->first != w || newSize_->second != h) {
        newSize_ = std::make_pair(w, h);
        newSizeAt_ = now;
    }
}

std::optional<InputEvent> Win32PreviewHost::waitForInput(uint32_t deadline) {
    for (;;) {
        uint32_t now = display_->milliseconds();
        // look() comes first so that the settle check judges a fresh size. A size first seen at
        // 1000 must hold until 1250; with looks at 1100, 1200 and 1300 and no nearer deadline, the
        // run ends at 1300.
        if (end_ == End::Running && Reached(now, lookedAt_ + kLookEveryMs)) look();
        if (end_ == End::Running && newSize_ && Reached(now, newSizeAt_ + kResizeSettleMs)) end_ = End::Resized;
        if (end_ != End::Running) {
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            return quit;
        }
        if (deadline != kNoDeadline && Reached(now, deadline)) return std::nullopt;
        uint32_t until = lookedAt_ + kLookEveryMs;
        // Wakes at the sooner of the next look and the deadline, again by signed difference.
        if (deadline != kNoDeadline && static_cast<int32_t>(deadline - until) < 0) until = deadline;
        // What comes for the child: its end, never input that counts.
        while (auto event = display_->wait(until)) {
            using Kind = win32::Event::Kind;
            if (event->kind == Kind::Destroyed) end_ = End::WindowGone;
            if (event->kind == Kind::CloseRequested || event->kind == Kind::Quit) end_ = End::Requested;
            if (end_ != End::Running) break;
        }
    }
}

void Win32PreviewHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    const bool first = !window_->shown();
    std::vector<win32::Rect> boxes;
    for (const gdi::Box& b : BoxesToPresent(screen, width_, height_, changed, first))
        boxes.push_back(win32::Rect{b.left, b.top, b.right, b.bottom});
    window_->present(win32::PixelsView{screen.row(0), screen.width(), screen.height()}, boxes);
    if (first) window_->show(false);  // it paints itself from what it was given
}

}  // namespace platform
