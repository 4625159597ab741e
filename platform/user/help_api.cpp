// WinHelp: finding and reading help files, and the help window's life.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kernel/faults.h"
#include "platform/user.h"
#include "platform/user/access.h"
#include "platform/user/help_engine.h"

namespace platform {

namespace {
// A help file is a few pages of text; anything far larger is not one.
constexpr std::uintmax_t kLargestHelpFile = 1 << 20;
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
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec) return unusable("cannot read the help file");
    if (size > kLargestHelpFile) return unusable("the help file is larger than 1 MB");
    std::ifstream in(*path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return unusable("cannot read the help file");
    std::string error;
    auto file = user::ParseHelpFile(text, error);
    if (!file) return unusable(error);
    return file;
}

}  // namespace platform

using platform::user::Sys;

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data) {
    if (platform::TheDesktop().faults().shouldFail(platform::Fault::WinHelp)) return FALSE;
    platform::HelpEngine& help = Sys().help();
    switch (command) {
        case HELP_QUIT:
            if (help.window && IsWindow(help.window)) DestroyWindow(help.window);
            help.window = 0;
            return TRUE;
        case HELP_CONTEXT:
        case HELP_CONTENTS: {
            const auto file = help.load(helpFile ? helpFile : "");
            if (!file) return FALSE;
            const platform::user::HelpTopic* topic =
                command == HELP_CONTEXT ? file->find(data) : &file->topics.front();
            if (!topic) return FALSE;
            platform::user::ShowHelpTopic(*file, topic->context, owner);
            return help.window ? TRUE : FALSE;
        }
        default: return FALSE;
    }
}
