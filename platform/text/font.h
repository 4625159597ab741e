// Fonts for the dialogs: a family name and a size in points, found through
// fontconfig or by file name (a metric-compatible face stands in for the
// named one) and
// rasterised by FreeType at the desktop's 96 DPI times a whole scale factor.
// Text is code page 1252; glyph pictures are cached per font and byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/face_lookup.h"

namespace platform::text {

// Mono draws glyphs with hard edges, as the old desktop's rasteriser did;
// Gray draws them antialiased, blended onto what is there.
enum class Rendering { Mono, Gray };

struct FontRequest {
    std::string family = "Arial";
    int points = 8;
    bool bold = false;
    int scale = 1;  // whole high-DPI factor, 1 or more
    Rendering rendering = Rendering::Mono;
};

// The em height in pixels of a font of that many points: points at 96 DPI,
// rounded as the desktop's MulDiv rounds, then times the scale.
int PixelSizeForPoints(int points, int scale);

// One glyph's picture: coverage 0 .. 255 per pixel, placed relative to the
// pen on the baseline.
struct Glyph {
    int advance = 0;  // pixels the pen moves on
    int left = 0;     // from the pen to the picture's first column
    int top = 0;      // from the baseline up to the picture's first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom

    uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

// The font's cell: a line of text is `height` pixels tall with the baseline
// `ascent` pixels below its top. Lines follow each other at `height`.
struct FontMetrics {
    int pixelSize = 0;  // the em
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent
    int externalLeading = 0;
};

class FontFace;  // the FreeType face behind a font

class Font {
public:
    // Fonts come from a FontCatalog; a font without a face is a placeholder
    // that measures like a sans font and draws every character as a box.
    // A font at a scale above 1 takes its cell and advances from the same
    // font at scale 1 (`unscaled`), times the scale, so that text laid out
    // at any scale is the scale-1 layout magnified; only the glyph pictures
    // come from the larger size.
    Font(FontRequest request, std::unique_ptr<FontFace> face, std::shared_ptr<Font> unscaled = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontRequest& request() const { return request_; }
    int scale() const { return request_.scale; }
    // The same font at scale 1 (this one when the scale is 1).
    Font& unscaled() { return unscaled_ ? *unscaled_ : *this; }
    const FontMetrics& metrics() const { return metrics_; }
    int ascent() const { return metrics_.ascent; }
    int height() const { return metrics_.height; }

    // The face found for the request ("Liberation Sans" for "Arial"), and its
    // file; both empty for a placeholder.
    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }
    bool placeholder() const { return face_ == nullptr; }

    // The picture of a code page 1252 byte, rendered once and then cached.
    const Glyph& glyph(unsigned char byte);
    int advance(unsigned char byte) { return glyph(byte).advance; }
    // Width of a single line of code page 1252 text (no prefix handling).
    int TextWidth(std::string_view text);

private:
    Glyph Render(unsigned char byte);
    Glyph PlaceholderGlyph(unsigned char byte) const;

    FontRequest request_;
    std::unique_ptr<FontFace> face_;
    std::shared_ptr<Font> unscaled_;
    FontMetrics metrics_;
    std::string family_;
    std::string file_;
    std::array<std::optional<Glyph>, 256> glyphs_;
};

// The dialog base units of a font, as the 16-bit dialog manager computed
// them: x is the average width of "A".."Z" "a".."z" rounded, y the font's
// height; at a scale above 1, those of the scale-1 font times the scale. A
// dialog unit x is x * baseX / 4 pixels, y is y * baseY / 8.
struct BaseUnits {
    int x = 0;
    int y = 0;
    friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};
BaseUnits DialogBaseUnits(Font& font);

// Finds and keeps fonts. "Arial" resolves to Arial or a metric-compatible
// face (Liberation Sans, Arimo); "MS Sans Serif", "MS Shell Dlg", "Helv",
// "Helvetica" and "System" to the same sans faces; any family that is not
// installed to DejaVu Sans or another sans face. When the lookup finds no
// usable face at all, the catalog says so once through its warning sink and
// hands out placeholder fonts, so the dialogs still work.
class FontCatalog {
public:
    using WarningSink = std::function<void(const std::string& message)>;

    // Warnings go to the sink, or to standard error without one. The faces
    // are found by the lookup given, or by the build's own.
    explicit FontCatalog(WarningSink warn = {}, std::unique_ptr<FaceLookup> lookup = nullptr);
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // Never null; the same request gives the same font object.
    std::shared_ptr<Font> open(const FontRequest& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::text
