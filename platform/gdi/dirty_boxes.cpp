#include "platform/gdi/dirty_boxes.h"

namespace platform::gdi {

void DirtyBoxes::reserve(int columns, int rows) {
    if (columns <= columns_ && rows <= rows_) return;
    const int newColumns = std::max(columns, columns_);
    const int newRows = std::max(rows, rows_);
    std::vector<Cell> grown(static_cast<size_t>(newColumns) * static_cast<size_t>(newRows));
    for (int r = 0; r < rows_; ++r)
        std::copy_n(cells_.begin() + static_cast<long>(r) * columns_, columns_,
                    grown.begin() + static_cast<long>(r) * newColumns);
    cells_.swap(grown);
    columns_ = newColumns;
    rows_ = newRows;
}

void DirtyBoxes::add(const Box& box) {
    const Box b = Intersect(box, Box{0, 0, box.right, box.bottom});
    if (b.empty()) return;
    const int c0 = b.left >> kTileShift, c1 = (b.right - 1) >> kTileShift;
    const int r0 = b.top >> kTileShift, r1 = (b.bottom - 1) >> kTileShift;
    reserve(c1 + 1, r1 + 1);
    for (int r = r0; r <= r1; ++r) {
        const int top = r == r0 ? b.top - (r << kTileShift) : 0;
        const int bottom = r == r1 ? b.bottom - (r << kTileShift) : kTile;
        Cell* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_)];
        for (int c = c0; c <= c1; ++c)
            row[c].mark(c == c0 ? b.left - (c << kTileShift) : 0, top,
                        c == c1 ? b.right - (c << kTileShift) : kTile, bottom);
    }
    bounds_ = Union(bounds_, b);
}

std::vector<Box> DirtyBoxes::boxes() const {
    std::vector<Box> out;
    if (empty()) return out;
    const int c0 = bounds_.left >> kTileShift, c1 = (bounds_.right - 1) >> kTileShift;
    const int r0 = bounds_.top >> kTileShift, r1 = (bounds_.bottom - 1) >> kTileShift;
    // The boxes of the row above that reach its bottom edge, by index in out.
    std::vector<size_t> open, nextOpen;
    for (int r = r0; r <= r1; ++r) {
        nextOpen.clear();
        size_t above = 0;
        const Cell* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_)];
        const int y = r << kTileShift;
        for (int c = c0; c <= c1;) {
            if (!row[c].changed()) {
                ++c;
                continue;
            }
            // A run of tiles whose changes meet at the tiles' sides.
            Box b{(c << kTileShift) + row[c].left, y + row[c].top, 0, y + row[c].bottom};
            for (;;) {
                b.top = std::min(b.top, y + row[c].top);
                b.bottom = std::max(b.bottom, y + row[c].bottom);
                b.right = (c << kTileShift) + row[c].right;
                const bool goesOn = row[c].right == kTile && c < c1 && row[c + 1].changed() &&
                                    row[c + 1].left == 0;
                ++c;
                if (!goesOn) break;
            }
            while (above < open.size() && out[open[above]].left < b.left) ++above;
            if (b.top == y && above < open.size() && out[open[above]].left == b.left &&
                out[open[above]].right == b.right) {
                out[open[above]].bottom = b.bottom;
                if (b.bottom == y + kTile) nextOpen.push_back(open[above]);
                ++above;
                continue;
            }
            out.push_back(b);
            if (b.bottom == y + kTile) nextOpen.push_back(out.size() - 1);
        }
        open.swap(nextOpen);
    }
    return out;
}

void DirtyBoxes::clear() {
    if (empty()) return;
    const int c0 = bounds_.left >> kTileShift, c1 = (bounds_.right - 1) >> kTileShift;
    const int r0 = bounds_.top >> kTileShift, r1 = (bounds_.bottom - 1) >> kTileShift;
    for (int r = r0; r <= r1; ++r)
        std::fill_n(cells_.begin() + static_cast<long>(r) * columns_ + c0, c1 - c0 + 1, Cell{});
    bounds_ = Box{};
}

}  // namespace platform::gdi
