// StretchBlt with source and destination on one canvas.
//
// Each axis is mapped on its own (raster_stretch_axis.h). In BLACKONWHITE,
// WHITEONBLACK and COLORONCOLOR a destination pixel takes a block of source
// pixels, which the stretch mode reduces to one: BLACKONWHITE ANDs them,
// WHITEONBLACK ORs them, COLORONCOLOR keeps one (the last column and the
// first row of the block, in the order the source is walked). HALFTONE cuts
// both areas to the surface first and maps what is left anew
// (HalftoneTaps); each destination pixel then lies between two source
// columns and two source rows and is interpolated linearly, along x first,
// each pass rounded half up; it never averages blocks, even when shrinking.
// The raster operation then combines the interpolated pixel with the
// destination and the pattern (for the operations whose pattern follows the
// source, with its origin at twice the drawn area's corner). In every mode,
// the operations that lay the pattern into a copy of the source
// take their passes (raster_rop.h) on each stretched row, that pattern at
// twice the area's corner and the destination's at the device origin. The
// source is read as it stood before the transfer. Operations that do not
// read the source paint the destination area as BitBlt does, and equal
// extents are a BitBlt.
#include <algorithm>
#include <cassert>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_rop.h"
#include "platform/gdi/raster_stretch_axis.h"
#include "platform/gdi/raster_stretch_columns.h"

namespace platform::gdi {

namespace {

// The source rows of a stretch as they stood before it: a row of the
// surface is kept aside just before the stretch overwrites it, if a later
// destination row still reads it, and let go after its last reader.
class SourceRows {
public:
    // readers: for each destination row in the order they are drawn, the
    // source rows it reads (low .. high).
    SourceRows(const Surface& surface, const Box& area, const std::vector<std::pair<int, int>>& readers)
        : surface_(surface), area_(area), lastReader_(area.height(), -1), kept_(area.height()) {
        for (int r = 0; r < static_cast<int>(readers.size()); ++r)
            for (int y = readers[r].first; y <= readers[r].second; ++y) lastReader_[y - area.top] = r;
    }

    // Row y, indexed by surface column minus area().left.
    const Pixel* row(int y) const {
        const auto& kept = kept_[y - area_.top];
        return kept.empty() ? surface_.row(y) + area_.left : kept.data();
    }
    const Box& area() const { return area_; }
    // Whether row y is read from a copy kept aside.
    bool kept(int y) const { return y >= area_.top && y < area_.bottom && !kept_[y - area_.top].empty(); }

    // Before destination row y is written by the reader at position r.
    void beforeWriting(int y, int r) {
        if (y < area_.top || y >= area_.bottom || lastReader_[y - area_.top] <= r) return;
        const Pixel* in = surface_.row(y) + area_.left;
        kept_[y - area_.top].assign(in, in + area_.width());
    }
    // After the reader at position r, which read rows low .. high.
    void afterReading(int low, int high, int r) {
        for (int y = low; y <= high; ++y)
            if (lastReader_[y - area_.top] == r) std::vector<Pixel>().swap(kept_[y - area_.top]);
    }

private:
    const Surface& surface_;
    Box area_;
    std::vector<int> lastReader_;
    std::vector<std::vector<Pixel>> kept_;
};

Box SourceArea(const std::vector<StretchTap>& xs, const std::vector<StretchTap>& ys) {
    Box box{xs.front().low, ys.front().low, xs.front().high + 1, ys.front().high + 1};
    for (const auto& t : xs) box.left = std::min(box.left, t.low), box.right = std::max(box.right, t.high + 1);
    for (const auto& t : ys) box.top = std::min(box.top, t.low), box.bottom = std::max(box.bottom, t.high + 1);
    return box;
}

// (x * (span - rem) + y * rem) / span in each channel, rounded half up.
Pixel Mix(Pixel x, Pixel y, int64_t rem, int64_t span) {
    if (rem == 0) return x;
    Pixel out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t cx = (x >> shift) & 0xFF, cy = (y >> shift) & 0xFF;
        const int64_t v = (2 * (cx * (span - rem) + cy * rem) + span) / (2 * span);
        out |= static_cast<Pixel>(v) << shift;
    }
    return out;
}

// The raster operation on one stretched row. The pattern of the operations
// whose pattern follows the source lies at (originX, originY); operations
// that lay the pattern into a copy of the source take their passes, that
// pattern at (originX, originY) and the destination's at the device origin.
class RowOperation {
public:
    RowOperation(uint8_t index, const RasterBrush& pattern, int left, int count, int originX, int originY)
        : kernel_(RopKernel(index)), passes_(BrushIsHollow(pattern) ? RopPasses{} : RopInPasses(index)) {
        const bool shifted = RopPatternFollowsSource(index);
        if (RopUsesPattern(index)) laid_.emplace(pattern, left, count, shifted ? originX : 0, shifted ? originY : 0);
        if (passes_.patternFollowsSource) {
            followingSource_.emplace(pattern, left, count, originX, originY);
            scratch_.resize(count);
        }
    }

