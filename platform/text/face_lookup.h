// Where the face of a font family is: a file and the face in it. The
// desktop's fontconfig answers where it is built in; otherwise the faces
// are looked for by their file names in the font folders (on Windows, the
// program's data folder).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct FoundFace {
    std::string family;
    std::string file;  // UTF-8
    int index = 0;
    bool bold = false;  // the face is bold itself (else bold is made by emboldening)
};

class FaceLookup {
public:
    virtual ~FaceLookup() = default;
    // The face for `family` at an em of `pixelSize` pixels; a `generic`
    // family ("sans-serif") takes any sans face there is.
    virtual std::optional<FoundFace> find(const std::string& family, bool generic, int pixelSize, bool bold) = 0;
};

// Faces by file name in the given folders: the families the dialogs ask
// for (Liberation Sans, Arimo, DejaVu Sans, Arial), the bold file for bold.
class FontFileLookup final : public FaceLookup {
public:
    // `folders` are UTF-8 names.
    explicit FontFileLookup(std::vector<std::string> folders);
    // Debian's folders of those fonts.
    static std::vector<std::string> SystemFolders();
    std::optional<FoundFace> find(const std::string& family, bool generic, int pixelSize, bool bold) override;

private:
    std::vector<std::string> folders_;
};

// Whether two family names are the same, letter case aside.
bool SameFamily(std::string_view a, std::string_view b);

// fontconfig's answer where the build has it, the font files otherwise.
std::unique_ptr<FaceLookup> DefaultFaceLookup();

}  // namespace platform::text
