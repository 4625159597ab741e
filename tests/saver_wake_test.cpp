// The saver run through WinMain on the headless host: what wakes it, and
// what keeps a second prompt from starting.
#include <gtest/gtest.h>

#include "framework/default_saver_proc.h"
#include "saver/transition.h"
#include "tests/support/saver_run.h"

namespace {

// Runs the whole saver with scripted input and checks which events wake it, when a password prompt
// comes and what a refused prompt leaves behind. Steps are queued with host().when before
// RunWinMain, and each acts once its condition holds during the run; waiting for scriptDone
// separates one step's input from the next. RunWinMain returns only when the saver has ended, so a
// script has to finish with something that closes it. The origin and the wake flag are globals
// that the tests read during or after the run.
class SaverWakeTest : public SaverRunFixture {
protected:
    void SetUp() override {
        SaverRunFixture::SetUp();
        WritePrivateProfileString("Screen Saver.Velkaris", "introType", "-2", "control.ini");
    }
};

// Distance is the sum of the horizontal and vertical parts, and more than 3 wakes. So 2 right and
// 2 up, 2 + 2 = 4, wakes, though the straight line is shorter than 3. Both movements count from
// the origin: in the second case the pointer goes from 101, 98 to 102, 98, a step of 1, yet ends 4
// away from 100, 100.
struct DistanceCase {
    const char* name;
    int dx1, dy1;  // a first movement after the origin
    int dx2, dy2;  // a second one, from the origin
    bool wakesOnFirst;
};

const DistanceCase kDistanceCases[] = {
    {"3 stays then 4 wakes", 2, 1, 4, 0, false},
    {"3 stays then 2 right and 2 up wakes", 1, -2, 2, -2, false},
    {"4 down wakes", 0, 4, 0, 0, true},
    {"3 left and 1 up wakes", -3, -1, 0, 0, true},
};

class MouseDistanceTest : public SaverWakeTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(MouseDistanceTest, ThreeStaysFourWakes) {
    const DistanceCase& c = GetParam();
    // Starts as false, which is also the right answer if the first movement ends the run before
    // the next step is reached.
    bool upAfterFirst = false;
    host().when([] { return SaverUp(); },
                [&] {
                    host().moveMouse(100, 100);  // the origin: never wakes
                    host().moveMouse(100 + c.dx1, 100 + c.dy1);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    // Read before the second movement is sent, so it shows the effect of the first
                    // alone.
                    upAfterFirst = SaverUp();
                    host().moveMouse(100 + c.dx2, 100 + c.dy2);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    if (SaverUp()) host().pressKey(VK_SPACE);  // end a run that did not wake
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(upAfterFirst, !c.wakesOnFirst);
    EXPECT_FALSE(SaverUp());
}

INSTANTIATE_TEST_SUITE_P(Movements, MouseDistanceTest, testing::ValuesIn(kDistanceCases), testing_support::ByName());

// A key or a button wakes it, with no movement before.
struct WakeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and get the
    // host as their argument.
    void (*wake)(platform::HeadlessHost& host);
};

const WakeCase kWakeCases[] = {
    {"key", [](platform::HeadlessHost& h) { h.pressKey('A'); }},
    {"left button", [](platform::HeadlessHost& h) { h.click(10, 10, 0); }},
    {"right button", [](platform::HeadlessHost& h) { h.click(10, 10, 1); }},
    {"middle button", [](platform::HeadlessHost& h) { h.click(10, 10, 2); }},
};

class WakeWithoutOriginTest : public SaverWakeTest, public testing::WithParamInterface<WakeCase> {};

TEST_P(WakeWithoutOriginTest, Wakes) {
    // Neither 0 nor 1, so the 0 expected below also proves that the step ran.
    WORD originBefore = 9;
    host().when([] { return SaverUp(); },
                [&] {
                    originBefore = CursorOriginSet;
                    GetParam().wake(host());
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(originBefore, 0);     // no movement had taken an origin
    EXPECT_EQ(WakeCheckActive, 1);  // stays set once closing was allowed
}

INSTANTIATE_TEST_SUITE_P(KeysAndButtons, WakeWithoutOriginTest, testing::ValuesIn(kWakeCases),
                         testing_support::ByName());

TEST_F(SaverWakeTest, PromptIsNotStartedTwiceAndKeysAfterClosingReturnZero) {
    Protect("geheim");
    int dialogsDuringPrompt = -1;
    LRESULT keyWhilePrompt = -1;
    // No password could be typed before this key: it is what brings up the prompt.
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; },
                [&] {
                    // More input for the saver window while the prompt is up: ignored.
                    keyWhilePrompt = SendMessage(SaverWindow, WM_KEYDOWN, 'X', 0);
                    // Sent straight to the saver window, as input through the host could go to the
                    // prompt instead. SendMessage returns only after the window has handled it, so
                    // a second prompt would have been started by now.
                    SendMessage(SaverWindow, WM_LBUTTONDOWN, 0, 0);
                    host().typeText("geheim");
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    // Counted while the prompt is still open; the return key below closes it and
                    // ends the run.
                    dialogsDuringPrompt = DialogsUp();
                    host().pressKey(VK_RETURN);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(keyWhilePrompt, 0);
    EXPECT_EQ(dialogsDuringPrompt, 1);
    // Once closing was allowed, a key starts nothing and returns 0.
    EXPECT_EQ(WakeCheckActive, 1);
    // WakeCheckActive is still 1 from the run, and that alone keeps this call from asking again.
    EXPECT_EQ(DefaultSaverProc(SaverWindow, WM_KEYDOWN, 'Y', 0), 0);
    EXPECT_EQ(DialogsUp(), 0);
}

// A movement refused at the prompt gives up its origin. The pointer then jumps to 300, 300, which
// is 200 + 200 = 400 from the old origin and would wake at once if that were still in force;
// instead it becomes the new origin.
TEST_F(SaverWakeTest, AfterARefusedMovementTheNextMovementTakesANewOrigin) {
    Protect("geheim");
    host().when([] { return SaverUp(); },
                [&] {
                    host().moveMouse(100, 100);
                    host().moveMouse(110, 100);  // wakes: the prompt comes
                });
    host().when([] { return DialogsUp() == 1; }, [&] { host().pressKey(VK_ESCAPE); });
    bool upAfterNewOrigin = false;
    // Both conditions are needed: the prompt must be gone and the escape key used up before the
    // pointer moves again.
    host().when([&] { return DialogsUp() == 0 && host().scriptDone(); },
                [&] {
                    host().moveMouse(300, 300);  // a new origin, far away: no prompt
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    upAfterNewOrigin = SaverUp() && DialogsUp() == 0;
                    host().pressKey('Q');  // a key wakes again
                });
    host().when([] { return DialogsUp() == 1; },
                [&] {
                    // Set in small letters and accepted in capitals: the check does not mind the
                    // case. Otherwise the prompt would refuse and the run would go on.
                    host().typeText("GEHEIM");
                    host().pressKey(VK_RETURN);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_TRUE(upAfterNewOrigin);
}

// After a key, a button or a loss of the focus refused at the prompt.
const WakeCase kRefusedCases[] = {
    {"key", [](platform::HeadlessHost& h) { h.pressKey('A'); }},
    {"button", [](platform::HeadlessHost& h) { h.click(100, 100); }},
    {"loss of the focus",
     [](platform::HeadlessHost& h) {
         // A loss of the focus is judged by where the cursor is: 10 from the origin is more than
         // 3, so the prompt comes without a movement.
         SetCursorPos(110, 100);  // far from the origin, without a movement message
         platform::InputEvent lost;
         lost.kind = platform::InputEvent::Kind::FocusLost;
         h.post(lost);
     }},
};

class AfterARefusedWakeTest : public SaverWakeTest, public testing::WithParamInterface<WakeCase> {};

// The counterpart to a refused movement: after a refused key, button or loss of the focus the old
// origin remains in force, so the next movement is measured from it.
TEST_P(AfterARefusedWakeTest, TheOriginStays) {
    Protect("geheim");
    int promptsAfterMove = -1;
    host().when([] { return SaverUp(); }, [&] { host().moveMouse(100, 100); });  // the origin
    // Waits until the origin has been taken. The button case clicks at that very point, so it is
    // the press that wakes and not a distance.
    host().when([&] { return host().scriptDone(); }, [&] { GetParam().wake(host()); });
    host().when([] { return DialogsUp() == 1; }, [&] { host().pressKey(VK_ESCAPE); });
    host().when([] { return DialogsUp() == 0; },
                [&] {
                    // Had the origin been dropped, this movement would only set a new one and no
                    // prompt would come.
                    host().moveMouse(104, 100);  // 4 from the origin: a new check at once
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    promptsAfterMove = DialogsUp();
                    // Brings up the prompt by another way if the movement did not, so that the run
                    // can end and the count be reported as a failure.
                    if (promptsAfterMove == 0) host().pressKey('B');
                    // Queued from inside the step, after the count is taken; it serves the prompt
                    // whichever input opened it.
                    host().when([] { return DialogsUp() == 1; },
                                [&] {
                                    host().typeText("geheim");
                                    host().pressKey(VK_RETURN);
                                });
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(promptsAfterMove, 1);
    // The movement to 104 was only measured and did not shift the origin.
    EXPECT_EQ(CursorOrigin.x, 100);
    EXPECT_EQ(CursorOrigin.y, 100);
}

INSTANTIATE_TEST_SUITE_P(Refused, AfterARefusedWakeTest, testing::ValuesIn(kRefusedCases), testing_support::ByName());

TEST_F(SaverWakeTest, SystemCommandsThatWouldCloseAreSwallowed) {
    // The -1 cannot be mistaken for the 0 that a swallowed command returns.
    LRESULT closeResult = -1, saveResult = -1;
    bool upAfterwards = false;
    host().when([] { return SaverUp(); },
                [&] {
                    closeResult = SendMessage(SaverWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
                    saveResult = SendMessage(SaverWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    // Asked one step later, so that a close which was merely queued would have
                    // taken effect.
                    upAfterwards = SaverUp();
                    if (upAfterwards) host().pressKey(VK_SPACE);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(closeResult, 0);
    EXPECT_EQ(saveResult, 0);
    EXPECT_TRUE(upAfterwards);
}

// With no origin yet, a loss of the focus stores the cursor's position and does not wake. The
// movements then tell whose origin counts: 2 + 1 = 3 from the start stays, 4 + 0 = 4 wakes. Had
// the small movement set the origin instead, the last one would be only 2 + 1 = 3 away and the
// saver would stay up.
TEST_F(SaverWakeTest, LosingTheFocusTakesTheOriginLikeAMovement) {
    POINT start{};
    bool upAfterLoss = false, upAfterSmallMove = false;
    host().when([] { return SaverUp(); },
                [&] {
                    // The host chooses where the cursor begins, so the movements are given
                    // relative to it.
                    GetCursorPos(&start);
                    platform::InputEvent lost;
                    lost.kind = platform::InputEvent::Kind::FocusLost;
                    host().post(lost);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    upAfterLoss = SaverUp();
                    host().moveMouse(start.x + 2, start.y + 1);
                });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    upAfterSmallMove = SaverUp();
                    host().moveMouse(start.x + 4, start.y);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_TRUE(upAfterLoss);
    EXPECT_TRUE(upAfterSmallMove);
    EXPECT_EQ(CursorOrigin.x, start.x);
    EXPECT_EQ(CursorOrigin.y, start.y);
}

TEST_F(SaverWakeTest, SecondInstanceExitsAtOnce) {
    // Needs no script: with a previous instance WinMain returns before it creates a window, so
    // there is nothing to wake.
    EXPECT_EQ(RunWinMain("/s", /*previous=*/1), 0);
    EXPECT_EQ(SaverWindow, 0);
}

}  // namespace
