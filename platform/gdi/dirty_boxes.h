// The parts of a surface changed since it was last presented. Changes are
// kept per tile of 16 x 16 pixels, each tile with the exact box changed in
// it, so that figures drawn across the screen count as the few tiles they
// touch rather than as their bounding box, and a small drawing as its own
// rectangle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

class DirtyBoxes {
public:
    static constexpr int kTileShift = 4;
    static constexpr int kTile = 1 << kTileShift;

    // Parts left of or above the surface's corner are dropped.
    void add(const Box& box);
    // Columns x0 .. x1 - 1 of row y, with 0 <= x0 < x1 and y >= 0. Drawing
    // notes every span it paints, so the usual span, inside one tile, takes
    // a handful of instructions.
    void addSpan(int y, int x0, int x1) {
        const int r = y >> kTileShift, c0 = x0 >> kTileShift, c1 = (x1 - 1) >> kTileShift;
        if (c1 >= columns_ || r >= rows_) reserve(c1 + 1, r + 1);
        if (bounds_.empty()) bounds_ = Box{x0, y, x1, y + 1};
        bounds_.left = std::min(bounds_.left, x0);
        bounds_.right = std::max(bounds_.right, x1);
        bounds_.top = std::min(bounds_.top, y);
        bounds_.bottom = std::max(bounds_.bottom, y + 1);
        const int top = y & (kTile - 1);
        Cell* cell = &cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c0)];
        if (c0 == c1) {
            cell->mark(x0 & (kTile - 1), top, ((x1 - 1) & (kTile - 1)) + 1, top + 1);
            return;
        }
        cell->mark(x0 & (kTile - 1), top, kTile, top + 1);
        for (int c = c0 + 1; c < c1; ++c) (++cell)->mark(0, top, kTile, top + 1);
        (++cell)->mark(0, top, ((x1 - 1) & (kTile - 1)) + 1, top + 1);
    }
    bool empty() const { return bounds_.empty(); }
    // The changed pixels as boxes, top to bottom and left to right: the
    // changed tiles of a row of tiles that touch side by side make one box,
    // and a box continues one of the row above of the same columns when
    // both meet at the tiles' edge.
    std::vector<Box> boxes() const;
    // The box around every change.
    const Box& bounds() const { return bounds_; }
    void clear();

private:
    // The changed part of a tile, in pixels from its corner; an unchanged
    // tile has left and top past right and bottom, so that marking is a
    // plain widening.
    struct Cell {
        uint8_t left = kTile;
        uint8_t top = kTile;
        uint8_t right = 0;
        uint8_t bottom = 0;
        bool changed() const { return right != 0; }
        void mark(int l, int t, int r, int b) {
            left = std::min(left, static_cast<uint8_t>(l));
            top = std::min(top, static_cast<uint8_t>(t));
            right = std::max(right, static_cast<uint8_t>(r));
            bottom = std::max(bottom, static_cast<uint8_t>(b));
        }
    };
    void reserve(int columns, int rows);

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    Box bounds_;
};

}  // namespace platform::gdi
