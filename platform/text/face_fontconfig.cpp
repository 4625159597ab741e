#ifdef VELKARIS_FONTCONFIG

#include <fontconfig/fontconfig.h>

#include "platform/text/face_lookup.h"

namespace platform::text {

namespace {

bool HasFamily(FcPattern* pattern, const std::string& wanted) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameFamily(reinterpret_cast<const char*>(name), wanted)) return true;
    return false;
}

// The desktop's fonts as fontconfig knows them, loaded at the first request.
class FontconfigLookup final : public FaceLookup {
public:
    FontconfigLookup() = default;
    ~FontconfigLookup() override {
        if (config_) FcConfigDestroy(config_);
    }
    FontconfigLookup(const FontconfigLookup&) = delete;
    FontconfigLookup& operator=(const FontconfigLookup&) = delete;

    std::optional<FoundFace> find(const std::string& family, bool generic, int pixelSize, bool bold) override {
        if (!tried_) {
            tried_ = true;
            config_ = FcInitLoadConfigAndFonts();
        }
        if (!config_) return std::nullopt;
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
            (generic || HasFamily(match, family))) {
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

private:
    FcConfig* config_ = nullptr;
    bool tried_ = false;
};

}  // namespace

std::unique_ptr<FaceLookup> DefaultFaceLookup() { return std::make_unique<FontconfigLookup>(); }

}  // namespace platform::text

#endif
