// The configuration dialog and the information box, run through WinMain in
// configuration mode on the headless host: typed values stored as bounded,
// the password switch, Abbruch, the information box by button and F1, and
// the owned and unowned forms.
#include <gtest/gtest.h>

#include "password/change_password.h"
#include "platform/kernel/faults.h"
#include "settings/config_dialog.h"
#include "tests/support/config_run.h"

namespace {

const platform::KeyModifiers kAlt{false, false, true};

class ConfigDialogTest : public ConfigRunFixture {};

TEST_F(ConfigDialogTest, TypedValuesAreStoredAsBounded) {
    struct Case {
        const char* speed;
        const char* figures;
        const char* storedSpeed;
        const char* storedFigures;
    } cases[] = {
        {"0", "3", "0", "5"},          {"999", "1001", "999", "1000"}, {"7", "40000", "7", "1000"},
        {"abc", "xy", "0", "5"},       {"", "", "0", "5"},             {"12", "500", "12", "500"},
        {"1", "70000", "1", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " / " + c.figures);
        SetUp();
        // Another program's section, a comment and CRLF line ends stay as they are.
        const std::string other = "; notes\r\n[Other]\r\nSpeed=3\r\n\r\n";
        SetIni(other + "[" + kSection + "]\r\nSpeed=50\r\nusedObjects=1000\r\nPWProtected=0\r\n");
        host().when(Up(IDD_CONFIGURE), [&] {
            // The interval field has the focus with its text selected.
            EXPECT_TRUE(Focused(IDD_CONFIGURE, IDC_SPEED_EDIT));
            if (*c.speed) host().typeText(c.speed); else host().pressKey(VK_DELETE);
            host().pressKey(VK_TAB);
            if (*c.figures) host().typeText(c.figures); else host().pressKey(VK_DELETE);
            host().pressKey(VK_RETURN);
        });
        EXPECT_EQ(RunWinMain("/c"), 1);
        EXPECT_EQ(Ini(), other + "[" + kSection + "]\r\nSpeed=" + c.storedSpeed + "\r\nusedObjects=" +
                             c.storedFigures + "\r\nPWProtected=0\r\n");
    }
}

TEST_F(ConfigDialogTest, TheSwitchFollowsClickSpaceAndLetterAndOkStoresWhatItShows) {
    struct Case {
        const char* what;
        const char* before;  // PWProtected in the file
        std::function<void()> toggle;
        int toggles;
    } cases[] = {
        {"a click", "0", [this] {
             RECT r;
             GetWindowRect(GetDlgItem(Dialog(IDD_CONFIGURE), IDC_PROTECT_CHECK), &r);
             host().click(r.left + 5, (r.top + r.bottom) / 2);
         }, 1},
        {"Alt and its letter", "0", [this] { host().pressKey('K', kAlt); }, 1},
        {"Space, twice", "1", [this] {
             host().pressKey('K', kAlt);  // on and focused
             host().pressKey(VK_SPACE);
         }, 2},
        {"the letter, once more", "1", [this] { host().pressKey('K', kAlt); }, 1},
        // Any non-zero value protects; the box still clears at the first click.
        {"a click on a switch stored as 2", "2", [this] { host().pressKey('K', kAlt); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        WriteIni("PWProtected", c.before);
        const bool on = std::string(c.before) != "0";
        const bool after = on != (c.toggles % 2 == 1);
        host().when(Up(IDD_CONFIGURE), [&] {
            EXPECT_EQ(IsDlgButtonChecked(Dialog(IDD_CONFIGURE), IDC_PROTECT_CHECK), on ? 1u : 0u);
            EXPECT_EQ(Enabled(IDD_CONFIGURE, IDC_SET_PASSWORD), on);
            c.toggle();
            host().when(Settled(), [&] {
                EXPECT_EQ(IsDlgButtonChecked(Dialog(IDD_CONFIGURE), IDC_PROTECT_CHECK), after ? 1u : 0u);
                EXPECT_EQ(Enabled(IDD_CONFIGURE, IDC_SET_PASSWORD), after);
                EXPECT_EQ(ProtectedSetting, after ? 1 : 0);
                host().pressKey(VK_RETURN);
            });
        });
        EXPECT_EQ(RunWinMain("/c"), 1);
        EXPECT_NE(Ini().find(std::string("PWProtected=") + (after ? "1" : "0")), std::string::npos) << Ini();
    }
}

TEST_F(ConfigDialogTest, AbbruchEscapeAndCloseWriteNothing) {
    const std::vector<std::function<void()>> ways = {
        [this] { host().pressKey('A', kAlt); },
        [this] { host().pressKey(VK_ESCAPE); },
        [this] { host().pressKey(VK_F4, kAlt); },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        SetUp();
        const std::string before = "[Other]\nx=1\n[" + std::string(kSection) + "]\nSpeed=80\n";
        SetIni(before);
        host().when(Up(IDD_CONFIGURE), [&] {
            EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_SPEED_EDIT), "80");
            EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_OBJECTS_EDIT), "1000");
            host().typeText("5");
            host().pressKey('K', kAlt);
            ways[i]();
        });
        EXPECT_EQ(RunWinMain("/c"), 1);
        EXPECT_EQ(Ini(), before);
    }
}

