#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/text/face_lookup.h"

namespace platform::text {

namespace {

struct FamilyFiles {
    const char* family;
    const char* regular;
    const char* bold;
};

// The sans faces in the order a generic request takes them.
constexpr FamilyFiles kFamilies[] = {
    {"Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"Arimo", "Arimo-Regular.ttf", "Arimo-Bold.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Arial", "Arial.ttf", "Arial_Bold.ttf"},
};

// Names are UTF-8 on every system (on Windows not the code page's).
bool IsFile(const std::string& path) {
    std::error_code failed;
    return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(path.begin(), path.end())), failed);
}

}  // namespace

bool SameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

FontFileLookup::FontFileLookup(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::vector<std::string> FontFileLookup::SystemFolders() {
    return {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2",
            "/usr/share/fonts/truetype/croscore", "/usr/share/fonts/truetype/dejavu",
            "/usr/share/fonts/truetype/msttcorefonts"};
}

std::optional<FoundFace> FontFileLookup::find(const std::string& family, bool generic, int, bool bold) {
    const auto path = [&](const char* name) -> std::optional<std::string> {
        for (const std::string& folder : folders_)
            if (IsFile(folder + "/" + name)) return folder + "/" + name;
        return std::nullopt;
    };
    for (const FamilyFiles& f : kFamilies) {
        if (!generic && !SameFamily(family, f.family)) continue;
        // The bold file for bold, else the regular one (emboldened).
        if (bold)
            if (auto file = path(f.bold)) return FoundFace{f.family, *file, 0, true};
        if (auto file = path(f.regular)) return FoundFace{f.family, *file, 0, false};
    }
    return std::nullopt;
}

// Windows' is in face_files_win32.cpp.
#if !defined(VELKARIS_FONTCONFIG) && !defined(_WIN32)
std::unique_ptr<FaceLookup> DefaultFaceLookup() {
    return std::make_unique<FontFileLookup>(FontFileLookup::SystemFolders());
}
#endif

}  // namespace platform::text
