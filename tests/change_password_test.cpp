// The change-password dialog, opened from the configuration dialog on the
// headless host: its two modes, the checks of the old password and of the
// confirmation with their boxes, what is stored, and the help request.
#include <gtest/gtest.h>

#include "password/change_password.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/faults.h"
#include "tests/support/config_run.h"

namespace {

const platform::KeyModifiers kAlt{false, false, true};

class ChangePasswordTest : public ConfigRunFixture {
protected:
    void SetUp() override {
        ConfigRunFixture::SetUp();
        helpEngine().setFolders({std::filesystem::path(VELKARIS_TEST_DATA) / ".." / ".." / "resources"});
    }
    void StorePassword(const std::string& password) {
        WritePrivateProfileString("ScreenSaver", "Password", Stored(password).c_str(), "control.ini");
    }
    std::string StoredNow() {
        char stored[64] = {};
        GetPrivateProfileString("ScreenSaver", "Password", "(none)", stored, sizeof stored, "control.ini");
        return stored;
    }
    // Ends the run: the change-password dialog with Abbruch when it is still
    // there, then the configuration dialog with Abbruch.
    void ThenCancelAll() {
        host().when(Settled(), [this] {
            if (Dialog(IDD_CHANGEPASSWORD)) host().pressKey('A', kAlt);
            host().when(Up(IDD_CONFIGURE), [this] { host().pressKey(VK_ESCAPE); });
        });
    }
};

TEST_F(ChangePasswordTest, FirstPasswordMode) {
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD));
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD_LABEL));
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDOK));
        EXPECT_EQ(DefaultId(IDD_CHANGEPASSWORD), IDCANCEL);
        host().typeText("G");
    });
    host().when(Settled(), [&] {
        EXPECT_TRUE(Enabled(IDD_CHANGEPASSWORD, IDOK));
        EXPECT_EQ(DefaultId(IDD_CHANGEPASSWORD), IDOK);
        host().pressKey(VK_BACK);
    });
    host().when(Settled(), [&] {
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDOK));
        EXPECT_EQ(DefaultId(IDD_CHANGEPASSWORD), IDCANCEL);
        // The two typed in different case count as the same; 21 characters
        // typed keep 20.
        host().typeText("Geheimnis-Geheimnis-X");
        host().pressKey('E', kAlt);
        host().typeText("gEHEIMNIS-gEHEIMNIS-");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
    EXPECT_EQ(StoredNow(), Stored("GEHEIMNIS-GEHEIMNIS-"));
}

TEST_F(ChangePasswordTest, EnterWithAnEmptyNewPasswordCancels) {
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] { host().pressKey(VK_RETURN); });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(StoredNow(), "(none)");
}

TEST_F(ChangePasswordTest, ChangeModeOpensTheRestWithTheOldPassword) {
    StorePassword("alt");
    WriteIni("PWProtected", "1");
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD));
        EXPECT_TRUE(Enabled(IDD_CHANGEPASSWORD, IDOK));
        EXPECT_EQ(DefaultId(IDD_CHANGEPASSWORD), IDOK);
        for (SHORT id : {IDC_NEW_PASSWORD, IDC_NEW_PASSWORD_LABEL, IDC_CONFIRM_PASSWORD, IDC_CONFIRM_PASSWORD_LABEL})
            EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, id)) << id;
        host().typeText("x");
    });
    host().when(Settled(), [&] {
        for (SHORT id : {IDC_NEW_PASSWORD, IDC_NEW_PASSWORD_LABEL, IDC_CONFIRM_PASSWORD, IDC_CONFIRM_PASSWORD_LABEL})
            EXPECT_TRUE(Enabled(IDD_CHANGEPASSWORD, id)) << id;
        host().pressKey(VK_BACK);
    });
    host().when(Settled(), [&] {
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_CONFIRM_PASSWORD_LABEL));
    });
    ThenCancelAll();
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(StoredNow(), Stored("alt"));
}

// The old password given wrong: none at all, or another word.
class WrongOldPasswordTest : public ChangePasswordTest, public testing::WithParamInterface<const char*> {};

TEST_P(WrongOldPasswordTest, IsRefusedWithTheBoxAndNothingChanges) {
    const char* old = GetParam();
    StorePassword("alt");
    WriteIni("PWProtected", "1");
    const std::string before = Ini();
    std::string caption, text;
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&, old] {
        if (*old) {
            host().typeText(old);
            host().pressKey(VK_TAB);
            host().typeText("neu");
            host().pressKey(VK_TAB);
            host().typeText("neu");
        }
        host().pressKey(VK_RETURN);
    });
    AnswerBox(caption, text);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        // All three fields cleared, the focus in the old one, the others shut again.
        for (SHORT id : {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD})
            EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, id), "") << id;
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD));
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
    });
    ThenCancelAll();
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(caption, "\xC4ndere Kennwort...");
    EXPECT_EQ(text,
              "Das alte Kennwort stimmt nicht.\n\nPr\xFC"
              "fen Sie die Eingabe und versuchen Sie es erneut.");
    EXPECT_EQ(Ini(), before);
}

INSTANTIATE_TEST_SUITE_P(ChangePassword, WrongOldPasswordTest, testing::Values("", "falsch"),
                         [](const auto& info) { return testing_support::TestName(info.param); });

