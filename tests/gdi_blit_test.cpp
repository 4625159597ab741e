// Block transfers of the raster: pictures painted by the reference replayer
// (tests/data/oracle/blit, remade by tests/oracle/remake_pictures.sh), and the
// rules behind them on tiny surfaces.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/image_file.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_stretch_axis.h"
#include "tests/support/test_support.h"

namespace {

using platform::gdi::ApplyRop3;
using platform::gdi::BlitWithin;
using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::HalftoneTaps;
using platform::gdi::Pixel;
using platform::gdi::RasterBrush;
using platform::gdi::StretchBlitWithin;
using platform::gdi::StretchTaps;
using platform::gdi::Surface;

constexpr DWORD kSrcCopy = 0x00CC0020;
constexpr DWORD kPatCopy = 0x00F00021;
constexpr DWORD kMergeCopy = 0x00C000CA;
const RasterBrush kWhiteBrush{BS_SOLID, 0, 0xFFFFFF, 0xFFFFFF};
const RasterBrush kHollowBrush{BS_NULL, 0, 0, 0xFFFFFF};

// ---- Raster operations -------------------------------------------------------

// With pattern F0, source CC and destination AA in every byte, each bit
// position meets one combination of inputs, so the result spells the index.
TEST(RasterOperation, EveryIndexIsItsTruthTable) {
    for (int index = 0; index < 256; ++index) {
        const Pixel expected = static_cast<Pixel>(index * 0x010101);
        EXPECT_EQ(ApplyRop3(static_cast<uint8_t>(index), 0xAAAAAA, 0xCCCCCC, 0xF0F0F0), expected)
            << "index " << std::hex << index;
    }
}

TEST(RasterOperation, OnlyTheIndexByteCounts) {
    Surface a(4, 2, 0x123456), b(4, 2, 0x123456);
    a.set(0, 1, 0xABCDEF);
    b.set(0, 1, 0xABCDEF);
    Canvas ca(a, Box{0, 0, 4, 2}), cb(b, Box{0, 0, 4, 2});
    BlitWithin(ca, 0, 0, 4, 1, 0, 1, 0x00660046, kWhiteBrush);
    BlitWithin(cb, 0, 0, 4, 1, 0, 1, 0xFF66FFFF, kWhiteBrush);
    EXPECT_EQ(a.pixels(), b.pixels());
}

// ---- BitBlt geometry -----------------------------------------------------

Surface Ramp(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set(x, y, static_cast<Pixel>(0x10000 * (x + 1) + 0x100 * (y + 1)));
    return s;
}

std::vector<Pixel> Row(const Surface& s, int y) { return {s.row(y), s.row(y) + s.width()}; }

TEST(BitBlt, NegativeExtentsTurnBothAreasWithoutMirroring) {
    Surface s = Ramp(10, 1);
    Canvas c(s, Box{0, 0, 10, 1});
    const std::vector<Pixel> before = Row(s, 0);
    BlitWithin(c, 6, 0, -3, 1, 2, 0, kSrcCopy, kWhiteBrush);  // columns 4..6 from 0..2
    std::vector<Pixel> expected = before;
    for (int i = 0; i < 3; ++i) expected[4 + i] = before[i];
    EXPECT_EQ(Row(s, 0), expected);
}

TEST(BitBlt, ZeroExtentDrawsNothing) {
    Surface s = Ramp(6, 6), before = s;
    Canvas c(s, Box{0, 0, 6, 6});
    BlitWithin(c, 1, 1, 0, 4, 0, 0, kPatCopy, kWhiteBrush);
    BlitWithin(c, 1, 1, 4, 0, 0, 0, kPatCopy, kWhiteBrush);
    EXPECT_EQ(s.pixels(), before.pixels());
}

TEST(BitBlt, SourceOffTheSurfaceIsNotTransferred) {
    Surface s = Ramp(8, 4);
    const Surface before = s;
    Canvas c(s, Box{0, 0, 8, 4});
    BlitWithin(c, 0, 0, 4, 3, -2, -1, kSrcCopy, kWhiteBrush);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool moved = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(s.at(x, y), moved ? before.at(x - 2, y - 1) : before.at(x, y)) << x << "," << y;
        }
}

