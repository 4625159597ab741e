// Ternary raster operations. Bit (P << 2 | S << 1 | D) of the index byte is
// the result for pattern bit P, source bit S and destination bit D. Each
// index is turned at compile time into its algebraic normal form (an XOR of
// ANDs of the three inputs), so the 256 row kernels are straight-line code
// generated from the table, not special cases.
#include <algorithm>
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
void Row(Pixel* __restrict dest, const Pixel* __restrict source, const Pixel* __restrict pattern, int count) {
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
    for (; i < count; ++i) dest[i] = Combine<Index, Pixel>(dest[i], kSource ? source[i] : 0, kPattern ? pattern[i] : 0);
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

// The passes of the operations whose passes show where the areas overlap,
// found by search over programs of binary steps that reproduce the
// reference's overlapping transfers: "TDc" is T = D, "DP6" is D ^= P, "DTe"
// is D |= T, "Ds9" is D = ~(D ^ s). The operations that combine the pattern
// into a copy of the source ("TSc Tp..") lay the pattern of that step
// relative to the source and the pattern of the destination steps at the
// device origin, wherever the areas lie; those of them that read the source
// again at the end read it as it stood before the transfer.
struct Program {
    uint8_t index;
    const char* steps;
};
// clang-format off
constexpr Program kPrograms[] = {
    {0x04, "DP1 DS8"}, {0x08, "DP2 DS8"}, {0x12, "DP9 DS1"}, {0x13, "DP8 DS1"}, {0x16, "TSc Tp7 DT8 Ds6 DP6"},
    {0x17, "DS6 TSc Tp6 DT8 Ds9"}, {0x18, "TSc Tp6 DP6 DT8"}, {0x1A, "TSc Tp8 DTe DP6"},
    {0x1C, "DP8 DSe DP6"}, {0x1D, "DP6 DSd DP6"}, {0x21, "DP6 DS1"}, {0x23, "DP4 DS1"},
    {0x24, "DS6 TS3 TP6 DT2"}, {0x25, "TSc Tp7 DT8 DP9"}, {0x29, "TSc Tp8 DTe Ds6 DP9"},
    {0x2B, "TSc Tp6 DP6 DT8 Ds9"}, {0x2C, "DSe DP8 DS6"}, {0x2E, "DP6 DSe DP6"}, {0x31, "DP2 DS1"},
    {0x32, "DSe DPe DS6"}, {0x34, "DS8 DPe DS6"}, {0x35, "DS9 DPe DS6"}, {0x36, "DPe DS6"}, {0x37, "DPe DS7"},
    {0x38, "DPe DS8 DP6"}, {0x39, "DPd DS6"}, {0x3A, "DS6 DPe DS6"}, {0x3B, "DPd DS7"}, {0x3D, "DS1 DPe DS6"},
    {0x3E, "DS2 DPe DS6"}, {0x43, "DS7 DP8 DS9"}, {0x46, "TD3 DP8 DS1 DT6"}, {0x47, "DP6 DS8 DP9"},
    {0x48, "DP6 DS8"}, {0x49, "TP3 TD2 DP8 DS4 DT6"}, {0x4C, "DP7 DS8"},
    {0x4D, "TD3 TS6 TP2 TS6 DS6 DS4 DT6"}, {0x4E, "TSc Tp6 DTe DP6"}, {0x53, "DS6 DP8 DS9"},
    {0x58, "TSc Tpe DT8 DP6"}, {0x61, "TDc DS8 DPe DS6 DT9"}, {0x62, "TD3 DPe DS7 DT6"}, {0x63, "DPb DS6"},
    {0x68, "TDc DS1 DPe DS6 DT9"}, {0x6B, "TSc Tpe DT8 Ds6 DP9"}, {0x6C, "DP8 DS6"},
    {0x6D, "TP3 TD6 DPe DS8 DT6"}, {0x73, "DPb DS7"}, {0x74, "DP6 DS4 DP6"}, {0x79, "TDc DSe DP8 DS6 DT9"},
    {0x7B, "DP9 DS7"}, {0x7C, "DSb DP8 DS6"}, {0x7E, "DS6 TS3 TP6 DTb"}, {0x81, "DS6 TS3 TP6 DT4"},
    {0x83, "DSb DP8 DS9"}, {0x84, "DP9 DS8"}, {0x85, "TSc Tpb DT8 DP9"}, {0x86, "TDc DSe DP8 DS6 DT6"},
    {0x8B, "DP6 DSb DP6"}, {0x8C, "DPb DS8"}, {0x92, "TPc TD8 DPe DS2 DT6"}, {0x93, "DP8 DS9"},
    {0x94, "TSc Tpe DT8 Ds6 DP6"}, {0x97, "TSc Tp1 DTe Ds6 DP6"}, {0x9C, "DP4 DS6"},
    {0x9D, "TD3 DPe DS7 DT9"}, {0x9E, "TDc DS8 DPe DS6 DT6"}, {0xA1, "TSc Tp2 DTe DP9"},
    {0xA4, "TSc Tp1 DTe DP9"}, {0xA7, "TSc Tpe DT8 DP9"}, {0xAC, "DS6 DP8 DS6"}, {0xB1, "TSc Tp6 DTe DP9"},
    {0xB2, "DS6 TSc Tp6 DTe Ds6"}, {0xB3, "DP7 DS7"}, {0xB6, "TPc TD6 DP8 DS1 DT9"}, {0xB7, "DP6 DS7"},
    {0xB8, "DP6 DS8 DP6"}, {0xB9, "TD3 DP8 DS1 DT9"}, {0xBC, "DS7 DP8 DS6"}, {0xC1, "DS2 DPe DS9"},
    {0xC2, "DS1 DPe DS9"}, {0xC4, "DPd DS8"}, {0xC5, "DS6 DPe DS9"}, {0xC6, "DP2 DS6"}, {0xC7, "DPe DS8 DP9"},
    {0xC8, "DPe DS8"}, {0xC9, "DPe DS9"}, {0xCB, "DS8 DPe DS9"}, {0xCD, "DP1 DSe"}, {0xCE, "DP2 DSe"},
    {0xD1, "DP6 DSe DP9"}, {0xD3, "DSe DP8 DS9"}, {0xD4, "TSc Tp6 DP6 DT8 Ds6"},
    {0xD6, "TSc Tp8 DTe Ds6 DP6"}, {0xD8, "TSc Tp6 DT8 DP6"}, {0xDB, "DS6 TS3 TP6 DTd"}, {0xDC, "DP4 DSe"},
    {0xDE, "DP6 DSe"}, {0xDF, "DP7 DSe"}, {0xE2, "DP6 DS2 DP6"}, {0xE3, "DP8 DSe DP9"},
    {0xE5, "TSc Tp8 DTe DP9"}, {0xE7, "TSc Tp6 DP6 DT7"}, {0xE8, "TDc TS6 TP2 TS6 DS6 DS2 DT6"},
    {0xE9, "TDc DS7 DP8 DS6 DT9"}, {0xEC, "DP8 DSe"}, {0xED, "DP9 DSe"}, {0xEF, "DPb DSe"},
};
// clang-format on

// Bit i set: RopPatternFollowsSource(i).
constexpr uint32_t kPatternFollowsSource[8] = {0x0AB0100Eu, 0x900105D1u, 0x7AD62422u, 0xE46444B0u,
                                               0x0D622607u, 0xC4246B4Cu, 0x0EA08409u, 0x18080D50u};

}  // namespace

