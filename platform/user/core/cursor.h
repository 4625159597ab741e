// The mouse cursor: position, shape and display count.
#pragma once

#include "platform/types.h"

namespace platform {

class Cursor {
public:
    // Raises or lowers the display count; the cursor shows while it is >= 0.
    SHORT show(bool show) { return displayCount_ = static_cast<SHORT>(displayCount_ + (show ? 1 : -1)); }
    SHORT displayCount() const { return displayCount_; }
    bool visible() const { return displayCount_ >= 0 && shape_ != 0; }
    HCURSOR setShape(HCURSOR shape) {
        HCURSOR previous = shape_;
        shape_ = shape;
        return previous;
    }
    HCURSOR shape() const { return shape_; }
    POINT position() const { return position_; }
    void setPosition(POINT p) { position_ = p; }
    void reset() { *this = Cursor(); }

private:
    SHORT displayCount_ = 0;
    HCURSOR shape_ = 1;  // the arrow
    POINT position_{0, 0};
};

}  // namespace platform
