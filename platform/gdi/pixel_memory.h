// Where a surface's pixels live. A picture of a screen is tens of
// megabytes: it is mapped from the system in 2 MB pages where the system
// offers them, so that filling it takes one page fault per 2 MB rather than
// one per 4 KB, and giving it back at the end costs as little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::gdi {

class PixelMemory {
public:
    // `count` pixels, all 0 when `cleared` (memory fresh from the system is
    // cleared already and is not written); nothing when there is no memory.
    static PixelMemory Allocate(std::size_t count, bool cleared);

    PixelMemory() = default;
    ~PixelMemory() { release(); }
    PixelMemory(PixelMemory&& other) noexcept { swap(other); }
    PixelMemory& operator=(PixelMemory&& other) noexcept {
        PixelMemory(static_cast<PixelMemory&&>(other)).swap(*this);
        return *this;
    }
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    uint32_t* get() const { return pixels_; }
    explicit operator bool() const { return pixels_ != nullptr; }
    // Whether the pixels are a mapping of their own (a large surface) rather
    // than memory of the heap.
    bool mapped() const { return mappedBytes_ != 0; }

    void swap(PixelMemory& other) noexcept {
        std::swap(pixels_, other.pixels_);
        std::swap(mappedBytes_, other.mappedBytes_);
    }

private:
    void release();

    uint32_t* pixels_ = nullptr;
    std::size_t mappedBytes_ = 0;  // 0 for memory of the heap
};

}  // namespace platform::gdi
