// Fonts for the dialogs: fontconfig look-up, the cell, dialog base units,
// scaling, and the placeholder when no font can be found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "tests/support/test_support.h"
#include "tests/support/ci.h"

namespace {

using platform::text::BaseUnits;
using platform::text::DialogBaseUnits;
using platform::text::Font;
using platform::text::FontCatalog;
using platform::text::FontRequest;
using platform::text::Rendering;

FontCatalog& Catalog() {
    static FontCatalog catalog;
    return catalog;
}

// Counts pixels with any coverage at all, so a faint grey pixel weighs as much as a full one.
int Ink(const platform::text::Glyph& g) {
    int n = 0;
    for (uint8_t c : g.coverage) n += c != 0;
    return n;
}

// A point is 1/72 inch, so 8 points are 8 * 96 / 72 = 10.67, rounded to 11 pixels. The scale
// multiplies the rounded size: 8 points at scale 2 give 22, where rounding last would give 21. A
// scale of 0 counts as 1.
TEST(TextFont, PointsBecomePixelsAt96DpiTimesTheScale) {
    struct Case {
        int points, scale, pixels;
    };
    for (const Case& c : {Case{8, 1, 11}, Case{9, 1, 12}, Case{10, 1, 13}, Case{12, 1, 16}, Case{8, 2, 22},
                          Case{8, 3, 33}, Case{8, 0, 11}}) {
        EXPECT_EQ(platform::text::PixelSizeForPoints(c.points, c.scale), c.pixels)
            << c.points << " pt at scale " << c.scale;
    }
}

TEST(TextFont, Arial8PointIsAMetricCompatibleFace) {
    auto font = Catalog().open({"Arial", 8});
    ASSERT_FALSE(font->placeholder());
    EXPECT_FALSE(font->file().empty());
    // These families share Arial's advance widths, so texts wrap alike whichever of them the
    // system offers.
    const std::vector<std::string> compatible = {"Arial", "Liberation Sans", "Arimo"};
    EXPECT_NE(std::find(compatible.begin(), compatible.end(), font->family()), compatible.end()) << font->family();
    EXPECT_EQ(font->metrics().pixelSize, 11);
    // The same request gives the same font, with its glyph cache.
    EXPECT_EQ(Catalog().open({"arial", 8}).get(), font.get());
    // Letter case in a family name does not matter to the cache, but weight does: bold must be a
    // font of its own.
    EXPECT_NE(Catalog().open({"Arial", 8, true}).get(), font.get());
}

TEST(TextFont, LiberationSans8PointCellAndBaseUnits) {
    auto font = Catalog().open({"Arial", 8});
    // The numbers below hold for this one face; another metric-compatible face may round its cell
    // or hint its widths differently.
    if (font->family() != "Liberation Sans")
        SKIP_UNLESS_ON_CI("measured on Liberation Sans, and the font found is " + font->family());
    // Windows ascent 1854 and descent 434 of 2048 units at an 11-pixel em.
    EXPECT_EQ(font->ascent(), 10);
    // 434 * 11 / 2048 = 2.33 rounds to 2, and 1854 * 11 / 2048 = 9.96 rounds to 10, which makes
    // the cell 12 high.
    EXPECT_EQ(font->metrics().descent, 2);
    EXPECT_EQ(font->height(), 12);
    // "A".."Z" "a".."z" are 322 pixels wide with the face's own hinting.
    EXPECT_EQ(font->TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 322);
    // The horizontal unit is the average letter width: 322 / 52 = 6.19, taken as 6. The vertical
    // unit is the cell height.
    EXPECT_EQ(DialogBaseUnits(*font), (BaseUnits{6, 12}));
    // Gray rendering measures the same cell.
    auto gray = Catalog().open({"Arial", 8, false, 1, Rendering::Gray});
    EXPECT_EQ(gray->height(), 12);
    EXPECT_EQ(DialogBaseUnits(*gray).y, 12);
}

TEST(TextFont, DialogFamiliesAndMissingOnesGiveARealSansFace) {
    for (const char* family : {"MS Sans Serif", "Helv", "System", "MS Shell Dlg", "No Such Family 4711", ""}) {
        auto font = Catalog().open({family, 8});
        EXPECT_FALSE(font->placeholder()) << family;
        // The search is case-sensitive and also catches "MS Sans Serif", so a font must report the
        // family it really uses, not echo the one asked for.
        EXPECT_EQ(font->family().find("Serif"), std::string::npos) << family << " gave " << font->family();
        const BaseUnits units = DialogBaseUnits(*font);
        // Ranges rather than exact values, because the fallback face depends on the system.
        EXPECT_GE(units.x, 5) << family;
        EXPECT_LE(units.x, 8) << family;
        EXPECT_GE(units.y, 11) << family;
        EXPECT_LE(units.y, 15) << family;
        EXPECT_GT(Ink(font->glyph('A')), 0) << family;
    }
}

TEST(TextFont, BoldCaptionFontHasHeavierStrokes) {
    auto regular = Catalog().open({"System", 10});
    auto bold = Catalog().open({"System", 10, true});
    ASSERT_FALSE(bold->placeholder());
    // An "l" is little more than one upright stroke, so its ink is a direct measure of stroke
    // thickness.
    EXPECT_GT(Ink(bold->glyph('l')), Ink(regular->glyph('l')));
    EXPECT_GE(bold->TextWidth("VELKARIS"), regular->TextWidth("VELKARIS"));
}

TEST(TextFont, ScaledFontIsTheScaleOneLayoutMagnified) {
    auto one = Catalog().open({"Arial", 8});
    for (int scale : {2, 3}) {
        auto big = Catalog().open({"Arial", 8, false, scale});
        // A scaled font points back to the very object the catalog gives for scale 1, not to an
        // equal copy.
        EXPECT_EQ(&big->unscaled(), one.get());
        EXPECT_EQ(big->metrics().pixelSize, 11 * scale);
        EXPECT_EQ(big->ascent(), one->ascent() * scale);
        EXPECT_EQ(big->height(), one->height() * scale);
        const BaseUnits units = DialogBaseUnits(*one);
        // With units of 6 and 12 this gives 12 and 24 at scale 2, and 18 and 36 at scale 3.
        EXPECT_EQ(DialogBaseUnits(*big), (BaseUnits{units.x * scale, units.y * scale}));
        const std::string text = "Kennwort: Bildschirmschoner \xE4\xDF\x80";
        const auto small = platform::text::CharBoundaries(*one, text);
        const auto large = platform::text::CharBoundaries(*big, text);
        ASSERT_EQ(small.size(), large.size());
        // Boundaries are exact multiples, not merely close ones. If larger glyphs brought their
        // own advances, a text could wrap at another word when magnified.
        for (size_t i = 0; i < small.size(); ++i) EXPECT_EQ(large[i], small[i] * scale) << i;
        // The pictures are drawn at the larger size, not enlarged.
        const auto& h1 = one->glyph('H');
        const auto& h2 = big->glyph('H');
        EXPECT_NEAR(h2.height, h1.height * scale, scale);
        // Ink grows with the area, so at scale 2 about four times as much is expected and more
        // than twice is demanded.
        EXPECT_GT(Ink(h2), Ink(h1) * scale * scale / 2);
    }
}

// With a fontconfig set-up that knows no fonts at all, the catalog says so
// once, in words a user can act on, and its fonts still measure and draw.
TEST(TextFont, NoFontsAtAllGivesAPlaceholderAndOneWarning) {
    testing_support::TempDir dir;
    // The configuration names a cache folder but no font folder, so fontconfig starts up properly
    // and then knows no fonts.
    const auto config = dir.path() / "fonts.conf";
    testing_support::WriteFile(config, "<?xml version=\"1.0\"?>\n<fontconfig>\n<cachedir>" +
                                           (dir.path() / "cache").string() + "</cachedir>\n</fontconfig>\n");
    const char* old = std::getenv("FONTCONFIG_FILE");
    // Copied before setenv, which may overwrite the text that getenv pointed to. After that, old
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);

