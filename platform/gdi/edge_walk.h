// The scanline rule the reference fills polygons with: rows through pixel
// centres, each edge crossing rows [top, bottom) of its ends at the ceiling
// of the exact crossing, the crossings of a row paired in order, and each
// pair filling the pixels from the first up to, not including, the second.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/kernel/int_math.h"

namespace platform::gdi {

// One edge, walked row by row with an error term: on row y it crosses at
// x = ceil(N / D), kept as x * D - N = r in [0, D).
class EdgeWalk {
public:
    EdgeWalk() = default;
    // The edge between two points, in either order; a horizontal one crosses no row.
    EdgeWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
        top_ = y0, bottom_ = y1, x0_ = x0, y0_ = y0;
        d_ = y1 - y0;
        const int64_t dx = x1 - x0;
        if (d_ > 0) {
            stepQ_ = FloorDiv(dx, d_);
            stepR_ = dx - stepQ_ * d_;
            dx_ = dx;
        }
    }

    bool horizontal() const { return d_ == 0; }
    bool crosses(int64_t y) const { return y >= top_ && y < bottom_; }
    int64_t top() const { return top_; }
    int64_t bottom() const { return bottom_; }

    // The crossing on row y. The first call starts the walk on any row it
    // crosses; each later call must be for the next row.
    int64_t crossingAt(int64_t y) {
        if (!started_) {
            const __int128 n = static_cast<__int128>(x0_) * d_ + static_cast<__int128>(y - y0_) * dx_;
            x_ = CeilDiv(n, d_);
            r_ = static_cast<int64_t>(static_cast<__int128>(x_) * d_ - n);
            started_ = true;
            return x_;
        }
        x_ += stepQ_;
        r_ -= stepR_;
        if (r_ < 0) ++x_, r_ += d_;
        return x_;
    }

private:
    int64_t top_ = 0, bottom_ = 0, x0_ = 0, y0_ = 0, d_ = 0, dx_ = 0;
    int64_t stepQ_ = 0, stepR_ = 0, x_ = 0, r_ = 0;
    bool started_ = false;
};

// Puts the crossings of a row in order.
void SortCrossings(int64_t* xs, size_t count);

// Fills the inside of the edges by the scanline rule (the alternate rule),
// on the rows of the painter's clip. `crossings` has room for one per edge.
// The painter gives clip() and fill(y, x0, x1) for columns [x0, x1).
template <typename Painter>
void FillBetweenEdges(Painter& painter, std::span<EdgeWalk> edges, std::span<int64_t> crossings) {
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const EdgeWalk& e : edges) {
        top = std::min(top, e.top());
        bottom = std::max(bottom, e.bottom());
    }
    const auto& clip = painter.clip();
    top = std::max<int64_t>(top, clip.top);
    bottom = std::min<int64_t>(bottom, clip.bottom);
    for (int64_t y = top; y < bottom; ++y) {
        size_t k = 0;
        for (EdgeWalk& e : edges)
            if (e.crosses(y)) crossings[k++] = e.crossingAt(y);
        if (k == 2) {  // the usual case: a convex outline crosses a row twice
            painter.fill(static_cast<int>(y), std::min(crossings[0], crossings[1]),
                         std::max(crossings[0], crossings[1]));
            continue;
        }
        SortCrossings(crossings.data(), k);
        for (size_t i = 0; i + 1 < k; i += 2) painter.fill(static_cast<int>(y), crossings[i], crossings[i + 1]);
    }
}

}  // namespace platform::gdi
