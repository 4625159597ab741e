// The queue, timers, sent and posted messages, default processing and the
// message-filter hooks.
#include <gtest/gtest.h>

#include "platform/kernel/faults.h"
#include "platform/kernel/module_registry.h"
#include "platform/user/core/timers.h"
#include "platform/trace/trace_recorder.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;

namespace {

// Puts windows, timers and hooks through the message system and checks what arrives, in which
// order and at what virtual time. A typical test makes a Popup, stores a lambda in
// Windows().replies under a message, runs RunLoop() until a handler calls PostQuitMessage, then
// compares Windows().log or its own list with the expected sequence. Timer and hook procedures are
// plain functions that can't capture, so they record in namespace-scope variables, which the test
// using them must reset first.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

class MessagesTest : public UserFixture {};

// The messages a window was sent or dispatched, in order, among `which`.
std::vector<UINT> Only(const std::vector<UINT>& all, std::initializer_list<UINT> which) {
    std::vector<UINT> out;
    for (UINT m : all)
        if (std::find(which.begin(), which.end(), m) != which.end()) out.push_back(m);
    return out;
}

TEST_F(MessagesTest, PostedMessagesComeFirstAndTimersOnlyWhenTheQueueIsEmpty) {
    HWND w = Popup(0, 0, 100, 100);
    std::vector<uint32_t> tickTimes;
    Windows().replies[WM_TIMER] = [&](HWND window, WPARAM, LPARAM) -> LRESULT {
        tickTimes.push_back(GetTickCount());
        // Posted while a tick is handled: it comes before the next tick,
        // however late the clock is.
        if (tickTimes.size() == 1) PostMessage(window, kPong, 0, 0);
        if (tickTimes.size() == 3) PostQuitMessage(7);
        return 0;
    };
    ASSERT_EQ(SetTimer(w, 5, 50, 0), 5);
    // Posted after the timer was set but handled first, because it is waiting at time 0 and the
    // first tick is due at 50.
    PostMessage(w, kPing, 0, 0);
    EXPECT_EQ(RunLoop(), 7);
    // The tick at 50 posts kPong, which is taken before the tick at 100; the tick at 150 quits
    // with the 7 that RunLoop returned.
    EXPECT_EQ(Only(Windows().messagesOf(w), {kPing, kPong, WM_TIMER}),
              (std::vector<UINT>{kPing, WM_TIMER, kPong, WM_TIMER, WM_TIMER}));
    // The virtual clock jumped from tick to tick.
    EXPECT_EQ(tickTimes, (std::vector<uint32_t>{50, 100, 150}));
    for (const Logged& l : Windows().log) {
        if (l.message == WM_TIMER) {
            EXPECT_EQ(l.wParam, 5);
        }
    }
}

TEST_F(MessagesTest, SentMessagesAreHandledAtOnceAndNeverQueued) {
    HWND w = Popup(0, 0, 10, 10);
    Windows().replies[kPing] = [](HWND, WPARAM wParam, LPARAM lParam) -> LRESULT { return wParam + lParam; };
    Windows().log.clear();
    EXPECT_EQ(SendMessage(w, kPing, 2, 40), 42);
    ASSERT_EQ(Windows().log.size(), 1u);
    MSG msg;
    // The range kPing to kPing with window 0 would find a queued copy; there is none.
    EXPECT_FALSE(PeekMessage(&msg, 0, kPing, kPing, PM_REMOVE));
    EXPECT_EQ(SendMessage(0x7777, kPing, 0, 0), 0);
    EXPECT_FALSE(PostMessage(0x7777, kPing, 0, 0));
}

TEST_F(MessagesTest, ZeroIntervalRunsAtTheMinimumAndAFailedTimerNeverTicks) {
    HWND w = Popup(0, 0, 10, 10);
    std::vector<uint32_t> times;
    Windows().replies[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
        times.push_back(GetTickCount());
        if (times.size() == 3) PostQuitMessage(0);
        return 0;
    };
    // An interval of 0 is raised to the 10 ms minimum, so the ticks come at 10, 20 and 30.
    SetTimer(w, 1, 0, 0);
    RunLoop();
    EXPECT_EQ(times, (std::vector<uint32_t>{10, 20, 30}));

    // A timer that cannot be set: nothing will ever happen, so the headless
    // host ends the session; the window is destroyed, and the loop ends.
    KillTimer(w, 1);
    // The armed fault makes the next SetTimer return 0 in place of the id; timer 1 was killed
    // first, so no timer is left to wake the loop.
    platform::TheDesktop().faults().arm(platform::Fault::SetTimer, 1);
    EXPECT_EQ(SetTimer(w, 2, 50, 0), 0);
    Windows().log.clear();
    RunLoop();
    EXPECT_TRUE(host().ranDry());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Windows().count(w, WM_TIMER), 0u);
    EXPECT_EQ(Windows().count(w, WM_DESTROY), 1u);
}

