#include "platform/gdi/dirty_boxes.h"

#include <algorithm>
#include <bit>

namespace platform::gdi {

namespace {

constexpr int kWordBits = 64;

// The first tile from `from` on that is marked (`marked`) or not, or
// count * 64 when there is none.
int NextTile(const uint64_t* words, int count, int from, bool marked) {
    int w = from / kWordBits;
    if (w >= count) return count * kWordBits;
    uint64_t bits = (marked ? words[w] : ~words[w]) & (~uint64_t{0} << (from % kWordBits));
    while (bits == 0) {
        if (++w >= count) return count * kWordBits;
        bits = marked ? words[w] : ~words[w];
    }
    return w * kWordBits + std::countr_zero(bits);
}

}  // namespace

void DirtyBoxes::reserve(int columns, int rows) {
    const int words = std::max(words_, (columns + kWordBits - 1) / kWordBits);
    rows = std::max(rows, rows_);
    if (words == words_ && rows == rows_) return;
    std::vector<uint64_t> grown(static_cast<size_t>(words) * static_cast<size_t>(rows));
    for (int r = 0; r < rows_; ++r)
        std::copy_n(marks_.begin() + static_cast<long>(r) * words_, words_,
                    grown.begin() + static_cast<long>(r) * words);
    marks_.swap(grown);
    words_ = words;
    rows_ = rows;
}

void DirtyBoxes::mark(int row, int first, int last) { markRows(row, row, first, last); }

void DirtyBoxes::markRows(int top, int bottom, int first, int last) {
    if (bottom >= rows_ || last >= words_ * kWordBits) reserve(last + 1, bottom + 1);
    top_ = std::min(top_, top), bottom_ = std::max(bottom_, bottom + 1);
    const int w0 = first / kWordBits, w1 = last / kWordBits;
    uint64_t from = ~uint64_t{0} << (first % kWordBits);
    const uint64_t to = ~uint64_t{0} >> (kWordBits - 1 - last % kWordBits);
    if (w0 == w1) from &= to;
    for (int row = top; row <= bottom; ++row) {
        uint64_t* words = &marks_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
        words[w0] |= from;
        if (w0 == w1) continue;
        for (int w = w0 + 1; w < w1; ++w) words[w] = ~uint64_t{0};
        words[w1] |= to;
    }
}

void DirtyBoxes::add(const Box& box) {
    const Box b = Intersect(box, Box{0, 0, box.right, box.bottom});
    if (b.empty()) return;
    markRows(b.top >> kTileShift, (b.bottom - 1) >> kTileShift, b.left >> kTileShift, (b.right - 1) >> kTileShift);
}

template <typename Found>
void DirtyBoxes::forEachRun(Found found) const {
    for (int row = top_; row < bottom_; ++row) {
        const uint64_t* words = &marks_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
        for (int c = NextTile(words, words_, 0, true); c < words_ * kWordBits;) {
            const int end = NextTile(words, words_, c, false);
            found(row, c, end - 1);
            c = NextTile(words, words_, end, true);
        }
    }
}

void DirtyBoxes::addMoved(const DirtyBoxes& other, const Box& within, int dx, int dy) {
    other.forEachRun([&](int row, int first, int last) {
        const Box b = Intersect(
            Box{first << kTileShift, row << kTileShift, (last + 1) << kTileShift, (row + 1) << kTileShift}, within);
        if (!b.empty()) add(Box{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy});
    });
}

std::vector<Box> DirtyBoxes::boxes(const Box& within) const {
    std::vector<Box> out;
    // The boxes that reach the bottom of the row above, and of this row,
    // left to right, by index in out.
    std::vector<size_t> open, reaching;
    int current = -2;
    size_t above = 0;
    forEachRun([&](int row, int first, int last) {
        if (row != current) {
            if (row == current + 1) open.swap(reaching);
            else open.clear();
            reaching.clear();
            above = 0;
            current = row;
        }
        const Box b{first << kTileShift, row << kTileShift, (last + 1) << kTileShift, (row + 1) << kTileShift};
        while (above < open.size() && out[open[above]].left < b.left) ++above;
        if (above < open.size() && out[open[above]].left == b.left && out[open[above]].right == b.right) {
            out[open[above]].bottom = b.bottom;
            reaching.push_back(open[above++]);
            return;
        }
        out.push_back(b);
        reaching.push_back(out.size() - 1);
    });
    size_t kept = 0;
    for (const Box& b : out)
        if (const Box cut = Intersect(b, within); !cut.empty()) out[kept++] = cut;
    out.resize(kept);
    return out;
}

void DirtyBoxes::clear() {
    if (!empty()) {
        const auto row = [&](int r) { return marks_.begin() + static_cast<long>(r) * words_; };
        std::fill(row(top_), row(bottom_), uint64_t{0});
    }
    top_ = kNoRow, bottom_ = 0;
    lastRow_ = lastFirst_ = lastLast_ = -1;
}

}  // namespace platform::gdi
