// One axis of StretchBlt: which source coordinates each destination
// coordinate takes. Shared by the stretch and its tests.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gdi {

// A destination coordinate that is drawn and the source coordinates behind it.
struct StretchTap {
    int dest = 0;
    int low = 0;  // the source run, ascending: low .. high
    int high = 0;
    int first = 0;  // the first and last source coordinate in the order the
    int last = 0;   // stretch walks the source (descending when mirrored)
    int step = 0;   // k, the destination pixel's place in the walk
};

// The taps of one axis, in ascending destination order.
//
// The k-th destination pixel (x + k, or x - k for a negative extent) takes
// the k-th run of source pixels (sx + v or sx - v). Shrinking from b to a
// pixels, run k is v = B(k) .. B(k + 1) - 1 with B(k) = floor(k b / a + 1/2),
// B(0) = 0 and B(a) = b, except that with both extents positive and a = 1
// the last source pixel is left out. Enlarging, run k is the single pixel
// v = floor((2 k b + b - 1) / 2a). Only source pixels on the surface (0 ..
// sourceLimit - 1) count; a destination pixel whose run lies wholly off the
// surface is not drawn.
//
// When exactly one extent is negative (a mirror) and the source reaches off
// the surface, the reference GDI moves the result: it clips the destination
// as if there were no mirror (by floor or ceiling of the clipped source
// width times a / b, depending on which end of the source walk was cut) and
// fills it from that end. We follow it, so a mirrored stretch that is partly
// off the surface lands where it lands there.
//
// Destination coordinates outside clipLow .. clipHigh - 1 are dropped.
struct StretchAxis {
    std::vector<StretchTap> taps;
    // Where the reference's picture of the destination starts: the first
    // drawn pixel, or for a mirror the start of the proportionally cut area.
    int areaLow = 0;
};
StretchAxis StretchTaps(int x, int extent, int sx, int sextent, int sourceLimit, int clipLow, int clipHigh);

// A destination coordinate of a HALFTONE stretch: the two source coordinates
// it lies between and the weight of the second, rem / span.
struct HalftoneTap {
    int dest = 0;
    int from = 0;
    int to = 0;
    int64_t rem = 0;
};

// The HALFTONE taps of one axis, in ascending destination order, all with
// the same span.
//
// Both areas are first cut to what lies on the surface (the source to 0 ..
// sourceLimit - 1, the destination to clipLow .. clipHigh - 1), each cut
// taking a proportional cut from the other area: c pixels off the low side
// take floor(c * ratio) - 1 there, c off the high side ceil(c * ratio) - 1
// (never less than none; an area cut both by itself and by the other loses
// the larger). What is left, b source and a destination pixels, is mapped
// anew: destination pixel k from the low edge lies at k * b / a in the
// source, walked from its low edge, or from its high edge when exactly one
// extent is negative; the second pixel stops at the source's end.
struct HalftoneAxis {
    std::vector<HalftoneTap> taps;
    int64_t span = 1;
};
HalftoneAxis HalftoneTaps(int x, int extent, int sx, int sextent, int sourceLimit, int clipLow, int clipHigh);

}  // namespace platform::gdi
