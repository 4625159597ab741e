// The columns of a shrink reduced sixteen at a time, with the processor's
// 512-bit vectors where it has them.
//
// In a shrink to more than half, each destination column takes one source
// column or two neighbours, and the source column under destination column
// i moves on by one or two from column i - 1. Sixteen destination columns
// from `at` on then read, lane by lane, source column base + lane, or
// base + lane + 1, or both: two loads, a blend and one AND or OR make
// them, where copying run after run of columns costs a call per run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"

namespace platform::gdi {

// The source rows the next reduction reads, when known: they are fetched
// into the cache on the way, a row ahead of their use. The rows of a
// stretch are read in an order that the processor's own fetching follows
// badly (each row anew, often upward).
struct RowsAhead {
    const Pixel* a = nullptr;
    const Pixel* b = nullptr;
};

class ColumnBlocks {
public:
    struct Block {
        int base;       // the source column of lane 0
        int at;         // the first destination column
        uint16_t near;  // lanes that read base + lane
        uint16_t next;  // lanes that read base + lane + 1
    };

    // Destination column i takes `count[i]` source columns from `low[i]`
    // on (offsets into a source row of `sourceWidth` pixels). Nothing is
    // planned when the columns do not fit blocks of sixteen, or the
    // processor has no such vectors.
    ColumnBlocks(const std::vector<int>& low, const std::vector<int>& count, int sourceWidth);

    bool usable() const { return !blocks_.empty(); }

    // out[i]: the source columns of column i in row a, each combined with
    // the same column of row b when given; ANDed, or ORed with `ors`.
    void reduce(const Pixel* a, const Pixel* b, Pixel* out, bool ors, RowsAhead ahead = {}) const;

private:
    std::vector<Block> blocks_;
    int whole_ = 0;  // the first blocks, whose loads stay within the source row
};

}  // namespace platform::gdi
