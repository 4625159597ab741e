// Timers: each fires as a WM_TIMER message when the queue has nothing else,
// at most once per interval, on a beat counted from when it was set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace platform {

class WindowCore;

class TimerTable {
public:
    // The shortest interval a timer runs at, 0 included.
    static constexpr UINT kMinimumInterval = 10;
    static constexpr size_t kMaxTimers = 32;

    struct Timer {
        HWND window = 0;
        UINT id = 0;
        UINT interval = 0;
        uint32_t due = 0;
        FARPROC proc = 0;
    };

    // Sets or resets the window's timer `id`; the id, or 0 when all are in use.
    UINT set(HWND window, UINT id, UINT interval, FARPROC proc, uint32_t now);
    bool kill(HWND window, UINT id);
    void killAll(HWND window);
    // The earliest timer due at `now` for the window (0: any); it is next
    // due one interval after it was due this time, or one interval after
    // `now` when that has passed already.
    std::optional<Timer> fire(uint32_t now, HWND window);
    bool anyDue(uint32_t now, HWND window) const;
    // When the next timer is due; nothing when there is no timer.
    std::optional<uint32_t> nextDue() const;
    size_t count() const { return timers_.size(); }
    void reset() { *this = TimerTable(); }

private:
    std::vector<Timer> timers_;
    UINT nextFreeId_ = 1;
};

namespace user {
// Hands a due timer's WM_TIMER on: to the timer's own procedure when it has
// one (with or without a window), else to the window's procedure.
LRESULT DeliverTimer(WindowCore& core, const MSG& message);
}  // namespace user

// Whether clock time a is at or after b, across the 32-bit wrap.
inline bool ClockReached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

}  // namespace platform
