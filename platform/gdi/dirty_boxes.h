// The parts of a surface changed since it was last presented: a short list
// of boxes, so that figures drawn in four corners do not make the whole
// screen count as changed.
#pragma once

#include <vector>

#include "platform/gdi/canvas.h"

namespace platform::gdi {

class DirtyBoxes {
public:
    static constexpr size_t kMaxBoxes = 8;

    void add(const Box& box);
    bool empty() const { return boxes_.empty(); }
    const std::vector<Box>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }
    Box bounds() const;

private:
    std::vector<Box> boxes_;
};

}  // namespace platform::gdi
