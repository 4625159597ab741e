// The saver run through WinMain on the headless host: what wakes it, and
// what keeps a second prompt from starting.
#include <gtest/gtest.h>

#include <functional>

#include "framework/default_saver_proc.h"
#include "saver/transition.h"
#include "tests/support/saver_run.h"

namespace {

class SaverWakeTest : public SaverRunFixture {
protected:
    void SetUp() override {
        SaverRunFixture::SetUp();
        WritePrivateProfileString("Screen Saver.Velkaris", "introType", "-2", "control.ini");
    }
};

TEST_F(SaverWakeTest, MouseDistanceThreeStaysFourWakes) {
    struct Case {
        int dx1, dy1;  // a first movement after the origin
        int dx2, dy2;  // a second one, from the origin
        bool wakesOnFirst;
    } cases[] = {
        {2, 1, 4, 0, false},    // 3 stays, then 4 wakes
        {1, -2, 2, -2, false},  // 3 stays, 2 right and 2 up wakes
        {0, 4, 0, 0, true},
        {-3, -1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.dx1 << "," << c.dy1 << " then " << c.dx2 << "," << c.dy2);
        FreshInstance();
        bool upAfterFirst = false;
        host().when([] { return SaverUp(); }, [&] {
            host().moveMouse(100, 100);  // the origin: never wakes
            host().moveMouse(100 + c.dx1, 100 + c.dy1);
        });
        host().when([&] { return host().scriptDone(); }, [&] {
            upAfterFirst = SaverUp();
            host().moveMouse(100 + c.dx2, 100 + c.dy2);
        });
        host().when([&] { return host().scriptDone(); }, [&] {
            if (SaverUp()) host().pressKey(VK_SPACE);  // end a run that did not wake
        });
        EXPECT_EQ(RunWinMain("/s"), 0);
        EXPECT_EQ(upAfterFirst, !c.wakesOnFirst);
        EXPECT_FALSE(SaverUp());
    }
}

TEST_F(SaverWakeTest, KeysAndButtonsWakeWithoutAnOrigin) {
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind == 0 ? "key" : "button " + std::to_string(kind - 1));
        FreshInstance();
        WORD originBefore = 9;
        host().when([] { return SaverUp(); }, [&, kind] {
            originBefore = CursorOriginSet;
            if (kind == 0) host().pressKey('A');
            if (kind == 1) host().click(10, 10, 0);
            if (kind == 2) host().click(10, 10, 1);
            if (kind == 3) host().click(10, 10, 2);
        });
        EXPECT_EQ(RunWinMain("/s"), 0);
        EXPECT_EQ(originBefore, 0);  // no movement had taken an origin
        EXPECT_EQ(WakeCheckActive, 1);  // stays set once closing was allowed
    }
}

