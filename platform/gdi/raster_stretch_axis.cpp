#include "platform/gdi/raster_stretch_axis.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/int_math.h"

namespace platform::gdi {

namespace {

// The run of source indices v (in walk order) behind destination index k.
struct Run {
    int64_t begin;
    int64_t end;  // exclusive
};

class RunRule {
public:
    RunRule(int extent, int sextent)
        : a_(std::abs(extent)), b_(std::abs(sextent)), shortEnd_(extent == 1 && sextent > 1) {}

    Run operator()(int64_t k) const {
        if (b_ <= a_) {
            const int64_t v = (2 * k * b_ + b_ - 1) / (2 * a_);
            return {v, v + 1};
        }
        return {Bound(k), Bound(k + 1)};
    }

private:
    int64_t Bound(int64_t k) const {
        if (k <= 0) return 0;
        if (k >= a_) return shortEnd_ ? b_ - 1 : b_;
        return (2 * k * b_ + a_) / (2 * a_);
    }

    int64_t a_;
    int64_t b_;
    bool shortEnd_;
};

}  // namespace

StretchAxis StretchTaps(int x, int extent, int sx, int sextent, int sourceLimit, int clipLow, int clipHigh) {
    StretchAxis axis;
    std::vector<StretchTap>& taps = axis.taps;
    if (extent == 0 || sextent == 0) return axis;
    const int64_t a = std::abs(extent);
    const int64_t b = std::abs(sextent);
    // The areas as half-open ranges: a negative extent covers pos + extent + 1 .. pos.
    const int64_t destLow = extent > 0 ? x : int64_t{x} + extent + 1;
    const int64_t destHigh = destLow + a;
    const int64_t sourceLow = sextent > 0 ? sx : int64_t{sx} + sextent + 1;
    const int64_t sourceHigh = sourceLow + b;

    // The destination cut in proportion to the source cut, as if nothing were
    // mirrored. Cutting the start of the source walk rounds down, cutting its
    // end rounds up.
    const int64_t cutLow = std::max<int64_t>(0, -sourceLow);
    const int64_t cutHigh = std::max<int64_t>(0, sourceHigh - sourceLimit);
    const bool walkStartsLow = sextent > 0;
    const int64_t moveLow = walkStartsLow ? FloorDiv(cutLow * a, b) : CeilDiv(cutLow * a, b);
    int64_t moveHigh = walkStartsLow ? CeilDiv(cutHigh * a, b) : FloorDiv(cutHigh * a, b);
    const bool mirrored = (extent < 0) != (sextent < 0);
    const bool originCut = sextent < 0 && sx == sourceLimit;  // only the walk's first pixel is off
    if (originCut) moveHigh = 0;
    const int64_t shift = mirrored ? moveLow - moveHigh : 0;

    // Source indices v whose pixel lies on the surface.
    const int64_t onLow = sextent > 0 ? -int64_t{sx} : int64_t{sx} - sourceLimit + 1;
    const int64_t onHigh = sextent > 0 ? int64_t{sourceLimit} - sx : int64_t{sx} + 1;

    const RunRule rule(extent, sextent);
    const int64_t from = std::max<int64_t>(destLow, clipLow);
    const int64_t to = std::min<int64_t>(destHigh, clipHigh);
    for (int64_t p = from; p < to; ++p) {
        const int64_t q = p - shift;
        const int64_t k = extent > 0 ? q - x : int64_t{x} - q;
        if (k < 0 || k >= a) continue;
        Run run = rule(k);
        run.begin = std::max(run.begin, onLow);
        run.end = std::min(run.end, onHigh);
        if (run.begin >= run.end) continue;
        auto at = [&](int64_t v) { return static_cast<int>(sextent > 0 ? sx + v : sx - v); };
        StretchTap tap;
        tap.dest = static_cast<int>(p);
        tap.step = static_cast<int>(k);
        tap.first = at(run.begin);
        tap.last = at(run.end - 1);
        tap.low = std::min(tap.first, tap.last);
        tap.high = std::max(tap.first, tap.last);
        taps.push_back(tap);
    }
    if (!taps.empty())
        axis.areaLow = mirrored && !originCut
                           ? static_cast<int>(std::clamp<int64_t>(destLow + moveLow, clipLow, clipHigh))
                           : taps.front().dest;
    return axis;
}

HalftoneAxis HalftoneTaps(int x, int extent, int sx, int sextent, int sourceLimit, int clipLow, int clipHigh) {
    HalftoneAxis axis;
    if (extent == 0 || sextent == 0) return axis;
    const int64_t a = std::abs(extent);
    const int64_t b = std::abs(sextent);
    int64_t destLow = extent > 0 ? x : int64_t{x} + extent + 1;
    int64_t sourceLow = sextent > 0 ? sx : int64_t{sx} + sextent + 1;
    int64_t destHigh = destLow + a;
    int64_t sourceHigh = sourceLow + b;

    // Cuts off each side, and the cut they take from the other area.
    // With both extents negative the rounding turns: an exact quotient takes
    // one pixel less off the low side and one more off the high side.
    const bool turned = extent < 0 && sextent < 0;
    auto lowTaken = [turned](int64_t c, int64_t num, int64_t den) {
        if (c <= 0) return int64_t{0};
        return std::max<int64_t>(0, turned ? CeilDiv(c * num, den) - 2 : FloorDiv(c * num, den) - 1);
    };
    auto highTaken = [turned](int64_t c, int64_t num, int64_t den) {
        if (c <= 0) return int64_t{0};
        return std::max<int64_t>(0, turned ? FloorDiv(c * num, den) : CeilDiv(c * num, den) - 1);
    };
    const int64_t destCutLow = std::max<int64_t>(0, clipLow - destLow);
    const int64_t destCutHigh = std::max<int64_t>(0, destHigh - clipHigh);
    const int64_t sourceCutLow = std::max<int64_t>(0, -sourceLow);
    const int64_t sourceCutHigh = std::max<int64_t>(0, sourceHigh - sourceLimit);
    destLow += std::max(destCutLow, lowTaken(sourceCutLow, a, b));
    destHigh -= std::max(destCutHigh, highTaken(sourceCutHigh, a, b));
    sourceLow += std::max(sourceCutLow, lowTaken(destCutLow, b, a));
    sourceHigh -= std::max(sourceCutHigh, highTaken(destCutHigh, b, a));
    const int64_t na = destHigh - destLow;
    const int64_t nb = sourceHigh - sourceLow;
    if (na <= 0 || nb <= 0) return axis;

    const bool mirrored = (extent < 0) != (sextent < 0);
    auto at = [&](int64_t v) { return static_cast<int>(mirrored ? sourceHigh - 1 - v : sourceLow + v); };
    axis.span = na;
    axis.taps.reserve(static_cast<size_t>(na));
    for (int64_t k = 0; k < na; ++k) {
        const int64_t scaled = k * nb;
        const int64_t v = scaled / na;
        axis.taps.push_back({static_cast<int>(destLow + k), at(v), at(std::min(v + 1, nb - 1)), scaled % na});
    }
    return axis;
}

}  // namespace platform::gdi
