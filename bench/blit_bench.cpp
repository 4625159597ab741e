// Block transfers as the opening transitions make them, one step each, at
// 1920 x 1080 and 3840 x 2160: the slide (the whole screen less 4 rows moved
// down 4), a 128 x 128 square copy with each of the four operations, a melt
// strip, a shrink step (StretchBlt in BLACKONWHITE). Each has a memmove of
// the same number of bytes beside it (BM_Memmove/<bytes>), so the ratio of
// the two bytes-per-second figures is the cost over a plain copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::Pixel;
using platform::gdi::RasterBrush;
using platform::gdi::Surface;

constexpr DWORD kSrcCopy = 0x00CC0020;
const RasterBrush kWhiteBrush{BS_SOLID, 0, 0xFFFFFF, 0xFFFFFF};

Surface Picture(int w, int h) {
    Surface s(w, h);
    std::mt19937 rng(42);
    for (auto& p : s.pixels()) p = rng() & 0xFFFFFF;
    return s;
}

int64_t Bytes(int64_t w, int64_t h) { return w * h * static_cast<int64_t>(sizeof(Pixel)); }

void BM_Slide(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Surface s = Picture(w, h);
    for (auto _ : state) {
        Canvas c(s, Box{0, 0, w, h});
        platform::gdi::BlitWithin(c, 0, 4, w, h - 4, 0, 0, kSrcCopy, kWhiteBrush);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * Bytes(w, h - 4));
    state.SetLabel("memmove: BM_Memmove/" + std::to_string(Bytes(w, h - 4)));
}
BENCHMARK(BM_Slide)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// range(2): 0 SRCCOPY, 1 SRCAND, 2 SRCINVERT, 3 MERGECOPY (with the default white brush).
void BM_SquareCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    static constexpr DWORD kRops[] = {0x00CC0020, 0x008800C6, 0x00660046, 0x00C000CA};
    static constexpr const char* kNames[] = {"SRCCOPY", "SRCAND", "SRCINVERT", "MERGECOPY"};
    const DWORD rop = kRops[state.range(2)];
    Surface s = Picture(w, h);
    std::mt19937 rng(7);
    struct Square {
        int sx, sy, dx, dy;
    };
    std::vector<Square> squares(64);
    for (auto& q : squares)
        q = {static_cast<int>(rng() % (w - 127)), static_cast<int>(rng() % (h - 127)),
             static_cast<int>(rng() % (w - 127)), static_cast<int>(rng() % (h - 127))};
    size_t i = 0;
    for (auto _ : state) {
        const Square& q = squares[i++ % squares.size()];
        Canvas c(s, Box{0, 0, w, h});
        platform::gdi::BlitWithin(c, q.dx, q.dy, 128, 128, q.sx, q.sy, rop, kWhiteBrush);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * Bytes(128, 128));
    state.SetLabel(std::string(kNames[state.range(2)]) + "; memmove: BM_Memmove/" + std::to_string(Bytes(128, 128)));
}
BENCHMARK(BM_SquareCopy)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 3}})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// A strip of a quarter of the width moved down by 5 rows.
void BM_MeltStrip(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Surface s = Picture(w, h);
    const int x1 = w / 4, width = w / 4, d = 5;
    for (auto _ : state) {
        Canvas c(s, Box{0, 0, w, h});
        platform::gdi::BlitWithin(c, x1, d, width, h - d, x1, 0, kSrcCopy, kWhiteBrush);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * Bytes(width, h - d));
    state.SetLabel("memmove: BM_Memmove/" + std::to_string(Bytes(width, h - d)));
}
BENCHMARK(BM_MeltStrip)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The first shrink step: (0, 0, W - 1, H - 1) onto (32, 32, W - 65, H - 65).
void BM_ShrinkStep(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const Surface start = Picture(w, h);
    Surface s = start;
    const int n = 32;
    for (auto _ : state) {
        Canvas c(s, Box{0, 0, w, h});
        platform::gdi::StretchBlitWithin(c, n, n, w - 2 * n - 1, h - 2 * n - 1, n - 32, n - 32, w - 2 * n + 63,
                                         h - 2 * n + 63, kSrcCopy, BLACKONWHITE, kWhiteBrush);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * Bytes(w - 2 * n - 1, h - 2 * n - 1));
    state.SetLabel("memmove: BM_Memmove/" + std::to_string(Bytes(w - 2 * n - 1, h - 2 * n - 1)));
}
BENCHMARK(BM_ShrinkStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The rest of a shrink step: 32 nested one-pixel black frames round the
// stretched picture, with the changes noted as a display notes them.
void BM_ShrinkFrames(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Surface s = Picture(w, h);
    platform::gdi::DirtyBoxes changes;
    const platform::gdi::RasterPen pen{PS_SOLID, 1, 0};
    const RasterBrush hollow{BS_NULL, 0, 0, 0xFFFFFF};
    const int n = 64;
    for (auto _ : state) {
        Canvas c(s, Box{0, 0, w, h}, &changes);
        for (int i = n - 32; i <= n - 1; ++i) platform::gdi::DrawRectangle(c, pen, hollow, Box{i, i, w - i, h - i});
        benchmark::DoNotOptimize(s.pixels().data());
    }
}
BENCHMARK(BM_ShrinkFrames)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The yardstick: one memmove of that many bytes, within one buffer, overlapping
// as the slide does.
void BM_Memmove(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::vector<unsigned char> buffer(bytes + 64 * 1024);
    std::mt19937 rng(1);
    for (auto& b : buffer) b = static_cast<unsigned char>(rng());
    for (auto _ : state) {
        std::memmove(buffer.data() + 16 * 1024, buffer.data(), bytes);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Memmove)
    ->Arg(Bytes(1920, 1076))
    ->Arg(Bytes(3840, 2156))
    ->Arg(Bytes(128, 128))
    ->Arg(Bytes(480, 1075))
    ->Arg(Bytes(960, 2155))
    ->Arg(Bytes(1855, 1015))
    ->Arg(Bytes(3775, 2095))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
