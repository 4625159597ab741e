// The parts of a surface changed since it was last presented, kept as the
// tiles of 16 x 16 pixels they touch: figures drawn across the screen count
// as the few tiles they cross rather than as their bounding box, and noting
// a span of a row costs a few instructions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/box.h"

namespace platform::gdi {

class DirtyBoxes {
public:
    static constexpr int kTileShift = 4;
    static constexpr int kTile = 1 << kTileShift;

    // Parts left of or above the surface's corner are dropped.
    void add(const Box& box);
    // Columns x0 .. x1 - 1 of row y, with 0 <= x0 < x1 and 0 <= y: what
    // drawing notes span by span. Spans in the tiles of the last one cost a
    // comparison.
    void addSpan(int y, int x0, int x1) {
        const int row = y >> kTileShift, first = x0 >> kTileShift, last = (x1 - 1) >> kTileShift;
        if (row == lastRow_ && first == lastFirst_ && last == lastLast_) return;
        lastRow_ = row, lastFirst_ = first, lastLast_ = last;
        const int word = first / 64;
        if (row < rows_ && word == last / 64 && word < words_) {  // the usual case, inline
            marks_[static_cast<size_t>(row) * static_cast<size_t>(words_) + static_cast<size_t>(word)] |=
                (~uint64_t{0} << (first % 64)) & (~uint64_t{0} >> (63 - last % 64));
            top_ = std::min(top_, row);
            bottom_ = std::max(bottom_, row + 1);
            return;
        }
        mark(row, first, last);
    }
    // What `other` holds inside `within`, moved by (dx, dy).
    void addMoved(const DirtyBoxes& other, const Box& within, int dx, int dy);
    bool empty() const { return top_ >= bottom_; }
    // The changed tiles as boxes, cut to `within`, top to bottom and left to
    // right: changed tiles of a row side by side make one box, and a box
    // continues one of the row above of the same columns.
    std::vector<Box> boxes(const Box& within) const;
    void clear();

private:
    // Marks tiles first .. last (both included) of a row of tiles.
    void mark(int row, int first, int last);
    // The same in rows of tiles top .. bottom (both included), at once.
    void markRows(int top, int bottom, int first, int last);
    void reserve(int columns, int rows);
    // Calls found(row, first, last) for every run of changed tiles.
    template <typename Found>
    void forEachRun(Found found) const;

    int words_ = 0;  // 64-bit words of marks per row of tiles
    int rows_ = 0;
    std::vector<uint64_t> marks_;
    // The rows of tiles that may hold marks; none when top_ >= bottom_.
    static constexpr int kNoRow = 1 << 30;
    int top_ = kNoRow, bottom_ = 0;
    int lastRow_ = -1, lastFirst_ = -1, lastLast_ = -1;
};

}  // namespace platform::gdi