TEST(BitBlt, PatternOperationsIgnoreWhereTheSourceLies) {
    Surface s = Ramp(8, 4);
    Canvas c(s, Box{0, 0, 8, 4});
    BlitWithin(c, 2, 1, 3, 2, -30000, 30000, kPatCopy, RasterBrush{BS_SOLID, 0, 0x0000FF, 0});
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 5; ++x) EXPECT_EQ(s.at(x, y), 0x0000FFu);
}

// Copies of every size and direction read the source as it stood before.
TEST(BitBlt, OverlappingAreasReadTheSourceAsBefore) {
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int round = 0; round < 400; ++round) {
        Surface s = Ramp(24, 18);
        const Surface before = s;
        Canvas c(s, Box{0, 0, 24, 18});
        const int x = pick(-4, 20), y = pick(-4, 14), w = pick(1, 20), h = pick(1, 14);
        const int sx = x + pick(-6, 6), sy = y + pick(-6, 6);
        const DWORD rop = round % 2 ? kSrcCopy : 0x00660046;
        BlitWithin(c, x, y, w, h, sx, sy, rop, kWhiteBrush);
        for (int py = 0; py < 18; ++py)
            for (int px = 0; px < 24; ++px) {
                const int qx = px - x + sx, qy = py - y + sy;
                Pixel want = before.at(px, py);
                if (px >= x && px < x + w && py >= y && py < y + h && qx >= 0 && qx < 24 && qy >= 0 && qy < 18)
                    want = rop == kSrcCopy ? before.at(qx, qy) : before.at(qx, qy) ^ before.at(px, py);
                ASSERT_EQ(s.at(px, py), want) << "round " << round << " at " << px << "," << py;
            }
    }
}

TEST(BitBlt, HollowBrushDropsThePatternSteps) {
    Surface s(4, 2, 0xAAAAAA);
    for (int x = 0; x < 4; ++x) s.set(x, 1, 0xCCCCCC);
    Canvas c(s, Box{0, 0, 4, 2});
    BlitWithin(c, 0, 0, 1, 1, 0, 1, kPatCopy, kHollowBrush);    // pattern only: nothing
    BlitWithin(c, 1, 0, 1, 1, 1, 1, kMergeCopy, kHollowBrush);  // S & P: a plain copy
    BlitWithin(c, 2, 0, 1, 1, 2, 1, 0x00020C89, kHollowBrush);  // D & ~(P | S): S & D
    BlitWithin(c, 3, 0, 1, 1, 3, 1, 0x00550009, kHollowBrush);  // no pattern: as ever
    EXPECT_EQ(s.at(0, 0), 0xAAAAAAu);
    EXPECT_EQ(s.at(1, 0), 0xCCCCCCu);
    EXPECT_EQ(s.at(2, 0), 0x888888u);
    EXPECT_EQ(s.at(3, 0), 0x555555u);
}

// Operations the reference evaluates in passes, on Ramp(16, 12) with brush
// colour 5A5A5A (hatch -1: solid); the pixels are the reference replayer's
// where one pass reading the source as it stood differs from it. 1A: the
// pattern combined into the source copy follows the source, the one
// combined into the destination does not, with or without overlap (first
// row: source partly off the surface); 17, B2: a later pass reads the
// source the earlier ones changed, the last one the source as before; 2B:
// the last pass reads the source as before; 08, EF: passes over overlapping
// areas.
TEST(BitBlt, OperationsInPassesMatchTheReference) {
    struct Probe {
        int x, y;
        Pixel want;
    };
    struct Case {
        DWORD rop;
        int x, y, w, h, sx, sy, hatch;
        Probe probes[2];
    };
    const Case cases[] = {
        {0x001A0000, 4, 9, 12, 11, -3, 11, HS_VERTICAL, {{10, 9, 0xF4F5FF}, {12, 9, 0x55545A}}},
        {0x001A0000, 4, 4, 6, 6, 1, 3, HS_VERTICAL, {{4, 5, 0x5D5D5A}, {4, 7, 0x5D555A}}},
        {0x00170000, 3, 2, 7, 6, 5, 4, -1, {{3, 2, 0xF9FAFF}, {5, 2, 0xFFFAFF}}},
        {0x002B0000, 2, 3, 9, 7, 4, 1, HS_DIAGCROSS, {{3, 3, 0xA1A1A5}, {6, 3, 0xA6A5A5}}},
        {0x00B20000, 6, 1, 8, 8, 3, 3, HS_HORIZONTAL, {{10, 1, 0xFBFBFF}, {9, 2, 0xFAFAFF}}},
        {0x00080000, 2, 2, 8, 7, 4, 3, HS_FDIAGONAL, {{2, 2, 0x000000}, {3, 3, 0x000000}}},
        {0x00EF0000, 5, 1, 9, 9, 3, 2, HS_BDIAGONAL, {{7, 1, 0xAFA7A5}, {13, 3, 0xAFA5A5}}},
    };
    for (const Case& k : cases) {
        Surface s = Ramp(16, 12);
        Canvas c(s, Box{0, 0, 16, 12});
        const RasterBrush brush = k.hatch < 0 ? RasterBrush{BS_SOLID, 0, 0x5A5A5A, 0xFFFFFF}
                                              : RasterBrush{BS_HATCHED, k.hatch, 0x5A5A5A, 0xFFFFFF};
        BlitWithin(c, k.x, k.y, k.w, k.h, k.sx, k.sy, k.rop, brush);
        for (const Probe& p : k.probes)
            EXPECT_EQ(s.at(p.x, p.y), p.want) << std::hex << "rop " << k.rop << std::dec << " at " << p.x << "," << p.y;
    }
}

