#include "platform/gdi/surface.h"

#include <new>

namespace platform::gdi {

Surface::Surface(int width, int height, Pixel fill) : width_(width), height_(height) {
    const std::size_t n = count();
    if (n == 0) return;
    owned_ = PixelMemory::Allocate(n, fill == 0);
    if (!owned_) throw std::bad_alloc();
    data_ = owned_.get();
    if (fill != 0) std::fill_n(data_, n, fill);
}

Surface::Surface(const Surface& other) : Surface(other.width_, other.height_, 0) {
    std::copy_n(other.data_, count(), data_);
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) Surface(other).swap(*this);
    return *this;
}

}  // namespace platform::gdi
