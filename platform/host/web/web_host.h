// The host in a web page: the screen goes to the page's canvas by changed
// boxes, the clock is the browser's (or a virtual one that jumps to each
// deadline, for repeatable runs), and input comes from the page's events.
// Waiting hands control back to the browser until input comes or the
// deadline passes, so the modal loops of the platform run as they are.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/gdi/dirty_boxes.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/host_calendar.h"
#include "platform/host/web/canvas_frame.h"

namespace platform::web {

struct WebHostOptions {
    int width = 640;
    int height = 480;
    // A virtual clock from 0 that jumps to each deadline at once: a run
    // takes the time it takes to compute, and every run of the same
    // settings is the same.
    bool virtualClock = false;
    // The calendar time at start, in seconds since 1970 (now, unless set).
    std::optional<int64_t> calendarStart;
    // The picture the saver starts on, fitted to the screen; the built-in
    // picture unless given.
    gdi::Surface desktopPicture;
    // Called before the host gives control to the page.
    std::function<void()> beforeWait;
};

class WebHost final : public Host {
public:
    explicit WebHost(WebHostOptions options);

    // The next wait reports that the host is going away; what is presented
    // after that no longer reaches the canvas.
    void requestQuit() { quitRequested_ = true; }

    // Puts what changed on the canvas now.
    void flush();

    // ---- Host
    int screenWidth() const override { return options_.width; }
    int screenHeight() const override { return options_.height; }
    uint32_t milliseconds() override;
    int64_t calendarSeconds() override;
    std::optional<InputEvent> waitForInput(uint32_t deadline) override;
    void present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) override;
    gdi::Surface displaySurface() override { return screen_.displaySurface(); }
    gdi::Surface desktopPicture() override;
    void setPointerVisible(bool visible) override;
    void warpPointer(int x, int y) override;

    // Shows a picture on the whole canvas, fitted to it, outside any run.
    static void ShowPicture(const gdi::Surface& picture, int width, int height);

private:
    uint32_t realMilliseconds() const;
    std::optional<InputEvent> takeEvent();
    // In a virtual run: hands control to the page now and then, so that it
    // shows the run as it goes and takes input.
    void yieldSometimes();

    WebHostOptions options_;
    // The screen in memory (as the headless host keeps it: the saver's
    // window may draw right into it), and what changed in it since it last
    // went to the canvas. The canvas's own picture is made from it only
    // when the page is given control, at most once a frame of the display.
    HeadlessHost screen_;
    gdi::DirtyBoxes pending_;
    CanvasFrame frame_;
    double start_;  // the browser's clock at the start, in milliseconds
    HostCalendar calendar_;
    uint32_t virtualClock_ = 0;
    double lastYield_;
    double lastShown_;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
};

}  // namespace platform::web
