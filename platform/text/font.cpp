#include "platform/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <tuple>

#include "platform/kernel/cp1252.h"
#include "platform/kernel/file_system.h"
#include "platform/text/face_lookup.h"
#include "platform/kernel/int_math.h"

namespace platform::text {

namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// One FreeType library, shared by the faces made from it so that it lives
// as long as the last of them.
class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// The families to try for a requested one, most wanted first; the last,
// generic one accepts any sans face there is.
std::vector<std::string> CandidateFamilies(const std::string& family) {
    static const std::vector<std::string> kSans = {"Liberation Sans", "Arimo"};
    const std::string key = Lower(family);
    std::vector<std::string> out;
    if (key == "arial") {
        out = {"Arial"};
        out.insert(out.end(), kSans.begin(), kSans.end());
    } else if (key == "ms sans serif" || key == "ms shell dlg" || key == "helv" || key == "helvetica" ||
               key == "system" || key.empty()) {
        out = kSans;
    } else {
        out = {family};
    }
    out.push_back("DejaVu Sans");
    out.push_back("sans-serif");
    return out;
}

}  // namespace

class FontFace {
public:
    // `bytes` is the font file that `face` reads from: it lives as long.
    FontFace(std::shared_ptr<FreeTypeLibrary> library, std::shared_ptr<const std::string> bytes, FT_Face face,
             FoundFace found, bool emboldenGlyphs)
        : library_(std::move(library)),
          bytes_(std::move(bytes)),
          face_(face),
          found_(std::move(found)),
          embolden_(emboldenGlyphs) {}
    ~FontFace() { FT_Done_Face(face_); }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face get() const { return face_; }
    const FoundFace& found() const { return found_; }
    bool embolden() const { return embolden_; }

private:
    std::shared_ptr<FreeTypeLibrary> library_;
    std::shared_ptr<const std::string> bytes_;
    FT_Face face_;
    FoundFace found_;
    bool embolden_;
};

int PixelSizeForPoints(int points, int scale) { return MulDiv(points, 96, 72) * std::max(scale, 1); }

Font::Font(FontRequest request, std::unique_ptr<FontFace> face, std::shared_ptr<Font> unscaled)
    : request_(std::move(request)), face_(std::move(face)), unscaled_(std::move(unscaled)) {
    request_.scale = std::max(request_.scale, 1);
    if (request_.scale == 1) unscaled_ = nullptr;
    const int em = std::max(PixelSizeForPoints(request_.points, request_.scale), 1);
    if (face_) {
        family_ = face_->found().family;
        file_ = face_->found().file;
    }
    if (unscaled_) {
        const FontMetrics& base = unscaled_->metrics();
        const int s = request_.scale;
        metrics_ = FontMetrics{em, base.ascent * s, base.descent * s, base.height * s, base.externalLeading * s};
        return;
    }
    metrics_.pixelSize = em;
    if (!face_) {
        // Proportions of a common sans face.
        metrics_.ascent = MulDiv(em, 905, 1000);
        metrics_.descent = MulDiv(em, 212, 1000);
        metrics_.height = metrics_.ascent + metrics_.descent;
        return;
    }

    // The cell comes from the face's Windows ascent and descent when it has
    // them (that is what makes a metric-compatible face line up), each scaled
    // to the em and rounded; otherwise from the horizontal header.
    FT_Face f = face_->get();
    const int upem = std::max<int>(f->units_per_EM, 1);
    int ascentUnits = f->ascender;
    int descentUnits = -f->descender;
    int gapUnits = 0;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
    if (hhea) gapUnits = hhea->Line_Gap;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        // External leading: what the header's line spacing has beyond the
        // Windows cell.
        const int hheaLine = f->ascender - f->descender + gapUnits;
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
        gapUnits = std::max(0, hheaLine - (ascentUnits + descentUnits));
    }
    metrics_.ascent = MulDiv(ascentUnits, em, upem);
    metrics_.descent = MulDiv(descentUnits, em, upem);
    metrics_.height = metrics_.ascent + metrics_.descent;
    metrics_.externalLeading = MulDiv(gapUnits, em, upem);
}

Font::~Font() = default;

const Glyph& Font::glyph(unsigned char byte) {
    auto& slot = glyphs_[byte];
    if (!slot) {
        slot = face_ ? Render(byte) : PlaceholderGlyph(byte);
        if (unscaled_) {
            // The larger picture goes in the middle of the magnified cell.
            const int cell = unscaled_->advance(byte) * request_.scale;
            slot->left += (cell - slot->advance) / 2;
            slot->advance = cell;
        }
    }
    return *slot;
}

int Font::TextWidth(std::string_view text) {
    int width = 0;
    for (char c : text) width += advance(static_cast<unsigned char>(c));
    return width;
}

Glyph Font::Render(unsigned char byte) {
    FT_Face f = face_->get();
    const bool mono = request_.rendering == Rendering::Mono;
    const FT_Int32 loadFlags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(f, cp1252::ToUnicode(byte));
    if (FT_Load_Glyph(f, index, loadFlags) != 0) return PlaceholderGlyph(byte);
    FT_GlyphSlot slot = f->glyph;
    if (face_->embolden()) FT_GlyphSlot_Embolden(slot);
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            uint8_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else v = src[x];
            g.coverage[static_cast<size_t>(y) * g.width + x] = v;
        }
    }
    return g;
}

