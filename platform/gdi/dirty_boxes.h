// The parts of a surface changed since it was last presented. Changes are
// kept per tile of 16 x 16 pixels, each tile with the exact box changed in
// it, so that figures drawn across the screen count as the few tiles they
// touch rather than as their bounding box, and a small drawing as its own
// rectangle.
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
