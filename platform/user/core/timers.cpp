// Timers and SetTimer / KillTimer.
#include "platform/user/core/timers.h"

#include <algorithm>
#include <string>

#include "platform/kernel/faults.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform {

UINT TimerTable::set(HWND window, UINT id, UINT interval, FARPROC proc, uint32_t now) {
    // Raised before it is stored, so the later beat uses it too: an interval of 0 set at 1000 is
    // first due at 1010.
    interval = std::max(interval, kMinimumInterval);
    if (window == 0) {
        // A timer without a window gets an id of its own.
        id = nextFreeId_++;
        // Id 0 is skipped when the counter wraps, so a windowless timer is not stored under it.
        if (nextFreeId_ == 0) nextFreeId_ = 1;
    }
    // Resetting comes before the limit check, so a timer that exists can be set again while all
    // slots are taken.
    for (Timer& t : timers_) {
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.due = now + interval;
            t.proc = proc;
            return id == 0 ? 1 : id;
        }
    }
    // The limit counts the timers of all windows together.
    if (timers_.size() >= kMaxTimers) return 0;
    timers_.push_back(Timer{window, id, interval, now + interval, proc});
    // A window's timer 0 still reports success.
    return id == 0 ? 1 : id;
}

bool TimerTable::kill(HWND window, UINT id) {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerTable::killAll(HWND window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

// Only one timer fires per call, and it stays in the table with a later due time.
std::optional<TimerTable::Timer> TimerTable::fire(uint32_t now, HWND window) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (window != 0 && t.window != window) continue;
        if (!ClockReached(now, t.due)) continue;
        // The signed difference keeps the order across the clock's wrap: 0xFFFFFFF0 comes before
        // 0x10. On a tie the timer nearer the front of the table wins.
        if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
    }
    if (!best) return std::nullopt;
    // Copied before the due time moves, so the caller sees the time that was reached.
    Timer fired = *best;
    // The next tick keeps to the timer's own beat, so that late deliveries
    // do not add up; one that fell a whole interval behind starts anew.
    best->due += best->interval;
    // With interval 100 and due time 1000, firing at 1030 gives 1100. Firing at 1250 finds 1100
    // already passed and gives 1350.
    if (ClockReached(now, best->due)) best->due = now + best->interval;
    return fired;
}

bool TimerTable::anyDue(uint32_t now, HWND window) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return (window == 0 || t.window == window) && ClockReached(now, t.due); });
}

std::optional<uint32_t> TimerTable::nextDue() const {
    std::optional<uint32_t> next;
    for (const Timer& t : timers_)
        if (!next || static_cast<int32_t>(t.due - *next) < 0) next = t.due;
    return next;
}

namespace user {

UINT SetTimer(WindowCore& core, HWND window, UINT id, UINT elapse, FARPROC timerProc) {
    // Window 0 passes, as it stands for a timer without a window.
    if (window != 0 && !core.find(window)) return 0;
    UINT result = 0;
    if (!core.faults().shouldFail(Fault::SetTimer))
        result = core.timers().set(window, id, elapse, timerProc, core.host().milliseconds());
    // The trace gets the interval as asked for, before the minimum is applied, and an explicit 0
    // when the call failed.
    if (core.trace().traces(window))
        core.trace().record(TraceOp::SetTimer, {id, elapse}, result ? std::nullopt : std::optional<int64_t>(0));
    return result;
}

BOOL KillTimer(WindowCore& core, HWND window, UINT id) {
    // Recorded before the lookup, so a call that finds no timer is traced as well.
    if (core.trace().traces(window)) core.trace().record(TraceOp::KillTimer, {id});
    return core.timers().kill(window, id) ? TRUE : FALSE;
}

}  // namespace user
}  // namespace platform
