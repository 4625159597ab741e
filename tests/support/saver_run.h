// Runs the module's WinMain on the headless host, with steps that wait for
// the saver window or a dialog and then move the mouse or type.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstring>
#include <string>

#include "framework/startup.h"
#include "password/scramble.h"
#include "platform/profile.h"
#include "tests/support/user_fixture.h"

class SaverRunFixture : public user_testing::UserFixture {
protected:
    SHORT RunWinMain(const std::string& commandLine, HINSTANCE previous = 0) {
        std::string text = commandLine;
        // A run that a test fails to end would tick on for ever: the alarm
        // ends the test program instead (on Windows, CTest's timeout).
#ifndef _WIN32
        alarm(120);
#endif
        SHORT result = WinMain(instance_, previous, text.data(), SW_SHOWNORMAL);
#ifndef _WIN32
        alarm(0);
#endif
        return result;
    }

    // The visible top-level window with this title, or 0.
    static HWND VisibleWindowTitled(const std::string& title) {
        auto& table = platform::TheDesktop().windows();
        for (HWND h : table.topLevel()) {
            const platform::Window* w = table.find(h);
            if (w && w->title == title && IsWindowVisible(h)) return h;
        }
        return 0;
    }
    static bool SaverUp() { return SaverWindow != 0 && IsWindow(SaverWindow); }
    // The prompt and the wrong-password box both carry the saver's title;
    // the box is the one owned by the prompt.
    static int DialogsUp() {
        int n = 0;
        auto& table = platform::TheDesktop().windows();
        for (HWND h : table.topLevel()) {
            const platform::Window* w = table.find(h);
            n += w && w->title == SaverTitle && IsWindowVisible(h);
        }
        return n;
    }

    void Protect(const std::string& password) {
        WriteIni("PWProtected", "1");
        char stored[21] = {};
        std::strncpy(stored, password.c_str(), 20);
        ScramblePassword(stored);
        WritePrivateProfileString("ScreenSaver", "Password", stored, "control.ini");
    }
    // Once the script so far has run and the prompt is up: cancels it, wakes
    // the saver again and ends the run with the right password.
    void CancelThenEndWith(const std::string& password) {
        host().when([&] { return host().scriptDone(); },
                    [this, password] {
                        host().pressKey(VK_ESCAPE);
                        host().pressKey('B');
                        host().when([] { return DialogsUp() == 1; },
                                    [this, password] {
                                        host().typeText(password);
                                        host().pressKey(VK_RETURN);
                                    });
                    });
    }
    void WriteIni(const char* key, const char* value) {
        WritePrivateProfileString("Screen Saver.Velkaris Varo1 Fac", key, value, "control.ini");
    }
};
