// Dialog controls and the window frame, driven through the headless host:
// numbers in fields, check boxes and group boxes, disabled controls, the
// default button, WM_NEXTDLGCTL, the system menu and moving a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/user/core/look.h"
#include "platform/user/core/window_class.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;
using platform::KeyModifiers;
namespace look = platform::user::look;

namespace {

// Runs one small modal dialog on the headless host and checks how its controls, default button,
// system menu and title bar react to keys, clicks and messages. DialogBox blocks until the dialog
// ends, so a test first registers its steps with host().when and then calls RunForm, which lets
// them run inside the dialog's message loop. Steps nest: an outer one queues input, an inner one
// waits until that input is used up and the painting is done, then checks the result. FormProc
// records the commands in the global g, and a test ends its dialog through a command such as
// Escape's IDCANCEL.
constexpr UINT kFormId = 9101;
constexpr SHORT kNumberLabel = 100;
constexpr SHORT kNumber = 101;
constexpr SHORT kSwitch = 102;
constexpr SHORT kSet = 103;
constexpr SHORT kGroup = 104;

const KeyModifiers kAlt{false, false, true};

// The order of the items is the tab order: field, OK, Abbruch, check box, Setzen. The group box
// comes before the two controls it surrounds and overlaps them, which the test of clicks through
// it relies on. The letters after the ampersands are the ones the tests press with Alt.
const DLGITEMRESOURCE kFormItems[] = {
    CONTROL("&Zahl:", kNumberLabel, "STATIC", SS_LEFT, 4, 6, 70, 8),
    EDITTEXT(kNumber, 76, 4, 26, 12, 0),
    DEFPUSHBUTTON("&OK", IDOK, 132, 6, 48, 14, WS_GROUP),
    PUSHBUTTON("&Abbruch", IDCANCEL, 132, 24, 48, 14, 0),
    GROUPBOX("Gruppe", kGroup, 4, 60, 176, 32, 0),
    AUTOCHECKBOX("&Schalter", kSwitch, 10, 74, 84, 10, 0),
    PUSHBUTTON("S&etzen...", kSet, 104, 72, 72, 14, 0),
};
// WS_SYSMENU and WS_CAPTION give the form the menu box and the title bar that the later tests
// click and drag. The first four numbers are position and size in dialog units, not pixels, so
// tests ask GetWindowRect for coordinates.
const DIALOGRESOURCE kForm = {
    8,
    16,
    184,
    94,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
    "Formular",
    8,
    "Arial",
    DIALOG_ITEMS(kFormItems),
};

// What the form's procedure saw, and what it does on a command.
struct Record {
    std::vector<std::pair<WPARAM, WORD>> commands;  // id and notification code
    // Optional hook, called for each command after it is recorded and before the dialog may end,
    // so that it can still query the controls.
    std::function<void(HWND, WPARAM)> onCommand;
} g;

// A plain callback has no place for test state, hence the global g. Returning TRUE for
// WM_INITDIALOG leaves the initial focus to the dialog manager, which gives it to the number
// field. In this 16-bit form of WM_COMMAND, wParam is the control's id and the high word of lParam
// the notification code.
BOOL FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    g.commands.emplace_back(wParam, HIWORD(static_cast<DWORD>(lParam)));
    if (g.onCommand) g.onCommand(dialog, wParam);
    if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<SHORT>(wParam));
    return TRUE;
}

class ControlsTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        // Clears the commands and the hook of the previous test, whose hook may hold references to
        // that test's local variables.
        g = Record{};
        RegisterDialogResource(kFormId, &kForm);
        // DialogBox does not return the window handle while the dialog runs, so the handle is
        // caught here at creation. The steps and helpers depend on it.
        system().observers().dialogCreated = [this](HWND dialog, UINT) { form_ = dialog; };
    }

    // Returns a condition for host().when to evaluate later, not a present state. Waiting for the
    // painting matters to the tests that count pixels as their first action.
    std::function<bool()> Shown() {
        return [this] { return form_ && IsWindowVisible(form_) && AllPainted(); };
    }
    // The condition for a follow-up step: the keys and clicks queued before it have been delivered
    // and their repainting is finished. Checking straight after pressKey would see the state
    // before the key.
    std::function<bool()> Done() {
        return [this] { return host().scriptDone() && AllPainted(); };
    }

    // Steps must be registered before this call, and one of them has to end the dialog, or
    // DialogBox does not return. The result is the id given to EndDialog.
    SHORT RunForm() {
        FARPROC proc = MakeProcInstance(FormProc, instance_);
        SHORT result = DialogBox(instance_, kFormId, 0, proc);
        FreeProcInstance(proc);
        // A step whose condition never came true would skip its checks without a sound; this makes
        // the test fail instead.
        EXPECT_EQ(host().pendingSteps(), 0u) << "a step never ran";
        return result;
    }

    // In screen coordinates, as GetWindowRect gives them and host().click takes them.
    POINT MiddleOf(SHORT id) {
        RECT r;
        GetWindowRect(GetDlgItem(form_, id), &r);
        return POINT{static_cast<SHORT>((r.left + r.right) / 2), static_cast<SHORT>((r.top + r.bottom) / 2)};
    }
    void Click(SHORT id) {
        POINT p = MiddleOf(id);
        host().click(p.x, p.y);
    }
    size_t CommandsFrom(SHORT id) const {
        size_t n = 0;
        // The notification code is compared too, because a field sends WM_COMMAND for its edits
        // under its own id.
        for (auto [w, code] : g.commands) n += w == static_cast<WPARAM>(id) && code == BN_CLICKED;
        return n;
    }
    // How many pixels of the control have exactly this colour.
    int PixelsOf(SHORT id, platform::gdi::Pixel colour) {
        RECT d, c;
        GetWindowRect(form_, &d);
        GetWindowRect(GetDlgItem(form_, id), &c);
        const auto& s = SurfaceOf(form_);
        int n = 0;
        // The surface belongs to the whole dialog with its frame, so the control's screen
        // rectangle is shifted by the dialog's top left corner.
        for (int y = c.top - d.top; y < c.bottom - d.top; ++y)
            for (int x = c.left - d.left; x < c.right - d.left; ++x) n += s.at(x, y) == colour;
        return n;
    }
    // The visible pop-up of the system menu, or 0.
    static HWND MenuUp() {
        // A menu pop-up is a top-level window of its own class and not a child of the dialog, so
        // it is looked for among all top-level windows.
        auto& table = platform::TheDesktop().windows();
        for (HWND h : table.topLevel())
            if (const platform::Window* w = table.find(h);
                w && w->className == platform::kMenuClass && IsWindowVisible(h))
                return h;
        return 0;
    }
    // A point on the title bar, and the system menu box.
    POINT OnTitle() {
        RECT r;
        GetWindowRect(form_, &r);
        // Ten pixels below the top edge lies within the title bar, and the horizontal middle keeps
        // clear of the system menu box at the left.
        return POINT{static_cast<SHORT>((r.left + r.right) / 2), static_cast<SHORT>(r.top + 10)};
    }
    POINT OnSystemMenuBox() {
        RECT r;
        GetWindowRect(form_, &r);
        return POINT{static_cast<SHORT>(r.left + 10), static_cast<SHORT>(r.top + 10)};
    }

    HWND form_ = 0;
};

