/*
 * Runs the platform inside a browser page. What is presented goes into a screen in memory while
 * its boxes gather in pending_; flush turns them into canvas pixels and puts those on the canvas.
 * waitForInput is where control goes back to the page: it checks for a quit first, then for page
 * events, then the deadline, and flushes before it sleeps.
 */
#include "platform/host/web/web_host.h"

#include <emscripten.h>

#include <ctime>

#include "platform/host/builtin_picture.h"
#include "platform/host/web/browser_bridge.h"
#include "platform/host/web/browser_input.h"

namespace platform::web {

namespace {

// Whether clock time `now` is at or after `when`, across the 32-bit wrap.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

// A virtual run gives the page control this often (real milliseconds),
// about once a frame of the display, to take input; it shows the run on
// the canvas less often, as making the canvas's picture of a screen that
// changed all over costs about as much as a few ticks.
constexpr double kYieldEvery = 16;
constexpr double kShowEvery = 100;

// Taking the boxes also clears them, so a second call with nothing new puts nothing.
void PutOnCanvas(CanvasFrame& frame) {
    for (const gdi::Box& b : frame.takeChanged())
        velkaris_canvas_put(frame.bytes(), frame.width(), frame.height(), b.left, b.top, b.width(), b.height());
}

}  // namespace

WebHost::WebHost(WebHostOptions options)
    : options_(std::move(options)),
      screen_(options_.width, options_.height),
      frame_(options_.width, options_.height),
      start_(emscripten_get_now()),
      lastYield_(start_),
      lastShown_(start_) {
    calendar_ = HostCalendar(options_.calendarStart, 0);
    velkaris_canvas_size(options_.width, options_.height);
}

// Cutting to 32 bits makes the clock wrap after about 49.7 days; deadlines are compared by
// difference for that reason.
uint32_t WebHost::realMilliseconds() const {
    return static_cast<uint32_t>(static_cast<int64_t>(emscripten_get_now() - start_));
}

uint32_t WebHost::milliseconds() { return options_.virtualClock ? virtualClock_ : realMilliseconds(); }

int64_t WebHost::calendarSeconds() {
    if (options_.virtualClock) {
        const int64_t start =
            options_.calendarStart ? *options_.calendarStart : static_cast<int64_t>(std::time(nullptr));
        // The start is read once and kept, so from then on the calendar moves with the virtual
        // clock alone: at 2500 ms it stands 2 seconds after the start.
        if (!options_.calendarStart) options_.calendarStart = start;
        return start + virtualClock_ / 1000;
    }
    return calendar_.seconds(realMilliseconds());
}

std::optional<InputEvent> WebHost::takeEvent() {
    PageEvent e;
    // Events without a counterpart are passed over here, so an empty result means the page's queue
    // has run out.
    while (velkaris_next_event(&e)) {
        InputEvent in;
        switch (e.type) {
        case PageEvent::KeyDown:
        case PageEvent::KeyUp:
            return KeyEvent(BrowserKey{e.type == PageEvent::KeyDown, e.key, e.code, (e.flags & PageEvent::Shift) != 0,
                                       (e.flags & PageEvent::Control) != 0, (e.flags & PageEvent::Alt) != 0,
                                       (e.flags & PageEvent::Repeat) != 0});
        case PageEvent::MouseMove:
        case PageEvent::ButtonDown:
        case PageEvent::ButtonUp:
            in.kind = e.type == PageEvent::MouseMove    ? InputEvent::Kind::MouseMove
                      : e.type == PageEvent::ButtonDown ? InputEvent::Kind::ButtonDown
                                                        : InputEvent::Kind::ButtonUp;
            in.x = e.x;
            in.y = e.y;
            if (e.type != PageEvent::MouseMove) {
                in.button = ButtonFromBrowser(e.button);
                if (in.button < 0) continue;  // back, forward: no button of the platform's
            }
            in.shift = (e.flags & PageEvent::Shift) != 0;
            in.control = (e.flags & PageEvent::Control) != 0;
            in.alt = (e.flags & PageEvent::Alt) != 0;
            return in;
        case PageEvent::FocusLost:
            in.kind = InputEvent::Kind::FocusLost;
            return in;
        case PageEvent::FocusGained:
            in.kind = InputEvent::Kind::FocusGained;
            return in;
        default:
            break;
        }
    }
    return std::nullopt;
}

void WebHost::yieldSometimes() {
    const double now = emscripten_get_now();
    if (now - lastYield_ < kYieldEvery) return;
    if (now - lastShown_ >= kShowEvery) {
        flush();
        lastShown_ = now;
    }
    velkaris_yield();
    // Read again after the yield, so the time the page took does not count towards the next 16 ms.
    lastYield_ = emscripten_get_now();
}

std::optional<InputEvent> WebHost::waitForInput(uint32_t deadline) {
    for (;;) {
        // The quit comes before any waiting input, and as the flag stays set, later waits report
        // it again. The flush must come first: it puts the last picture on the canvas.
        if (quitRequested_) {
            flush();
            quitDelivered_ = true;
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            return quit;
        }
        if (auto e = takeEvent()) return e;
        if (options_.virtualClock && deadline != kNoDeadline) {
            // The clock moves forward only: at 1000, a deadline of 1040 sets it to 1040, while one
            // of 990 leaves it alone.
            if (Reached(deadline, virtualClock_)) virtualClock_ = deadline;
            yieldSometimes();
            return std::nullopt;
        }
        const uint32_t now = milliseconds();
        if (deadline != kNoDeadline && Reached(now, deadline)) return std::nullopt;
        flush();
        if (options_.beforeWait) options_.beforeWait();
        // The unsigned difference holds across the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. Without
        // a deadline, -1 waits for input alone, in a virtual run too.
        velkaris_wait(deadline == kNoDeadline ? -1 : static_cast<int>(deadline - now));
        lastYield_ = emscripten_get_now();
    }
}

void WebHost::flush() {
    if (!pending_.empty()) {
        frame_.take(screen_.screen(), pending_.boxes(gdi::Box{0, 0, options_.width, options_.height}));
        pending_.clear();
    }
    PutOnCanvas(frame_);
}

void WebHost::present(const gdi::Surface& screen, const std::vector<gdi::Box>& changed) {
    // Once the host has gone away the canvas keeps the last picture of the run.
    if (quitDelivered_) return;
    // Boxes are only gathered here, so several presents between two flushes cost one conversion.
    for (const gdi::Box& b : changed) pending_.add(b);
    screen_.present(screen, changed);
}

gdi::Surface WebHost::desktopPicture() {
    if (options_.desktopPicture.width() == 0) return BuiltInDesktopPicture(options_.width, options_.height);
    return FitPicture(std::move(options_.desktopPicture), options_.width, options_.height);
}

void WebHost::setPointerVisible(bool visible) { velkaris_pointer_visible(visible ? 1 : 0); }

// A page cannot move the pointer; the platform keeps its own position.
void WebHost::warpPointer(int, int) {}

// Uses a frame of its own, so it needs no host; a picture of width 0 stands for the built-in one.
void WebHost::ShowPicture(const gdi::Surface& picture, int width, int height) {
    velkaris_canvas_size(width, height);
    velkaris_pointer_visible(1);
    CanvasFrame frame(width, height);
    const gdi::Surface fitted =
        picture.width() == 0 ? BuiltInDesktopPicture(width, height) : FitPicture(picture, width, height);
    frame.take(fitted, {gdi::Box{0, 0, width, height}});
    PutOnCanvas(frame);
}

}  // namespace platform::web
