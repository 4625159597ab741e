// Retrieving messages: posted ones, the quit request, input, painting and
// timers, in that order; waiting for the host when there is nothing.
#include "platform/user/core/message_pump.h"

#include "platform/host/host.h"
#include "platform/user.h"
#include "platform/user/core/input.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/timers.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

MSG Make(WindowCore& core, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = core.host().milliseconds();
    m.pt = core.cursor().position();
    return m;
}

namespace {

// Called for removed messages only, so a peek leaves what GetMessageTime and GetMessagePos report
// unchanged.
void Note(WindowCore& core, const MSG& m) {
    core.queue().lastTime = m.time;
    core.queue().lastPos = m.pt;
}

// True means an event was delivered, not that it queued a message, so Retrieve looks at the queue
// again.
bool FetchInput(WindowCore& core, uint32_t deadline) {
    auto event = core.host().waitForInput(deadline);
    if (!event) return false;
    DeliverInput(core, *event);
    return true;
}

std::optional<MSG> Generated(WindowCore& core, const MessageFilter& filter, bool remove) {
    // A WM_PAINT is made afresh on each call and nothing here clears the update area, even with
    // remove. A paint the filter refuses still leaves the timers their turn.
    if (HWND paint = FindWindowToPaint(core, filter.window)) {
        MSG m = Make(core, paint, WM_PAINT, 0, 0);
        if (filter.accepts(m)) return m;
    }
    // Tests the filter's message range before a timer is fired, since firing changes the table
    // even if the message would then be refused.
    MSG probe = Make(core, filter.window, WM_TIMER, 0, 0);
    if (filter.window == 0) probe.hwnd = 1;  // any window will do for the range test
    if (!filter.accepts(probe)) return std::nullopt;
    const uint32_t now = core.host().milliseconds();
    auto& timers = core.timers();
    if (!timers.anyDue(now, filter.window)) return std::nullopt;
    if (!remove) {
        // Peeking leaves the timer as it is: a copy tells which one is due.
        TimerTable copy = timers;
        auto t = copy.fire(now, filter.window);
        return Make(core, t->window, WM_TIMER, static_cast<WPARAM>(t->id), static_cast<LPARAM>(t->proc));
    }
    auto t = timers.fire(now, filter.window);
    return Make(core, t->window, WM_TIMER, static_cast<WPARAM>(t->id), static_cast<LPARAM>(t->proc));
}

}  // namespace

void Present(WindowCore& core) {
    auto& screen = core.screen();
    screen.ensure(core.host());
    screen.present(core.host(), core.windows(), core.focus().active);
}

std::optional<MSG> Retrieve(WindowCore& core, const MessageFilter& filter, bool remove, bool wait) {
    auto& queue = core.queue();
    for (;;) {
        if (auto m = queue.take(filter, remove)) {
            if (remove) Note(core, *m);
            return m;
        }
        // The filter is not asked here: a pending quit request ends even a wait for one window or
        // message range.
        if (queue.quitPending()) {
            MSG m = Make(core, 0, WM_QUIT, 0, 0);
            m.wParam = static_cast<WPARAM>(remove ? queue.takeQuit() : 0);
            return m;
        }
        // A deadline of now polls without waiting. Going round again after each event lets newly
        // queued messages go first, and painting and timers get a turn only when no event is left.
        if (FetchInput(core, core.host().milliseconds())) continue;
        if (auto m = Generated(core, filter, remove)) {
            if (remove) Note(core, *m);
            return m;
        }
        if (!wait) return std::nullopt;
        Present(core);
        auto due = core.timers().nextDue();
        // Wakes for input or the next timer; either way the loop starts over, so the result is not
        // needed.
        FetchInput(core, due ? *due : Host::kNoDeadline);
    }
}

bool MessageWaiting(WindowCore& core) { return Retrieve(core, MessageFilter{}, false, false).has_value(); }

bool NextModalMessage(WindowCore& core, MSG& msg, SHORT filterCode) {
    for (;;) {
        if (!GetMessage(core, &msg, 0, 0, 0)) {
            // GetMessage has used up the quit request, so it is put back with the same code.
            PostQuitMessage(core, static_cast<SHORT>(msg.wParam));
            return false;
        }
        if (!CallMsgFilter(core, &msg, filterCode)) return true;
    }
}

}  // namespace platform::user
