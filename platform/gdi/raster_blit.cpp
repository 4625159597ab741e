// BitBlt with source and destination on one canvas.
//
// A negative width or height turns both areas around the given corner: the
// destination then covers x + width + 1 .. x, the source sx + width + 1 ..
// sx, with no mirroring; zero draws nothing. Operations that read the source
// transfer only pixels whose source lies on the surface; the others paint
// the whole destination. Where the areas overlap, the source is read as it
// stood before the transfer (rows are walked away from the overlap, a row
// that overlaps itself is read from a copy), except for the operations the
// reference evaluates in several passes (raster_rop.h), which repeat them;
// those that lay the pattern of one pass relative to the source repeat them
// wherever the areas lie.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/raster_rop.h"

namespace platform::gdi {

namespace {

void Normalise(int& pos, int& source, int& extent) {
    if (extent < 0) {
        pos += extent + 1;
        source += extent + 1;
        extent = -extent;
    }
}

// The patterns a pass may combine: laid as for the one-pass transfer ('P')
// and relative to the source ('p'); both null for a hollow brush, whose
// pattern steps are left out.
struct PassPatterns {
    const PatternRows* laid = nullptr;
    const PatternRows* followingSource = nullptr;
};

// The passes of an operation over the destination, the source read from the
// surface as the passes before left it ('S') or as it stood before the
// transfer ('s').
void RunPasses(Surface& surface, const Box& dest, int dx, int dy, const RopPasses& passes,
               const PassPatterns& patterns) {
    const int w = dest.width(), h = dest.height();
    const auto readSource = [&](std::vector<Pixel>& into) {
        into.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(into.data() + static_cast<size_t>(y) * w, surface.row(dest.top + y - dy) + dest.left - dx,
                        static_cast<size_t>(w) * sizeof(Pixel));
    };
    std::vector<Pixel> scratch(static_cast<size_t>(w) * h, 0), source, before;
    for (int k = 0; k < passes.count; ++k)
        if (passes.steps[k].operand == 's') {
            readSource(before);
            break;
        }
    for (int k = 0; k < passes.count; ++k) {
        const RopStep& step = passes.steps[k];
        if (step.operand == 'S') readSource(source);  // the source as it stands before this pass
        const std::vector<Pixel>& input = step.operand == 's' ? before : source;
        for (int y = 0; y < h; ++y) {
            const size_t at = static_cast<size_t>(y) * w;
            const int row = dest.top + y;
            ApplyRopStep(step, surface.row(row) + dest.left, scratch.data() + at,
                         input.empty() ? nullptr : input.data() + at, patterns.laid ? patterns.laid->row(row) : nullptr,
                         patterns.followingSource ? patterns.followingSource->row(row) : nullptr, w);
        }
    }
}

}  // namespace

void BlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, DWORD rop,
                const RasterBrush& pattern) {
    Normalise(x, sx, width);
    Normalise(y, sy, height);
    if (width == 0 || height == 0) return;

    uint8_t index = RopIndex(rop);
    const bool readsSource = RopUsesSource(index);
    const bool hollow = BrushIsHollow(pattern);
    const RopPasses passes = readsSource ? RopInPasses(index) : RopPasses{};
    if (hollow && passes.count == 0 && !RopWithHollowBrush(index, index)) return;

    Surface& surface = canvas.surface();
    // Device coordinates arrive as 16-bit values, extents up to 65535: int is wide enough.
    Box dest = Intersect(Box{x, y, x + width, y + height}, canvas.clip());
    const int dx = x - sx;
    const int dy = y - sy;
    if (readsSource) dest = Intersect(dest, Box{dx, dy, dx + surface.width(), dy + surface.height()});
    if (dest.empty()) return;

    const Box source{dest.left - dx, dest.top - dy, dest.right - dx, dest.bottom - dy};
    const bool shifted = RopPatternFollowsSource(index);
    const int originX = shifted ? 2 * dx : 0, originY = shifted ? 2 * dest.top : 0;
    if (passes.count > 0 && (passes.patternFollowsSource || !Intersect(dest, source).empty())) {
        std::optional<PatternRows> laid, followingSource;
        if (!hollow) {
            laid.emplace(pattern, dest.left, dest.width(), originX, originY);
            followingSource.emplace(pattern, dest.left, dest.width(), 2 * dx, 2 * dest.top);
        }
        RunPasses(surface, dest, dx, dy, passes,
                  {laid ? &*laid : nullptr, followingSource ? &*followingSource : nullptr});
        canvas.noteChanged(dest);
        return;
    }
    if (hollow && passes.count > 0 && !RopWithHollowBrush(index, index)) return;

    const int count = dest.width();
    const RopRowKernel kernel = RopKernel(index);
    const bool plainCopy = index == 0xCC;
    std::optional<PatternRows> patternRows;
    if (RopUsesPattern(index)) patternRows.emplace(pattern, dest.left, count, originX, originY);
    std::vector<Pixel> rowCopy;

    const bool upward = readsSource && dy > 0;  // source above: walk rows bottom to top
    for (int i = 0; i < dest.height(); ++i) {
        const int row = upward ? dest.bottom - 1 - i : dest.top + i;
        Pixel* out = surface.row(row) + dest.left;
        const Pixel* in = nullptr;
        if (readsSource) {
            in = surface.row(row - dy) + (dest.left - dx);
            if (plainCopy) {
                std::memmove(out, in, static_cast<size_t>(count) * sizeof(Pixel));
                continue;
            }
            if (dy == 0 && std::abs(dx) < count) {
                rowCopy.assign(in, in + count);
                in = rowCopy.data();
            }
        }
        kernel(out, in, patternRows ? patternRows->row(row) : nullptr, count);
    }
    canvas.noteChanged(dest);
}

}  // namespace platform::gdi