// Stretches take the same passes: the pattern combined into the copy of
// the source lies at twice the area's corner, the one combined into the
// destination at the device origin. Ramp of 16 x 12, hatched brush of colour
// 5A5A5A on white; the pixels are the reference replayer's where one pass
// differs from it (29: shrinking in COLORONCOLOR, 85: enlarging in
// BLACKONWHITE, E5: mirrored).
TEST(StretchBlt, OperationsInPassesMatchTheReference) {
    struct Probe {
        int x, y;
        Pixel want;
    };
    struct Case {
        DWORD rop;
        int mode, x, y, w, h, sx, sy, sw, sh, hatch;
        Probe probes[2];
    };
    const Case cases[] = {
        {0x00290000, COLORONCOLOR, 1, 1, 7, 5, 2, 2, 12, 9, HS_DIAGCROSS, {{2, 1, 0x060100}, {6, 1, 0xA6A5A5}}},
        {0x00850000, BLACKONWHITE, 2, 3, 12, 8, 1, 1, 6, 4, HS_FDIAGONAL, {{3, 3, 0xA5A5A5}, {9, 3, 0x000400}}},
        {0x00E50000, COLORONCOLOR, 14, 1, -9, 7, 3, 2, 5, 9, HS_VERTICAL, {{8, 1, 0x0B0200}, {12, 1, 0xA8A6A5}}},
    };
    for (const Case& k : cases) {
        Surface s = Ramp(16, 12);
        Canvas c(s, Box{0, 0, 16, 12});
        StretchBlitWithin(c, k.x, k.y, k.w, k.h, k.sx, k.sy, k.sw, k.sh, k.rop, k.mode,
                          RasterBrush{BS_HATCHED, k.hatch, 0x5A5A5A, 0xFFFFFF});
        for (const Probe& p : k.probes)
            EXPECT_EQ(s.at(p.x, p.y), p.want) << std::hex << "rop " << k.rop << std::dec << " at " << p.x << "," << p.y;
    }
}

// As on the reference: transfers from far off the surface change nothing,
// and a far pattern fill covers just the surface.
TEST(BitBlt, FarAreasChangeOnlyWhatLiesOnTheSurface) {
    Surface s = Ramp(16, 16);
    const Surface before = s;
    Canvas c(s, Box{0, 0, 16, 16});
    BlitWithin(c, -32768, -32768, 32767, 32767, 32767, 32767, kSrcCopy, kWhiteBrush);
    BlitWithin(c, 32767, 32767, -32768, -32768, -32768, -32768, 0x00660046, kWhiteBrush);
    StretchBlitWithin(c, -32768, 32767, 32767, -32768, 32767, -32768, -32768, 32767, kSrcCopy, BLACKONWHITE,
                      kWhiteBrush);
    EXPECT_EQ(s.pixels(), before.pixels());
    BlitWithin(c, -100, -100, 32767, 32767, 0, 0, kPatCopy, kWhiteBrush);
    EXPECT_EQ(s.pixels(), Surface(16, 16, 0xFFFFFF).pixels());
}

// ---- StretchBlt ------------------------------------------------------------

