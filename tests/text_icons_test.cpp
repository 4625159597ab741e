// The stock icons: size, transparency, colours, scaling, and drawing onto a
// surface.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/canvas.h"
#include "platform/text/icon_pictures.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::Pixel;
using platform::gdi::Surface;
using platform::text::IconImage;
using platform::text::IconPicture;
using platform::text::MakeIcon;

// In the order of the stock ids 32512 to 32516.
const IconPicture kAll[] = {IconPicture::Application, IconPicture::Hand, IconPicture::Question,
                            IconPicture::Exclamation, IconPicture::Asterisk};

// Pixels the mask leaves out are skipped, so whatever colour is stored beneath the transparent
// part does not count.
std::set<Pixel> OpaqueColours(const IconImage& icon) {
    std::set<Pixel> out;
    for (int y = 0; y < icon.size(); ++y)
        for (int x = 0; x < icon.size(); ++x)
            if (icon.opaque(x, y)) out.insert(icon.pixels.at(x, y));
    return out;
}

TEST(TextIcons, StockIds) {
    using platform::text::StockIconPicture;
    EXPECT_EQ(StockIconPicture(32512), IconPicture::Application);
    EXPECT_EQ(StockIconPicture(32513), IconPicture::Hand);
    EXPECT_EQ(StockIconPicture(32514), IconPicture::Question);
    EXPECT_EQ(StockIconPicture(32515), IconPicture::Exclamation);
    EXPECT_EQ(StockIconPicture(32516), IconPicture::Asterisk);
    // An id outside the stock range gives no value rather than a default picture, so a caller can
    // tell it apart from a stock icon.
    EXPECT_FALSE(StockIconPicture(100).has_value());
    EXPECT_FALSE(StockIconPicture(32517).has_value());
}

TEST(TextIcons, ThirtyTwoSquareWithOpaqueAndTransparentPixels) {
    for (IconPicture picture : kAll) {
        const IconImage icon = MakeIcon(picture);
        ASSERT_EQ(icon.size(), 32);
        ASSERT_EQ(icon.pixels.height(), 32);
        ASSERT_EQ(icon.mask.size(), 32u * 32u);
        int opaque = 0;
        // The sum is a pixel count only because mask entries are 0 or 1; with 255 for opaque the
        // upper bound below would fail.
        for (uint8_t m : icon.mask) opaque += m;
        EXPECT_GT(opaque, 300) << int(picture);
        EXPECT_LT(opaque, 32 * 32) << int(picture);
        // A corner is clear and the middle is filled in all five pictures, which catches an
        // inverted mask.
        EXPECT_FALSE(icon.opaque(0, 0)) << int(picture);
        EXPECT_TRUE(icon.opaque(16, 16)) << int(picture);
        EXPECT_GE(OpaqueColours(icon).size(), 2u) << int(picture);
    }
}

TEST(TextIcons, DialogIconsLookTheirPart) {
    const IconImage hand = MakeIcon(IconPicture::Hand);
    // The exact set also rules out blended edge colours: the icon has hard edges.
    EXPECT_EQ(OpaqueColours(hand), (std::set<Pixel>{0x000000, 0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(hand.pixels.at(16, 16), 0xFFFFFFu);  // the cross's middle
    EXPECT_EQ(hand.pixels.at(16, 5), 0xFF0000u);   // the disc between its arms
    EXPECT_EQ(hand.pixels.at(16, 0), 0x000000u);   // the rim
    EXPECT_FALSE(hand.opaque(1, 1));

    const IconImage warn = MakeIcon(IconPicture::Exclamation);
    EXPECT_EQ(OpaqueColours(warn), (std::set<Pixel>{0x000000, 0xFFFF00}));
    EXPECT_EQ(warn.pixels.at(16, 14), 0x000000u);  // the bar of "!"
    EXPECT_EQ(warn.pixels.at(16, 24), 0x000000u);  // its dot
    // Rows 14, 22 and 24 of one column read bar, gap, dot. The gap shows that the bar and the dot
    // do not run together.
    EXPECT_EQ(warn.pixels.at(16, 22), 0xFFFF00u);  // the gap between
    EXPECT_FALSE(warn.opaque(2, 5));               // beside the tip
}

TEST(TextIcons, WholeMultiplesAreTheSamePictureDrawnLarger) {
    for (IconPicture picture : kAll) {
        const IconImage one = MakeIcon(picture, 1);
        for (int scale : {2, 3}) {
            const IconImage big = MakeIcon(picture, scale);
            ASSERT_EQ(big.size(), 32 * scale);
            EXPECT_EQ(big.scale, scale);
            // Edges may move by a pixel; the rest agrees.
            int same = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // Takes the pixel at the middle of each magnified block, away from edges that
                    // may have moved. For x = 5, scale 2 covers columns 10 and 11 and reads 11;
                    // scale 3 covers 15 to 17 and reads 16.
                    const int bx = x * scale + scale / 2, by = y * scale + scale / 2;
                    // Two pixels agree if both are transparent, or if both are opaque and of one
                    // colour. Colours under transparent pixels are not compared.
                    same += one.opaque(x, y) == big.opaque(bx, by) &&
                            (!one.opaque(x, y) || one.pixels.at(x, y) == big.pixels.at(bx, by));
                }
            // In whole numbers this is 921 of 1024 pixels.
            EXPECT_GE(same, 32 * 32 * 90 / 100) << int(picture) << " at " << scale;
        }
    }
}

TEST(TextIcons, DrawingKeepsTheBackgroundAndClips) {
    const IconImage icon = MakeIcon(IconPicture::Hand);
    Surface surface(40, 40, 0xC0C0C0);
    // The icon will cover columns 4 to 35, and this clip ends at 30, so its last six columns must
    // be cut off.
    Canvas canvas(surface, Box{0, 0, 30, 40});
    platform::text::DrawIcon(canvas, icon, 4, 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inIcon = x >= 4 && x < 36 && y >= 4 && y < 36;
            const bool drawn = inIcon && x < 30 && icon.opaque(x - 4, y - 4);
            // Expects the background in three cases: outside the icon, beyond the clip, and under
            // the icon's transparent pixels.
            EXPECT_EQ(surface.at(x, y), drawn ? icon.pixels.at(x - 4, y - 4) : 0xC0C0C0u) << x << "," << y;
        }
    // Right and bottom are exclusive: the clip sets the right edge to 30, while the bottom is the
    // icon's own, 4 + 32 = 36.
    EXPECT_EQ(canvas.changed(), (Box{4, 4, 30, 36}));
}

}  // namespace
