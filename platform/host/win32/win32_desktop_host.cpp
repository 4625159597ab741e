// Configuration mode on the Windows desktop: each top-level window of the
// platform a window of the desktop of its own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/host/builtin_picture.h"
#include "platform/host/dialog_scale.h"
#include "platform/host/host_calendar.h"
#include "platform/host/win32/native.h"
#include "platform/host/win32/win32_hosts.h"
#include "platform/host/win32/win32_input.h"
#include "platform/host/win32/win32_pictures.h"
#include "platform/kernel/cp1252.h"

namespace platform {

namespace {

class Win32DesktopHost final : public Host {
public:
    explicit Win32DesktopHost(std::unique_ptr<win32::Display> display) : display_(std::move(display)) {}

    bool open(const Win32HostOptions& options, std::string& error) {
        owner_ = options.owner;
        // The dialogs come up on the first monitor; they may be moved to others.
        monitor_ = display_->primaryMonitor();
        std::string warning;
        dialogScale_ = DialogScaleFor(static_cast<float>(display_->dpi()), std::getenv("VELKARIS_SCALE"), warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
        // What lies under the windows is never shown; a picture is only
        // asked for with --desktop.
        desktop_ = gdi::Surface(monitor_.width(), monitor_.height(), 0);
        if (!options.desktopImage.empty()) {
            auto picture = ReadDesktopPicture(options.desktopImage, error);
            if (!picture) return false;
            desktop_ = FitPicture(std::move(*picture), monitor_.width(), monitor_.height());
        }
        calendar_ = HostCalendar(options.calendarStart, display_->milliseconds());
        return true;
    }

    int screenWidth() const override { return monitor_.width(); }
    int screenHeight() const override { return monitor_.height(); }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override { return display_->milliseconds(); }
    int64_t calendarSeconds() override { return calendar_.seconds(milliseconds()); }
    // Nothing to do: the windows are shown apart.
    void present(const gdi::Surface&, const std::vector<gdi::Box>&) override {}
    bool showsWindowsApart() const override { return true; }
    gdi::Surface desktopPicture() override { return desktop_; }
    void setPointerVisible(bool visible) override { display_->setCursorVisible(visible); }
    void warpPointer(int x, int y) override { display_->moveCursor(monitor_.left + x, monitor_.top + y); }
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

    void presentWindows(const std::vector<HostWindow>& windows, uint16_t active) override {
        // The windows that went go first.
        bool closed = false;
        for (auto it = windows_.begin(); it != windows_.end();) {
            const bool staying = std::any_of(windows.begin(), windows.end(),
                                             [&](const HostWindow& w) { return w.id == it->first; });
            if (staying) {
                ++it;
                continue;
            }
            closed = true;
            it = windows_.erase(it);
        }
        bool mapped = false;
        // From the bottom up: an owner is there before the windows it owns,
        // and a window shown later comes up above those shown before.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const HostWindow& w = *it;
            const win32::Rect rect{monitor_.left + w.rect.left, monitor_.top + w.rect.top, monitor_.left + w.rect.right,
                                   monitor_.top + w.rect.bottom};
            auto& native = windows_[w.id];
            bool whole = false;
            if (!native) {
                win32::WindowSpec spec;
                spec.kind = w.menu ? win32::WindowSpec::Kind::Menu : win32::WindowSpec::Kind::Popup;
                spec.id = w.id;
                spec.rect = rect;
                spec.title = cp1252::ToUtf8(w.title);
                // A dialog belongs to its owner, and the first to the window
                // of the program that asked for it (/c:HWND): it stays above.
                auto owner = windows_.find(w.owner);
                spec.relative = owner != windows_.end() && owner->second ? owner->second->handle() : owner_;
                native = display_->create(spec);
                if (!native) {
                    windows_.erase(w.id);
                    continue;
                }
                titles_[w.id] = w.title;
                whole = true;
            }
            if (titles_[w.id] != w.title) {
                titles_[w.id] = w.title;
                native->setTitle(cp1252::ToUtf8(w.title));
            }
            if (native->rect().width() != rect.width() || native->rect().height() != rect.height()) whole = true;
            native->place(rect);
            if (w.surface) {
                const gdi::Surface& s = *w.surface;
                std::vector<win32::Rect> boxes;
                if (whole) boxes.push_back(win32::Rect{0, 0, s.width(), s.height()});
                else
                    for (const gdi::Box& b : w.changed) boxes.push_back(win32::Rect{b.left, b.top, b.right, b.bottom});
                native->present(win32::PixelsView{s.row(0), s.width(), s.height()}, boxes);
            }
            if (!native->shown()) {
                // A menu takes no keyboard: the dialog it belongs to keeps it.
                native->show(false);
                mapped = true;
                if (w.id == active) active_ = 0;  // a new window takes the keyboard as it shows
            }
        }
        // The keyboard may have gone with a closed window: the active window
        // is given it again.
        if (closed) active_ = 0;
        for (auto it = titles_.begin(); it != titles_.end();)
            it = windows_.count(it->first) ? std::next(it) : titles_.erase(it);
        const bool raised = makeActive(active);
        // A menu stays above every window, also one raised or shown after it.
        if (mapped || raised)
            for (const HostWindow& w : windows)
                if (w.menu)
                    if (auto found = windows_.find(w.id); found != windows_.end() && found->second) found->second->raise();
    }

private:
    bool makeActive(uint16_t active) {
        if (active == active_) return false;
        active_ = active;
        auto it = windows_.find(active);
        if (it == windows_.end() || !it->second) return false;
        it->second->activate();
        return true;
    }

    void translate(const win32::Event& e) {
        using Kind = win32::Event::Kind;
        if (win32::TranslateKeyboard(e, pending_)) return;
        InputEvent in;
        in.window = static_cast<uint16_t>(e.window);
        switch (e.kind) {
            case Kind::MouseMove:
            case Kind::ButtonDown:
            case Kind::ButtonUp:
                pending_.push_back(win32::MouseEvent(e, e.x - monitor_.left, e.y - monitor_.top));
                return;
            case Kind::FocusGained:
                active_ = in.window;
                in.kind = InputEvent::Kind::FocusGained;
                pending_.push_back(in);
                return;
            case Kind::FocusLost:
                if (active_ == in.window) active_ = 0;
                in.kind = InputEvent::Kind::FocusLost;
                pending_.push_back(in);
                return;
            case Kind::Moved:
                in.kind = InputEvent::Kind::WindowMoved;
                in.x = e.x - monitor_.left;
                in.y = e.y - monitor_.top;
                pending_.push_back(in);
                return;
            case Kind::CloseRequested:
                in.kind = InputEvent::Kind::CloseRequested;
                pending_.push_back(in);
                return;
            case Kind::Quit:
                in.kind = InputEvent::Kind::Quit;
                pending_.push_back(in);
                return;
            default: return;
        }
    }

    std::unique_ptr<win32::Display> display_;
    uintptr_t owner_ = 0;
    win32::Rect monitor_;
    int dialogScale_ = 1;
    HostCalendar calendar_;
    gdi::Surface desktop_;
    std::map<uint16_t, std::unique_ptr<win32::Window>> windows_;
    std::map<uint16_t, std::string> titles_;
    uint16_t active_ = 0;
    std::deque<InputEvent> pending_;
};

}  // namespace

std::unique_ptr<Host> MakeWin32DesktopHost(const Win32HostOptions& options, std::string& error) {
    auto host = std::make_unique<Win32DesktopHost>(std::make_unique<win32::Display>());
    if (!host->open(options, error)) return nullptr;
    return host;
}

}  // namespace platform
