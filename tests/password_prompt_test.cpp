// The password prompt and the wrong-password box, run for real: the saver
// through WinMain on the headless host, keys typed into the dialogs.
#include <gtest/gtest.h>

#include <tuple>

#include "password/password_prompt.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/proc_instances.h"
#include "resources/resource_ids.h"
#include "saver/figures.h"
#include "tests/support/fault_names.h"
#include "tests/support/saver_run.h"

namespace {

class PasswordPromptTest : public SaverRunFixture {
protected:
    void SetUp() override {
        SaverRunFixture::SetUp();
        WritePrivateProfileString("Screen Saver.Velkaris", "introType", "-2", "control.ini");
    }

    struct Outcome {
        int promptsShown = 0;
        int boxesShown = 0;
        bool closed = true;  // until the saver is seen running on
    };

    // Wakes the saver with a key, types `typed` into the prompt and ends it
    // with `finish`; a wrong-password box is answered with Enter. Then, if
    // the saver still runs, it is ended with the right password `right`.
    Outcome TryPassword(const std::string& typed, UINT finish, const std::string& right) {
        Outcome o;
        host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
        host().when([] { return DialogsUp() == 1; },
                    [&, typed, finish] {
                        ++o.promptsShown;
                        host().typeText(typed);
                        host().pressKey(static_cast<uint16_t>(finish));
                    });
        host().when([&] { return host().scriptDone(); },
                    [&] {
                        if (DialogsUp() == 2) {  // the box, owned by the prompt
                            ++o.boxesShown;
                            host().pressKey(VK_RETURN);
                        }
                    });
        host().when([&] { return host().scriptDone(); },
                    [&, right] {
                        if (SaverUp()) {
                            o.closed = false;
                            host().pressKey('B');
                            host().when([] { return DialogsUp() == 1; },
                                        [&, right] {
                                            host().typeText(right);
                                            host().pressKey(VK_RETURN);
                                        });
                        }
                    });
        EXPECT_EQ(RunWinMain("/s"), 0);
        return o;
    }
};

struct OutcomeCase {
    const char* name;
    const char* stored;  // set as typed, before scrambling; nullptr: no password
    const char* typed;
    UINT finish;
    bool closes;
    bool box;
};

const OutcomeCase kOutcomeCases[] = {
    {"the right one", "geheim", "geheim", VK_RETURN, true, false},
    {"set in lower case typed in upper", "geheim", "GEHEIM", VK_RETURN, true, false},
    {"set in upper case typed in lower", "KENNWORT", "kennwort", VK_RETURN, true, false},
    {"a wrong one", "geheim", "falsch", VK_RETURN, false, true},
    {"Abbruch", "geheim", "geheim", VK_ESCAPE, false, false},
    {"none stored and none typed", nullptr, "", VK_RETURN, true, false},  // empty matches
    {"none stored and one typed", nullptr, "x", VK_RETURN, false, true},
};

class OutcomeTest : public PasswordPromptTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, OfThePrompt) {
    const OutcomeCase& c = GetParam();
    Protect(c.stored ? c.stored : "");
    Outcome o = TryPassword(c.typed, c.finish, c.stored ? c.stored : "");
    EXPECT_EQ(o.promptsShown, 1);
    EXPECT_EQ(o.closed, c.closes);
    EXPECT_EQ(o.boxesShown, c.box ? 1 : 0);
    EXPECT_EQ(WrongPasswordBoxUp, 0);
}

INSTANTIATE_TEST_SUITE_P(Passwords, OutcomeTest, testing::ValuesIn(kOutcomeCases), testing_support::ByName());

struct ProtectionCase {
    const char* name;
    const char* value;  // PWProtected; nullptr: absent
    bool prompt;
};

const ProtectionCase kProtectionCases[] = {
    {"absent", nullptr, false}, {"0", "0", false}, {"1", "1", true}, {"2", "2", true}};

class ProtectionTest : public PasswordPromptTest, public testing::WithParamInterface<ProtectionCase> {};

