// Runs the module's configuration mode through WinMain on the headless
// host, with steps that wait for one of its dialogs (or a message box) to be
// up and then type or click, and looks at the dialogs and control.ini.
// Steps run in the order they are added; a step added by a step's action
// comes after all those added before it.
#pragma once

#include <map>
#include <string>

#include "platform/user/core/window_class.h"
#include "resources/resource_ids.h"
#include "tests/support/saver_run.h"

class ConfigRunFixture : public SaverRunFixture {
protected:
    static constexpr const char* kSection = "Screen Saver.Velkaris Varo1 Fac";

    void SetUp() override {
        SaverRunFixture::SetUp();
        dialogs_.clear();
        system().observers().dialogCreated = [this](HWND dialog, UINT id) { dialogs_[id] = dialog; };
    }

    HWND Dialog(UINT id) { return dialogs_.count(id) && IsWindow(dialogs_[id]) ? dialogs_[id] : 0; }

    // The dialog from template `id` is on the screen, the one on top, and
    // everything scripted so far has been handled.
    std::function<bool()> Up(UINT id) {
        return [this, id] {
            HWND d = Dialog(id);
            return d && IsWindowVisible(d) && GetActiveWindow() == d && host().scriptDone() && AllPainted();
        };
    }
    std::function<bool()> Settled() {
        return [this] { return host().scriptDone() && AllPainted(); };
    }

    // The message box on the screen (a dialog made without a template), or 0.
    HWND MessageBoxUp() {
        HWND box = Dialog(0);
        return box && IsWindowVisible(box) ? box : 0;
    }
    // A message box is up, and everything scripted so far has been handled.
    std::function<bool()> BoxShown() {
        return [this] { return MessageBoxUp() != 0 && host().scriptDone() && AllPainted(); };
    }
    // Answers the message box that is up, noting its caption and text.
    void AnswerBox(std::string& caption, std::string& text) {
        host().when(BoxShown(), [this, &caption, &text] {
            caption = CaptionOf(MessageBoxUp());
            text = BoxText(MessageBoxUp());
            host().pressKey(VK_RETURN);
        });
    }
    // A message box's caption and text.
    static std::string CaptionOf(HWND window) {
        char text[256] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }
    static std::string BoxText(HWND box) {
        const platform::Window* w = platform::TheDesktop().windows().find(box);
        for (HWND c : w->children) {
            const platform::Window* child = platform::TheDesktop().windows().find(c);
            if (child->className == platform::kStaticClass && !child->title.empty()) return child->title;
        }
        return "";
    }

    std::string FieldText(UINT dialog, SHORT id) {
        char text[64] = {};
        GetDlgItemText(Dialog(dialog), id, text, sizeof text);
        return text;
    }
    bool Enabled(UINT dialog, SHORT id) { return IsWindowEnabled(GetDlgItem(Dialog(dialog), id)) != 0; }
    bool Focused(UINT dialog, SHORT id) { return GetFocus() == GetDlgItem(Dialog(dialog), id); }
    WORD DefaultId(UINT dialog) { return LOWORD(static_cast<DWORD>(SendMessage(Dialog(dialog), DM_GETDEFID, 0, 0))); }

    std::string Ini() { return testing_support::ReadFile(dir_.path() / "control.ini"); }
    void SetIni(const std::string& text) { testing_support::WriteFile(dir_.path() / "control.ini", text); }
    static std::string Stored(const std::string& password) {
        char buffer[21] = {};
        password.copy(buffer, 20);
        ScramblePassword(buffer);
        return buffer;
    }

    // Opens the change-password dialog from the configuration dialog: the
    // switch on first when it is off.
    void OpenChangePassword(bool switchOn) {
        host().when(Up(IDD_CONFIGURE), [this, switchOn] {
            if (switchOn) host().pressKey('K', platform::KeyModifiers{false, false, true});
            host().pressKey('S', platform::KeyModifiers{false, false, true});
        });
    }

    std::map<UINT, HWND> dialogs_;
};
