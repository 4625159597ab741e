// Cosmetic (1-pixel) lines: which pixels a segment sets, clipped to the
// canvas without visiting the pixels outside it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

// The on/off pattern of a styled cosmetic pen, one entry per pixel along the
// line. A solid pen has no pattern.
class LineDashes {
public:
    // The pattern of a pen style (PS_DASH .. PS_DASHDOTDOT); solid for others.
    static LineDashes ForStyle(int style);

    bool solid() const { return period_ == 0; }
    int period() const { return period_; }
    bool onAt(int64_t position) const { return on_[static_cast<size_t>(position % period_)]; }

private:
    static constexpr int kMaxPeriod = 24;
    std::array<bool, kMaxPeriod> on_{};
    int period_ = 0;
};

// Draws the segment from a to b as the reference does: one pixel per step of
// the major axis, the minor coordinate rounded to nearest with halves going
// to the smaller coordinate, the end point b not drawn. `position` counts the
// pixels of the line so far (for the dash pattern) and is advanced by the
// segment's length; gaps of a styled pen take `gap`.
void DrawCosmeticSegment(Canvas& canvas, Point32 a, Point32 b, Pixel color, Pixel gap, const LineDashes& dashes,
                         int64_t& position);

}  // namespace platform::gdi