    void apply(Pixel* out, const Pixel* stretched, int y, int count) {
        if (followingSource_)
            RunPassesOnRow(passes_, out, stretched, laid_->row(y), followingSource_->row(y), scratch_.data(), count);
        else kernel_(out, stretched, laid_ ? laid_->row(y) : nullptr, count);
    }

private:
    RopRowKernel kernel_;
    RopPasses passes_;
    std::optional<PatternRows> laid_;
    std::optional<PatternRows> followingSource_;
    std::vector<Pixel> scratch_;
};

// HALFTONE: each destination pixel interpolates between the four source
// pixels around it, along x first, rounding after each pass.
void StretchHalftone(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                     uint8_t index, const RasterBrush& pattern) {
    Surface& surface = canvas.surface();
    const Box& clip = canvas.clip();
    const HalftoneAxis xa = HalftoneTaps(x, width, sx, swidth, surface.width(), clip.left, clip.right);
    const HalftoneAxis ya = HalftoneTaps(y, height, sy, sheight, surface.height(), clip.top, clip.bottom);
    if (xa.taps.empty() || ya.taps.empty()) return;
    const int left = xa.taps.front().dest;
    const int count = static_cast<int>(xa.taps.size());
    Box area{xa.taps.front().from, ya.taps.front().from, xa.taps.front().from + 1, ya.taps.front().from + 1};
    for (const auto& t : xa.taps)
        area.left = std::min({area.left, t.from, t.to}), area.right = std::max({area.right, t.from + 1, t.to + 1});
    std::vector<std::pair<int, int>> readers;
    readers.reserve(ya.taps.size());
    for (const auto& t : ya.taps) {
        readers.push_back({std::min(t.from, t.to), std::max(t.from, t.to)});
        area.top = std::min(area.top, readers.back().first);
        area.bottom = std::max(area.bottom, readers.back().second + 1);
    }
    SourceRows source(surface, area, readers);
    const int top = ya.taps.front().dest;
    RowOperation operation(index, pattern, left, count, 2 * left, 2 * top);
    std::vector<Pixel> stretched(count);
    for (size_t r = 0; r < ya.taps.size(); ++r) {
        const HalftoneTap& row = ya.taps[r];
        const Pixel* upperRow = source.row(row.from);
        const Pixel* lowerRow = source.row(row.to);
        for (int i = 0; i < count; ++i) {
            const HalftoneTap& c = xa.taps[i];
            const int a = c.from - area.left, b = c.to - area.left;
            const Pixel upper = Mix(upperRow[a], upperRow[b], c.rem, xa.span);
            const Pixel lower = Mix(lowerRow[a], lowerRow[b], c.rem, xa.span);
            stretched[i] = Mix(upper, lower, row.rem, ya.span);
        }
        source.beforeWriting(row.dest, static_cast<int>(r));
        operation.apply(surface.row(row.dest) + left, stretched.data(), row.dest, count);
        source.afterReading(readers[r].first, readers[r].second, static_cast<int>(r));
    }
    canvas.noteChanged(Box{left, top, left + count, ya.taps.back().dest + 1});
}

// Destination columns that take source columns one for one: `length` of
// them from `dest` on, from `source` on; with `pair`, the last one also
// takes the next source column.
struct ColumnRun {
    int dest;
    int source;  // from the source copy's left edge
    int length;
    bool pair;
};

// What the runs of columns take from one source row `a`, combined with the
// row `b` below it when given.
// The pair is taken from the source again rather than from what was just
// stored, which the processor could not hand on from its wide stores.
template <typename Op>
void ReduceRuns(const std::vector<ColumnRun>& runs, const Pixel* a, const Pixel* b, Pixel* out, Op op) {
    for (const ColumnRun& run : runs) {
        const Pixel* from = a + run.source;
        Pixel* to = out + run.dest;
        const int n = run.length;
        if (b) {
            const Pixel* below = b + run.source;
            for (int i = 0; i < n; ++i) to[i] = op(from[i], below[i]);
            if (run.pair) to[n - 1] = op(op(from[n - 1], below[n - 1]), op(from[n], below[n]));
        } else {
            std::copy_n(from, n, to);
            if (run.pair) to[n - 1] = op(from[n - 1], from[n]);
        }
    }
}

// The source under one destination row, reduced to one pixel per destination column.
class RowReducer {
public:
    RowReducer(const SourceRows& source, const std::vector<StretchTap>& columns, int mode)
        : source_(source),
          mode_(mode),
          offsets_(ColumnOffsets(source, columns, mode)),
          counts_(ColumnCounts(columns, mode)),
          blocks_(offsets_, counts_, source.area().width()) {
        for (int c : counts_) wide_ = wide_ || c > 2;
        if (wide_ || blocks_.usable()) return;
        for (size_t i = 0; i < offsets_.size(); ++i) {
            ColumnRun* last = runs_.empty() ? nullptr : &runs_.back();
            if (last && !last->pair && last->source + last->length == offsets_[i]) ++last->length;
            else runs_.push_back(ColumnRun{static_cast<int>(i), offsets_[i], 1, false});
            runs_.back().pair = counts_[i] == 2;
        }
    }

