// Start-up and mode selection through WinMain, and the F1 help hook.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/help_hook.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/proc_instances.h"
#include "platform/user/core/hooks.h"
#include "saver/saver_window.h"
#include "tests/support/fault_names.h"
#include "tests/support/saver_run.h"

namespace {

// Each test that acts during a run registers its steps on the host before calling RunWinMain,
// because WinMain returns only when the run is over. A step looks at the saver from inside the run
// and notes what it finds in the test's locals; the expectations after the call check those notes
// and what the run left behind.
class StartupTest : public SaverRunFixture {
protected:
    void SetUp() override {
        SaverRunFixture::SetUp();
        WritePrivateProfileString("Screen Saver.Velkaris", "introType", "-2", "control.ini");
    }
    // Records the drawing trace of the saver window from its creation on.
    void TraceTheSaverWindow() {
        // The observer has to be in place before RunWinMain, so that the trace starts before the
        // new window makes its first calls and the SetTimer line is caught too.
        system().observers().topLevelCreated = [](HWND window) {
            auto& trace = platform::TheDesktop().trace();
            trace.start(640, 480);
            trace.setWindow(window);
        };
    }
    // Ends a saver run as soon as its window is up.
    void WakeWhenUp() {
        // Call this before RunWinMain. It sets no password, so a single key is enough to end the
        // run.
        host().when([] { return SaverUp(); }, [&] { host().pressKey(VK_SPACE); });
    }
};

struct ModeCase {
    const char* name;
    const char* text;  // the command line
    bool saver;
};

const ModeCase kModeCases[] = {
    {"slash s", "/s", true},
    {"dash s", "-s", true},
    {"s", "s", true},
    {"slash capital S", "/S", true},
    {"dash capital S", "-S", true},
    {"capital S", "S", true},
    {"slash c", "/c", false},
    {"dash capital C", "-C", false},
    {"none", "", false},
    {"slash s and a space", "/s ", false},
    {"slash s and more", "/s /x", false},
    {"slash c with a window handle", "/c:1234", false},
};

class ModeTest : public StartupTest, public testing::WithParamInterface<ModeCase> {};

// The step fires only if the saver window comes up, so sawSaver tells the two modes apart
// independently of the exit code. The match is exact: "/s" starts the saver, while "/s " with one
// trailing space is the configuration mode, where the step never fires and the code is 1.
TEST_P(ModeTest, TheWholeCommandLineChoosesIt) {
    const ModeCase& c = GetParam();
    bool sawSaver = false;
    host().when([] { return SaverUp(); },
                [&] {
                    sawSaver = true;
                    host().pressKey(VK_SPACE);
                });
    SHORT code = RunWinMain(c.text);
    EXPECT_EQ(sawSaver, c.saver);
    EXPECT_EQ(code, c.saver ? 0 : 1);  // the configuration mode ends with 1
}

// ByName drops punctuation and capitalises each word, and gtest wants unique names. That is why
// the cases are spelled out: the bare texts "/s", "-s" and "S" would all become "S", whereas
// "slash s" gives "SlashS" and "capital S" gives "CapitalS".
INSTANTIATE_TEST_SUITE_P(CommandLines, ModeTest, testing::ValuesIn(kModeCases), testing_support::ByName());

TEST_F(StartupTest, PenExtensionIsRegisteredAtStartAndUndoneAtTheEnd) {
    auto& modules = platform::TheDesktop().modules();
    std::vector<std::pair<WORD, BOOL>> calls;
    // Starts as true so that the expectation below holds only if the entry was really called, and
    // called before the saver window existed.
    bool windowAtFirstCall = true;
    HMODULE pen = modules.add("PENWIN");
    modules.exportEntry(pen, "RegisterPenApp", [&](WORD flags, BOOL registering) {
        if (calls.empty()) windowAtFirstCall = SaverUp();
        calls.push_back({flags, registering});
    });
    modules.setPenExtension(pen);
    WakeWhenUp();
    EXPECT_EQ(RunWinMain("/s"), 0);
    // An assertion rather than an expectation, since the next lines index both elements.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(WORD{1}, BOOL{1}));
    EXPECT_EQ(calls[1], std::make_pair(WORD{1}, BOOL{0}));
    EXPECT_FALSE(windowAtFirstCall);
    // The exported entry refers to this test's locals, so the module goes before they do.
    modules.remove(pen);
}

TEST_F(StartupTest, WithAHelpMessageTheHookIsInstalledAndRemovedAfterwards) {
    auto& hooks = platform::TheDesktop().windowCore().hooks();
    bool hookDuringRun = false;
    host().when([] { return SaverUp(); },
                [&] {
                    // Only a step can see this: the run takes the hook out again before WinMain
                    // returns, as the check of hooks.first() below shows.
                    hookDuringRun = hooks.installed(HookProcInstance);
                    host().pressKey(VK_SPACE);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_NE(HelpMessage, 0);
    EXPECT_TRUE(hookDuringRun);
    EXPECT_EQ(hooks.first(), 0u);
    // Zero live instances means that the run freed what it made with MakeProcInstance, the hook's
    // own instance included.
    EXPECT_EQ(platform::TheDesktop().procInstances().liveCount(), 0u);
}

TEST_F(StartupTest, WithoutAHelpMessageNoHookIsInstalled) {
    auto& hooks = platform::TheDesktop().windowCore().hooks();
    // With the fault armed, registering the help message fails, so HelpMessage stays 0 and
    // start-up has no message for a hook to post.
    platform::TheDesktop().faults().arm(platform::Fault::RegisterWindowMessage);
    // Starts as true, the opposite of what is expected, so a step that never ran would fail the
    // test.
    bool hookDuringRun = true;
    host().when([] { return SaverUp(); },
                [&] {
                    hookDuringRun = hooks.first() != 0;
                    host().pressKey(VK_SPACE);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(HelpMessage, 0);
    EXPECT_FALSE(hookDuringRun);
    EXPECT_EQ(HookProcInstance, 0u);
}

class FailureTest : public StartupTest, public testing::WithParamInterface<platform::Fault> {};

// No step presses a key here, so WinMain has to give up by itself when the class or the window
// cannot be made. If it kept looping, the alarm in RunWinMain would end the test program.
TEST_P(FailureTest, EndsTheRunWithZero) {
    platform::TheDesktop().faults().arm(GetParam());
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(SaverWindow, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureTest,
                         testing::Values(platform::Fault::RegisterClass, platform::Fault::CreateWindowEx),
                         [](const auto& info) { return std::string(FaultName(info.param)); });

TEST_F(StartupTest, WithoutATimerNothingIsDrawnAndTheSaverStillWakes) {
    platform::TheDesktop().faults().arm(platform::Fault::SetTimer);
    TraceTheSaverWindow();
    // Five seconds with the saver up (a movement that only takes the
    // origin marks their end), then a key.
    uint32_t upAt = 0, lookedAt = 0;
    platform::gdi::Surface seen;
    // Two steps in sequence. The first schedules a mouse event at the cursor's present position
    // 5000 ms ahead, which keeps the script unfinished until then; the second waits for scriptDone
    // and so looks only after that time. With upAt at 300, lookedAt is at least 5300.
    host().when([] { return SaverUp(); },
                [&] {
                    upAt = host().milliseconds();
                    POINT p;
                    GetCursorPos(&p);
                    platform::InputEvent still;
                    still.x = p.x;
                    still.y = p.y;
                    host().schedule(upAt + 5000, still);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    lookedAt = host().milliseconds();
                    // The picture is copied before the key is pressed, because the key ends the
                    // run and takes the window with it.
                    seen = host().screen();
                    host().pressKey(VK_SPACE);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_GE(lookedAt, upAt + 5000);
    EXPECT_EQ(AnimationTimer, 0);
    // The first erase was skipped and no tick came: the desktop picture stays.
    EXPECT_TRUE(seen.pixels() == host().desktopPicture().pixels());
    // The whole trace is compared, not just searched, so one additional drawing call would fail
    // the test.
    const auto& lines = platform::TheDesktop().trace().lines();
    // Only the window's first painting, which draws nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"# surface 640 480", "SetTimer 200 50 -> 0", "GetDC", "ReleaseDC"}));
}

// A hook in front of the help hook that notes what the modal loops offer.
struct Offered {
    SHORT code;
    UINT message;
    HWND window;
    WPARAM wParam;
};
// Global because a hook procedure is a plain function with no place for a pointer to the test's
// data; the test clears it before use.
std::vector<Offered> offered;
HHOOK nextAfterRecorder;
// Negative codes are handed on without being recorded, as the hook convention demands. The fields
// are copied because the message belongs to the loop that offers it. Passing everything to
// DefHookProc keeps the help hook behind this one working.
LRESULT RecordingHook(SHORT code, WPARAM wParam, LPMSG message) {
    if (code >= 0) offered.push_back({code, message->message, message->hwnd, message->wParam});
    return DefHookProc(code, wParam, message, &nextAfterRecorder);
}

TEST_F(StartupTest, HelpKeyGoesToTheDialogNotItsField) {
    Protect("geheim");
    HWND prompt = 0;
    std::string fieldText = "unset";
    offered.clear();
    FARPROC recorder = 0;
    // The key wakes the saver, and since Protect has set a password the prompt appears instead of
    // the run ending. The next step waits for that prompt.
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; },
                [&] {
                    prompt = VisibleWindowTitled(SaverTitle);
                    recorder = MakeProcInstance(RecordingHook, instance_);
                    // The recorder is installed during the run, after start-up has put in the help
                    // hook, so it is called first. SetWindowsHook returns the hook that was in
                    // front until now, which DefHookProc needs to continue the chain.
                    nextAfterRecorder = SetWindowsHook(WH_MSGFILTER, recorder);
                    host().typeText("ab");
                    host().pressKey(VK_F1);
                    host().pressKey(VK_F1, {true, false, false});  // Shift+F1 counts as F1
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    // The field is read before the prompt is cancelled, while its window still
                    // exists. "ab" shows that ordinary keys reach the field and that F1 leaves no
                    // mark in it.
                    char text[32] = {};
                    GetDlgItemText(prompt, 107, text, sizeof text);
                    fieldText = text;
                    CancelThenEndWith("geheim");
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    // Unhook first, then free: the hook chain must not hold an instance that has been released.
    UnhookWindowsHook(WH_MSGFILTER, recorder);
    FreeProcInstance(recorder);
    EXPECT_EQ(fieldText, "ab");
    // The prompt's loop offered both F1 presses with the dialog filter code,
    // and the help message came back to the prompt itself, twice.
    int f1 = 0, help = 0;
    for (const Offered& o : offered) {
        f1 += o.message == WM_KEYDOWN && o.wParam == VK_F1 && o.code == MSGF_DIALOGBOX;
        help += o.message == HelpMessage && o.window == prompt;
    }
    EXPECT_EQ(f1, 2);
    EXPECT_EQ(help, 2);
}

TEST_F(StartupTest, HookFilterCodesAndTheWalkToTheDialog) {
    // The hook function is called directly here, without WinMain, so the test registers the
    // message itself.
    HelpMessage = RegisterWindowMessage("Screen Saver.Velkaris Varo1 Fac");
    HWND dialog = Popup(10, 10, 200, 100);
    HWND child =
        CreateWindowEx(0, "TestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, 0, instance_, nullptr);
    HWND grandchild =
        CreateWindowEx(0, "TestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child, 0, instance_, nullptr);
    // The key is addressed to the innermost window. The hook has to climb from grandchild through
    // child to dialog, and the help message must arrive at the last of these.
    MSG f1{grandchild, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    auto helpPostedTo = [&](HWND target) {
        MSG m;
        bool found = false;
        // Empties the queue completely, so each check sees only what was posted since the one
        // before. Other messages are dispatched as a normal loop would do.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == HelpMessage) found = found || m.hwnd == target;
            else DispatchMessage(&m);
        }
        return found;
    };
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, &f1), 1);
    EXPECT_TRUE(helpPostedTo(dialog));
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(2, 0, &f1), 0);  // another modal loop: untouched
    EXPECT_FALSE(helpPostedTo(dialog));
    MSG up{grandchild, WM_KEYUP, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, &up), 0);  // passed on; no hook after
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(-1, 0, &f1), 0);
    // Covers both calls above: neither the key release nor the negative code may post anything.
    EXPECT_FALSE(helpPostedTo(dialog));
    MSG none{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, &none), 1);  // nothing to post to
}

}  // namespace
