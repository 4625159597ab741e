// Ternary raster operations as data: the operation's index byte (bits 16..23
// of the raster operation code) picks one of 256 row kernels, each generated
// from the index's truth table. Shared by the block transfers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

inline constexpr uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }

// Whether the result depends on the source, on the pattern.
inline constexpr bool RopUsesSource(uint8_t index) { return ((index >> 2) ^ index) & 0x33; }
inline constexpr bool RopUsesPattern(uint8_t index) { return ((index >> 4) ^ index) & 0x0F; }

// One row of count pixels: dest[i] = op(dest[i], source[i], pattern[i]).
// source and pattern may be null when the operation does not read them;
// dest and source must not overlap.
using RopRowKernel = void (*)(Pixel* dest, const Pixel* source, const Pixel* pattern, int count);
RopRowKernel RopKernel(uint8_t index);

// A hollow brush as the pattern: the operation still runs, with what is left
// of it once its pattern steps are dropped (a function of source and
// destination only). Returns false when nothing is left to draw.
bool RopWithHollowBrush(uint8_t index, uint8_t& effective);

// The reference evaluates some operations in several passes over the whole
// area, each combining one input into the destination or into a scratch
// area, and reads the source from the surface as the earlier passes left it.
// Where source and destination overlap this shows, so the transfer repeats
// those passes. A step: target 'D' (destination) or 'T' (scratch), operand
// 'S' (the source as the passes before left it), 's' (the source as it
// stood before the transfer), 'P' (the pattern, laid as for the one-pass
// transfer), 'p' (the pattern laid relative to the source, as
// RopPatternFollowsSource describes), 'D' or 'T', and the binary function's
// truth table, bit (operand << 1 | target).
struct RopStep {
    char target = 'D';
    char operand = 'S';
    uint8_t function = 0;
};
struct RopPasses {
    int count = 0;  // 0: one pass reading the source as it stood gives the same
    RopStep steps[8];
    // Some step lays the pattern relative to the source ('p'): the passes
    // then differ from one pass wherever the areas lie.
    bool patternFollowsSource = false;
};
RopPasses RopInPasses(uint8_t index);

// One step over one row: its operand is `source` ('S', 's'), `laid` ('P'),
// `followingSource` ('p'), `dest` or `scratch`; a pattern step with a null
// pattern (a hollow brush) is left out.
void ApplyRopStep(const RopStep& step, Pixel* dest, Pixel* scratch, const Pixel* source, const Pixel* laid,
                  const Pixel* followingSource, int count);

// The passes over one row whose source does not change during the transfer
// (a stretch reads the source as it stood): 'S' and 's' are both `source`;
// `laid` and `followingSource` are the two patterns ('P', 'p'), null for a
// hollow brush; `scratch` holds count pixels.
void RunPassesOnRow(const RopPasses& passes, Pixel* dest, const Pixel* source, const Pixel* laid,
                    const Pixel* followingSource, Pixel* scratch, int count);

// Whether the reference lays a patterned brush for this operation relative
// to the source offset rather than to the device origin: a BitBlt from
// (sx, sy) to (x, y) then sees the brush's pixel (0, 0) at (2 (x - sx), 2 y).
// Measured for every operation with hatched brushes; it holds for the
// operations that combine pattern and source first.
bool RopPatternFollowsSource(uint8_t index);

// The pattern of a brush laid over device rows: row(y) gives the brush's
// pixels for device columns x0 .. x0 + count - 1 of device row y. Patterns
// repeat every 8 rows and columns, aligned to the device origin, or with the
// brush's pixel (0, 0) at (originX, originY).
class PatternRows {
public:
    PatternRows(const RasterBrush& brush, int x0, int count, int originX = 0, int originY = 0);
    const Pixel* row(int y) const {
        return rows_.data() + static_cast<size_t>(rowCount_ == 1 ? 0 : ((y - originY_) & 7)) * width_;
    }

private:
    std::vector<Pixel> rows_;
    int width_ = 0;
    int rowCount_ = 1;
    int originY_ = 0;
};

}  // namespace platform::gdi
