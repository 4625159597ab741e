// Faces found through fontconfig, the desktop's catalog of fonts.
#include <fontconfig/fontconfig.h>

#include "platform/text/face_finder.h"

namespace platform::text {

namespace {

bool HasFamily(FcPattern* pattern, const std::string& wanted) {
    const std::string key = FamilyKey(wanted);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FamilyKey(reinterpret_cast<const char*>(name)) == key) return true;
    return false;
}

class FontconfigFinder final : public FaceFinder {
public:
    explicit FontconfigFinder(FcConfig* config) : config_(config) {}
    ~FontconfigFinder() override { FcConfigDestroy(config_); }
    FontconfigFinder(const FontconfigFinder&) = delete;
    FontconfigFinder& operator=(const FontconfigFinder&) = delete;

    std::optional<FoundFace> find(const std::string& family, bool anyFamily, int pixelSize, bool bold) override {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return std::nullopt;

        std::optional<FoundFace> found;
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
            (anyFamily || HasFamily(match, family))) {
            FoundFace face;
            face.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
            FcChar8* name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                face.family = reinterpret_cast<const char*>(name);
            int weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            face.bold = weight >= FC_WEIGHT_BOLD;
            found = face;
        }
        FcPatternDestroy(match);
        return found;
    }

    std::string whenNoneFound() const override {
        return "(fontconfig offers no scalable sans-serif face); dialog texts are shown as boxes. Installing the "
               "package fonts-liberation fixes this.";
    }

private:
    FcConfig* config_;
};

}  // namespace

std::unique_ptr<FaceFinder> SystemFaceFinder() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return nullptr;
    return std::make_unique<FontconfigFinder>(config);
}

}  // namespace platform::text
