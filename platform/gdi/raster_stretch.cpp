// StretchBlt with source and destination on one canvas.
//
// Each axis is mapped on its own (raster_stretch_axis.h); a destination
// pixel takes a block of source pixels, which the stretch mode reduces to
// one: BLACKONWHITE ANDs them, WHITEONBLACK ORs them, COLORONCOLOR keeps one
// (the last column and the first row of the block, in the order the source
// is walked), HALFTONE interpolates linearly between the two source pixels
// around k * b / a, along x first, rounding after each pass. The source is
// read as it stood before the transfer. Operations
// that do not read the source paint the destination area as BitBlt does, and
// equal extents are a BitBlt.
#include <algorithm>
#include <cassert>
#include <optional>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/raster_rop.h"
#include "platform/gdi/raster_stretch_axis.h"

namespace platform::gdi {

namespace {

// The source pixels a stretch reads, copied before anything is written.
class SourceCopy {
public:
    SourceCopy(const Surface& surface, const Box& area) : area_(area) {
        pixels_.resize(static_cast<size_t>(area.width()) * area.height());
        for (int y = area.top; y < area.bottom; ++y)
            std::copy_n(surface.row(y) + area.left, area.width(), row(y));
    }
    // Row y, indexed by surface column minus area().left.
    const Pixel* row(int y) const { return pixels_.data() + static_cast<size_t>(y - area_.top) * area_.width(); }
    const Box& area() const { return area_; }

private:
    Pixel* row(int y) { return pixels_.data() + static_cast<size_t>(y - area_.top) * area_.width(); }
    Box area_;
    std::vector<Pixel> pixels_;
};

Box SourceArea(const std::vector<StretchTap>& xs, const std::vector<StretchTap>& ys) {
    Box box{xs.front().low, ys.front().low, xs.front().high + 1, ys.front().high + 1};
    for (const auto& t : xs) box.left = std::min(box.left, t.low), box.right = std::max(box.right, t.high + 1);
    for (const auto& t : ys) box.top = std::min(box.top, t.low), box.bottom = std::max(box.bottom, t.high + 1);
    return box;
}

// HALFTONE samples of one axis: for each tap, two source coordinates and the
// weight of the second, rem / a.
struct Lerp {
    int from = 0;
    int to = 0;
    int64_t rem = 0;
};

class HalftoneAxis {
public:
    HalftoneAxis(int extent, int sx, int sextent, int limit)
        : a_(std::abs(extent)), b_(std::abs(sextent)), sx_(sx), dir_(sextent > 0 ? 1 : -1), limit_(limit) {}

    Lerp at(int step) const {
        const int64_t scaled = int64_t{step} * b_;
        const int64_t v = scaled / a_;
        return {Place(v), Place(std::min(v + 1, b_ - 1)), scaled % a_};
    }
    int64_t span() const { return a_; }

    // (x * (a - rem) + y * rem) / a, rounded half up.
    Pixel mix(Pixel x, Pixel y, int64_t rem) const {
        Pixel out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int64_t cx = (x >> shift) & 0xFF, cy = (y >> shift) & 0xFF;
            const int64_t v = (2 * (cx * (a_ - rem) + cy * rem) + a_) / (2 * a_);
            out |= static_cast<Pixel>(v) << shift;
        }
        return out;
    }

private:
    int Place(int64_t v) const {
        return static_cast<int>(std::clamp<int64_t>(sx_ + dir_ * v, 0, limit_ - 1));
    }
    int64_t a_;
    int64_t b_;
    int64_t sx_;
    int64_t dir_;
    int limit_;
};

// The source under one destination row, reduced to one pixel per destination column.
class RowReducer {
public:
    RowReducer(const SourceCopy& source, const std::vector<StretchTap>& columns, int mode)
        : source_(source), columns_(columns), mode_(mode) {}

