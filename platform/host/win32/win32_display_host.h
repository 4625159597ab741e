// What the hosts on the Windows desktop share: the desktop, the platform's
// screen as a rectangle of it, the clock and the calendar, the cursor, the
// icon, and the wait for the desktop's input.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "platform/host/host.h"
#include "platform/host/host_calendar.h"
#include "platform/host/win32/native.h"
#include "platform/host/win32/win32_input.h"
#include "platform/host/win32/win32_pictures.h"

namespace platform::win32 {

class DisplayHost : public Host {
public:
    int screenWidth() const override { return screen_.width(); }
    int screenHeight() const override { return screen_.height(); }
    int dialogScale() const override { return dialogScale_; }
    uint32_t milliseconds() override { return display_->milliseconds(); }
    int64_t calendarSeconds() override { return calendar_.seconds(milliseconds()); }
    void setPointerVisible(bool visible) override { display_->setCursorVisible(visible); }
    void warpPointer(int x, int y) override { display_->moveCursor(screen_.left + x, screen_.top + y); }
    void setIcon(std::vector<gdi::Surface> sizes) override { display_->setIcons(IconPictures(sizes)); }
    std::optional<InputEvent> waitForInput(uint32_t deadline) override {
        return WaitForInput(*display_, pending_, deadline, [this](const Event& e) { translate(e); });
    }

protected:
    // `screen`: where the platform's screen is on the desktop.
    DisplayHost(std::unique_ptr<Display> display, const Rect& screen, std::optional<int64_t> calendarStart)
        : display_(std::move(display)),
          screen_(screen),
          dialogScale_(DialogScaleOf(*display_)),
          calendar_(calendarStart, display_->milliseconds()) {}
    // Adds the platform's input of a desktop's event to pending_.
    virtual void translate(const Event& e) = 0;
    // The keys and the mouse, on the platform's screen: false for any other event.
    bool translateInput(const Event& e) {
        if (TranslateKeyboard(e, pending_)) return true;
        const bool mouse =
            e.kind == Event::Kind::MouseMove || e.kind == Event::Kind::ButtonDown || e.kind == Event::Kind::ButtonUp;
        if (mouse) pending_.push_back(MouseEvent(e, e.x - screen_.left, e.y - screen_.top));
        return mouse;
    }

    std::unique_ptr<Display> display_;
    Rect screen_;
    int dialogScale_;
    HostCalendar calendar_;
    std::deque<InputEvent> pending_;
};

}  // namespace platform::win32