// Source runs per destination pixel along one axis, as (first .. last).
std::vector<std::pair<int, int>> Runs(int x, int w, int sx, int sw, int limit = 100) {
    std::vector<std::pair<int, int>> out;
    for (const auto& t : StretchTaps(x, w, sx, sw, limit, 0, limit).taps) out.push_back({t.first, t.last});
    return out;
}

TEST(StretchAxis, ShrinkingSplitsTheSourceAtRoundedBounds) {
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Runs(0, 3, 10, 7), (R{{10, 11}, {12, 14}, {15, 16}}));
    EXPECT_EQ(Runs(0, 2, 10, 3), (R{{10, 11}, {12, 12}}));              // 1.5 rounds up
    EXPECT_EQ(Runs(0, 1, 10, 5), (R{{10, 13}}));                        // one pixel: the last is left out
    EXPECT_EQ(Runs(0, -1, 10, 5), (R{{10, 14}}));                       // but not when mirrored
    EXPECT_EQ(Runs(20, -3, 10, 7), (R{{15, 16}, {12, 14}, {10, 11}}));  // dest 18, 19, 20
    EXPECT_EQ(Runs(0, 3, 16, -7), (R{{16, 15}, {14, 12}, {11, 10}}));
}

TEST(StretchAxis, EnlargingRepeatsTheNearestSourcePixel) {
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Runs(0, 7, 10, 3), (R{{10, 10}, {10, 10}, {11, 11}, {11, 11}, {11, 11}, {12, 12}, {12, 12}}));
    EXPECT_EQ(Runs(0, 8, 10, 4), (R{{10, 10}, {10, 10}, {11, 11}, {11, 11}, {12, 12}, {12, 12}, {13, 13}, {13, 13}}));
}

TEST(StretchAxis, SourceOffTheSurfaceDropsOnlyEmptyRuns) {
    // 10 -> 4 from -3: runs -3..-1 (empty), 0..1, 2..4, 5..6.
    const auto taps = StretchTaps(10, 4, -3, 10, 30, 0, 30).taps;
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0].dest, 11);
    EXPECT_EQ(taps[0].low, 0);
    EXPECT_EQ(taps[0].high, 1);
}

// A mirror whose source is cut by the surface edge lands at the cut end of
// the destination, as on the reference (destination 10..13, source 32..23).
TEST(StretchAxis, CutMirrorIsMovedLikeTheReference) {
    const auto taps = StretchTaps(10, 4, 32, -10, 30, 0, 30).taps;
    std::vector<std::pair<int, int>> got;
    for (const auto& t : taps) got.push_back({t.dest, t.last});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{10, 28}, {11, 25}, {12, 23}}));
}

// HALFTONE taps as (dest, from, to, rem) with the span they share, measured
// on the reference with ramps: the areas are cut to the surface first, each
// cut taking floor(c * ratio) - 1 off the low side of the other area and
// ceil(c * ratio) - 1 off its high side (turned when both extents are
// negative), and what is left is mapped anew from its low edge.
TEST(HalftoneAxis, CutsBothAreasAndMapsWhatIsLeft) {
    using T = std::vector<std::array<int64_t, 4>>;
    struct Case {
        const char* what;
        int x, w, sx, sw, limit;
        int64_t span;
        T taps;
    };
    const Case cases[] = {
        {"enlarging: k * b / a, the second pixel stops at the end", 0, 4, 0, 2, 32, 4,
         T{{0, 0, 1, 0}, {1, 0, 1, 2}, {2, 1, 1, 0}, {3, 1, 1, 2}}},
        {"a mirror walks the source from its high edge", 15, -6, 2, 3, 32, 6,
         T{{10, 4, 3, 0}, {11, 4, 3, 3}, {12, 3, 2, 0}, {13, 3, 2, 3}, {14, 2, 2, 0}, {15, 2, 2, 3}}},
        {"source cut by 4 on the low side: the destination loses floor(4 * 10 / 18) - 1", 10, 10, -4, 18, 32, 9,
         T{{11, 0, 1, 0}, {12, 1, 2, 5}, {13, 3, 4, 1}}},
        {"destination cut by 3 on the high side: the source loses ceil(3 * 18 / 10) - 1", 25, 10, 0, 18, 32, 7,
         T{{25, 0, 1, 0}, {26, 1, 2, 6}, {27, 3, 4, 5}}},
        {"an exact quotient on the high side takes one pixel less", 15, 18, 2, 2, 24, 9,
         T{{15, 2, 3, 0}, {16, 2, 3, 2}}},
        {"an exact quotient on the low side", -4, 10, 0, 10, 32, 6, T{{0, 3, 4, 0}, {1, 4, 5, 1}}},
        {"turned when both extents are negative", 5, -10, 9, -10, 32, 6, T{{0, 2, 3, 0}, {1, 3, 4, 2}}},
    };
    for (const auto& c : cases) {
        const auto axis = HalftoneTaps(c.x, c.w, c.sx, c.sw, c.limit, 0, c.limit);
        EXPECT_EQ(axis.span, c.span) << c.what;
        ASSERT_GE(axis.taps.size(), c.taps.size()) << c.what;
        EXPECT_EQ(axis.taps.size(), static_cast<size_t>(c.span)) << c.what;
        for (size_t i = 0; i < c.taps.size(); ++i) {
            const auto& t = axis.taps[i];
            EXPECT_EQ((std::array<int64_t, 4>{t.dest, t.from, t.to, t.rem}), c.taps[i]) << c.what << ", tap " << i;
        }
    }
}

