// The memory of surfaces: large ones are mappings of their own, cleared,
// on a large-page boundary, and given back whole when freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/pixel_memory.h"
#include "platform/gdi/surface.h"

namespace gdi = platform::gdi;

namespace {

constexpr std::uintptr_t kLargePage = 2u << 20;

TEST(PixelMemory, SurfacesOfEverySizeStartAsTheirFill) {
    struct Case {
        int width, height;
        gdi::Pixel fill;
    };
    // Small ones in the heap; a screen, and one just over a large page.
    for (const Case& c : {Case{3, 2, 0}, Case{3, 2, 0x123456}, Case{1920, 1080, 0}, Case{1920, 1080, 0xABCDEF},
                          Case{1024, 513, 0}}) {
        gdi::Surface s(c.width, c.height, c.fill);
        const auto pixels = s.pixels();
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](gdi::Pixel p) { return p == c.fill; }))
            << c.width << "x" << c.height;
        // The last pixel is ours to write.
        s.set(c.width - 1, c.height - 1, 7);
        EXPECT_EQ(s.at(c.width - 1, c.height - 1), 7u);
        gdi::Surface copy(s);
        EXPECT_EQ(copy.pixels(), s.pixels());
        gdi::Surface moved(std::move(s));
        EXPECT_EQ(moved.pixels(), copy.pixels());
    }
}

#ifdef __linux__
TEST(PixelMemory, ALargeSurfaceIsAMappingOnALargePageBoundary) {
    const gdi::PixelMemory small = gdi::PixelMemory::Allocate(1000, true);
    EXPECT_FALSE(small.mapped());
    const gdi::PixelMemory screen = gdi::PixelMemory::Allocate(3840u * 2160u, true);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen.mapped());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(screen.get()) % kLargePage, 0u);
}

long MappedKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

TEST(PixelMemory, FreedSurfacesGiveTheirMappingBack) {
    { gdi::Surface warm(1920, 1080); }
    const long before = MappedKilobytes();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 50; ++i) {
        gdi::Surface s(1920 + i, 1080, i % 2 ? 0 : 0x010203);
        gdi::Surface other = std::move(s);
        other = gdi::Surface(1024, 600);
    }
    // Fifty screens of 8 MB leaked would show. (Every surface here is
    // mapped: the heap may keep what is freed, a checker's heap all of it.)
    EXPECT_LT(MappedKilobytes() - before, 4096);
}
#endif

}  // namespace