bool RopPatternFollowsSource(uint8_t index) { return (kPatternFollowsSource[index >> 5] >> (index & 31)) & 1; }

RopPasses RopInPasses(uint8_t index) {
    RopPasses passes;
    for (const Program& p : kPrograms) {
        if (p.index != index) continue;
        // Steps of three characters, separated by single spaces.
        for (const char* c = p.steps;; c += 4) {
            const int digit = c[2] <= '9' ? c[2] - '0' : c[2] - 'a' + 10;
            passes.steps[passes.count++] = RopStep{c[0], c[1], static_cast<uint8_t>(digit)};
            passes.patternFollowsSource = passes.patternFollowsSource || c[1] == 'p';
            if (c[3] == '\0') break;
        }
    }
    return passes;
}

namespace {

// A step's binary function of its operand a and its target b, per bit.
Pixel ApplyBinary(uint8_t function, Pixel a, Pixel b) {
    Pixel r = 0;
    if (function & 1) r |= ~a & ~b;
    if (function & 2) r |= ~a & b;
    if (function & 4) r |= a & ~b;
    if (function & 8) r |= a & b;
    return r & 0xFFFFFF;
}

}  // namespace

void ApplyRopStep(const RopStep& step, Pixel* dest, Pixel* scratch, const Pixel* source, const Pixel* laid,
                  const Pixel* followingSource, int count) {
    const Pixel* in = step.operand == 'P'   ? laid
                      : step.operand == 'p' ? followingSource
                      : step.operand == 'D' ? dest
                      : step.operand == 'T' ? scratch
                                            : source;
    if (!in) return;
    Pixel* out = step.target == 'D' ? dest : scratch;
    for (int i = 0; i < count; ++i) out[i] = ApplyBinary(step.function, in[i], out[i]);
}

void RunPassesOnRow(const RopPasses& passes, Pixel* dest, const Pixel* source, const Pixel* laid,
                    const Pixel* followingSource, Pixel* scratch, int count) {
    std::fill(scratch, scratch + count, 0);
    for (int k = 0; k < passes.count; ++k)
        ApplyRopStep(passes.steps[k], dest, scratch, source, laid, followingSource, count);
}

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

PatternRows::PatternRows(const RasterBrush& brush, int x0, int count, int originX, int originY)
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