    std::vector<std::string> warnings;
    {
        // A catalog of its own, created after the variable is set, since the shared one may
        // already hold real fonts. The block ends its life before the environment is restored.
        FontCatalog empty([&](const std::string& m) { warnings.push_back(m); });
        auto arial = empty.open({"Arial", 8});
        auto system = empty.open({"System", 10, true});
        EXPECT_TRUE(arial->placeholder());
        EXPECT_TRUE(system->placeholder());
        EXPECT_GT(arial->height(), 8);
        EXPECT_GT(arial->TextWidth("Kennwort"), 0);
        EXPECT_GT(Ink(arial->glyph('K')), 0);
        // The placeholder keeps a space blank, so words stay apart.
        EXPECT_EQ(Ink(arial->glyph(' ')), 0);
        const BaseUnits units = DialogBaseUnits(*arial);
        EXPECT_GT(units.x, 0);
        EXPECT_GT(units.y, 0);
    }
    // Later tests in the process need the real fonts back. The block above uses only EXPECT
    // checks, because a failing ASSERT would return before this point and leave the variable
    // changed.
    if (old) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");

    // Two fonts were opened without success, yet the catalog warned once. ASSERT, since the next
    // lines index the list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Arial"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("fonts-liberation"), std::string::npos) << warnings[0];
}

}  // namespace
