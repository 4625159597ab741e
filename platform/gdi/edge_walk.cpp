#include "platform/gdi/edge_walk.h"

namespace platform::gdi {

void SortCrossings(int64_t* xs, size_t count) {
    if (count > 8) {
        std::sort(xs, xs + count);
        return;
    }
    for (size_t i = 1; i < count; ++i)  // a few: insertion sort
        for (size_t j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
}

}  // namespace platform::gdi