TEST_P(ProtectionTest, OffOrOnByAnyNumber) {
    const ProtectionCase& c = GetParam();
    if (c.value) WriteIni("PWProtected", c.value);
    bool prompted = false;
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([&] { return DialogsUp() == 1 || !SaverUp(); },
                [&] {
                    prompted = DialogsUp() == 1;
                    if (prompted) host().pressKey(VK_RETURN);  // empty stored password: accepted
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(prompted, c.prompt);
}

INSTANTIATE_TEST_SUITE_P(PWProtected, ProtectionTest, testing::ValuesIn(kProtectionCases), testing_support::ByName());

TEST_F(PasswordPromptTest, FieldTakesTwentyHiddenCharacters) {
    Protect("12345678901234567890");
    std::string shown;
    DWORD style = 0;
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; }, [&] { host().typeText("12345678901234567890EXTRA"); });
    host().when([&] { return host().scriptDone(); },
                [&] {
                    HWND prompt = VisibleWindowTitled(SaverTitle);
                    char text[64] = {};
                    GetDlgItemText(prompt, IDC_PASSWORD_EDIT, text, sizeof text);
                    shown = text;
                    style = static_cast<DWORD>(GetWindowLong(GetDlgItem(prompt, IDC_PASSWORD_EDIT), GWL_STYLE));
                    host().pressKey(VK_RETURN);
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(shown, "12345678901234567890");
    EXPECT_NE(style & ES_PASSWORD, 0u);  // shown as stand-in characters
    EXPECT_FALSE(SaverUp());             // the twenty characters were the password
}

TEST_F(PasswordPromptTest, PromptHoldsOnToTheUser) {
    Protect("geheim");
    struct Answers {
        LRESULT close, tasklist, hotkey, next, deactivate, activate, stillUp;
    } a{}, inBox{};
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; },
                [&] {
                    HWND p = VisibleWindowTitled(SaverTitle);
                    SendMessage(p, WM_SYSCOMMAND, SC_CLOSE, 0);  // swallowed: the prompt stays
                    a.stillUp = DialogsUp();
                    a.close = DLGGETPASSWORD(p, WM_SYSCOMMAND, SC_CLOSE, 0);
                    a.tasklist = DLGGETPASSWORD(p, WM_SYSCOMMAND, SC_TASKLIST, 0);
                    a.hotkey = DLGGETPASSWORD(p, WM_SYSCOMMAND, SC_HOTKEY, 0);
                    a.next = DLGGETPASSWORD(p, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
                    a.deactivate = DLGGETPASSWORD(p, WM_ACTIVATE, 0, 0);
                    a.activate = DLGGETPASSWORD(p, WM_ACTIVATE, 1, 0);
                    host().typeText("falsch");
                    host().pressKey(VK_RETURN);
                });
    host().when([&] { return host().scriptDone() && DialogsUp() == 2; },
                [&] {
                    inBox.next = DLGGETPASSWORD(0, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
                    inBox.deactivate = DLGGETPASSWORD(0, WM_ACTIVATE, 0, 0);
                    inBox.close = DLGINVALIDPASSWORD(0, WM_NCACTIVATE, 0, 0);
                    inBox.activate = DLGINVALIDPASSWORD(0, WM_ACTIVATE, 0, 0);
                    host().pressKey(VK_RETURN);
                });
    host().when([&] { return host().scriptDone() && DialogsUp() == 0; },
                [&] {
                    host().pressKey('B');
                    host().when([] { return DialogsUp() == 1; },
                                [&] {
                                    host().typeText("geheim");
                                    host().pressKey(VK_RETURN);
                                });
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(a.stillUp, 1);
    EXPECT_EQ(a.close, 1);
    EXPECT_EQ(a.tasklist, 1);
    EXPECT_EQ(a.hotkey, 1);
    EXPECT_NE(a.next, 0);
    EXPECT_EQ(a.deactivate, 1);
    EXPECT_EQ(a.activate, 0);
    EXPECT_EQ(inBox.next, 0);  // the prompt leaves switching to the box
    EXPECT_EQ(inBox.deactivate, 0);
    EXPECT_EQ(inBox.close, 1);  // the box refuses deactivation until ended
    EXPECT_EQ(inBox.activate, 0);
    EXPECT_EQ(DLGINVALIDPASSWORD(0, WM_NCACTIVATE, 0, 0), 0);  // ended now
}

TEST_F(PasswordPromptTest, PromptIsCentredAndShowsTheTitle) {
    Protect("geheim");
    RECT r{};
    host().when([] { return SaverUp(); }, [&] { host().pressKey('A'); });
    host().when([] { return DialogsUp() == 1; }, [&] { GetWindowRect(VisibleWindowTitled(SaverTitle), &r); });
    CancelThenEndWith("geheim");
    EXPECT_EQ(RunWinMain("/s"), 0);
    int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_GT(w, 0);
    EXPECT_EQ(r.left, 640 / 2 - w / 2);
    EXPECT_EQ(r.top, 480 / 2 - h / 2);
}

// The prompt or the wrong-password box cannot be had: no procedure
// instance, no window, no dialog. Without a prompt the check says no and
// the saver runs on, and the next input tries again; without a box the
// prompt still closes with no.
class UnmadeDialogTest : public PasswordPromptTest,
                         public testing::WithParamInterface<std::tuple<bool, platform::Fault>> {};

TEST_P(UnmadeDialogTest, LeavesTheSaverRunning) {
    const bool box = std::get<0>(GetParam());
    const platform::Fault fault = std::get<1>(GetParam());
    Protect("geheim");
    int dialogsAfterFault = -1;
    bool runsOn = false;
    auto arm = [fault] { platform::TheDesktop().faults().arm(fault, 1); };
    host().when([] { return SaverUp(); },
                [&, box] {
                    if (!box) arm();
                    host().pressKey('A');
                });
    if (box) {
        host().when([] { return DialogsUp() == 1; },
                    [&] {
                        arm();
                        host().typeText("falsch");
                        host().pressKey(VK_RETURN);
                    });
    }
    host().when([&] { return host().scriptDone(); },
                [&] {
                    dialogsAfterFault = DialogsUp();
                    runsOn = SaverUp();
                    host().pressKey('B');  // tries again, and the prompt comes
                    host().when([] { return DialogsUp() == 1; },
                                [&] {
                                    host().typeText("geheim");
                                    host().pressKey(VK_RETURN);
                                });
                });
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_EQ(dialogsAfterFault, 0);
    EXPECT_TRUE(runsOn);
    EXPECT_EQ(WrongPasswordBoxUp, 0);
    EXPECT_EQ(platform::TheDesktop().procInstances().liveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnmadeDialogTest,
                         testing::Combine(testing::Bool(),
                                          testing::Values(platform::Fault::MakeProcInstance,
                                                          platform::Fault::CreateWindowEx, platform::Fault::DialogBox)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Box" : "Prompt") + "Without" +
                                    FaultName(std::get<1>(info.param));
                         });

// Results the saver does not test: a failed device context, brush, pen or
// icon takes something away from the picture but nothing from the run.
class FailedDrawingTest : public PasswordPromptTest,
                          public testing::WithParamInterface<std::tuple<platform::Fault, const char*>> {};

TEST_P(FailedDrawingTest, LeavesTheRunWhole) {
    const auto [fault, intro] = GetParam();
    WritePrivateProfileString("Screen Saver.Velkaris", "introType", intro, "control.ini");
    Protect("geheim");
    platform::TheDesktop().faults().arm(fault);
    // The transition runs to its end and figures follow before the wake.
    host().when([] { return SaverUp() && FigureCount > 0; }, [] {});
    Outcome o = TryPassword("falsch", VK_RETURN, "geheim");
    EXPECT_EQ(o.promptsShown, 1);
    EXPECT_EQ(o.boxesShown, 1);
    EXPECT_FALSE(o.closed);
    EXPECT_EQ(platform::TheDesktop().gdiObjects().liveCreated(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedDrawingTest,
                         testing::Combine(testing::Values(platform::Fault::GetDC, platform::Fault::CreateSolidBrush,
                                                          platform::Fault::CreateBrushIndirect,
                                                          platform::Fault::CreatePen, platform::Fault::LoadIcon),
                                          testing::Values("0", "5", "12")),
                         [](const auto& info) {
                             return std::string(FaultName(std::get<0>(info.param))) + "Intro" + std::get<1>(info.param);
                         });

}  // namespace