    // `next`: the row reduced after this one, if any.
    void reduce(const StretchTap& row, Pixel* out, const StretchTap* next) {
        RowsAhead ahead;
        if (next && mode_ == COLORONCOLOR) {
            ahead.a = source_.row(next->first);
        } else if (next && next->high <= next->low + 1) {
            ahead.a = source_.row(next->low);
            if (next->high > next->low) ahead.b = source_.row(next->high);
        }
        if (mode_ == BLACKONWHITE) combine(row, out, false, ahead, [](Pixel a, Pixel b) { return a & b; });
        else if (mode_ == WHITEONBLACK) combine(row, out, true, ahead, [](Pixel a, Pixel b) { return a | b; });
        else if (blocks_.usable()) blocks_.reduce(source_.row(row.first), nullptr, out, true, ahead);
        else ReduceRuns(runs_, source_.row(row.first), nullptr, out, [](Pixel a, Pixel) { return a; });
    }

private:
    static std::vector<int> ColumnOffsets(const SourceRows& source, const std::vector<StretchTap>& columns, int mode) {
        const bool combines = mode == BLACKONWHITE || mode == WHITEONBLACK;
        std::vector<int> offsets;
        offsets.reserve(columns.size());
        for (const auto& col : columns) offsets.push_back((combines ? col.low : col.last) - source.area().left);
        return offsets;
    }
    static std::vector<int> ColumnCounts(const std::vector<StretchTap>& columns, int mode) {
        const bool combines = mode == BLACKONWHITE || mode == WHITEONBLACK;
        std::vector<int> counts;
        counts.reserve(columns.size());
        for (const auto& col : columns) counts.push_back(combines ? col.high - col.low + 1 : 1);
        return counts;
    }

    template <typename Op>
    void combine(const StretchTap& row, Pixel* out, bool ors, RowsAhead ahead, Op op) {
        const Pixel* in = source_.row(row.low);
        if (!wide_ && row.high <= row.low + 1) {  // as in every shrink to more than half
            const Pixel* below = row.high > row.low ? source_.row(row.high) : nullptr;
            if (blocks_.usable()) blocks_.reduce(in, below, out, ors, ahead);
            else ReduceRuns(runs_, in, below, out, op);
            return;
        }
        if (row.high > row.low) {
            const int width = source_.area().width();
            block_.assign(in, in + width);
            for (int y = row.low + 1; y <= row.high; ++y) {
                const Pixel* next = source_.row(y);
                Pixel* b = block_.data();
                for (int i = 0; i < width; ++i) b[i] = op(b[i], next[i]);
            }
            in = block_.data();
        }
        if (blocks_.usable()) {
            blocks_.reduce(in, nullptr, out, ors);
            return;
        }
        if (!wide_) {
            ReduceRuns(runs_, in, nullptr, out, op);
            return;
        }
        for (size_t i = 0; i < offsets_.size(); ++i) {
            const Pixel* p = in + offsets_[i];
            Pixel v = p[0];
            for (int k = 1; k < counts_[i]; ++k) v = op(v, p[k]);
            out[i] = v;
        }
    }