// Shrinking interpolates between two source pixels; it does not average the
// pixels it passes over (18 -> 10: pixel 1 lies at 1.8 and pixel 0 at 0).
TEST(StretchBlt, HalftoneShrinkSamplesInsteadOfAveraging) {
    Surface s(18, 2, 0);
    s.set(1, 0, 0xF00000);
    s.set(2, 0, 0x000000);
    s.set(0, 0, 0x0000F0);
    Canvas c(s, Box{0, 0, 18, 2});
    StretchBlitWithin(c, 0, 1, 10, 1, 0, 0, 18, 1, kSrcCopy, HALFTONE, kWhiteBrush);
    EXPECT_EQ(s.at(0, 1), 0x0000F0u);  // pixel 0 alone, pixel 1's red does not leak in
    EXPECT_EQ(s.at(1, 1), 0x300000u);  // 0.2 of pixel 1 and 0.8 of pixel 2
}

TEST(StretchBlt, ModesCombineTheDroppedPixels) {
    // One row 0x0F, 0xF0, 0x3C, 0xC3 shrunk to one pixel (the last is left out) and to two.
    for (int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR}) {
        Surface s(4, 2, 0);
        const Pixel row[4] = {0x0F, 0xF0, 0x3C, 0xC3};
        for (int x = 0; x < 4; ++x) s.set(x, 0, row[x]);
        Canvas c(s, Box{0, 0, 4, 2});
        StretchBlitWithin(c, 0, 1, 2, 1, 0, 0, 4, 1, kSrcCopy, mode, kWhiteBrush);
        const Pixel a = mode == BLACKONWHITE ? 0x00 : mode == WHITEONBLACK ? 0xFF : 0xF0;
        const Pixel b = mode == BLACKONWHITE ? 0x00 : mode == WHITEONBLACK ? 0xFF : 0xC3;
        EXPECT_EQ(s.at(0, 1), a) << "mode " << mode;
        EXPECT_EQ(s.at(1, 1), b) << "mode " << mode;
    }
}

TEST(StretchBlt, ColorOnColorKeepsTheLastColumnAndTheFirstRow) {
    Surface s = Ramp(6, 6);
    const Surface before = s;
    Canvas c(s, Box{0, 0, 6, 6});
    // Columns 1..2 and 3..4 to two pixels, rows 1..3 to one.
    StretchBlitWithin(c, 0, 5, 2, 1, 1, 1, 4, 3, kSrcCopy, COLORONCOLOR, kWhiteBrush);
    EXPECT_EQ(s.at(0, 5), before.at(2, 1));
    EXPECT_EQ(s.at(1, 5), before.at(4, 1));
}

TEST(StretchBlt, ShrinkReadsTheSourceAsBefore) {
    // The shrink transition's step moves the picture inward onto itself; the
    // same transfer to an area beside the picture must give the same pixels.
    Surface s = Ramp(40, 30);
    Surface wide(80, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) wide.set(x, y, s.at(x, y));
    Canvas c(s, Box{0, 0, 40, 30}), cw(wide, Box{0, 0, 80, 30});
    StretchBlitWithin(c, 4, 4, 31, 21, 0, 0, 39, 29, kSrcCopy, BLACKONWHITE, kWhiteBrush);
    StretchBlitWithin(cw, 44, 4, 31, 21, 0, 0, 39, 29, kSrcCopy, BLACKONWHITE, kWhiteBrush);
    for (int y = 4; y < 25; ++y)
        for (int x = 4; x < 35; ++x) ASSERT_EQ(s.at(x, y), wide.at(x + 40, y)) << x << "," << y;
}

