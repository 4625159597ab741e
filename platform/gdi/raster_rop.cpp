// Ternary raster operations. Bit (P << 2 | S << 1 | D) of the index byte is
// the result for pattern bit P, source bit S and destination bit D. Each
// index is turned at compile time into its algebraic normal form (an XOR of
// ANDs of the three inputs), so the 256 row kernels are straight-line code
// generated from the table, not special cases.
#include <array>
#include <cstring>
#include <utility>

#include "platform/gdi/raster.h"
#include "platform/gdi/raster_rop.h"

namespace platform::gdi {

namespace {

constexpr Pixel kColourBits = 0xFFFFFF;

// Coefficients of the algebraic normal form: bit m set means the product of
// the inputs in m (bit 0 D, bit 1 S, bit 2 P) is one of the XORed terms.
constexpr uint8_t NormalForm(uint8_t truth) {
    uint8_t c = truth;
    for (int bit = 1; bit < 8; bit <<= 1)
        for (int m = 0; m < 8; ++m)
            if (m & bit) c = static_cast<uint8_t>(c ^ (((c >> (m ^ bit)) & 1) << m));
    return c;
}

// Four pixels at once (GCC and Clang vector extension); the kernels below
// run whole rows through it and finish the last few pixels one by one.
typedef Pixel Pixels4 __attribute__((vector_size(16)));

template <uint8_t Index, typename T>
inline T Combine(T d, T s, T p) {
    constexpr uint8_t c = NormalForm(Index);
    T r = d ^ d;
    if constexpr (c & 0x01) r = ~r;
    if constexpr (c & 0x02) r ^= d;
    if constexpr (c & 0x04) r ^= s;
    if constexpr (c & 0x08) r ^= s & d;
    if constexpr (c & 0x10) r ^= p;
    if constexpr (c & 0x20) r ^= p & d;
    if constexpr (c & 0x40) r ^= p & s;
    if constexpr (c & 0x80) r ^= p & s & d;
    // Only the constant term sets the unused top byte; pixels never carry one.
    if constexpr (c & 0x01) r &= kColourBits;
    return r;
}

template <uint8_t Index>
void Row(Pixel* __restrict dest, const Pixel* __restrict source, const Pixel* __restrict pattern,
         int count) {
    constexpr bool kSource = RopUsesSource(Index);
    constexpr bool kPattern = RopUsesPattern(Index);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Pixels4 d, s{}, p{};
        std::memcpy(&d, dest + i, sizeof d);
        if constexpr (kSource) std::memcpy(&s, source + i, sizeof s);
        if constexpr (kPattern) std::memcpy(&p, pattern + i, sizeof p);
        const Pixels4 r = Combine<Index>(d, s, p);
        std::memcpy(dest + i, &r, sizeof r);
    }
    for (; i < count; ++i)
        dest[i] = Combine<Index, Pixel>(dest[i], kSource ? source[i] : 0, kPattern ? pattern[i] : 0);
}

template <size_t... I>
constexpr std::array<RopRowKernel, 256> MakeKernels(std::index_sequence<I...>) {
    return {&Row<static_cast<uint8_t>(I)>...};
}

constexpr std::array<RopRowKernel, 256> kKernels = MakeKernels(std::make_index_sequence<256>{});

// What is left of each operation with a hollow brush as its pattern, as a
// function of source and destination (bit S << 1 | D), measured on the
// reference GDI: it drops the pattern steps of the operation rather than
// taking the pattern as black or white.
constexpr uint8_t kHollowBrushRemainder[256] = {
    0x0, 0x1, 0x8, 0xC, 0x8, 0xA, 0x9, 0x8, 0x8, 0x6, 0xA, 0x4, 0xC, 0x2, 0x1, 0xA,  // 00..0F
    0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0x4, 0x7, 0x8, 0xB, 0xE, 0xB, 0xE, 0xD, 0xE, 0xE,  // 10..1F
    0x8, 0x1, 0x2, 0x1, 0x4, 0x8, 0x2, 0x2, 0x8, 0x2, 0x8, 0xB, 0x2, 0xD, 0xE, 0xD,  // 20..2F
    0xC, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x6, 0xA, 0x7, 0xC, 0xD, 0xE, 0xC,  // 30..3F
    0x4, 0x1, 0x2, 0x4, 0x4, 0x1, 0x4, 0x8, 0x8, 0x4, 0x4, 0xB, 0x8, 0xD, 0xE, 0xB,  // 40..4F
    0xA, 0x1, 0x2, 0x5, 0x1, 0x5, 0x6, 0x7, 0x8, 0x6, 0xA, 0xB, 0xC, 0x7, 0xE, 0xA,  // 50..5F
    0x6, 0x1, 0x2, 0x6, 0x4, 0x6, 0x6, 0x2, 0x8, 0x6, 0x6, 0x4, 0x6, 0x2, 0x4, 0x9,  // 60..6F
    0x7, 0x1, 0x2, 0x7, 0x4, 0x7, 0x2, 0x7, 0x8, 0x7, 0x7, 0x7, 0x7, 0x7, 0xE, 0x7,  // 70..7F
    0x8, 0x1, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0x8, 0xD, 0x8, 0xB, 0x8, 0xD, 0xE, 0x7,  // 80..8F
    0x9, 0xB, 0x2, 0x9, 0x4, 0x9, 0x6, 0x2, 0xD, 0x9, 0x6, 0xB, 0x6, 0xD, 0xE, 0x6,  // 90..9F
    0xA, 0xE, 0x8, 0x3, 0xE, 0xA, 0x6, 0x8, 0x8, 0x9, 0xA, 0xE, 0xA, 0xD, 0xE, 0xA,  // A0..AF
    0xB, 0xE, 0x2, 0x7, 0x4, 0xB, 0x4, 0x7, 0x8, 0xB, 0xE, 0xB, 0xB, 0xD, 0xE, 0xE,  // B0..BF
    0xC, 0x1, 0x2, 0xC, 0x8, 0x5, 0x6, 0x8, 0x8, 0x9, 0xC, 0xB, 0xC, 0xE, 0xE, 0xC,  // C0..CF
    0xD, 0xE, 0x2, 0xD, 0x4, 0x7, 0x2, 0x7, 0x8, 0xD, 0xD, 0xB, 0xE, 0xD, 0xE, 0xE,  // D0..DF
    0xE, 0xE, 0x2, 0xE, 0x4, 0xE, 0x4, 0x7, 0x8, 0xE, 0xE, 0xE, 0xE, 0xE, 0xE, 0xE,  // E0..EF
    0xA, 0x1, 0x2, 0xC, 0x4, 0xA, 0x6, 0x7, 0x8, 0x9, 0xA, 0xE, 0xC, 0xD, 0xE, 0xF,  // F0..FF
};

}  // namespace

