#include "platform/gdi/dirty_boxes.h"

#include <limits>

namespace platform::gdi {

namespace {
long long Area(const Box& b) { return static_cast<long long>(b.width()) * b.height(); }
}  // namespace

void DirtyBoxes::add(const Box& box) {
    if (box.empty()) return;
    Box grown = box;
    // Swallow every box the new one overlaps, until none is left.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (!Intersect(boxes_[i], grown).empty()) {
                grown = Union(grown, boxes_[i]);
                boxes_.erase(boxes_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
    }
    boxes_.push_back(grown);
    if (boxes_.size() <= kMaxBoxes) return;
    // Too many: join the two whose union adds the least area.
    size_t bestA = 0, bestB = 1;
    long long bestCost = std::numeric_limits<long long>::max();
    for (size_t a = 0; a < boxes_.size(); ++a)
        for (size_t b = a + 1; b < boxes_.size(); ++b) {
            long long cost = Area(Union(boxes_[a], boxes_[b])) - Area(boxes_[a]) - Area(boxes_[b]);
            if (cost < bestCost) bestCost = cost, bestA = a, bestB = b;
        }
    Box joined = Union(boxes_[bestA], boxes_[bestB]);
    boxes_.erase(boxes_.begin() + static_cast<long>(bestB));
    boxes_.erase(boxes_.begin() + static_cast<long>(bestA));
    add(joined);
}

Box DirtyBoxes::bounds() const {
    Box all;
    for (const Box& b : boxes_) all = Union(all, b);
    return all;
}

}  // namespace platform::gdi