TEST(Timers, KeepTheirBeatWhenDeliveredLateAndStartAnewWhenAWholeIntervalBehind) {
    platform::TimerTable timers;
    // Set at 1000 with an interval of 50, the timer is first due at 1050: fire refuses at 1049 and
    // ticks at 1053.
    timers.set(7, 200, 50, 0, 1000);
    // Delivered 3 ms late each time, the ticks stay due every 50 ms.
    for (uint32_t due = 1050; due <= 1250; due += 50) {
        ASSERT_FALSE(timers.fire(due - 1, 7));
        ASSERT_TRUE(timers.fire(due + 3, 7));
        // Counted from the due time, not from the delivery: the tick fired at 1053 is followed by
        // 1100, not 1103, so small delays don't add up.
        EXPECT_EQ(timers.nextDue(), due + 50);
    }
    // Held up for longer than an interval: one tick, then 50 ms from then.
    ASSERT_TRUE(timers.fire(1420, 7));
    // The loop left the next tick due at 1300, so 1420 is 120 ms late; the ticks for 1350 and 1400
    // are dropped, and the beat restarts at 1420 + 50.
    EXPECT_EQ(timers.nextDue(), 1470u);
    EXPECT_FALSE(timers.fire(1469, 7));
}

// What timer procedures were called with.
struct TimerCall {
    HWND window;
    UINT message;
    UINT id;
    DWORD time;
    bool operator==(const TimerCall&) const = default;
};
std::vector<TimerCall> g_timerCalls;

LRESULT RecordingTimer(HWND window, UINT message, UINT id, DWORD time) {
    g_timerCalls.push_back(TimerCall{window, message, id, time});
    // Compares with exactly 4, so the list must be empty when the loop starts, or the quit comes
    // at the wrong call.
    if (g_timerCalls.size() == 4) PostQuitMessage(0);
    return 0;
}

TEST_F(MessagesTest, ATimersOwnProcedureIsCalledInsteadOfAMessageToTheWindowAndWithoutOne) {
    g_timerCalls.clear();
    HWND w = Popup(0, 0, 10, 10);
    FARPROC proc = MakeProcInstance(RecordingTimer, instance_);
    EXPECT_EQ(SetTimer(w, 7, 30, proc), 7);
    const UINT windowless = SetTimer(0, 0, 45, proc);
    EXPECT_NE(windowless, 0);
    RunLoop();
    // Intervals of 30 and 45 give 30, 45, 60 and 90. Both timers are due at 90; the window's is
    // called first, and that fourth call quits before the other gets its turn.
    EXPECT_EQ(g_timerCalls,
              (std::vector<TimerCall>{
                  {w, WM_TIMER, 7, 30}, {0, WM_TIMER, windowless, 45}, {w, WM_TIMER, 7, 60}, {w, WM_TIMER, 7, 90}}));
    EXPECT_EQ(Windows().count(w, WM_TIMER), 0u);
    FreeProcInstance(proc);
}

TEST_F(MessagesTest, TheTracedWindowsTicksAreNumberedInTheTrace) {
    HWND w = Popup(0, 0, 64, 48);
    auto& trace = platform::TheDesktop().trace();
    trace.start(64, 48);
    trace.setWindow(w);
    int ticks = 0;
    Windows().replies[WM_TIMER] = [&](HWND window, WPARAM, LPARAM) -> LRESULT {
        // Killed before quitting, so KillTimer ends the trace. It stands after "# tick 2" because
        // a tick's line is written before its handler runs.
        if (++ticks == 2) KillTimer(window, 200), PostQuitMessage(0);
        return 0;
    };
    SetTimer(w, 200, 50, 0);
    RunLoop();
    // The window's painting (DefWindowProc's, which draws nothing) comes first.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"# surface 64 48", "SetTimer 200 50", "GetDC", "ReleaseDC",
                                                       "# tick 1", "# tick 2", "KillTimer 200"}));
}

TEST_F(MessagesTest, CloseDestroysOwnedWindowsFirstThenTheWindowThenItsChildren) {
    HWND owner = Popup(0, 0, 200, 200);
    HWND child = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, owner, 0, instance_, nullptr);
    // The last argument makes it an owned popup, not a child: it is destroyed before its owner is
    // told, while the child above hears after its parent.
    HWND owned = Popup(20, 20, 50, 50, owner);
    Windows().log.clear();
    // The system menu's Close becomes WM_CLOSE, which destroys.
    SendMessage(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : Windows().log)
        if (l.message == WM_CLOSE || l.message == WM_DESTROY) order.emplace_back(l.window, l.message);
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {owner, WM_CLOSE}, {owned, WM_DESTROY}, {owner, WM_DESTROY}, {child, WM_DESTROY}}));
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    // WM_DESTROY itself does nothing by default.
    HWND other = Popup(0, 0, 10, 10);
    EXPECT_EQ(DefWindowProc(other, WM_DESTROY, 0, 0), 0);
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(MessagesTest, TranslateMessageTypesCharactersInCodePage1252) {
    HWND w = Popup(0, 0, 10, 10);
    host().keyDown(0xBA, '\xFC');  // ü
    host().keyDown('A', 'a', platform::KeyModifiers{false, false, true});
    host().pressKey(VK_RETURN);
    // Only Return is released, as pressKey goes down and up while keyDown stays down, so its
    // WM_KEYUP is the last event and may end the loop.
    Windows().replies[WM_KEYUP] = [](HWND, WPARAM, LPARAM) -> LRESULT {
        PostQuitMessage(0);
        return 0;
    };
    RunLoop();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Logged& l : Windows().log)
        if (l.window == w && l.message >= WM_KEYFIRST && l.message <= WM_KEYLAST)
            keys.emplace_back(l.message, l.wParam);
    // Each character follows its own key-down before the next key is taken. 0xFC must arrive
    // without sign extension: as a signed char it is -4, which would widen to 0xFFFC.
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 0xBA},
                                                          {WM_CHAR, 0xFC},
                                                          {WM_SYSKEYDOWN, 'A'},
                                                          {WM_SYSCHAR, 'a'},
                                                          {WM_KEYDOWN, VK_RETURN},
                                                          {WM_CHAR, '\r'},
                                                          {WM_KEYUP, VK_RETURN}}));
}

