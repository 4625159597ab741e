// Icons by handle: the module's icon 100 from its registered data, and how an
// icon resource's colours, mask and scale become pixels.
#include <gtest/gtest.h>

#include <set>

#include "platform/resource.h"
#include "platform/user/core/icon_table.h"
#include "resources/resource_ids.h"
#include "tests/support/user_fixture.h"

using namespace user_testing;
using platform::gdi::Pixel;

namespace {

constexpr Pixel kUnder = 0xA5A5A5;

class IconTest : public UserFixture {
protected:
    // The icon drawn at (4, 4) on a window filled with kUnder, as 32 x 32
    // pixels seen through it.
    std::vector<Pixel> Drawn(HICON icon) {
        HWND window = Popup(0, 0, 40, 40);
        platform::gdi::Surface& surface = SurfaceOf(window);
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) surface.set(x, y, kUnder);
        HDC dc = GetDC(window);
        EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
        ReleaseDC(window, dc);
        std::vector<Pixel> out;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) out.push_back(surface.at(4 + x, 4 + y));
        return out;
    }
};

TEST_F(IconTest, TheSaversIconIsItsMirroredLinesInAGreySquare) {
    const HICON icon = LoadIcon(instance_, IDI_SAVER_ICON);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(instance_, IDI_SAVER_ICON), icon);  // one handle for one icon
    EXPECT_EQ(LoadIcon(0, IDI_SAVER_ICON), 0);             // not a stock icon
    EXPECT_EQ(LoadIcon(instance_, IDI_SAVER_ICON + 1), 0);
    EXPECT_NE(LoadIcon(0, IDI_HAND), icon);

    const std::vector<Pixel> p = Drawn(icon);
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * 32 + x]; };
    EXPECT_EQ(at(0, 0), kUnder);  // the outermost ring shows through
    EXPECT_EQ(at(31, 17), kUnder);
    EXPECT_EQ(at(1, 1), 0x808080u);   // the grey square
    EXPECT_EQ(at(2, 2), 0x000000u);   // on black
    EXPECT_EQ(at(7, 2), 0xFF00FFu);   // the magenta line at the corner
    EXPECT_EQ(at(15, 3), 0xFFFF00u);  // the yellow one at the top
    EXPECT_EQ(at(6, 6), 0x00FFFFu);   // the cyan diagonal
    EXPECT_EQ(at(15, 9), 0x00FF00u);  // the green one round the middle
    std::set<Pixel> colours(p.begin(), p.end());
    EXPECT_EQ(colours, (std::set<Pixel>{kUnder, 0x000000, 0x808080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x00FF00}));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(at(x, y), at(31 - x, y)) << x << "," << y;
            ASSERT_EQ(at(x, y), at(x, 31 - y)) << x << "," << y;
        }
}

TEST_F(IconTest, ARegisteredIconTakesItsColoursLeftPixelFirstAndItsMaskBitByBit) {
    static ICONRESOURCE icon{};
    icon.colors[1] = RGB(0x12, 0x34, 0x56);
    icon.colors[15] = RGB(0xFF, 0x80, 0x00);
    icon.pixels[0] = 0x1F;   // pixel 0 colour 1, pixel 1 colour 15
    icon.pixels[1] = 0xF1;   // pixel 2 colour 15 (masked), pixel 3 colour 1
    icon.pixels[16] = 0x10;  // row 1, pixel 0
    icon.mask[0] = 0x20;     // pixel 2 shows through
    icon.mask[1] = 0xFF;     // and pixels 8 to 15
    RegisterIconResource(7000, &icon);

    const std::vector<Pixel> p = Drawn(LoadIcon(instance_, 7000));
    EXPECT_EQ(p[0], 0x123456u);
    EXPECT_EQ(p[1], 0xFF8000u);
    EXPECT_EQ(p[2], kUnder);
    EXPECT_EQ(p[3], 0x123456u);
    EXPECT_EQ(p[8], kUnder);
    EXPECT_EQ(p[16], 0x000000u);  // colour 0 where the mask is clear
    EXPECT_EQ(p[32], 0x123456u);

    // At twice the size every pixel is a 2 x 2 square.
    const platform::text::IconImage big = platform::IconImageFrom(icon, 2);
    ASSERT_EQ(big.size(), 64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int source = (y / 2) * 32 + x / 2;
            EXPECT_EQ(big.opaque(x, y), p[source] != kUnder);
            if (big.opaque(x, y)) {
                EXPECT_EQ(big.pixels.at(x, y), p[source]);
            }
        }

    RegisterIconResource(7000, nullptr);
    EXPECT_EQ(LoadIcon(instance_, 7000), 0);
}

}  // namespace
