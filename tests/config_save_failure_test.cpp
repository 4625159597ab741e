// OK in the configuration dialog and in the change-password dialog when
// control.ini cannot be written: the user is told in a box, the dialog stays
// with what was typed, and OK once the cause is gone saves it all. The real
// program as an ordinary user shows the same picture whatever the cause (a
// read-only file or folder, a full disk, a file-size limit, another writer
// holding the lock), and waits for a writer that lets go soon.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

#include "password/change_password.h"
#include "platform/gdi/image_file.h"
#include "platform/kernel/faults.h"
#include "settings/config_dialog.h"
#include "tests/support/ci.h"
#include "tests/support/config_run.h"

namespace {

using testing_support::ProcessResult;

const platform::KeyModifiers kAlt{false, false, true};

class SaveFailureTest : public ConfigRunFixture {};

TEST_F(SaveFailureTest, TheConfigurationDialogTellsAndKeepsWhatWasTyped) {
    const std::string before = "[" + std::string(kSection) + "]\nSpeed=50\nusedObjects=1000\nPWProtected=0\n";
    SetIni(before);
    host().when(Up(IDD_CONFIGURE), [&] {
        host().typeText("120");
        host().pressKey(VK_TAB);
        host().typeText("8");
        host().pressKey('K', kAlt);
        // The second of the three writes fails.
        platform::TheDesktop().faults().arm(platform::Fault::WritePrivateProfileString, 1, 1);
        host().pressKey(VK_RETURN);
    });
    std::string caption, text;
    AnswerBox(caption, text);
    host().when(Up(IDD_CONFIGURE), [&] {
        EXPECT_EQ(caption, SaverTitle);
        EXPECT_EQ(text, SaveFailureText);
        EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_SPEED_EDIT), "120");
        EXPECT_EQ(FieldText(IDD_CONFIGURE, IDC_OBJECTS_EDIT), "8");
        EXPECT_EQ(IsDlgButtonChecked(Dialog(IDD_CONFIGURE), IDC_PROTECT_CHECK), 1u);
        host().pressKey(VK_RETURN);  // again, now that the file can be written
    });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
    EXPECT_EQ(Ini(), "[" + std::string(kSection) + "]\nSpeed=120\nusedObjects=8\nPWProtected=1\n");
}

TEST_F(SaveFailureTest, TheChangePasswordDialogTellsAndKeepsTheOldPasswordUntilStored) {
    WritePrivateProfileString("ScreenSaver", "Password", Stored("alt").c_str(), "control.ini");
    WriteIni("PWProtected", "1");
    OpenChangePassword(false);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        host().typeText("alt");
        host().pressKey(VK_TAB);
        host().typeText("neu");
        host().pressKey(VK_TAB);
        host().typeText("neu");
        platform::TheDesktop().faults().arm(platform::Fault::WritePrivateProfileString, 1);
        host().pressKey(VK_RETURN);
    });
    std::string caption, text;
    AnswerBox(caption, text);
    host().when(Up(IDD_CHANGEPASSWORD), [&] {
        EXPECT_EQ(caption, ChangePasswordCaption);
        EXPECT_EQ(text, PasswordSaveFailureText);
        EXPECT_NE(Ini().find("Password=" + Stored("alt") + "\n"), std::string::npos) << Ini();
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_OLD_PASSWORD), "alt");
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_NEW_PASSWORD), "neu");
        EXPECT_EQ(FieldText(IDD_CHANGEPASSWORD, IDC_CONFIRM_PASSWORD), "neu");
        host().pressKey(VK_RETURN);
    });
    host().when(Up(IDD_CONFIGURE), [&] { host().pressKey(VK_ESCAPE); });
    EXPECT_EQ(RunWinMain("/c"), 1);
    EXPECT_EQ(host().pendingSteps(), 0u);
    EXPECT_NE(Ini().find("Password=" + Stored("neu")), std::string::npos) << Ini();
}

