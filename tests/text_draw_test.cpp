// Code page 1252 and drawing text: glyphs for the accented letters and the
// euro sign, clipping, colour and blending, prefix underlines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/gdi/canvas.h"
#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::Pixel;
using platform::gdi::Surface;
using platform::text::DrawTextLayout;
using platform::text::DrawTextLine;
using platform::text::Font;
using platform::text::FontCatalog;
using platform::text::LayoutText;
using platform::text::Rendering;

// Red, green and blue are equal here, so a blend towards a colour whose red and green also match
// keeps those two equal. The tests count a pixel as drawn when it differs from this.
constexpr Pixel kGrey = 0xC0C0C0;

// One catalog for the tests below, built on first use. Arial8 returns a reference taken through a
// temporary handle, so the font stays valid only because the catalog holds on to it.
FontCatalog& Catalog() {
    static FontCatalog catalog;
    return catalog;
}

Font& Arial8(Rendering rendering = Rendering::Mono) { return *Catalog().open({"Arial", 8, false, 1, rendering}); }

// The literal is split after \xFC because a hex escape swallows every hex digit that follows:
// joined up, the "be" of "ber" would become part of the escape.
const char kPrompt[] =
    "Der Bildschirmschoner, den Sie verwenden, verf\xFCgt \xFC"
    "ber einen Kennwortschutz.\n\nGeben Sie bitte das Kennwort ein.";

TEST(TextDraw, AccentedLettersAndEuroHaveTheirOwnGlyphs) {
    Font& font = Arial8();
    // In code page 1252 these bytes are ä, ß, the euro sign and ü.
    for (unsigned char byte : {0xE4, 0xDF, 0x80, 0xFC}) {
        const auto& g = font.glyph(byte);
        int ink = 0;
        for (uint8_t c : g.coverage) ink += c != 0;
        EXPECT_GT(ink, 4) << int(byte);
        EXPECT_GT(g.advance, 0) << int(byte);
    }
    // The dots of "ä" stand above "a"; "ß" reaches up like "l".
    EXPECT_GT(font.glyph(0xE4).top, font.glyph('a').top);
    // The dots add height and no width, so ä moves the pen exactly as far as a.
    EXPECT_EQ(font.glyph(0xE4).advance, font.glyph('a').advance);
    EXPECT_GT(font.glyph(0xDF).top, font.glyph('a').top);
    // The euro sign is a picture of its own, not the face's missing-glyph box.
    const auto& euro = font.glyph(0x80);
    // Code page 1252 assigns no character to 0x81, so it shows what the face draws for a missing
    // glyph. The widths are compared too, since equal coverage bytes in rows of another length are
    // another picture.
    const auto& missing = font.glyph(0x81);
    EXPECT_TRUE(euro.coverage != missing.coverage || euro.width != missing.width);
}

TEST(TextDraw, DrawingStaysInsideTheClip) {
    Font& font = Arial8();
    const auto layout = LayoutText(font, kPrompt, {210});
    Surface surface(260, 80, kGrey);
    // Left, top, right, bottom, with the last two exclusive. The text starts at 20, 4, so the box
    // cuts into the first line from the left and from above, and into the wrapped text on the
    // other sides.
    const Box clip{30, 10, 120, 30};
    Canvas canvas(surface, clip);
    DrawTextLayout(canvas, font, layout, 20, 4, 0x000000);
    int inside = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.at(x, y) == kGrey) continue;
            EXPECT_TRUE(clip.contains(x, y)) << x << "," << y;
            ++inside;
        }
    // Without this a drawing call that did nothing would pass the loop above.
    EXPECT_GT(inside, 50);
    EXPECT_FALSE(canvas.changed().empty());
    // Intersecting with the clip leaves the box as it is only if it already lies within the clip.
    EXPECT_EQ(platform::gdi::Intersect(canvas.changed(), clip), canvas.changed());

    // The surface-and-box form clips the same way; a box off the surface
    // draws nothing.
    Surface again(260, 80, kGrey);
    DrawTextLayout(again, clip, font, layout, 20, 4, 0x000000);
    EXPECT_EQ(again.pixels(), surface.pixels());
    Surface none(40, 40, kGrey);
    // The two calls miss for different reasons: first the box is off the surface though the text
    // would cross it, then the box covers the surface but the text ends far left of and above it.
    DrawTextLayout(none, Box{100, 100, 200, 200}, font, layout, -10, -5, 0x000000);
    DrawTextLayout(none, Box{0, 0, 40, 40}, font, layout, -500, -500, 0x000000);
    EXPECT_EQ(none.pixels(), Surface(40, 40, kGrey).pixels());
}

