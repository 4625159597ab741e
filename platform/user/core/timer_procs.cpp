// Delivering a due timer: to its own procedure, or as a message to its window.
#include <string>

#include "platform/api/desktop.h"
#include "platform/trace/trace_recorder.h"
#include "platform/kernel/proc_instances.h"
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/timers.h"

namespace platform::user {

LRESULT DeliverTimer(const MSG& message) {
    const HWND hwnd = message.hwnd;
    auto& desktop = TheDesktop();
    if (desktop.trace().traces(hwnd))
        desktop.trace().comment("tick " + std::to_string(Sys().tickOfTracedWindow(hwnd)));
    LRESULT result = 0;
    if (message.lParam != 0) {
        const FARPROC instance = static_cast<FARPROC>(message.lParam);
        if (TIMERPROC proc = desktop.procInstances().find<TIMERPROC>(instance))
            result = proc(hwnd, WM_TIMER, message.wParam, message.time);
    } else if (Find(hwnd)) {
        result = SendMessage(hwnd, WM_TIMER, message.wParam, 0);
    }
    if (hwnd && Sys().observers().timerDispatched) Sys().observers().timerDispatched(hwnd);
    return result;
}

}  // namespace platform::user
