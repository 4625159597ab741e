// The platform's help engine, reached through WinHelp: where help files are
// found, and the one help window that shows their topics.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/core/window_class.h"
#include "platform/user/help/help_file.h"

namespace platform {

class WindowCore;

class HelpEngine {
public:
    // A help file named without a folder is looked for in these, in order
    // (beside the program, then the installed data folder).
    void setFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }
    const std::vector<std::filesystem::path>& folders() const { return folders_; }
    // The file a name stands for; nothing when there is no such file.
    std::optional<std::filesystem::path> locate(const std::string& name) const;
    // The file read and parsed; nothing when it cannot be had.
    std::optional<user::HelpFile> load(const std::string& name) const;

    HWND window = 0;  // the help window while it is open

    // A fresh instance: the folders stay.
    void reset() { window = 0; }

private:
    std::vector<std::filesystem::path> folders_;
};

namespace user {

// The class of the help window, its procedure working on `core` and `help`.
WindowClass HelpWindowClass(WindowCore& core, HelpEngine& help);

// Shows a topic of a help file in the help window, which is made beside
// `owner` (the window that asked) when there is none, and brings the window
// to the front.
void ShowHelpTopic(WindowCore& core, HelpEngine& help, const HelpFile& file, DWORD context, HWND owner);

// The help window's class procedure.
LRESULT HelpWindowProc(WindowCore& core, HelpEngine& help, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WinHelp of user.h, with the help engine it works on.
BOOL WinHelp(WindowCore& core, HelpEngine& help, HWND owner, LPCSTR helpFile, UINT command, DWORD data);

}  // namespace user
}  // namespace platform