// Shrinks in each mode against the pixels worked out one by one from the
// two axes: whether the columns go sixteen at a time, run by run or one by
// one, every destination pixel is its block of source pixels combined
// (COLORONCOLOR: the last column of the first row), read as they stood
// before, and nothing else changes.
struct ShrinkCase {
    std::string name;
    int mode, x, y, w, h, sx, sy, sw, sh;
    friend void PrintTo(const ShrinkCase& k, std::ostream* os) { *os << k.name; }
};

class ShrinkTest : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkTest, EveryPixelIsItsSourceBlockCombined) {
    const ShrinkCase& k = GetParam();
    constexpr int kW = 300, kH = 40;
    Surface s(kW, kH);
    std::mt19937 rng(5);
    for (auto& p : s.pixels()) p = rng() & 0xFFFFFF;
    const Surface before = s;
    Canvas c(s, Box{0, 0, kW, kH});
    StretchBlitWithin(c, k.x, k.y, k.w, k.h, k.sx, k.sy, k.sw, k.sh, kSrcCopy, k.mode, kWhiteBrush);

    Surface want = before;
    for (const auto& ty : StretchTaps(k.y, k.h, k.sy, k.sh, kH, 0, kH).taps)
        for (const auto& tx : StretchTaps(k.x, k.w, k.sx, k.sw, kW, 0, kW).taps) {
            Pixel v = k.mode == BLACKONWHITE ? 0xFFFFFF : 0;
            for (int y = ty.low; y <= ty.high; ++y)
                for (int x = tx.low; x <= tx.high; ++x)
                    v = k.mode == BLACKONWHITE ? v & before.at(x, y) : v | before.at(x, y);
            want.set(tx.dest, ty.dest, k.mode == COLORONCOLOR ? before.at(tx.last, ty.first) : v);
        }
    for (int y = 0; y < kH; ++y) ASSERT_EQ(Row(s, y), Row(want, y)) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(StretchBlt, ShrinkTest,
                         testing::Values(
                             // A slight shrink onto itself, as the shrink transition's first steps.
                             ShrinkCase{"slight in place black on white", BLACKONWHITE, 10, 3, 270, 30, 2, 0, 280, 36},
                             ShrinkCase{"slight in place white on black", WHITEONBLACK, 10, 3, 270, 30, 2, 0, 280, 36},
                             ShrinkCase{"slight in place color on color", COLORONCOLOR, 10, 3, 270, 30, 2, 0, 280, 36},
                             // The source reaching the surface's last column and row.
                             ShrinkCase{"source at the far corner", BLACKONWHITE, 5, 2, 280, 30, 12, 4, 288, 36},
                             ShrinkCase{"seventeen columns from eighteen", BLACKONWHITE, 100, 5, 17, 20, 90, 4, 18, 22},
                             ShrinkCase{"sixteen columns from seventeen", WHITEONBLACK, 100, 5, 16, 20, 90, 4, 17, 22},
                             // More than one dropped column in sixteen, nearly half, and wider blocks.
                             ShrinkCase{"a fifth", BLACKONWHITE, 20, 1, 200, 30, 0, 0, 250, 38},
                             ShrinkCase{"nearly half", WHITEONBLACK, 3, 1, 100, 20, 100, 2, 190, 38},
                             ShrinkCase{"three to one", BLACKONWHITE, 3, 1, 50, 12, 100, 2, 160, 36},
                             ShrinkCase{"mirrored", BLACKONWHITE, 280, 2, -270, 30, 2, 0, 280, 36}),
                         testing_support::ByName{});

TEST(StretchBlt, EqualExtentsAreABitBlt) {
    Surface a = Ramp(12, 8), b = a;
    Canvas ca(a, Box{0, 0, 12, 8}), cb(b, Box{0, 0, 12, 8});
    StretchBlitWithin(ca, 3, 2, -5, 4, 6, 1, -5, 4, 0x008800C6, BLACKONWHITE, kWhiteBrush);
    BlitWithin(cb, 3, 2, -5, 4, 6, 1, 0x008800C6, kWhiteBrush);
    EXPECT_EQ(a.pixels(), b.pixels());
}

}  // namespace
