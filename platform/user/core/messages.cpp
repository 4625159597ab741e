// Sending, posting, getting and dispatching messages.
#include <cstddef>

#include "platform/host/host.h"
#include "platform/user/core/input.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/timers.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"

namespace platform::user {

namespace {
// Posted messages beyond this many are refused, as a full queue refuses them.
constexpr size_t kQueueLimit = 10000;
}  // namespace

// Calls the procedure directly, past the queue, so the answer is there on return; an unknown
// window answers 0.
LRESULT SendMessage(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = core.find(window);
    if (!w) return 0;
    // A copy: the procedure may destroy the window it is called for.
    const WindowProcedure procedure = w->procedure;
    if (!procedure) return DefWindowProc(core, window, message, wParam, lParam);
    return procedure(window, message, wParam, lParam);
}

BOOL PostMessage(WindowCore& core, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != 0 && !core.find(window)) return FALSE;
    // Only posted messages count toward the limit; input and the quit request do not.
    if (core.queue().postedCount() >= kQueueLimit) return FALSE;
    core.queue().post(Make(core, window, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(WindowCore& core, SHORT exitCode) { core.queue().requestQuit(exitCode); }

BOOL GetMessage(WindowCore& core, LPMSG message, HWND window, UINT first, UINT last) {
    // With wait set, Retrieve returns only once it has a message, so the result is used unchecked.
    auto m = Retrieve(core, MessageFilter{window, first, last}, true, true);
    if (message) *message = *m;
    return m->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(WindowCore& core, LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    auto m = Retrieve(core, MessageFilter{window, first, last}, (remove & PM_REMOVE) != 0, false);
    if (!m) return FALSE;
    if (message) *message = *m;
    return TRUE;
}

BOOL WaitMessage(WindowCore& core) {
    // MessageWaiting peeks, so the message that ends the loop is still there for the next
    // GetMessage or PeekMessage.
    while (!MessageWaiting(core)) {
        Present(core);
        auto due = core.timers().nextDue();
        // Sleeps until input comes or the next timer is due; the loop's test then finds the timer.
        auto event = core.host().waitForInput(due ? *due : Host::kNoDeadline);
        if (event) DeliverInput(core, *event);
    }
    return TRUE;
}

BOOL TranslateMessage(WindowCore& core, const MSG* message) {
    if (!message) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
    const char c = KeyCharacter(message->lParam);
    if (c == 0) return FALSE;
    // Posted messages are taken before input, so the character is handled before the next key
    // waiting in the input queue. The BYTE cast keeps codes above 127 positive: 0xE9 becomes 233,
    // not a sign-extended value.
    PostMessage(core, message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<BYTE>(c),
                message->lParam);
    return TRUE;
}

LRESULT DispatchMessage(WindowCore& core, const MSG* message) {
    if (!message) return 0;
    // Comes before the window check, so a timer message that names no window still reaches
    // DeliverTimer.
    if (message->message == WM_TIMER) return DeliverTimer(core, *message);
    const HWND hwnd = message->hwnd;
    if (!core.find(hwnd)) return 0;
    LRESULT result = SendMessage(core, hwnd, message->message, message->wParam, message->lParam);
    if (message->message == WM_PAINT) {
        // A window that leaves its update area as it is would be asked to
        // paint for ever: what it did not take is taken as painted.
        if (Window* w = core.find(hwnd)) {
            // The window is looked up again because its procedure may have destroyed it.
            w->update = {};
            w->erasePending = false;
        }
    }
    return result;
}

DWORD GetMessageTime(WindowCore& core) { return core.queue().lastTime; }

DWORD GetMessagePos(WindowCore& core) {
    POINT p = core.queue().lastPos;
    // x goes in the low word and y in the high one, each cut to 16 bits: (300, 200) gives
    // 0x00C8012C.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

DWORD GetTickCount(WindowCore& core) { return core.host().milliseconds(); }

SHORT GetKeyState(WindowCore& core, SHORT virtualKey) { return core.keys().get(static_cast<uint16_t>(virtualKey)); }

}  // namespace platform::user