TEST_F(ControlsTest, NumbersInFields) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        // Tells a real zero from a failure: "0" and "abc" both give the value 0, but only the
        // first is translated.
        BOOL translated;
    } cases[] = {
        {"0", FALSE, 0, TRUE},          {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
        {"  42 ", FALSE, 42, TRUE},     {"", FALSE, 0, FALSE},         {"abc", FALSE, 0, FALSE},
        {"12ab", FALSE, 0, FALSE},      {"-1", FALSE, 0, FALSE},       {"4 2", FALSE, 0, FALSE},
        {"-32768", TRUE, 0x8000, TRUE}, {"32767", TRUE, 32767, TRUE},  {"32768", TRUE, 0, FALSE},
        {"-", TRUE, 0, FALSE},          {"+7", TRUE, 7, TRUE},         {"00012", FALSE, 12, TRUE},
    };
    host().when(Shown(), [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\"");
            SetDlgItemText(form_, kNumber, c.text);
            // Neither TRUE nor FALSE, so a call that left the variable untouched would fail the
            // comparison.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(form_, kNumber, &translated, c.isSigned), c.value);
            EXPECT_EQ(translated, c.translated);
        }
        char text[16];
        SetDlgItemInt(form_, kNumber, 65535, FALSE);
        GetDlgItemText(form_, kNumber, text, sizeof text);
        EXPECT_STREQ(text, "65535");
        // The same 16 bits read as a signed number: 65535 - 65536 = -1.
        SetDlgItemInt(form_, kNumber, 65535, TRUE);
        GetDlgItemText(form_, kNumber, text, sizeof text);
        EXPECT_STREQ(text, "-1");
        // No control has the id 999, and the pointer for the success flag is null: the call has to
        // cope with both and return 0.
        EXPECT_EQ(GetDlgItemInt(form_, 999, nullptr, FALSE), 0u);
        host().pressKey(VK_ESCAPE);
    });
    RunForm();
}

TEST_F(ControlsTest, AChangeOfTheTextIsToldAsTypingIs) {
    host().when(Shown(), [&] {
        // Drops whatever was recorded while the dialog opened, so that the list holds just the
        // notifications of the next change.
        g.commands.clear();
        SetDlgItemText(form_, kNumber, "5");
        const auto set = g.commands;
        g.commands.clear();
        host().typeText("7");
        // The list set is captured by value because the outer step has returned, and its locals
        // are gone, by the time this one runs. Variables of the test body may be captured by
        // reference, since RunForm keeps that body alive.
        host().when(Done(), [&, set] {
            EXPECT_EQ(set, (std::vector<std::pair<WPARAM, WORD>>{{kNumber, EN_UPDATE}, {kNumber, EN_CHANGE}}));
            EXPECT_EQ(g.commands, set);
            host().pressKey(VK_ESCAPE);
        });
    });
    RunForm();
}

TEST_F(ControlsTest, ACheckBoxTogglesByClickSpaceAndItsLetterThroughItsGroupBox) {
    std::vector<UINT> checks;
    g.onCommand = [&](HWND dialog, WPARAM id) {
        // The box has already toggled when its command arrives, so this records the new state.
        if (id == kSwitch) checks.push_back(IsDlgButtonChecked(dialog, kSwitch));
    };
    host().when(Shown(), [&] {
        Click(kSwitch);             // in the group box: the click goes through it
        host().pressKey(VK_SPACE);  // the click gave it the focus
        host().pressKey('S', kAlt);
        // Moves the focus on to the button Setzen, so that the next letter has to bring it back to
        // the check box as well as toggle it.
        host().pressKey(VK_TAB);
        host().pressKey('S');  // a plain letter away from a field
        host().when(Done(), [&] {
            EXPECT_EQ(GetFocus(), GetDlgItem(form_, kSwitch));
            CheckDlgButton(form_, kSwitch, 0);
            EXPECT_EQ(IsDlgButtonChecked(form_, kSwitch), 0u);
            CheckDlgButton(form_, kSwitch, 1);
            EXPECT_EQ(IsDlgButtonChecked(form_, kSwitch), 1u);
            CheckDlgButton(form_, kSwitch, 2);  // no third state but for a three-state box
            EXPECT_EQ(IsDlgButtonChecked(form_, kSwitch), 1u);
            host().pressKey(VK_ESCAPE);
        });
    });
    RunForm();
    // Four toggles by input: click 1, Space 0, Alt+S 1, plain S 0. The later CheckDlgButton calls
    // add no entry, so setting the state from code sends no command.
    EXPECT_EQ(checks, (std::vector<UINT>{1, 0, 1, 0}));
    EXPECT_EQ(CommandsFrom(kGroup), 0u);
}