    const SourceRows& source_;
    int mode_;
    std::vector<int> offsets_;     // per destination column, from the copy's left edge
    std::vector<int> counts_;      // source columns per destination column
    ColumnBlocks blocks_;          // the columns sixteen at a time, where they fit
    bool wide_ = false;            // some destination column takes more than two
    std::vector<ColumnRun> runs_;  // the columns, unless wide_ or in blocks_
    std::vector<Pixel> block_;
};

// The order in which the destination rows are drawn: those whose source
// starts at or above them from the bottom up, then the others from the top
// down. A row is then mostly written after every row that reads it (in a
// shrink toward the middle always), and few rows need keeping aside.
std::vector<size_t> RowOrder(const std::vector<StretchTap>& rows) {
    std::vector<size_t> order;
    order.reserve(rows.size());
    for (size_t r = rows.size(); r-- > 0;)
        if (rows[r].low <= rows[r].dest) order.push_back(r);
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].low > rows[r].dest) order.push_back(r);
    return order;
}

}  // namespace

void StretchBlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                       DWORD rop, int stretchMode, const RasterBrush& pattern) {
    if (width == 0 || height == 0) return;
    uint8_t index = RopIndex(rop);
    if (!RopUsesSource(index) || (width == swidth && height == sheight)) {
        BlitWithin(canvas, x, y, width, height, sx, sy, rop, pattern);
        return;
    }
    if (swidth == 0 || sheight == 0) return;
    if (BrushIsHollow(pattern) && !RopWithHollowBrush(index, index)) return;

    if (stretchMode == HALFTONE) {
        StretchHalftone(canvas, x, y, width, height, sx, sy, swidth, sheight, index, pattern);
        return;
    }

    Surface& surface = canvas.surface();
    const Box& clip = canvas.clip();
    const StretchAxis xa = StretchTaps(x, width, sx, swidth, surface.width(), clip.left, clip.right);
    const StretchAxis ya = StretchTaps(y, height, sy, sheight, surface.height(), clip.top, clip.bottom);
    const auto& xs = xa.taps;
    const auto& ys = ya.taps;
    if (xs.empty() || ys.empty()) return;
    // The drawn columns are one run: runs only grow or shrink at the ends.
    const int left = xs.front().dest;
    const int count = static_cast<int>(xs.size());
    assert(xs.back().dest - left + 1 == count);

    const Box area = SourceArea(xs, ys);
    const std::vector<size_t> order = RowOrder(ys);
    std::vector<std::pair<int, int>> readers;
    readers.reserve(ys.size());
    for (size_t r : order) readers.push_back({ys[r].low, ys[r].high});
    SourceRows source(surface, area, readers);
    RowReducer reducer(source, xs, stretchMode);
    // The reference stretches into a picture of the destination area and
    // transfers that picture from its origin: a pattern that follows the
    // source lands at twice the area's corner.
    const int top = ys.front().dest;
    RowOperation operation(index, pattern, left, count, 2 * xa.areaLow, 2 * ya.areaLow);
    const bool copies = index == RopIndex(SRCCOPY);
    std::vector<Pixel> stretched(count);
    for (size_t i = 0; i < order.size(); ++i) {
        const StretchTap& row = ys[order[i]];
        const StretchTap* next = i + 1 < order.size() ? &ys[order[i + 1]] : nullptr;
        const int reader = static_cast<int>(i);
        source.beforeWriting(row.dest, reader);
        Pixel* out = surface.row(row.dest) + left;
        // A copy goes straight into a row that is not its own source.
        if (copies && (row.dest < row.low || row.dest > row.high || source.kept(row.dest))) {
            reducer.reduce(row, out, next);
        } else {
            reducer.reduce(row, stretched.data(), next);
            operation.apply(out, stretched.data(), row.dest, count);
        }
        source.afterReading(readers[i].first, readers[i].second, reader);
    }
    canvas.noteChanged(Box{left, top, left + count, ys.back().dest + 1});
}

}  // namespace platform::gdi