    void reduce(const StretchTap& row, Pixel* out) {
        const int left = source_.area().left;
        if (mode_ != BLACKONWHITE && mode_ != WHITEONBLACK) {
            const Pixel* in = source_.row(row.first);
            for (size_t i = 0; i < columns_.size(); ++i) out[i] = in[columns_[i].last - left];
            return;
        }
        const bool orMode = mode_ == WHITEONBLACK;
        const int width = source_.area().width();
        const Pixel* first = source_.row(row.low);
        block_.assign(first, first + width);
        for (int y = row.low + 1; y <= row.high; ++y) {
            const Pixel* in = source_.row(y);
            if (orMode)
                for (int i = 0; i < width; ++i) block_[i] |= in[i];
            else
                for (int i = 0; i < width; ++i) block_[i] &= in[i];
        }
        for (size_t i = 0; i < columns_.size(); ++i) {
            const StretchTap& col = columns_[i];
            Pixel v = block_[col.low - left];
            for (int c = col.low + 1; c <= col.high; ++c) v = orMode ? v | block_[c - left] : v & block_[c - left];
            out[i] = v;
        }
    }

private:
    const SourceCopy& source_;
    const std::vector<StretchTap>& columns_;
    int mode_;
    std::vector<Pixel> block_;
};

}  // namespace

void StretchBlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy,
                       int swidth, int sheight, DWORD rop, int stretchMode,
                       const BrushSpec& pattern) {
    if (width == 0 || height == 0) return;
    uint8_t index = RopIndex(rop);
    if (!RopUsesSource(index) || (width == swidth && height == sheight)) {
        BlitWithin(canvas, x, y, width, height, sx, sy, rop, pattern);
        return;
    }
    if (swidth == 0 || sheight == 0) return;
    if (BrushIsHollow(pattern) && !RopWithHollowBrush(index, index)) return;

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

    const bool halftone = stretchMode == HALFTONE;
    const HalftoneAxis hx(width, sx, swidth, surface.width());
    const HalftoneAxis hy(height, sy, sheight, surface.height());
    std::vector<Lerp> xl, yl;
    Box area = SourceArea(xs, ys);
    if (halftone) {
        for (const auto& t : xs) xl.push_back(hx.at(t.step));
        for (const auto& t : ys) yl.push_back(hy.at(t.step));
        for (const auto& l : xl) area = Union(area, Box{std::min(l.from, l.to), area.top, std::max(l.from, l.to) + 1, area.top + 1});
        for (const auto& l : yl) area = Union(area, Box{area.left, std::min(l.from, l.to), area.left + 1, std::max(l.from, l.to) + 1});
    }

    const SourceCopy source(surface, area);
    RowReducer reducer(source, xs, stretchMode);
    const RopRowKernel kernel = RopKernel(index);
    std::optional<PatternRows> patternRows;
    // The reference stretches into a picture of the destination area and lays
    // the brush over that: its pattern lands at twice the area's corner.
    const int top = ys.front().dest;
    if (RopUsesPattern(index)) patternRows.emplace(pattern, left, count, 2 * xa.areaLow, 2 * ya.areaLow);
    std::vector<Pixel> stretched(count);
    for (size_t r = 0; r < ys.size(); ++r) {
        const StretchTap& row = ys[r];
        if (halftone) {
            const Pixel* top = source.row(yl[r].from);
            const Pixel* bottom = source.row(yl[r].to);
            for (int i = 0; i < count; ++i) {
                const Lerp& c = xl[i];
                const int a = c.from - area.left, b = c.to - area.left;
                const Pixel upper = hx.mix(top[a], top[b], c.rem);
                const Pixel lower = hx.mix(bottom[a], bottom[b], c.rem);
                stretched[i] = hy.mix(upper, lower, yl[r].rem);
            }
        } else {
            reducer.reduce(row, stretched.data());
        }
        kernel(surface.row(row.dest) + left, stretched.data(),
               patternRows ? patternRows->row(row.dest) : nullptr, count);
    }
    canvas.noteChanged(Box{left, top, left + count, ys.back().dest + 1});
}

}  // namespace platform::gdi
