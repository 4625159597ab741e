#include "platform/gdi/raster_stretch_columns.h"

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKARIS_WIDE_VECTORS 1
#endif

namespace platform::gdi {

namespace {

constexpr int kLanes = 16;

template <bool Ors>
Pixel CombinePixels(Pixel x, Pixel y) {
    return Ors ? x | y : x & y;
}

// Blocks whose loads would pass the end of the source row, lane by lane.
template <bool Ors>
void ReduceLanes(const ColumnBlocks::Block* block, int n, const Pixel* a, const Pixel* b, Pixel* out) {
    for (int j = 0; j < n; ++j) {
        const ColumnBlocks::Block& k = block[j];
        for (int lane = 0; lane < kLanes; ++lane) {
            Pixel v = Ors ? 0 : ~Pixel{0};
            for (int from = 0; from < 2; ++from) {
                if (!(((from ? k.next : k.near) >> lane) & 1)) continue;
                const int x = k.base + lane + from;
                v = CombinePixels<Ors>(v, b ? CombinePixels<Ors>(a[x], b[x]) : a[x]);
            }
            out[k.at + lane] = v;
        }
    }
}

#ifdef VELKARIS_WIDE_VECTORS

bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
}

template <bool Ors>
__attribute__((target("avx512f"))) inline __m512i Combine(__m512i x, __m512i y) {
    if constexpr (Ors) return _mm512_or_si512(x, y);
    else return _mm512_and_si512(x, y);
}

// Whole loads rather than masked ones, which are several times slower
// here once the source is not in the first-level cache.
template <bool Ors, bool TwoRows>
__attribute__((target("avx512f"))) void ReduceBlocks(const ColumnBlocks::Block* block, int n, const Pixel* a,
                                                     const Pixel* b, Pixel* out, RowsAhead ahead) {
    // Without rows ahead, the rows at hand are fetched again, which costs nothing.
    const char* aheadA = reinterpret_cast<const char*>(ahead.a ? ahead.a : a);
    const char* aheadB = ahead.b ? reinterpret_cast<const char*>(ahead.b) : aheadA;
    for (int j = 0; j < n; ++j) {
        const ColumnBlocks::Block& k = block[j];
        const auto at = static_cast<ptrdiff_t>(k.base) * static_cast<ptrdiff_t>(sizeof(Pixel));
        _mm_prefetch(aheadA + at, _MM_HINT_T0);
        _mm_prefetch(aheadB + at, _MM_HINT_T0);
        __m512i nearLanes = _mm512_loadu_si512(a + k.base);
        __m512i nextLanes = _mm512_loadu_si512(a + k.base + 1);
        if constexpr (TwoRows) {
            nearLanes = Combine<Ors>(nearLanes, _mm512_loadu_si512(b + k.base));
            nextLanes = Combine<Ors>(nextLanes, _mm512_loadu_si512(b + k.base + 1));
        }
        __m512i v = _mm512_mask_blend_epi32(static_cast<__mmask16>(k.next & ~k.near), nearLanes, nextLanes);
        if constexpr (Ors) v = _mm512_mask_or_epi32(v, static_cast<__mmask16>(k.near & k.next), nearLanes, nextLanes);
        else v = _mm512_mask_and_epi32(v, static_cast<__mmask16>(k.near & k.next), nearLanes, nextLanes);
        _mm512_storeu_si512(out + k.at, v);
    }
}

#else

bool HasWideVectors() { return false; }

#endif

}  // namespace

ColumnBlocks::ColumnBlocks(const std::vector<int>& low, const std::vector<int>& count, int sourceWidth) {
    const int columns = static_cast<int>(low.size());
    if (!HasWideVectors() || columns < kLanes) return;
    for (int start = 0; start < columns; start += kLanes) {
        // The last block may overlap the one before: it writes the same values.
        Block block{0, std::min(start, columns - kLanes), 0, 0};
        block.base = low[block.at];
        for (int lane = 0; lane < kLanes; ++lane) {
            const int i = block.at + lane;
            const int from = low[i] - block.base - lane;
            if (count[i] < 1 || count[i] > 2 || from < 0 || from + count[i] > 2) {
                blocks_.clear();
                return;
            }
            const auto bit = static_cast<uint16_t>(1u << lane);
            if (from == 0) block.near |= bit;
            if (from + count[i] == 2) block.next |= bit;
        }
        if (block.base + kLanes + 1 <= sourceWidth) ++whole_;
        blocks_.push_back(block);
    }
}

void ColumnBlocks::reduce(const Pixel* a, const Pixel* b, Pixel* out, bool ors, RowsAhead ahead) const {
#ifdef VELKARIS_WIDE_VECTORS
    if (ors)
        b ? ReduceBlocks<true, true>(blocks_.data(), whole_, a, b, out, ahead)
          : ReduceBlocks<true, false>(blocks_.data(), whole_, a, b, out, ahead);
    else
        b ? ReduceBlocks<false, true>(blocks_.data(), whole_, a, b, out, ahead)
          : ReduceBlocks<false, false>(blocks_.data(), whole_, a, b, out, ahead);
#else
    (void)ahead;
#endif
    const int rest = static_cast<int>(blocks_.size()) - whole_;
    if (ors) ReduceLanes<true>(blocks_.data() + whole_, rest, a, b, out);
    else ReduceLanes<false>(blocks_.data() + whole_, rest, a, b, out);
}

}  // namespace platform::gdi
