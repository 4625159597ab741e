// Faces found among the font files of one folder, by the names they carry.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/kernel/file_system.h"
#include "platform/text/face_finder.h"

namespace platform::text {

namespace {

// A font file larger than this is not taken for one.
constexpr size_t kMaxFontFile = size_t{64} << 20;

bool IsFontFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

class FolderFinder final : public FaceFinder {
public:
    explicit FolderFinder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<FoundFace> find(const std::string& family, bool anyFamily, int pixelSize, bool bold) override {
        (void)pixelSize;  // every face here is scalable
        if (!read_) readFolder();
        const std::string wanted = FamilyKey(family);
        const FoundFace* regular = nullptr;
        for (const FoundFace& face : faces_) {
            if (!anyFamily && FamilyKey(face.family) != wanted) continue;
            if (face.bold == bold) return face;
            if (!regular && !face.bold) regular = &face;  // made bold when drawn
        }
        if (regular) return *regular;
        if (anyFamily && !faces_.empty()) return faces_.front();
        return std::nullopt;
    }

    std::string whenNoneFound() const override {
        return "(the folder " + folder_.string() +
               " holds no scalable font); dialog texts are shown as boxes. The program's font files belong "
               "there.";
    }

private:
    // The names of every face of every font file in the folder, in the
    // order of the files' names.
    void readFolder() {
        read_ = true;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
            if (IsFontFile(it->path())) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        for (const auto& file : files) {
            FileText text = ReadWholeFile(file, kMaxFontFile);
            if (text.status != FileText::Status::Read) continue;
            auto bytes = std::make_shared<const std::string>(std::move(text.text));
            FT_Long count = 1;
            for (FT_Long index = 0; index < count; ++index) {
                FT_Face face = nullptr;
                if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                                       static_cast<FT_Long>(bytes->size()), index, &face) != 0)
                    break;
                count = face->num_faces;
                const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
                if (FT_IS_SCALABLE(face) && face->family_name && !italic) {
                    FoundFace found;
                    found.family = face->family_name;
                    found.file = file.string();
                    found.index = static_cast<int>(index);
                    found.bold = face->style_flags & FT_STYLE_FLAG_BOLD;
                    found.bytes = bytes;
                    faces_.push_back(std::move(found));
                }
                FT_Done_Face(face);
            }
        }
        FT_Done_FreeType(library);
    }

    std::filesystem::path folder_;
    bool read_ = false;
    std::vector<FoundFace> faces_;
};

}  // namespace

std::string FamilyKey(std::string_view family) {
    std::string key(family);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::unique_ptr<FaceFinder> FolderFaceFinder(const std::filesystem::path& folder) {
    return std::make_unique<FolderFinder>(folder);
}

}  // namespace platform::text
