// The integer divisions and the rounded scaling the pixel and layout rules use.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kernel/int_math.h"

namespace {

using platform::CeilDiv;
using platform::FloorDiv;
using platform::MulDiv;

TEST(IntMath, DivisionsRoundDownAndUpOnBothSidesOfZero) {
    struct Case {
        __int128 a;
        int64_t b;
        int64_t floor;
        int64_t ceil;
    };
    const __int128 big = static_cast<__int128>(INT64_MAX) * 3;  // past 64 bits, as products of coordinates are
    const Case cases[] = {
        {7, 2, 3, 4},
        {-7, 2, -4, -3},
        {6, 3, 2, 2},
        {-6, 3, -2, -2},
        {0, 5, 0, 0},
        {1, 5, 0, 1},
        {-1, 5, -1, 0},
        {big, 3, INT64_MAX, INT64_MAX},
        {-big - 1, 3, INT64_MIN, -INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<long long>(c.a));
        EXPECT_EQ(FloorDiv(c.a, c.b), c.floor);
        EXPECT_EQ(CeilDiv(c.a, c.b), c.ceil);
    }
}

TEST(IntMath, MulDivRoundsHalvesAwayFromZeroForEitherSignOfTheDivisor) {
    struct Case {
        int a, b, c, result;
    };
    const Case cases[] = {
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, 1, -2, -3},
        {-5, 1, -2, 3},  // halves
        {7, 1, 4, 2},
        {-7, 1, 4, -2},
        {9, 1, 4, 2},
        {-9, 1, 4, -2},  // below and above a half
        {12, 96, 72, 16},
        {905, 11, 1000, 10},           // points to pixels, font units
        {30000, 30000, 30000, 30000},  // the product past 32 bits
        {5, 3, 0, -1},                 // no divisor: -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
    }
}

}  // namespace