TEST_F(ChangePasswordTest, APasswordIsChangedAndAMismatchKeepsTheOldField) {
    StorePassword("Alt");
    WriteIni("PWProtected", "1");
    std::string caption, text;
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        host().typeText("aLT");  // the old one, in another case
        host().pressKey(VK_TAB);
        host().typeText("eins");
        host().pressKey(VK_TAB);
        host().typeText("zwei");
        host().pressKey(VK_RETURN);
    });
    AnswerBox(caption, text);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD), "aLT");
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD), "");
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_CONFIRM_PASSWORD), "");
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
        host().typeText("Neu");
        host().pressKey(VK_TAB);
        host().typeText("nEU");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_RETURN); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(caption, "\xC4ndere Kennwort...");
    EXPECT_EQ(text,
              "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
              "berein.\n\nVersuchen Sie es erneut.");
    EXPECT_EQ(StoredNow(), Stored("NEU"));
}

TEST_F(ChangePasswordTest, AnEmptyNewPasswordIsStoredAndTheNextOpeningAsksForAFirstOne) {
    StorePassword("alt");
    WriteIni("PWProtected", "1");
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        host().typeText("alt");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey('S', kAlt); });
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_FALSE(Enabled(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD));
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
    });
    ThenCancelAll();
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_NE(Ini().find("Password=\n"), std::string::npos) << Ini();
}

TEST_F(ChangePasswordTest, TheOldPasswordIsTheOneReadAtOpening) {
    StorePassword("alt");
    WriteIni("PWProtected", "1");
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        StorePassword("anders");  // another program changes it meanwhile
        host().typeText("alt");
        host().pressKey(VK_TAB);
        host().typeText("neu");
        host().pressKey(VK_TAB);
        host().typeText("neu");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(StoredNow(), Stored("neu"));
}

TEST_F(ChangePasswordTest, F1ShowsTheHelpTopicThatLeavingTheDialogCloses) {
    HWND help = 0;
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] { host().pressKey(VK_F1); });
    host().when(Settled(), [&] {
        help = helpEngine().window;
        EXPECT_TRUE(IsWindowVisible(help));
        EXPECT_EQ(HelpOpened, TRUE);
        EXPECT_EQ(MessageBoxUp(), 0);
        // Back to the dialog, which still has the keyboard's focus in its field.
        RECT r;
        GetWindowRect(Dialog(IDD_CHANGEPASSWORD), &r);
        host().click(r.left + 30, r.top + 8);
    });
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_TRUE(Focused(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD));
        host().pressKey(VK_ESCAPE);
    });
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_FALSE(IsWindow(help));
        host().pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
}

// In a control.ini marked as UTF-8 the stored form is written as UTF-8: the
// file stays valid UTF-8 and the form reads back byte for byte.
TEST_F(ChangePasswordTest, APasswordWithUmlautsInAFileMarkedAsUtf8) {
    SetIni("\xEF\xBB\xBF[ScreenSaver]\r\nPassword=\r\n");
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        host().typeText("B\xE4r\xDF\xF6");
        host().pressKey('E', kAlt);
        host().typeText("b\xC4R\xDF\xD6");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    const std::string stored = Stored("B\xC4R\xDF\xD6");
    ASSERT_NE(stored.find_first_of("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                                   "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                                   "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                                   "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"
                                   "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                                   "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
                                   "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                                   "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"),
              std::string::npos)
        << "the case needs a stored form beyond ASCII";
    EXPECT_EQ(StoredNow(), stored);
    EXPECT_EQ(Ini(), "\xEF\xBB\xBF[ScreenSaver]\r\nPassword=" + platform::cp1252::ToUtf8(stored) + "\r\n");
}

// The box after a failed request, or after a help file that is there but
// does not parse, which has said why on standard error by the time the box
// shows.
class FailedHelpTest : public ChangePasswordTest, public testing::WithParamInterface<bool> {};

TEST_P(FailedHelpTest, ShowsTheBox) {
    const bool parses = GetParam();
    const auto broken = dir_.path() / "help";
    std::filesystem::create_directories(broken);
    testing_support::WriteFile(broken / "velkaris.help", "@topic 9000 Kennwort\nText\n@see 0\n");
    const std::string told = "velkaris: " + (broken / "velkaris.help").string() +
                             ": line 3: @see needs context numbers from 1 up, not \"0\"\n";
    if (!parses) helpEngine().setFolders({broken});
    std::string caption, text, said;
    OpenChangePassword(true);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        if (parses) platform::TheDesktop().faults().arm(platform::Fault::WinHelp, 1);
        testing::internal::CaptureStderr();
        host().pressKey(VK_F1);
    });
    host().when(BoxShown(), [&] {
        said = testing::internal::GetCapturedStderr();
        caption = CaptionOf(MessageBoxUp());
        text = BoxText(MessageBoxUp());
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_EQ(HelpOpened, FALSE);
        EXPECT_EQ(helpEngine().window, 0);
    });
    ThenCancelAll();
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(caption, SaverTitle);
    EXPECT_EQ(text, HelpFailureText);
    EXPECT_EQ(said, parses ? "" : told);
}

INSTANTIATE_TEST_SUITE_P(HelpRequest, FailedHelpTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "TheRequestFails" : "TheFileDoesNotParse"; });

}  // namespace