// The interval is an unsigned 16-bit number, shown and written as one: a
// value nobody changed stays as written, and a negative one written by
// hand comes back as the same 16 bits.
TEST_F(ConfigDialogTest, ValuesOutsideTheFieldsRangeShowUnsignedAndTheIntervalStaysAsItWas) {
    const struct {
        const char* speed;
        const char* shown;
        const char* stored;
    } cases[] = {{"40000", "40000", "40000"}, {"-25536", "40000", "40000"}, {"65535", "65535", "65535"},
                 {"0", "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        SetUp();
        WriteIni("usedObjects", "-1");
        WriteIni("Speed", c.speed);
        host().when(Up(IDD_CONFIGURE), [&] {
            EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_OBJECTS_EDIT), "65535");
            EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_SPEED_EDIT), c.shown);
            host().pressKey(VK_RETURN);
        });
        EXPECT_EQ(RunWinMain("/c"), 1);
        EXPECT_EQ(Ini(), "[" + std::string(kSection) + "]\nusedObjects=1000\nSpeed=" + c.stored + "\nPWProtected=0\n");
    }
}

TEST_F(ConfigDialogTest, InfoAndF1OpenTheInformationBoxWhereF1DoesNothing) {
    int boxes = 0;
    system().observers().dialogCreated = [&](HWND dialog, UINT id) {
        dialogs_[id] = dialog;
        boxes += id == IDD_ABOUT;
    };
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey('I', kAlt); });
    host().when(Up(IDD_ABOUT), [&] {
        EXPECT_EQ(GetParent(Dialog(IDD_ABOUT)), Dialog(IDD_CONFIGURE));
        EXPECT_FALSE(IsWindowEnabled(Dialog(IDD_CONFIGURE)));
        host().pressKey(VK_F1);  // nothing: the box ignores the help message
    });
    host().when(Settled(), [&] {
        EXPECT_EQ(boxes, 1);
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_EQ(boxes, 1);
        host().pressKey(VK_TAB);
        host().pressKey(VK_F1);  // F1 in the figure count's field
    });
    host().when(Up(IDD_ABOUT), [&] {
        EXPECT_EQ(boxes, 2);
        host().pressKey(VK_ESCAPE);
    });
    host().when(Up(IDD_CONFIGURE), [&] {
        RECT r;
        GetWindowRect(GetDlgItem(Dialog(IDD_CONFIGURE), IDC_INFO), &r);
        host().click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    host().when(Up(IDD_ABOUT), [&] {
        EXPECT_EQ(boxes, 3);
        SendMessage(Dialog(IDD_ABOUT), WM_COMMAND, 105, 0);  // only OK and Abbruch end the box
        EXPECT_TRUE(IsWindow(Dialog(IDD_ABOUT)));
        EXPECT_EQ(ABOUTDLGPROC(Dialog(IDD_ABOUT), WM_COMMAND, 105, 0), 1);
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain(""), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
}

TEST_F(ConfigDialogTest, AfterTheChangePasswordDialogTheFocusIsOnOk) {
    for (UINT finish : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(finish);
        SetUp();
        OpenChangePassword(true);
        host().when(Up(IDD_CHANGEPASSWORD), [&, finish] {
            if (finish == VK_RETURN) {
                host().typeText("neu");
                host().pressKey(VK_TAB);
                host().typeText("neu");
            }
            host().pressKey(static_cast<uint16_t>(finish));
        });
        host().when(Up(IDD_CONFIGURE), [&] {
            EXPECT_TRUE(Focused(IDD_CONFIGURE, IDOK));
            host().pressKey(VK_ESCAPE);
        });
        EXPECT_EQ(RunWinMain("/c"), 1);
        EXPECT_EQ(host().pendingSteps(), 0u);
        // Abbruch in the configuration dialog does not undo a stored password.
        EXPECT_EQ(Ini().find("Password=") != std::string::npos, finish == VK_RETURN) << Ini();
    }
}

TEST_F(ConfigDialogTest, OwnedAndUnownedForms) {
    // The owned forms belong to the active window; the others to none.
    for (const char* text : {"/c", "-C", "c", "", "/c:1234"}) {
        SCOPED_TRACE(text);
        SetUp();
        HWND active = Popup(20, 20, 300, 200);
        SetActiveWindow(active);
        const bool owned = std::string(text) == "/c" || std::string(text) == "-C" || std::string(text) == "c";
        host().when(Up(IDD_CONFIGURE), [&] {
            EXPECT_EQ(GetParent(Dialog(IDD_CONFIGURE)), owned ? active : 0);
            EXPECT_EQ(IsWindowEnabled(active), owned ? FALSE : TRUE);
            EXPECT_EQ(SaverWindow, 0);
            host().pressKey(VK_ESCAPE);
        });
        EXPECT_EQ(RunWinMain(text), 1);
    }
}

TEST_F(ConfigDialogTest, TheFirstDialogIsCentredAndTheOthersSitOnTheirOwner) {
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        RECT config;
        GetWindowRect(Dialog(IDD_CONFIGURE), &config);
        EXPECT_NEAR((config.left + config.right) / 2, 320, 1);
        EXPECT_NEAR((config.top + config.bottom) / 2, 240, 1);
        // 8,16 dialog units from the owner's client area, frame outside it.
        POINT origin{0, 0};
        ClientToScreen(Dialog(IDD_CONFIGURE), &origin);
        POINT inner{0, 0};
        ClientToScreen(Dialog(IDD_CHANGEPASSWORD), &inner);
        EXPECT_GT(inner.x, origin.x);
        EXPECT_GT(inner.y, origin.y);
        EXPECT_LT(inner.x - origin.x, 20);
        EXPECT_LT(inner.y - origin.y, 30);
        host().pressKey(VK_ESCAPE);
        host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
}

TEST_F(ConfigDialogTest, FailuresToMakeTheDialogsProcedures) {
    // None for the configuration dialog: no dialog, exit code 0.
    platform::TheDesktop().faults().arm(platform::Fault::MakeProcInstance, 1, 1);  // the hook's goes first
    EXPECT_EQ(RunWinMain("/c"), 0);
    EXPECT_EQ(Dialog(IDD_CONFIGURE), 0);

    // None for the information box or the change-password dialog: nothing
    // shows and the focus stays where it was.
    SetUp();
    WriteIni("PWProtected", "1");
    host().when(Up(IDD_CONFIGURE), [&] {
        platform::TheDesktop().faults().arm(platform::Fault::MakeProcInstance);
        host().pressKey(VK_F1);
        host().pressKey('S', kAlt);
        host().when(Settled(), [&] {
            EXPECT_EQ(Dialog(IDD_ABOUT), 0);
            EXPECT_EQ(Dialog(IDD_CHANGEPASSWORD), 0);
            EXPECT_TRUE(Focused(IDD_CONFIGURE, IDC_SPEED_EDIT));
            platform::TheDesktop().faults().reset();
            host().pressKey(VK_ESCAPE);
        });
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
}

}  // namespace
