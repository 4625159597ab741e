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

struct TypedCase {
    const char* name;
    const char* speed;
    const char* figures;
    const char* storedSpeed;
    const char* storedFigures;
};

const TypedCase kTypedCases[] = {
    {"Zero and too few", "0", "3", "0", "5"},
    {"Just too many", "999", "1001", "999", "1000"},
    {"Far too many", "7", "40000", "7", "1000"},
    {"Letters", "abc", "xy", "0", "5"},
    {"Nothing", "", "", "0", "5"},
    {"Within the bounds", "12", "500", "12", "500"},
    {"More than sixteen bits", "1", "70000", "1", "5"},
};

class TypedValuesTest : public ConfigDialogTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValuesTest, AreStoredAsBounded) {
    const TypedCase& c = GetParam();
    // Another program's section, a comment and CRLF line ends stay as they are.
    const std::string other = "; notes\r\n[Other]\r\nSpeed=3\r\n\r\n";
    SetIni(other + "[" + kSection + "]\r\nSpeed=50\r\nusedObjects=1000\r\nPWProtected=0\r\n");
    host().when(Up(IDD_CONFIGURE), [&] {
        // The interval field has the focus with its text selected.
        EXPECT_TRUE(Focused(IDD_CONFIGURE, IDC_SPEED_EDIT));
        if (*c.speed) host().typeText(c.speed);
        else host().pressKey(VK_DELETE);
        host().pressKey(VK_TAB);
        if (*c.figures) host().typeText(c.figures);
        else host().pressKey(VK_DELETE);
        host().pressKey(VK_RETURN);
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(Ini(), other + "[" + kSection + "]\r\nSpeed=" + c.storedSpeed + "\r\nusedObjects=" + c.storedFigures +
                         "\r\nPWProtected=0\r\n");
}

INSTANTIATE_TEST_SUITE_P(ConfigDialog, TypedValuesTest, testing::ValuesIn(kTypedCases), testing_support::ByName());

// The ways to change the password switch, each from a stored value.
class SwitchTest;
struct SwitchCase {
    const char* name;
    const char* before;  // PWProtected in the file
    void (*toggle)(SwitchTest& test);
    int toggles;
};

class SwitchTest : public ConfigDialogTest, public testing::WithParamInterface<SwitchCase> {
public:
    void Click(SHORT id) {
        RECT r;
        GetWindowRect(GetDlgItem(Dialog(IDD_CONFIGURE), id), &r);
        host().click(r.left + 5, (r.top + r.bottom) / 2);
    }
    void Press(uint16_t key, platform::KeyModifiers modifiers = {}) { host().pressKey(key, modifiers); }
};

const SwitchCase kSwitchCases[] = {
    {"a click", "0", [](SwitchTest& t) { t.Click(IDC_PROTECT_CHECK); }, 1},
    {"Alt and its letter", "0", [](SwitchTest& t) { t.Press('K', kAlt); }, 1},
    {"Space twice", "1",
     [](SwitchTest& t) {
         t.Press('K', kAlt);  // on and focused
         t.Press(VK_SPACE);
     },
     2},
    {"the letter once more", "1", [](SwitchTest& t) { t.Press('K', kAlt); }, 1},
    // Any non-zero value protects; the box still clears at the first click.
    {"a switch stored as 2", "2", [](SwitchTest& t) { t.Press('K', kAlt); }, 1},
};

TEST_P(SwitchTest, FollowsClickSpaceAndLetterAndOkStoresWhatItShows) {
    const SwitchCase& c = GetParam();
    WriteIni("PWProtected", c.before);
    const bool on = std::string(c.before) != "0";
    const bool after = on != (c.toggles % 2 == 1);
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_EQ(IsDlgButtonChecked(Dialog(IDD_CONFIGURE), IDC_PROTECT_CHECK), on ? 1u : 0u);
        EXPECT_EQ(Enabled(IDD_CONFIGURE, IDC_SET_PASSWORD), on);
        c.toggle(*this);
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

INSTANTIATE_TEST_SUITE_P(ConfigDialog, SwitchTest, testing::ValuesIn(kSwitchCases), testing_support::ByName());

// The ways to leave the dialog without storing: the key of each.
struct LeaveCase {
    const char* name;
    uint16_t key;
    platform::KeyModifiers modifiers;
};

const LeaveCase kLeaveCases[] = {
    {"Abbruch", 'A', kAlt},
    {"Escape", VK_ESCAPE, {}},
    {"Close", VK_F4, kAlt},
};

class LeaveTest : public ConfigDialogTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, WritesNothing) {
    const std::string before = "[Other]\nx=1\n[" + std::string(kSection) + "]\nSpeed=80\n";
    SetIni(before);
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_SPEED_EDIT), "80");
        EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_OBJECTS_EDIT), "1000");
        host().typeText("5");
        host().pressKey('K', kAlt);
        host().pressKey(GetParam().key, GetParam().modifiers);
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(Ini(), before);
}

