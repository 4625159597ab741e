// The saver on one screen of the Windows desktop.
#include <algorithm>
#include <deque>

#include "platform/host/builtin_picture.h"
#include "platform/host/present_boxes.h"
#include "platform/host/win32/win32_display_host.h"
#include "platform/host/win32/win32_hosts.h"

namespace platform {

namespace {

// Runs the saver in a window of its own, either over the whole area or framed. open() must succeed
// before the first present(), because it makes the window; the window stays hidden until that
// first frame. Events that are not keyboard or mouse input become focus changes or Quit in
// translate(), which adds them to pending_.
class Win32ScreenHost final : public win32::DisplayHost {
public:
    Win32ScreenHost(std::unique_ptr<win32::Display> display, win32::Rect area, bool fullScreen,
                    const Win32HostOptions& options)
        : DisplayHost(std::move(display), area, options.calendarStart), fullScreen_(fullScreen) {}

    // On false the host has no window and must be dropped. An image file that cannot be read fails
    // here, while a failed screen capture is replaced by the built-in picture.
    bool open(const Win32HostOptions& options, std::string& error) {
        // The desktop picture, read while the window is not there yet.
        if (!options.desktopImage.empty()) {
            auto picture = ReadDesktopPicture(options.desktopImage, error);
            if (!picture) return false;
            desktop_ = FitPicture(std::move(*picture), screen_.width(), screen_.height());
        } else {
            // Full screen takes the area the window will cover. A framed run takes the whole
            // desktop and fits it into the window, so 3840 by 1080 pixels may end up in 800 by
            // 600.
            const win32::Rect shown = fullScreen_ ? screen_ : display_->virtualScreen();
            auto shot = win32::SurfaceOf(display_->capture(shown), shown.width(), shown.height());
            desktop_ = shot ? FitPicture(std::move(*shot), screen_.width(), screen_.height())
                            : BuiltInDesktopPicture(screen_.width(), screen_.height());
        }
        win32::WindowSpec spec;
        spec.kind = fullScreen_ ? win32::WindowSpec::Kind::FullScreen : win32::WindowSpec::Kind::Framed;
        spec.rect = screen_;
        spec.title = options.title;
        window_ = display_->create(spec);
        if (!window_) {
            error = "cannot open a window on the desktop";
            return false;
        }
        return true;
    }

    // Gives the picture away instead of copying it, so a caller that needs it again must keep it.
    gdi::Surface desktopPicture() override { return std::move(desktop_); }

    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override {
        std::vector<win32::Rect> boxes;
        // The window shows with its first frame, whole.
        const bool first = !window_->shown();
        for (const gdi::Box& b : BoxesToPresent(screen, screen_.width(), screen_.height(), changed, first))
            boxes.push_back(win32::Rect{b.left, b.top, b.right, b.bottom});
        window_->present(win32::PixelsView{screen.row(0), screen.width(), screen.height()}, boxes);
        // Comes after the pixels are handed over, so that the window does not appear empty.
        if (first) show();
    }

private:
    void show() {
        window_->show(true);
        // Where the pointer is, as a first movement over the window: the
        // platform learns the cursor's place before the user moves it.
        const auto [x, y] = display_->cursor();
        // The cursor is in desktop coordinates, which can be negative: with the screen's left at
        // -1920, a cursor at -1900 is at 20 in the window. A pointer outside the window adds no
        // movement.
        const int inX = x - screen_.left, inY = y - screen_.top;
        if (inX >= 0 && inY >= 0 && inX < screen_.width() && inY < screen_.height()) {
            InputEvent move;
            move.kind = InputEvent::Kind::MouseMove;
            move.x = inX;
            move.y = inY;
            pending_.push_back(move);
        }
    }

    void translate(const win32::Event& e) override {
        using Kind = win32::Event::Kind;
        // Keys, text and mouse get the first chance; what they leave is sorted below, and kinds
        // without a case are dropped.
        if (translateInput(e)) return;
        InputEvent in;
        switch (e.kind) {
        case Kind::FocusGained:
        case Kind::FocusLost:
            in.kind = e.kind == Kind::FocusGained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost;
            pending_.push_back(in);
            return;
        // However the window comes to its end, the platform sees one kind of event, Quit.
        case Kind::CloseRequested:
        case Kind::Destroyed:
        case Kind::Quit:
            in.kind = InputEvent::Kind::Quit;
            pending_.push_back(in);
            return;
        default:
            return;
        }
    }

    // Null until open() has made it. As a member of the derived class it is destroyed before the
    // base class and the display held there.
    std::unique_ptr<win32::Window> window_;
    bool fullScreen_;
    gdi::Surface desktop_;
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
        // An 800 by 600 window on a 1920 by 1080 monitor at 0, 0 starts at 560, 240. One 2000 wide
        // starts at -40, sticking out on both sides.
        const int x = monitor.left + (monitor.width() - w) / 2, y = monitor.top + (monitor.height() - h) / 2;
        area = win32::Rect{x, y, x + w, y + h};
    }
    if (area.width() <= 0 || area.height() <= 0) {
        error = "the desktop has no screen to draw on";
        return nullptr;
    }
    // The display moves into the host here, so the area has to be worked out before this.
    auto host = std::make_unique<Win32ScreenHost>(std::move(display), area, !options.windowedSize, options);
    if (!host->open(options, error)) return nullptr;
    return host;
}

}  // namespace platform