// The real program, headless, as a user to whom file modes apply.
class SaveFailureRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = dir_.path() / "settings";
        out_ = dir_.path() / "out";
        std::filesystem::create_directories(settings_);
        std::filesystem::create_directories(out_);
        // Larger than the file-size limit of one case, with room for frames.
        std::string ini = "[" + std::string("Screen Saver.Velkaris Varo1 Fac") + "]\nSpeed=50\nusedObjects=1000\n";
        while (ini.size() < 150000) ini += "; shared with other programs\n";
        before_ = ini;
        testing_support::WriteFile(settings_ / "control.ini", before_);
        testing_support::WriteFile(settings_ / ".control.ini.lock", "");
        // Values typed, then OK; then the box closed and the interval typed
        // anew, as it can be only while the dialog stays.
        const std::string typed = "0 type 120\n+50 key Tab\n+50 type 8\n";
        const std::string retyped = "+50 key shift+Tab\n+50 type 7\n";
        testing_support::WriteFile(dir_.path() / "ok", typed + "+50 key Return\n");
        testing_support::WriteFile(dir_.path() / "ok-box-closed-retyped",
                                   typed + "+50 key Return\n+50 key Return\n" + retyped);
        testing_support::WriteFile(dir_.path() / "typed", typed);
        testing_support::WriteFile(dir_.path() / "retyped", typed + retyped);
        testing_support::GiveToOrdinaryUser(dir_.path());
        chmod(dir_.path().c_str(), 0755);
    }

    // The configuration dialog with the script; the screen at its end.
    std::string Run(const std::string& script, const std::string& frame, const std::string& before = "") {
        const std::string command = before + testing_support::AsOrdinaryUser() + VELKARIS_BINARY +
                                    " --headless 640x480 --config-dir " + settings_.string() + " --input " +
                                    (dir_.path() / script).string() + " --frame " + (out_ / frame).string() + " /c";
        const ProcessResult r = testing_support::RunShell(command);
        EXPECT_EQ(r.exitCode, 1) << command << "\n" << r.output;
        EXPECT_EQ(r.output, "") << command;
        return (out_ / frame).string();
    }
    static platform::gdi::Surface Picture(const std::string& path) {
        std::string error;
        auto s = platform::gdi::ReadImage(path, error);
        EXPECT_TRUE(s) << error;
        return s ? *s : platform::gdi::Surface();
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(settings_)) names.insert(entry.path().filename());
        return names;
    }
    // The lock of control.ini, held by this process as another writer would.
    int HoldTheLock() const {
        const int fd = open((settings_ / ".control.ini.lock").c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_EQ(flock(fd, LOCK_EX), 0);
        return fd;
    }

    testing_support::TempDir dir_;
    std::filesystem::path settings_;
    std::filesystem::path out_;
    std::string before_;
};

TEST_F(SaveFailureRunTest, WhateverKeepsTheFileFromBeingWrittenTheBoxShowsAndTheTypedValuesStay) {
    const auto typed = Picture(Run("typed", "typed.png"));
    const auto retyped = Picture(Run("retyped", "retyped.png"));
    ASSERT_FALSE(retyped.pixels() == typed.pixels());
    const std::string fullDisk = testing_support::OnFullDisk(settings_);
    if (fullDisk.empty()) SKIP_UNLESS_ON_CI("no file system of a command's own can be had here (unshare, mount)");
    const auto settings = settings_.string();
    const auto ini = (settings_ / "control.ini").string();
    struct Cause {
        const char* what;
        std::string prepare;  // a command run as the user before the program
        std::string before;   // goes before the program's command
        bool locked;
    } causes[] = {
        {"a read-only file", "chmod 0444 " + ini + ";", "", false},
        {"a read-only folder", "chmod 0555 " + settings + ";", "", false},
        {"a full disk", "", "", false},
        {"a file-size limit below the file's size", "", "ulimit -f 200;", false},
        {"another program holding the lock", "", "", true},
    };
    std::optional<platform::gdi::Surface> box;
    for (const Cause& c : causes) {
        SCOPED_TRACE(c.what);
        const std::string prepare =
            c.prepare.empty() ? "" : testing_support::AsOrdinaryUser() + "sh -c '" + c.prepare + "';";
        const std::string before = prepare + c.before;
        // The full disk is a mount of the program's own, for its run only.
        const int lock = c.locked ? HoldTheLock() : -1;
        auto run = [&](const std::string& script, const std::string& frame) {
            if (std::string(c.what) != "a full disk") return Run(script, frame, before);
            const ProcessResult r = testing_support::RunShell(
                fullDisk + VELKARIS_BINARY + " --headless 640x480 --config-dir " + settings + " --input " +
                (dir_.path() / script).string() + " --frame " + (out_ / frame).string() + " /c");
            EXPECT_EQ(r.exitCode, 1) << r.output;
            EXPECT_EQ(r.output, "");
            return (out_ / frame).string();
        };
        const auto shown = Picture(run("ok", "box.png"));
        const auto closed = Picture(run("ok-box-closed-retyped", "closed.png"));
        if (lock >= 0) close(lock);
        testing_support::RunShell(testing_support::AsOrdinaryUser() + "chmod 0755 " + settings + "; " +
                                  testing_support::AsOrdinaryUser() + "chmod 0644 " + ini);
        // The box over the dialog, the same for every cause; once it is
        // closed the dialog is there with what was typed, and takes more.
        EXPECT_FALSE(shown.pixels() == typed.pixels());
        if (!box) box = shown;
        EXPECT_TRUE(shown.pixels() == box->pixels());
        EXPECT_TRUE(closed.pixels() == retyped.pixels());
        EXPECT_EQ(testing_support::ReadFile(settings_ / "control.ini"), before_);
        EXPECT_EQ(Names(), (std::set<std::string>{"control.ini", ".control.ini.lock"}));
    }
}

TEST_F(SaveFailureRunTest, TheDialogWaitsForAWriterThatLetsGoSoon) {
    const int lock = HoldTheLock();
    std::thread letGo([lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        close(lock);
    });
    Run("ok", "saved.png");
    letGo.join();
    const std::string ini = testing_support::ReadFile(settings_ / "control.ini");
    EXPECT_NE(ini.find("Speed=120\n"), std::string::npos);
    EXPECT_NE(ini.find("usedObjects=8\n"), std::string::npos);
}

}  // namespace