Pixel ApplyRop3(uint8_t rop, Pixel dest, Pixel source, Pixel pattern) {
    kKernels[rop](&dest, &source, &pattern, 1);
    return dest;
}

RopRowKernel RopKernel(uint8_t index) { return kKernels[index]; }

bool RopWithHollowBrush(uint8_t index, uint8_t& effective) {
    if (!RopUsesPattern(index)) {
        effective = index;
        return true;
    }
    if (!RopUsesSource(index)) return false;
    const uint8_t rest = kHollowBrushRemainder[index];
    effective = static_cast<uint8_t>(rest | rest << 4);
    return effective != 0xAA;
}

PatternRows::PatternRows(const BrushSpec& brush, int x0, int count, int originX, int originY)
    : width_(count), originY_(originY) {
    Pixel tile[8][8];
    bool plain = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            tile[y][x] = BrushPixelAt(brush, x, y);
            plain = plain && tile[y][x] == tile[0][0];
        }
    rowCount_ = plain ? 1 : 8;
    rows_.resize(static_cast<size_t>(rowCount_) * count);
    for (int y = 0; y < rowCount_; ++y)
        for (int i = 0; i < count; ++i) rows_[static_cast<size_t>(y) * count + i] = tile[y][(x0 + i - originX) & 7];
}

}  // namespace platform::gdi
