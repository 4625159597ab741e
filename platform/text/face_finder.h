// Where the file of a font face is found for a family: fontconfig's
// catalog on Linux, the font files shipped in the program's data folder on
// Windows (face_finder_fontconfig.cpp, face_finder_win32.cpp).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

struct FoundFace {
    std::string family;
    std::string file;
    int index = 0;
    bool bold = false;
    // The file's bytes when the finder read them itself (FreeType then
    // reads the face from memory); null when FreeType opens `file`.
    std::shared_ptr<const std::string> bytes;
};

class FaceFinder {
public:
    virtual ~FaceFinder() = default;
    // A scalable face of the family at about that pixel size, bold or
    // regular; with `anyFamily`, whatever face stands in for the family.
    virtual std::optional<FoundFace> find(const std::string& family, bool anyFamily, int pixelSize, bool bold) = 0;
    // What the user can do when no face at all is found, for the warning.
    virtual std::string whenNoneFound() const = 0;
};

// A family name as the finders compare it: in lower case.
std::string FamilyKey(std::string_view family);

// The system's finder (null when it cannot be had).
std::unique_ptr<FaceFinder> SystemFaceFinder();

// The faces of the font files (.ttf, .otf) in a folder, found by the family
// and style names they carry.
std::unique_ptr<FaceFinder> FolderFaceFinder(const std::filesystem::path& folder);

}  // namespace platform::text