INSTANTIATE_TEST_SUITE_P(ConfigDialog, LeaveTest, testing::ValuesIn(kLeaveCases), testing_support::ByName());

// The interval is an unsigned 16-bit number, shown and written as one: a
// value nobody changed stays as written, and a negative one written by
// hand comes back as the same 16 bits.
struct IntervalCase {
    const char* name;
    const char* speed;
    const char* shown;
    const char* stored;
};

const IntervalCase kIntervalCases[] = {
    {"above a signed word", "40000", "40000", "40000"},
    {"negative", "-25536", "40000", "40000"},
    {"the largest", "65535", "65535", "65535"},
    {"zero", "0", "0", "0"},
};

class IntervalTest : public ConfigDialogTest, public testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, ShowsUnsignedAndStaysAsItWas) {
    const IntervalCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(ConfigDialog, IntervalTest, testing::ValuesIn(kIntervalCases), testing_support::ByName());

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

// The change-password dialog ended with Abbruch (Escape) or OK (Return).
class AfterChangePasswordTest : public ConfigDialogTest, public testing::WithParamInterface<bool> {};

TEST_P(AfterChangePasswordTest, TheFocusIsOnOk) {
    const bool ok = GetParam();
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        if (ok) {
            host().typeText("neu");
            host().pressKey(VK_TAB);
            host().typeText("neu");
        }
        host().pressKey(ok ? VK_RETURN : VK_ESCAPE);
    });
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_TRUE(Focused(IDD_CONFIGURE, IDOK));
        host().pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
    // Abbruch in the configuration dialog does not undo a stored password.
    EXPECT_EQ(Ini().find("Password=") != std::string::npos, ok) << Ini();
}

INSTANTIATE_TEST_SUITE_P(ConfigDialog, AfterChangePasswordTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Ok" : "Abbruch"; });

struct FormCase {
    const char* name;
    const char* text;  // the command line
    bool owned;
};

// The owned forms belong to the active window; the others to none.
const FormCase kFormCases[] = {
    {"slash c", "/c", true},
    {"dash capital C", "-C", true},
    {"c", "c", true},
    {"none", "", false},
    {"with a window handle", "/c:1234", false},
};

class FormTest : public ConfigDialogTest, public testing::WithParamInterface<FormCase> {};

TEST_P(FormTest, OwnedOrUnowned) {
    const FormCase& c = GetParam();
    HWND active = Popup(20, 20, 300, 200);
    SetActiveWindow(active);
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_EQ(GetParent(Dialog(IDD_CONFIGURE)), c.owned ? active : 0);
        EXPECT_EQ(IsWindowEnabled(active), c.owned ? FALSE : TRUE);
        EXPECT_EQ(SaverWindow, 0);
        host().pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(RunWinMain(c.text), 1);
}

INSTANTIATE_TEST_SUITE_P(ConfigDialog, FormTest, testing::ValuesIn(kFormCases), testing_support::ByName());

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

TEST_F(ConfigDialogTest, NoProcedureForTheConfigurationDialogShowsNoDialog) {
    // Exit code 0.
    platform::TheDesktop().faults().arm(platform::Fault::MakeProcInstance, 1, 1);  // the hook's goes first
    EXPECT_EQ(RunWinMain("/c"), 0);
    EXPECT_EQ(Dialog(IDD_CONFIGURE), 0);
}

TEST_F(ConfigDialogTest, NoProcedureForTheInformationBoxOrTheChangePasswordDialogShowsNothing) {
    // The focus stays where it was.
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
