// BitBlt with source and destination on one canvas.
//
// A negative width or height turns both areas around the given corner: the
// destination then covers x + width + 1 .. x, the source sx + width + 1 ..
// sx, with no mirroring; zero draws nothing. Operations that read the source
// transfer only pixels whose source lies on the surface; the others paint
// the whole destination. Where the areas overlap, the source is read as it
// stood before the transfer (rows are walked away from the overlap, a row
// that overlaps itself is read from a copy).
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

}  // namespace

void BlitWithin(Canvas& canvas, int x, int y, int width, int height, int sx, int sy, DWORD rop,
                const BrushSpec& pattern) {
    Normalise(x, sx, width);
    Normalise(y, sy, height);
    if (width == 0 || height == 0) return;

    uint8_t index = RopIndex(rop);
    const bool readsSource = RopUsesSource(index);
    if (BrushIsHollow(pattern) && !RopWithHollowBrush(index, index)) return;

    Surface& surface = canvas.surface();
    // Device coordinates arrive as 16-bit values, extents up to 65535: int is wide enough.
    Box dest = Intersect(Box{x, y, x + width, y + height}, canvas.clip());
    const int dx = x - sx;
    const int dy = y - sy;
    if (readsSource)
        dest = Intersect(dest, Box{dx, dy, dx + surface.width(), dy + surface.height()});
    if (dest.empty()) return;

    const int count = dest.width();
    const RopRowKernel kernel = RopKernel(index);
    const bool plainCopy = index == 0xCC;
    std::optional<PatternRows> patternRows;
    if (RopUsesPattern(index)) patternRows.emplace(pattern, dest.left, count);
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