// A hollow box per visible character, so a missing font still shows where
// the text is.
Glyph Font::PlaceholderGlyph(unsigned char byte) const {
    const int em = metrics_.pixelSize;
    Glyph g;
    g.advance = std::max(MulDiv(em, 55, 100), 2);
    if (byte <= 0x20 || byte == 0xA0) return g;
    g.left = request_.scale;
    g.width = std::max(g.advance - 2 * request_.scale, 1);
    g.height = std::max(MulDiv(em, 70, 100), 1);
    g.top = g.height;
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    const int t = request_.scale;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x < t || y < t || x >= g.width - t || y >= g.height - t)
                g.coverage[static_cast<size_t>(y) * g.width + x] = 255;
    return g;
}

BaseUnits DialogBaseUnits(Font& font) {
    if (font.scale() > 1) {
        const BaseUnits base = DialogBaseUnits(font.unscaled());
        return BaseUnits{base.x * font.scale(), base.y * font.scale()};
    }
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int extent = font.TextWidth(kLetters);
    return BaseUnits{(extent / 26 + 1) / 2, font.height()};
}

struct FontCatalog::Impl {
    WarningSink warn;
    std::shared_ptr<FreeTypeLibrary> library;
    std::unique_ptr<FaceLookup> lookup;
    bool libraryTried = false;
    bool warnedNoFont = false;
    std::map<std::tuple<std::string, int, bool, int, Rendering>, std::shared_ptr<Font>> fonts;
    // The font files read so far, by name: the faces of every size share them.
    std::map<std::string, std::shared_ptr<const std::string>> files;

    void Warn(const std::string& message) {
        if (warn) warn(message);
        else std::cerr << "velkaris: " << message << "\n";
    }

    // The bytes of the font file named `file` (UTF-8), or nothing.
    std::shared_ptr<const std::string> FileBytes(const std::string& file) {
        auto& kept = files[file];
        if (!kept) {
            constexpr size_t kLargestFont = 64u << 20;
            const auto path = std::filesystem::path(std::u8string(file.begin(), file.end()));
            FileText read = ReadWholeFile(path, kLargestFont);
            if (read.status != FileText::Status::Read) return nullptr;
            kept = std::make_shared<const std::string>(std::move(read.text));
        }
        return kept;
    }

    std::unique_ptr<FontFace> OpenFace(const FontRequest& request) {
        if (!libraryTried) {
            libraryTried = true;
            library = std::make_shared<FreeTypeLibrary>();
        }
        if (!library->get()) return nullptr;
        const int em = std::max(PixelSizeForPoints(request.points, request.scale), 1);
        const auto candidates = CandidateFamilies(request.family);
        for (size_t i = 0; i < candidates.size(); ++i) {
            auto found = lookup->find(candidates[i], i + 1 == candidates.size(), em, request.bold);
            if (!found) continue;
            // The file is read through the platform's files rather than
            // opened by FreeType, which takes a narrow name: on Windows that
            // is the code page's, and a folder named outside it is not found.
            auto bytes = FileBytes(found->file);
            if (!bytes) continue;
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(library->get(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                                   static_cast<FT_Long>(bytes->size()), found->index, &face) != 0)
                continue;
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
                FT_Done_Face(face);
                continue;
            }
            const bool embolden = request.bold && !found->bold;
            return std::make_unique<FontFace>(library, std::move(bytes), face, std::move(*found), embolden);
        }
        return nullptr;
    }
};

FontCatalog::FontCatalog(WarningSink warn, std::unique_ptr<FaceLookup> lookup) : impl_(std::make_unique<Impl>()) {
    impl_->warn = std::move(warn);
    impl_->lookup = lookup ? std::move(lookup) : DefaultFaceLookup();
}

FontCatalog::~FontCatalog() = default;

std::shared_ptr<Font> FontCatalog::open(const FontRequest& request) {
    auto key = std::make_tuple(Lower(request.family), request.points, request.bold, std::max(request.scale, 1),
                               request.rendering);
    auto it = impl_->fonts.find(key);
    if (it != impl_->fonts.end()) return it->second;
    std::shared_ptr<Font> unscaled;
    if (request.scale > 1) {
        FontRequest base = request;
        base.scale = 1;
        unscaled = open(base);
    }
    auto face = impl_->OpenFace(request);
    if (!face && !impl_->warnedNoFont) {
        impl_->warnedNoFont = true;
#ifdef _WIN32
        impl_->Warn("no usable font found for \"" + request.family +
                    "\" (the folder velkaris beside the program holds no scalable sans-serif face); dialog "
                    "texts are shown as boxes. The program's font files belong there.");
#else
        impl_->Warn("no usable font found for \"" + request.family +
                    "\" (no scalable sans-serif face is installed); dialog texts "
                    "are shown as boxes. Installing the package fonts-liberation fixes this.");
#endif
    }
    auto font = std::make_shared<Font>(request, std::move(face), std::move(unscaled));
    impl_->fonts.emplace(std::move(key), font);
    return font;
}

}  // namespace platform::text
