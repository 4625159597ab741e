#include "platform/gdi/raster_stretch_columns.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKARIS_WIDE_VECTORS 1
#endif

namespace platform::gdi {

namespace {

constexpr int kLanes = 16;

#ifdef VELKARIS_WIDE_VECTORS

bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
}

// The masked loads read only the lanes that take a column, so no block
// reads outside the source row; the others hold `unread`, which leaves the
// combination as it is (all ones for AND, none for OR).
template <bool Ors>
__attribute__((target("avx512f"))) inline __m512i Combine(__m512i x, __m512i y) {
    if constexpr (Ors) return _mm512_or_si512(x, y);
    else return _mm512_and_si512(x, y);
}

template <bool Ors, bool TwoRows>
__attribute__((target("avx512f"))) void ReduceBlocks(const ColumnBlocks::Block* block, int n, const Pixel* a,
                                                     const Pixel* b, Pixel* out) {
    const __m512i unread = Ors ? _mm512_setzero_si512() : _mm512_set1_epi32(-1);
    for (int j = 0; j < n; ++j) {
        const ColumnBlocks::Block& k = block[j];
        __m512i nearLanes = _mm512_mask_loadu_epi32(unread, k.near, a + k.base);
        __m512i nextLanes = _mm512_mask_loadu_epi32(unread, k.next, a + k.base + 1);
        if constexpr (TwoRows) {
            nearLanes = Combine<Ors>(nearLanes, _mm512_mask_loadu_epi32(unread, k.near, b + k.base));
            nextLanes = Combine<Ors>(nextLanes, _mm512_mask_loadu_epi32(unread, k.next, b + k.base + 1));
        }
        _mm512_storeu_si512(out + k.at, Combine<Ors>(nearLanes, nextLanes));
    }
}

#else

bool HasWideVectors() { return false; }

#endif

}  // namespace

ColumnBlocks::ColumnBlocks(const std::vector<int>& low, const std::vector<int>& count) {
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
        blocks_.push_back(block);
    }
}

void ColumnBlocks::reduce(const Pixel* a, const Pixel* b, Pixel* out, bool ors) const {
#ifdef VELKARIS_WIDE_VECTORS
    const int n = static_cast<int>(blocks_.size());
    if (ors)
        b ? ReduceBlocks<true, true>(blocks_.data(), n, a, b, out)
          : ReduceBlocks<true, false>(blocks_.data(), n, a, b, out);
    else
        b ? ReduceBlocks<false, true>(blocks_.data(), n, a, b, out)
          : ReduceBlocks<false, false>(blocks_.data(), n, a, b, out);
#else
    (void)a, (void)b, (void)out, (void)ors;
#endif
}

}  // namespace platform::gdi
