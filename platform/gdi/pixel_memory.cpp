#include "platform/gdi/pixel_memory.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define VELKARIS_LARGE_PAGES 1
#endif

namespace platform::gdi {

namespace {

#ifdef VELKARIS_LARGE_PAGES
// The size of the system's large pages on the machines we run on; smaller
// surfaces stay in the heap.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// `bytes` (a whole number of large pages) of cleared memory that starts on a
// large page, asked to be backed by large pages. The system ignores the
// request where it has them turned off; the memory is the same either way.
void* MapLarge(std::size_t bytes) {
    // A mapping a page larger than asked, cut to the aligned part.
    const std::size_t spare = bytes + kLargePage;
    void* raw = mmap(nullptr, spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, kLargePage);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = start + spare, used = aligned + bytes;
    if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
    void* memory = reinterpret_cast<void*>(aligned);
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}
#endif

}  // namespace

PixelMemory PixelMemory::Allocate(std::size_t count, bool cleared) {
    PixelMemory memory;
    if (count == 0) return memory;
    const std::size_t bytes = count * sizeof(uint32_t);
    if (bytes / sizeof(uint32_t) != count) return memory;
#ifdef VELKARIS_LARGE_PAGES
    if (bytes >= kLargePage) {
        const std::size_t whole = RoundUp(bytes, kLargePage);
        if (void* mapped = MapLarge(whole)) {
            memory.pixels_ = static_cast<uint32_t*>(mapped);
            memory.mappedBytes_ = whole;
            return memory;
        }
    }
#endif
    // Heap memory from calloc is cleared without touching fresh pages.
    memory.pixels_ = static_cast<uint32_t*>(cleared ? std::calloc(count, sizeof(uint32_t)) : std::malloc(bytes));
    return memory;
}

void PixelMemory::release() {
    if (!pixels_) return;
#ifdef VELKARIS_LARGE_PAGES
    if (mappedBytes_) {
        munmap(pixels_, mappedBytes_);
        pixels_ = nullptr;
        mappedBytes_ = 0;
        return;
    }
#endif
    std::free(pixels_);
    pixels_ = nullptr;
}

}  // namespace platform::gdi
