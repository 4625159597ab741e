#include "platform/gdi/line_walk.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/gdi.h"
#include "platform/kernel/int_math.h"

namespace platform::gdi {

LineDashes LineDashes::ForStyle(int style) {
    // Runs in pixels, starting with a dash.
    static constexpr int kDash[] = {18, 6};
    static constexpr int kDot[] = {3, 3};
    static constexpr int kDashDot[] = {9, 6, 3, 6};
    static constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    std::span<const int> runs;
    switch (style) {
    case PS_DASH:
        runs = kDash;
        break;
    case PS_DOT:
        runs = kDot;
        break;
    case PS_DASHDOT:
        runs = kDashDot;
        break;
    case PS_DASHDOTDOT:
        runs = kDashDotDot;
        break;
    default:
        return LineDashes{};
    }
    LineDashes dashes;
    bool on = true;
    for (int run : runs) {
        for (int n = 0; n < run; ++n) dashes.on_[static_cast<size_t>(dashes.period_++)] = on;
        on = !on;
    }
    return dashes;
}

namespace {

// The minor-axis offset of step i of a line `length` steps long that moves
// `delta` along the minor axis: delta * i / length rounded to nearest, halves
// down.
int64_t MinorOffset(int64_t delta, int64_t length, int64_t i) {
    return CeilDiv(static_cast<__int128>(2) * delta * i - length, 2 * length);
}

// First index in [lo, hi] for which pred holds, pred being false then true;
// hi + 1 when it never holds.
template <typename Pred>
int64_t FirstWhere(int64_t lo, int64_t hi, Pred pred) {
    int64_t end = hi + 1;
    while (lo < end) {
        int64_t mid = lo + (end - lo) / 2;
        if (pred(mid)) end = mid;
        else lo = mid + 1;
    }
    return lo;
}

}  // namespace

void DrawCosmeticSegment(Canvas& canvas, Point32 a, Point32 b, Pixel color, Pixel gap, const LineDashes& dashes,
                         int64_t& position) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t length = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t start = position;
    position += length;
    const Box& clip = canvas.clip();
    if (length == 0 || clip.empty()) return;

    // Major axis: m0 + step * i; minor axis: n0 + MinorOffset(delta, length, i).
    const int64_t m0 = xMajor ? a.x : a.y;
    const int64_t n0 = xMajor ? a.y : a.x;
    const int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t delta = xMajor ? dy : dx;
    const int64_t majorLo = xMajor ? clip.left : clip.top;
    const int64_t majorHi = (xMajor ? clip.right : clip.bottom) - 1;
    const int64_t minorLo = xMajor ? clip.top : clip.left;
    const int64_t minorHi = (xMajor ? clip.bottom : clip.right) - 1;

    // Steps whose major coordinate lies inside the clip.
    int64_t first = step > 0 ? majorLo - m0 : m0 - majorHi;
    int64_t last = step > 0 ? majorHi - m0 : m0 - majorLo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, length - 1);
    if (first > last) return;
    // Of those, the steps whose minor coordinate does too (it is monotonic).
    auto minorAt = [&](int64_t i) { return n0 + MinorOffset(delta, length, i); };
    if (delta >= 0) {
        first = FirstWhere(first, last, [&](int64_t i) { return minorAt(i) >= minorLo; });
        last = FirstWhere(first, last, [&](int64_t i) { return minorAt(i) > minorHi; }) - 1;
    } else {
        first = FirstWhere(first, last, [&](int64_t i) { return minorAt(i) <= minorHi; });
        last = FirstWhere(first, last, [&](int64_t i) { return minorAt(i) < minorLo; }) - 1;
    }
    if (first > last) return;

    // Walk the visible steps with an error term: the minor offset q of step i
    // is the ceiling of N / D with N = 2 * delta * i - length, D = 2 * length,
    // kept as q * D - N = r in [0, D).
    const int64_t denominator = 2 * length;
    int64_t q = MinorOffset(delta, length, first);
    int64_t r = static_cast<int64_t>(static_cast<__int128>(q) * denominator -
                                     (static_cast<__int128>(2) * delta * first - length));
    const int64_t rise = 2 * std::llabs(delta);
    // Walk a pointer: one pixel along the major axis per step, one along the
    // minor axis whenever the error term carries.
    Surface& surface = canvas.surface();
    const int64_t firstMajor = m0 + step * first, firstMinor = n0 + q;
    const ptrdiff_t stride = surface.width();  // rows lie one after the other
    const ptrdiff_t majorStep = static_cast<ptrdiff_t>(xMajor ? step : step * stride);
    const ptrdiff_t minorUnit = xMajor ? stride : 1;
    const ptrdiff_t minorStep = delta >= 0 ? minorUnit : -minorUnit;
    Pixel* p = xMajor ? surface.row(static_cast<int>(firstMinor)) + firstMajor
                      : surface.row(static_cast<int>(firstMajor)) + firstMinor;
    auto walk = [&](auto&& paint) {
        for (int64_t i = first; i <= last; ++i) {
            paint(p);
            p += majorStep;
            if (delta >= 0) {
                r -= rise;
                if (r < 0) p += minorStep, r += denominator;
            } else {
                r += rise;
                if (r >= denominator) p += minorStep, r -= denominator;
            }
        }
    };
    if (dashes.solid()) {
        walk([color](Pixel* at) { *at = color; });
    } else {
        const int64_t period = dashes.period();
        int64_t phase = (start + first) % period;
        walk([&](Pixel* at) {
            *at = dashes.onAt(phase) ? color : gap;
            if (++phase == period) phase = 0;
        });
    }
    // Both coordinates are monotonic, so the first and last pixels of a
    // stretch of steps span its change; short stretches keep the noted
    // change close to the line.
    const auto lo = [](int64_t u, int64_t v) { return static_cast<int>(std::min(u, v)); };
    const auto hi = [](int64_t u, int64_t v) { return static_cast<int>(std::max(u, v)) + 1; };
    constexpr int64_t kStretch = 16;
    for (int64_t from = first; from <= last; from += kStretch) {
        const int64_t to = std::min(from + kStretch - 1, last);
        const int64_t majorA = m0 + step * from, majorB = m0 + step * to;
        const int64_t minorA = minorAt(from), minorB = minorAt(to);
        canvas.noteChanged(xMajor
                               ? Box{lo(majorA, majorB), lo(minorA, minorB), hi(majorA, majorB), hi(minorA, minorB)}
                               : Box{lo(minorA, minorB), lo(majorA, majorB), hi(minorA, minorB), hi(majorA, majorB)});
    }
}

}  // namespace platform::gdi