TEST(TextDraw, MonoIsTwoColoursGrayBlendsOntoTheBackground) {
    const auto colours = [](Rendering rendering) {
        Surface surface(120, 20, kGrey);
        Canvas canvas(surface, Box{0, 0, 120, 20});
        DrawTextLine(canvas, Arial8(rendering), 2, 2, "Kennwort \xE4\xDF", 0x000080);
        return std::set<Pixel>(surface.pixels().begin(), surface.pixels().end());
    };
    EXPECT_EQ(colours(Rendering::Mono), (std::set<Pixel>{kGrey, 0x000080}));
    const auto gray = colours(Rendering::Gray);
    // At least five colours means three or more shades besides the background and the full text
    // colour.
    EXPECT_GT(gray.size(), 4u);
    for (Pixel p : gray) {  // every blend lies between the two colours
        // From 0xC0C0C0 to 0x000080 red and green both run from C0 to 0 and stay equal, while blue
        // runs only from C0 to 80. Red is taken without a mask, so a stray bit above the 24 colour
        // bits fails here as well.
        EXPECT_EQ(p >> 16, (p >> 8) & 0xFF);
        EXPECT_LE(p & 0xFF, 0xC0u);
        EXPECT_GE(p & 0xFF, 0x80u);
    }
}

TEST(TextDraw, PrefixUnderlineSpansItsCharacter) {
    Font& font = Arial8();
    // The row is relative to the top of the line: at or below the baseline, yet still inside the
    // cell, so that it cannot touch a following line.
    const auto underlineRow = platform::text::PrefixUnderline(font).top;
    EXPECT_GE(underlineRow, font.ascent());
    EXPECT_LT(underlineRow, font.height());
    const auto draw = [&](const char* text) {
        Surface surface(80, 20, kGrey);
        Canvas canvas(surface, Box{0, 0, 80, 20});
        DrawTextLayout(canvas, font, LayoutText(font, text), 5, 3, 0x000000);
        return surface;
    };
    const Surface with = draw("Kenn&wort:");
    const Surface without = draw("Kennwort:");
    // The layout is drawn at x = 5 and "&" takes no room, so the underline starts after "Kenn" and
    // runs for the advance of "w".
    const int start = 5 + font.TextWidth("Kenn");
    const int end = start + font.advance('w');
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            // Exactly one row, at y = 3 plus the underline's row. Every other pixel must match the
            // text without a prefix, which also shows that the "&" shifts nothing.
            const bool onLine = y == 3 + underlineRow && x >= start && x < end;
            if (onLine) EXPECT_EQ(with.at(x, y), 0x000000u) << x;
            else EXPECT_EQ(with.at(x, y), without.at(x, y)) << x << "," << y;
        }
}

TEST(TextDraw, ScaledTextFillsTheMagnifiedCell) {
    auto& one = Arial8();
    auto big = Catalog().open({"Arial", 8, false, 2});
    const auto inkBox = [](Font& font, int scale) {
        Surface surface(200 * scale, 20 * scale, kGrey);
        Canvas canvas(surface, Box{0, 0, surface.width(), surface.height()});
        DrawTextLine(canvas, font, 0, 0, "Kennwort", 0);
        return canvas.changed();
    };
    const Box a = inkBox(one, 1);
    const Box b = inkBox(*big, 2);
    // Glyphs are rendered anew at the larger size, so edges may round differently. A width or
    // height takes that error from two edges, a top from one, hence the tighter limit on the last
    // check.
    EXPECT_NEAR(b.width(), a.width() * 2, 3);
    EXPECT_NEAR(b.height(), a.height() * 2, 3);
    EXPECT_NEAR(b.top, a.top * 2, 2);
}

}  // namespace
