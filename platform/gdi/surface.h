// A 32-bit drawing surface: one pixel per 32-bit word, 0x00RRGGBB, rows top
// to bottom, as a top-down 32-bit device-independent bitmap holds them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/pixel_memory.h"
#include "platform/types.h"

namespace platform::gdi {

using Pixel = uint32_t;

// COLORREF is 0x00BBGGRR; a pixel is 0x00RRGGBB.
inline constexpr Pixel PixelFromColorref(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr COLORREF ColorrefFromPixel(Pixel p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// The pixels of a surface, row after row; two compare equal when their
// pixels do.
template <typename P>
class PixelRange : public std::span<P> {
public:
    using std::span<P>::span;
    using const_iterator = typename std::span<P>::iterator;
    friend bool operator==(PixelRange a, PixelRange b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
};

class Surface {
public:
    Surface() = default;
    // Pixels of its own. Memory that the system hands out cleared is not
    // written when the fill is 0, so the untouched parts of a large surface
    // cost nothing until drawn on.
    Surface(int width, int height, Pixel fill = 0);
    // Pixels that live elsewhere (memory shared with the display, say),
    // kept by `keeper` for as long as the surface or its moves live.
    Surface(int width, int height, Pixel* pixels, std::shared_ptr<void> keeper)
        : width_(width), height_(height), data_(pixels), keeper_(std::move(keeper)) {}
    // A copy has pixels of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept { swap(other); }
    Surface& operator=(Surface&& other) noexcept {
        Surface(std::move(other)).swap(*this);
        return *this;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel* row(int y) { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Pixel* row(int y) const { return data_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    Pixel at(int x, int y) const { return row(y)[x]; }
    void set(int x, int y, Pixel p) { row(y)[x] = p; }
    PixelRange<Pixel> pixels() { return {data_, count()}; }
    PixelRange<const Pixel> pixels() const { return {data_, count()}; }
    void fill(Pixel p) { std::fill_n(data_, count(), p); }

private:
    std::size_t count() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    void swap(Surface& other) noexcept {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(data_, other.data_);
        owned_.swap(other.owned_);
        std::swap(keeper_, other.keeper_);
    }

    int width_ = 0;
    int height_ = 0;
    Pixel* data_ = nullptr;
    PixelMemory owned_;
    std::shared_ptr<void> keeper_;
};

}  // namespace platform::gdi
