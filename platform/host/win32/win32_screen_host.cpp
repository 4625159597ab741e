// The saver on one screen of the Windows desktop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/host/builtin_picture.h"
#include "platform/host/dialog_scale.h"
#include "platform/host/host_calendar.h"
#include "platform/host/win32/native.h"
#include "platform/host/win32/win32_hosts.h"
#include "platform/host/win32/win32_input.h"
#include "platform/host/win32/win32_pictures.h"

namespace platform {

namespace {

class Win32ScreenHost final : public Host {
public:
    Win32ScreenHost(std::unique_ptr<win32::Display> display, win32::Rect area, bool fullScreen)
        : display_(std::move(display)), area_(area), fullScreen_(fullScreen) {}

    bool open(const Win32HostOptions& options, std::string& error) {
        std::string warning;
        dialogScale_ = DialogScaleFor(static_cast<float>(display_->dpi()), std::getenv("VELKARIS_SCALE"), warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
        // The desktop picture, read while the window is not there yet.
        if (!options.desktopImage.empty()) {
            auto picture = ReadDesktopPicture(options.desktopImage, error);
            if (!picture) return false;
            desktop_ = FitPicture(std::move(*picture), area_.width(), area_.height());
        } else {
            const win32::Rect screen = fullScreen_ ? area_ : display_->virtualScreen();
            auto shot = win32::SurfaceOf(display_->capture(screen), screen.width(), screen.height());
            desktop_ = shot ? FitPicture(std::move(*shot), area_.width(), area_.height())
                            : BuiltInDesktopPicture(area_.width(), area_.height());
        }
        win32::WindowSpec spec;
        spec.kind = fullScreen_ ? win32::WindowSpec::Kind::FullScreen : win32::WindowSpec::Kind::Framed;
        spec.rect = area_;
        spec.title = options.title;
        window_ = display_->create(spec);
        if (!window_) {
            error = "cannot open a window on the desktop";
            return false;
        }
        calendar_ = HostCalendar(options.calendarStart, display_->milliseconds());
        return true;
    }

    int screenWidth() const override { return area_.width(); }
    int screenHeight() const override { return area_.height(); }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override { return display_->milliseconds(); }
    int64_t calendarSeconds() override { return calendar_.seconds(milliseconds()); }
    gdi::Surface desktopPicture() override { return std::move(desktop_); }
    void setPointerVisible(bool visible) override { display_->setCursorVisible(visible); }
    void warpPointer(int x, int y) override { display_->moveCursor(area_.left + x, area_.top + y); }
    void setIcon(std::vector<gdi::Surface> sizes) override { display_->setIcons(win32::IconPictures(sizes)); }

    std::optional<InputEvent> waitForInput(uint32_t deadline) override {
        for (;;) {
            if (!pending_.empty()) {
                InputEvent next = pending_.front();
                pending_.pop_front();
                return next;
            }
            auto event = display_->wait(deadline == kNoDeadline ? std::nullopt : std::optional<uint32_t>(deadline));
            if (!event) return std::nullopt;
            translate(*event);
        }
    }

    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override {
        const gdi::Box whole{0, 0, std::min(area_.width(), screen.width()), std::min(area_.height(), screen.height())};
        std::vector<win32::Rect> boxes;
        // The window shows with its first frame, whole.
        const bool first = !window_->shown();
        for (const gdi::Box& b : first ? std::vector<gdi::Box>{whole} : changed)
            if (const gdi::Box inside = gdi::Intersect(b, whole); !inside.empty())
                boxes.push_back(win32::Rect{inside.left, inside.top, inside.right, inside.bottom});
        window_->present(win32::PixelsView{screen.row(0), screen.width(), screen.height()}, boxes);
        if (first) show();
    }

private:
    void show() {
        window_->show(true);
        // Where the pointer is, as a first movement over the window: the
        // platform learns the cursor's place before the user moves it.
        const auto [x, y] = display_->cursor();
        const int inX = x - area_.left, inY = y - area_.top;
        if (inX >= 0 && inY >= 0 && inX < area_.width() && inY < area_.height()) {
            InputEvent move;
            move.kind = InputEvent::Kind::MouseMove;
            move.x = inX;
            move.y = inY;
            pending_.push_back(move);
        }
    }

    void translate(const win32::Event& e) {
        using Kind = win32::Event::Kind;
        if (win32::TranslateKeyboard(e, pending_)) return;
        InputEvent in;
        switch (e.kind) {
            case Kind::MouseMove:
            case Kind::ButtonDown:
            case Kind::ButtonUp:
                pending_.push_back(win32::MouseEvent(e, e.x - area_.left, e.y - area_.top));
                return;
            case Kind::FocusGained:
            case Kind::FocusLost:
                in.kind = e.kind == Kind::FocusGained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost;
                pending_.push_back(in);
                return;
            case Kind::CloseRequested:
            case Kind::Destroyed:
            case Kind::Quit:
                in.kind = InputEvent::Kind::Quit;
                pending_.push_back(in);
                return;
            default: return;
        }
    }

    std::unique_ptr<win32::Display> display_;
    std::unique_ptr<win32::Window> window_;
    win32::Rect area_;  // on the desktop
    bool fullScreen_;
    int dialogScale_ = 1;
    HostCalendar calendar_;
    gdi::Surface desktop_;
    std::deque<InputEvent> pending_;
};

}  // namespace

std::unique_ptr<Host> MakeWin32ScreenHost(const Win32HostOptions& options, std::string& error) {
    auto display = std::make_unique<win32::Display>();
    win32::Rect area = display->virtualScreen();
    if (options.windowedSize) {
        const auto [w, h] = *options.windowedSize;
        if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
            error = "a window must be from 1 to 16384 pixels wide and high";
            return nullptr;
        }
        // In the middle of the first monitor.
        const win32::Rect monitor = display->primaryMonitor();
        const int x = monitor.left + (monitor.width() - w) / 2, y = monitor.top + (monitor.height() - h) / 2;
        area = win32::Rect{x, y, x + w, y + h};
    }
    if (area.width() <= 0 || area.height() <= 0) {
        error = "the desktop has no screen to draw on";
        return nullptr;
    }
    auto host = std::make_unique<Win32ScreenHost>(std::move(display), area, !options.windowedSize);
    if (!host->open(options, error)) return nullptr;
    return host;
}

}  // namespace platform