TEST_F(ControlsTest, ADisabledControlIsGreyAndCannotBeReached) {
    host().when(Shown(), [&] {
        // The button's text turns from black to grey; its edges stay.
        const int grey = PixelsOf(kSet, look::kGrayText), black = PixelsOf(kSet, look::kWindowText);
        EnableWindow(GetDlgItem(form_, kSet), FALSE);
        EnableWindow(GetDlgItem(form_, kNumberLabel), FALSE);
        // Each pixel that stopped being black must have become grey, so the two differences are
        // equal. The counts are read right after EnableWindow, without waiting for a step, so the
        // repaint must have happened within the call.
        EXPECT_EQ(PixelsOf(kSet, look::kGrayText) - grey, black - PixelsOf(kSet, look::kWindowText));
        EXPECT_GT(PixelsOf(kSet, look::kGrayText), grey + 10);
        EXPECT_GT(PixelsOf(kNumberLabel, look::kGrayText), 10);
        EXPECT_EQ(PixelsOf(kNumberLabel, look::kWindowText), 0);
        // Neither the click nor Alt+E may reach the disabled button. The count at the end of the
        // test confirms that no command came from it.
        Click(kSet);
        host().pressKey('E', kAlt);
        // From the check box, Tab skips the disabled button: the field is next.
        host().pressKey('S', kAlt);
        host().pressKey(VK_TAB);
        host().when(Done(), [&, grey] {
            EXPECT_EQ(GetFocus(), GetDlgItem(form_, kNumber));
            EnableWindow(GetDlgItem(form_, kSet), TRUE);
            EXPECT_EQ(PixelsOf(kSet, look::kGrayText), grey);
            host().pressKey(VK_ESCAPE);
        });
    });
    RunForm();
    EXPECT_EQ(CommandsFrom(kSet), 0u);
}