TEST_F(MessagesTest, RegisteredMessagesAreSharedByNameAndCanFail) {
    UINT a = RegisterWindowMessage("Screen Saver.Velkaris Varo1 Fac");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("screen saver.velkaris varo1 fac"), a);
    EXPECT_NE(RegisterWindowMessage("other"), a);
    platform::TheDesktop().faults().arm(platform::Fault::RegisterWindowMessage, 1);
    EXPECT_EQ(RegisterWindowMessage("third"), 0);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
}

// ---- message-filter hooks

struct HookCall {
    char hook;
    SHORT code;
    UINT message;
};
std::vector<HookCall> g_hookCalls;
// The procedure each hook passes on to, as returned by SetWindowsHook; DefHookProc takes the
// variable's address.
HHOOK g_olderNext = 0;
HHOOK g_newerNext = 0;
LRESULT g_olderAnswer = 0;

LRESULT OlderHook(SHORT code, WPARAM wParam, LPMSG msg) {
    g_hookCalls.push_back({'o', code, static_cast<UINT>(msg ? msg->message : 0)});
    // A negative code isn't for the hook to answer and is passed straight on, by the rule for
    // Windows hooks.
    if (code < 0) return DefHookProc(code, wParam, msg, &g_olderNext);
    return g_olderAnswer;
}

LRESULT NewerHook(SHORT code, WPARAM wParam, LPMSG msg) {
    g_hookCalls.push_back({'n', code, static_cast<UINT>(msg ? msg->message : 0)});
    // Gives no answer of its own: its result is whatever the rest of the chain returns.
    return DefHookProc(code, wParam, msg, &g_newerNext);
}

TEST_F(MessagesTest, HooksChainNewestFirstAndTheFirstAnswerCounts) {
    g_hookCalls.clear();
    g_olderAnswer = 1;
    FARPROC older = MakeProcInstance(OlderHook, instance_);
    FARPROC newer = MakeProcInstance(NewerHook, instance_);
    // Installed oldest first. Each call returns the procedure that was at the head before it: 0
    // for an empty chain, then older.
    g_olderNext = SetWindowsHook(WH_MSGFILTER, older);
    g_newerNext = SetWindowsHook(WH_MSGFILTER, newer);
    EXPECT_EQ(g_olderNext, 0u);
    EXPECT_EQ(g_newerNext, older);
    MSG msg{};
    msg.message = WM_KEYDOWN;
    // NewerHook runs first and passes on through g_newerNext to OlderHook, whose g_olderAnswer of
    // 1 comes back as TRUE.
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    ASSERT_EQ(g_hookCalls.size(), 2u);
    EXPECT_EQ(g_hookCalls[0].hook, 'n');
    EXPECT_EQ(g_hookCalls[1].hook, 'o');
    EXPECT_EQ(g_hookCalls[1].code, MSGF_DIALOGBOX);

    // Once the older hook is gone, passing on reaches nothing.
    g_hookCalls.clear();
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, older));
    // NewerHook is still called once, but DefHookProc now finds no one to answer, so the filter
    // gives FALSE.
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_MESSAGEBOX));
    EXPECT_EQ(g_hookCalls.size(), 1u);
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, newer));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, newer));
    g_hookCalls.clear();
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_TRUE(g_hookCalls.empty());

    platform::TheDesktop().faults().arm(platform::Fault::SetWindowsHook, 1);
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, newer), 0u);
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    FreeProcInstance(older);
    FreeProcInstance(newer);
}

TEST_F(MessagesTest, SystemMetricsComeFromTheHostAndThePenExtension) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
    auto& modules = platform::TheDesktop().modules();
    HMODULE pen = modules.add("PENWIN");
    modules.setPenExtension(pen);
    // The metric is the pen module's handle itself, not a flag, and falls back to 0 when the
    // module is removed.
    EXPECT_EQ(static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS)), pen);
    modules.remove(pen);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
}

}  // namespace
