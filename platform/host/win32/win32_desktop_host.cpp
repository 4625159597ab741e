// Configuration mode on the Windows desktop: each top-level window of the
// platform a window of the desktop of its own.
#include <algorithm>
#include <deque>
#include <map>

#include "platform/host/builtin_picture.h"
#include "platform/host/win32/win32_display_host.h"
#include "platform/host/win32/win32_hosts.h"
#include "platform/kernel/cp1252.h"

namespace platform {

namespace {

class Win32DesktopHost final : public win32::DisplayHost {
public:
    // The dialogs come up on the first monitor; they may be moved to others.
    Win32DesktopHost(std::unique_ptr<win32::Display> display, const win32::Rect& monitor,
                     const Win32HostOptions& options)
        : DisplayHost(std::move(display), monitor, options.calendarStart), owner_(options.owner) {}

    bool open(const Win32HostOptions& options, std::string& error) {
        // What lies under the windows is never shown; a picture is only
        // asked for with --desktop.
        desktop_ = gdi::Surface(screen_.width(), screen_.height(), 0);
        if (!options.desktopImage.empty()) {
            auto picture = ReadDesktopPicture(options.desktopImage, error);
            if (!picture) return false;
            desktop_ = FitPicture(std::move(*picture), screen_.width(), screen_.height());
        }
        return true;
    }

    // Nothing to do: the windows are shown apart.
    void present(const gdi::Surface&, const std::vector<gdi::Box>&) override {}
    bool showsWindowsApart() const override { return true; }
    gdi::Surface desktopPicture() override { return desktop_; }

    void presentWindows(const std::vector<HostWindow>& windows, uint16_t active) override {
        // The windows that went go first.
        bool closed = false;
        std::erase_if(windows_, [&](const auto& entry) {
            const bool gone =
                std::none_of(windows.begin(), windows.end(), [&](const HostWindow& w) { return w.id == entry.first; });
            closed = closed || gone;
            return gone;
        });
        bool mapped = false;
        // From the bottom up: an owner is there before the windows it owns,
        // and a window shown later comes up above those shown before.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const HostWindow& w = *it;
            const win32::Rect rect{screen_.left + w.rect.left, screen_.top + w.rect.top, screen_.left + w.rect.right,
                                   screen_.top + w.rect.bottom};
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
                    if (auto found = windows_.find(w.id); found != windows_.end() && found->second)
                        found->second->raise();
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

    void translate(const win32::Event& e) override {
        using Kind = win32::Event::Kind;
        if (translateInput(e)) return;
        InputEvent in;
        in.window = static_cast<uint16_t>(e.window);
        switch (e.kind) {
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
            in.x = e.x - screen_.left;
            in.y = e.y - screen_.top;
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
        default:
            return;
        }
    }

    uintptr_t owner_;
    gdi::Surface desktop_;
    std::map<uint16_t, std::unique_ptr<win32::Window>> windows_;
    std::map<uint16_t, std::string> titles_;
    uint16_t active_ = 0;
};

}  // namespace

std::unique_ptr<Host> MakeWin32DesktopHost(const Win32HostOptions& options, std::string& error) {
    auto display = std::make_unique<win32::Display>();
    const win32::Rect monitor = display->primaryMonitor();
    auto host = std::make_unique<Win32DesktopHost>(std::move(display), monitor, options);
    if (!host->open(options, error)) return nullptr;
    return host;
}

}  // namespace platform
