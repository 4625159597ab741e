// Sending, posting, retrieving and dispatching messages.
#include "platform/user.h"
#include "platform/user/core/access.h"
#include "platform/user/core/cursor.h"
#include "platform/user/core/cursor_update.h"
#include "platform/user/core/input.h"
#include "platform/user/core/message_pump.h"
#include "platform/user/core/paint.h"
#include "platform/user/core/timers.h"

namespace platform::user {

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = TheHost().milliseconds();
    m.pt = TheDesktop().cursor().position();
    return m;
}

namespace {

void Note(const MSG& m) {
    Sys().queue().lastTime = m.time;
    Sys().queue().lastPos = m.pt;
}

bool FetchInput(uint32_t deadline) {
    auto event = TheHost().waitForInput(deadline);
    if (!event) return false;
    DeliverInput(*event);
    return true;
}

std::optional<MSG> Generated(const MessageFilter& filter, bool remove) {
    if (HWND paint = FindWindowToPaint(filter.window)) {
        MSG m = Make(paint, WM_PAINT, 0, 0);
        if (filter.accepts(m)) return m;
    }
    MSG probe = Make(filter.window, WM_TIMER, 0, 0);
    if (filter.window == 0) probe.hwnd = 1;  // any window will do for the range test
    if (!filter.accepts(probe)) return std::nullopt;
    const uint32_t now = TheHost().milliseconds();
    auto& timers = Sys().timers();
    if (!timers.anyDue(now, filter.window)) return std::nullopt;
    if (!remove) {
        // Peeking leaves the timer as it is: a copy tells which one is due.
        TimerTable copy = timers;
        auto t = copy.fire(now, filter.window);
        return Make(t->window, WM_TIMER, static_cast<WPARAM>(t->id), static_cast<LPARAM>(t->proc));
    }
    auto t = timers.fire(now, filter.window);
    return Make(t->window, WM_TIMER, static_cast<WPARAM>(t->id), static_cast<LPARAM>(t->proc));
}

}  // namespace

void Present() {
    auto& screen = Sys().screen();
    screen.ensure(TheHost());
    screen.present(TheHost(), Windows(), Sys().focus().active);
}

std::optional<MSG> Retrieve(const MessageFilter& filter, bool remove, bool wait) {
    auto& queue = Sys().queue();
    for (;;) {
        if (auto m = queue.take(filter, remove)) {
            if (remove) Note(*m);
            return m;
        }
        if (queue.quitPending()) {
            MSG m = Make(0, WM_QUIT, 0, 0);
            m.wParam = static_cast<WPARAM>(remove ? queue.takeQuit() : 0);
            return m;
        }
        if (FetchInput(TheHost().milliseconds())) continue;
        if (auto m = Generated(filter, remove)) {
            if (remove) Note(*m);
            return m;
        }
        if (!wait) return std::nullopt;
        Present();
        auto due = Sys().timers().nextDue();
        FetchInput(due ? *due : Host::kNoDeadline);
    }
}

bool MessageWaiting() { return Retrieve(MessageFilter{}, false, false).has_value(); }

}  // namespace platform::user

using namespace platform::user;

namespace {
// Posted messages beyond this many are refused, as a full queue refuses them.
constexpr size_t kQueueLimit = 10000;
}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::Window* w = Find(window);
    if (!w) return 0;
    WNDPROC proc = w->proc;
    if (!proc) return DefWindowProc(window, message, wParam, lParam);
    return proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != 0 && !Find(window)) return FALSE;
    if (Sys().queue().postedCount() >= kQueueLimit) return FALSE;
    Sys().queue().post(Make(window, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(SHORT exitCode) { Sys().queue().requestQuit(exitCode); }

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last) {
    auto m = Retrieve(platform::MessageFilter{window, first, last}, true, true);
    if (message) *message = *m;
    return m->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    auto m = Retrieve(platform::MessageFilter{window, first, last}, (remove & PM_REMOVE) != 0, false);
    if (!m) return FALSE;
    if (message) *message = *m;
    return TRUE;
}

BOOL WaitMessage(void) {
    while (!MessageWaiting()) {
        Present();
        auto due = Sys().timers().nextDue();
        auto event = TheHost().waitForInput(due ? *due : platform::Host::kNoDeadline);
        if (event) DeliverInput(*event);
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (!message) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
    const char c = KeyCharacter(message->lParam);
    if (c == 0) return FALSE;
    PostMessage(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                static_cast<BYTE>(c), message->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message) return 0;
    if (message->message == WM_TIMER) return DeliverTimer(*message);
    const HWND hwnd = message->hwnd;
    if (!Find(hwnd)) return 0;
    LRESULT result = SendMessage(hwnd, message->message, message->wParam, message->lParam);
    if (message->message == WM_PAINT) {
        // A window that leaves its update area as it is would be asked to
        // paint for ever: what it did not take is taken as painted.
        if (platform::Window* w = Find(hwnd)) {
            w->update = {};
            w->erasePending = false;
        }
    }
    return result;
}

DWORD GetMessageTime(void) { return Sys().queue().lastTime; }

DWORD GetMessagePos(void) {
    POINT p = Sys().queue().lastPos;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

DWORD GetTickCount(void) { return TheHost().milliseconds(); }

SHORT GetKeyState(SHORT virtualKey) { return Sys().keys().get(static_cast<uint16_t>(virtualKey)); }