TEST_F(ControlsTest, TheDefaultButtonFollowsSetDefIdAndEnterPressesIt) {
    host().when(Shown(), [&] {
        // The default button has a heavier frame and so more pixels in the frame colour. Comparing
        // counts before and after shows the heavy frame moving from OK to Abbruch.
        const int okDouble = PixelsOf(IDOK, look::kFrame);
        const int cancelSingle = PixelsOf(IDCANCEL, look::kFrame);
        SendMessage(form_, DM_SETDEFID, IDCANCEL, 0);
        EXPECT_LT(PixelsOf(IDOK, look::kFrame), okDouble);
        EXPECT_GT(PixelsOf(IDCANCEL, look::kFrame), cancelSingle);
        // The low word holds the id of the default button, and the high word marks that there is
        // one.
        EXPECT_EQ(SendMessage(form_, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
        // Enter with the focus in the field presses the default: Abbruch.
        EXPECT_EQ(GetFocus(), GetDlgItem(form_, kNumber));
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunForm(), IDCANCEL);
}

TEST_F(ControlsTest, NextDialogControlMovesTheFocusAsTheDialogManagerDoes) {
    host().when(Shown(), [&] {
        host().typeText("123");
        host().when(Done(), [&] {
            HWND field = GetDlgItem(form_, kNumber);
            // With a nonzero lParam, wParam is the window to receive the focus. With lParam 0,
            // wParam gives the direction: 0 for the next control, anything else for the previous
            // one.
            SendMessage(form_, WM_NEXTDLGCTL, GetDlgItem(form_, IDCANCEL), 1);
            EXPECT_EQ(GetFocus(), GetDlgItem(form_, IDCANCEL));
            SendMessage(form_, WM_NEXTDLGCTL, 0, 0);
            // The group box stands between Abbruch and the check box in the item list but takes no
            // focus, so it is passed over. Going back three times then visits Abbruch, OK and the
            // field.
            EXPECT_EQ(GetFocus(), GetDlgItem(form_, kSwitch));
            SendMessage(form_, WM_NEXTDLGCTL, 1, 0);
            SendMessage(form_, WM_NEXTDLGCTL, 1, 0);
            SendMessage(form_, WM_NEXTDLGCTL, 1, 0);
            EXPECT_EQ(GetFocus(), field);
            // Moved into by the dialog manager, the field's text is selected.
            EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(0, 3));
            host().pressKey(VK_ESCAPE);
        });
    });
    RunForm();
}

TEST_F(ControlsTest, TheSystemMenuOpensWithTheMouseAndClosesTheDialog) {
    host().when(Shown(), [&] {
        const POINT box = OnSystemMenuBox();
        host().click(box.x, box.y);
        // The pop-up appears only after the queued click has been handled, so its rectangle can be
        // read no earlier than in this nested step.
        host().when([] { return MenuUp() != 0; },
                    [&] {
                        RECT menu;
                        GetWindowRect(MenuUp(), &menu);
                        EXPECT_GE(menu.top, OnSystemMenuBox().y);
                        // The last item, "Schließen".
                        host().click((menu.left + menu.right) / 2, menu.bottom - 5);
                    });
    });
    // Choosing Schließen reaches FormProc as IDCANCEL, the same way Escape does.
    EXPECT_EQ(RunForm(), IDCANCEL);
    EXPECT_EQ(MenuUp(), 0);
}

TEST_F(ControlsTest, AltSpaceOpensTheSystemMenuWhoseGreyedCloseCannotBeChosen) {
    host().when(Shown(), [&] {
        // Greyed by command id, so the item's place in the menu does not matter.
        EnableMenuItem(GetSystemMenu(form_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
        host().pressKey(VK_SPACE, kAlt);
        host().when([] { return MenuUp() != 0; },
                    [&] {
                        host().pressKey('S');  // Schließen's letter: greyed, nothing happens
                        host().pressKey(VK_ESCAPE);
                        host().when(Done(), [&] {
                            EXPECT_EQ(MenuUp(), 0);
                            // Had the letter S chosen the greyed item, the dialog would be gone by
                            // now.
                            EXPECT_TRUE(IsWindowVisible(form_));
                            host().pressKey(VK_ESCAPE);  // the menu has gone: this one is the dialog's
                        });
                    });
    });
    EXPECT_EQ(RunForm(), IDCANCEL);
}

TEST_F(ControlsTest, ADialogMovesByItsTitleBarAndByTheKeyboard) {
    // Declared outside the steps because the distances are compared after the dialog has ended and
    // its window no longer exists.
    RECT start{}, dragged{}, keyed{};
    host().when(Shown(), [&] {
        GetWindowRect(form_, &start);
        const POINT t = OnTitle();
        host().mouseButton(t.x, t.y, 0, true);
        host().moveMouse(t.x + 10, t.y + 5);
        // The dialog follows the pointer's distance from where the button went down, so the two
        // moves give 30 and 20 in total and not the sum of both offsets.
        host().moveMouse(t.x + 30, t.y + 20);
        host().mouseButton(t.x + 30, t.y + 20, 0, false);
        host().when(Done(), [&] {
            GetWindowRect(form_, &dragged);
            // Verschieben from the menu, then two steps right and one up.
            host().pressKey(VK_SPACE, kAlt);
            host().pressKey('V');
            host().pressKey(VK_RIGHT);
            host().pressKey(VK_RIGHT);
            host().pressKey(VK_UP);
            // Enter ends the move and keeps the new position.
            host().pressKey(VK_RETURN);
            host().when(Done(), [&] {
                GetWindowRect(form_, &keyed);
                // Escape during a move puts the dialog back.
                host().pressKey(VK_SPACE, kAlt);
                host().pressKey('V');
                host().pressKey(VK_DOWN);
                host().pressKey(VK_ESCAPE);
                host().when(Done(), [&] {
                    RECT now;
                    GetWindowRect(form_, &now);
                    EXPECT_EQ(now.left, keyed.left);
                    EXPECT_EQ(now.top, keyed.top);
                    // The move has swallowed the first Escape, so a second one is needed to close
                    // the dialog.
                    host().pressKey(VK_ESCAPE);
                });
            });
        });
    });
    EXPECT_EQ(RunForm(), IDCANCEL);
    EXPECT_EQ(dragged.left - start.left, 30);
    EXPECT_EQ(dragged.top - start.top, 20);
    // One arrow key moves the dialog by 8 pixels: two to the right make 16 and one up makes -8.
    EXPECT_EQ(keyed.left - dragged.left, 16);
    EXPECT_EQ(keyed.top - dragged.top, -8);
    EXPECT_EQ(keyed.right - keyed.left, start.right - start.left);
    EXPECT_TRUE(g.commands.size() >= 1);
}

}  // namespace
