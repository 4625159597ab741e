// WinHelp: finding and reading help files, and the help window's life.
#include <cstddef>
#include <cstdio>
#include <filesystem>

#include "platform/kernel/faults.h"
#include "platform/kernel/file_system.h"
#include "platform/user.h"
#include "platform/user/core/window_calls.h"
#include "platform/user/core/window_core.h"
#include "platform/user/help/help_engine.h"

namespace platform {

namespace {
// A help file is a few pages of text; anything far larger is not one.
constexpr std::size_t kLargestHelpFile = 1 << 20;
}  // namespace

std::optional<std::filesystem::path> HelpEngine::locate(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    auto usable = [&](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); };
    const std::filesystem::path given(name);
    if (given.has_parent_path()) return usable(given) ? std::optional(given) : std::nullopt;
    for (const auto& folder : folders_)
        if (usable(folder / given)) return folder / given;
    return std::nullopt;
}

std::optional<user::HelpFile> HelpEngine::load(const std::string& name) const {
    const auto path = locate(name);
    if (!path) return std::nullopt;
    // A file that is there but cannot be shown says why on standard error,
    // for whoever looks after it; the user sees the box of the failed request.
    auto unusable = [&](const std::string& why) {
        std::fprintf(stderr, "velkaris: %s: %s\n", path->string().c_str(), why.c_str());
        return std::nullopt;
    };
    // Read through one descriptor: a file that changed since it was found is
    // read as it is now, or not at all.
    const FileText read = ReadWholeFile(*path, kLargestHelpFile);
    if (read.status == FileText::Status::TooLarge) return unusable("the help file is larger than 1 MB");
    if (read.status != FileText::Status::Read) return unusable("cannot read the help file");
    std::string error;
    auto file = user::ParseHelpFile(read.text, error);
    if (!file) return unusable(error);
    return file;
}

namespace user {

BOOL WinHelp(WindowCore& core, HelpEngine& help, HWND owner, LPCSTR helpFile, UINT command, DWORD data) {
    if (core.faults().shouldFail(Fault::WinHelp)) return FALSE;
    switch (command) {
    case HELP_QUIT:
        if (help.window && IsWindow(core, help.window)) DestroyWindow(core, help.window);
        help.window = 0;
        return TRUE;
    case HELP_CONTEXT:
    case HELP_CONTENTS: {
        const auto file = help.load(helpFile ? helpFile : "");
        if (!file) return FALSE;
        const HelpTopic* topic = command == HELP_CONTEXT ? file->find(data) : &file->topics.front();
        if (!topic) return FALSE;
        ShowHelpTopic(core, help, *file, topic->context, owner);
        return help.window ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

}  // namespace user
}  // namespace platform