TEST_F(SaverWakeTest, PromptIsNotStartedTwiceAndKeysAfterClosingReturnZero) {
    Protect("geheim");
    int dialogsDuringPrompt = -1;
    LRESULT keyWhilePrompt = -1;
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; }, [&] {
        // More input for the saver window while the prompt is up: ignored.
        keyWhilePrompt = SendMessage(SaverWindow, WM_KEYDOWN, 'X', 0);
        SendMessage(SaverWindow, WM_LBUTTONDOWN, 0, 0);
        host().typeText("geheim");
    });
    host().when([&] { return host().scriptDone(); }, [&] {
        dialogsDuringPrompt = DialogsUp();
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(keyWhilePrompt, 0);
    EXPECT_EQ(dialogsDuringPrompt, 1);
    // Once closing was allowed, a key starts nothing and returns 0.
    EXPECT_EQ(WakeCheckActive, 1);
    EXPECT_EQ(DefaultSaverProc(SaverWindow, WM_KEYDOWN, 'Y', 0), 0);
    EXPECT_EQ(DialogsUp(), 0);
}

TEST_F(SaverWakeTest, AfterARefusedMovementTheNextMovementTakesANewOrigin) {
    Protect("geheim");
    host().when([] { return SaverUp(); }, [&] {
        host().moveMouse(100, 100);
        host().moveMouse(110, 100);  // wakes: the prompt comes
    });
    host().when([] { return DialogsUp() == 1; }, [&] { host().pressKey(VK_ESCAPE); });
    bool upAfterNewOrigin = false;
    host().when([&] { return DialogsUp() == 0 && host().scriptDone(); }, [&] {
        host().moveMouse(300, 300);  // a new origin, far away: no prompt
    });
    host().when([&] { return host().scriptDone(); }, [&] {
        upAfterNewOrigin = SaverUp() && DialogsUp() == 0;
        host().pressKey('Q');  // a key wakes again
    });
    host().when([] { return DialogsUp() == 1; }, [&] {
        host().typeText("GEHEIM");
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_TRUE(upAfterNewOrigin);
}

TEST_F(SaverWakeTest, AfterARefusedKeyButtonOrFocusLossTheOriginStays) {
    struct Case {
        const char* what;
        std::function<void(platform::HeadlessHost&)> wake;
    } cases[] = {
        {"key", [](auto& h) { h.pressKey('A'); }},
        {"button", [](auto& h) { h.click(100, 100); }},
        {"loss of the focus",
         [](auto& h) {
             SetCursorPos(110, 100);  // far from the origin, without a movement message
             platform::InputEvent lost;
             lost.kind = platform::InputEvent::Kind::FocusLost;
             h.post(lost);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstance();
        Protect("geheim");
        int promptsAfterMove = -1;
        host().when([] { return SaverUp(); }, [&] { host().moveMouse(100, 100); });  // the origin
        host().when([&] { return host().scriptDone(); }, [&] { c.wake(host()); });
        host().when([] { return DialogsUp() == 1; }, [&] { host().pressKey(VK_ESCAPE); });
        host().when([] { return DialogsUp() == 0; }, [&] {
            host().moveMouse(104, 100);  // 4 from the origin: a new check at once
        });
        host().when([&] { return host().scriptDone(); }, [&] {
            promptsAfterMove = DialogsUp();
            if (promptsAfterMove == 0) host().pressKey('B');
            host().when([] { return DialogsUp() == 1; }, [&] {
                host().typeText("geheim");
                host().pressKey(VK_RETURN);
            });
        });
        EXPECT_EQ(RunWinMain("/s"), 0);
        EXPECT_EQ(promptsAfterMove, 1);
        EXPECT_EQ(CursorOrigin.x, 100);
        EXPECT_EQ(CursorOrigin.y, 100);
    }
}

TEST_F(SaverWakeTest, SystemCommandsThatWouldCloseAreSwallowed) {
    LRESULT closeResult = -1, saveResult = -1;
    bool upAfterwards = false;
    host().when([] { return SaverUp(); }, [&] {
        closeResult = SendMessage(SaverWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
        saveResult = SendMessage(SaverWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    });
    host().when([&] { return host().scriptDone(); }, [&] {
        upAfterwards = SaverUp();
        if (upAfterwards) host().pressKey(VK_SPACE);
    });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(closeResult, 0);
    EXPECT_EQ(saveResult, 0);
    EXPECT_TRUE(upAfterwards);
}

TEST_F(SaverWakeTest, LosingTheFocusTakesTheOriginLikeAMovement) {
    POINT start{};
    bool upAfterLoss = false, upAfterSmallMove = false;
    host().when([] { return SaverUp(); }, [&] {
        GetCursorPos(&start);
        platform::InputEvent lost;
        lost.kind = platform::InputEvent::Kind::FocusLost;
        host().post(lost);
    });
    host().when([&] { return host().scriptDone(); }, [&] {
        upAfterLoss = SaverUp();
        host().moveMouse(start.x + 2, start.y + 1);
    });
    host().when([&] { return host().scriptDone(); }, [&] {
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
    EXPECT_EQ(RunWinMain("/s", /*previous=*/1), 0);
    EXPECT_EQ(SaverWindow, 0);
}

}  // namespace
