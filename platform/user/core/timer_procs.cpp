// Delivering a due timer: to its own procedure, or as a message to its window.
#include <string>

#include "platform/kernel/proc_instances.h"
#include "platform/trace/trace_recorder.h"
#include "platform/user.h"
#include "platform/user/core/timers.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

LRESULT DeliverTimer(WindowCore& core, const MSG& message) {
    const HWND hwnd = message.hwnd;
    auto& trace = core.trace();
    // Written before the procedure runs, so that whatever the handler records follows its own tick
    // line. The call also counts the tick.
    if (trace.traces(hwnd)) trace.comment("tick " + std::to_string(core.tickOfTracedWindow(hwnd)));
    LRESULT result = 0;
    if (message.lParam != 0) {
        const FARPROC instance = static_cast<FARPROC>(message.lParam);
        // A procedure number that finds nothing leaves the result at 0; the window is not tried
        // instead.
        if (TIMERPROC proc = core.procInstances().find<TIMERPROC>(instance))
            result = proc(hwnd, WM_TIMER, message.wParam, message.time);
    } else if (core.find(hwnd)) {
        // Reached only when lParam is 0 and the window still exists.
        result = SendMessage(core, hwnd, WM_TIMER, message.wParam, 0);
    }
    // Told after delivery, even if no procedure was found.
    if (hwnd && core.observers().timerDispatched) core.observers().timerDispatched(hwnd);
    return result;
}

}  // namespace platform::user
