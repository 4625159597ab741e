// Shapes of the raster as the saver draws them: hollow rectangles and
// ellipses with solid pens of width 1..5, boxes 0 <= x1 <= x2 <= W,
// 0 <= y1 <= y2 <= H, each drawn four times mirrored, on 1920 x 1080; and
// FillRect of a whole 3840 x 2160 surface, the clear before a batch.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::RasterBrush;
using platform::gdi::RasterPen;
using platform::gdi::Surface;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Figure {
    RasterPen pen;
    Box box;  // x1, y1, x2, y2 of the image as drawn
};

// width 0 picks 1..5 at random for every figure.
std::vector<Figure> MakeFigures(int width, int count) {
    std::mt19937 rng(4242);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        Figure f;
        f.pen = RasterPen{PS_SOLID, width ? width : 1 + pick(5), static_cast<uint32_t>(rng() & 0xFFFFFF)};
        f.box.left = pick(kWidth + 1);
        f.box.top = pick(kHeight + 1);
        f.box.right = f.box.left + pick(kWidth - f.box.left + 1);
        f.box.bottom = f.box.top + pick(kHeight - f.box.top + 1);
        figures.push_back(f);
    }
    return figures;
}

template <typename Draw>
void DrawMirrored(Canvas& canvas, const Figure& f, Draw draw) {
    const RasterBrush hollow{BS_NULL};
    const Box& b = f.box;
    draw(canvas, f.pen, hollow, b);
    draw(canvas, f.pen, hollow, Box{kWidth - b.right, b.top, kWidth - b.left, b.bottom});
    draw(canvas, f.pen, hollow, Box{kWidth - b.right, kHeight - b.bottom, kWidth - b.left, kHeight - b.top});
    draw(canvas, f.pen, hollow, Box{b.left, kHeight - b.bottom, b.right, kHeight - b.top});
}

template <typename Draw>
void RunFigures(benchmark::State& state, Draw draw) {
    const auto figures = MakeFigures(static_cast<int>(state.range(0)), 200);
    Surface surface(kWidth, kHeight, 0);
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, kWidth, kHeight});
        for (const auto& f : figures) DrawMirrored(canvas, f, draw);
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(figures.size()) * 4);
    state.SetLabel(state.range(0) ? "width " + std::to_string(state.range(0)) : "widths 1..5");
}

// Items are Rectangle or Ellipse calls (4 per figure).
void BM_FigureRectangles(benchmark::State& state) { RunFigures(state, platform::gdi::DrawRectangle); }
BENCHMARK(BM_FigureRectangles)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_FigureEllipses(benchmark::State& state) { RunFigures(state, platform::gdi::DrawEllipse); }
BENCHMARK(BM_FigureEllipses)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// The clear of a 3840 x 2160 window with the black brush.
void BM_FillWholeSurface(benchmark::State& state) {
    Surface surface(3840, 2160, 0xFFFFFF);
    const RasterBrush black{BS_SOLID, 0, 0};
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, surface.width(), surface.height()});
        platform::gdi::FillBox(canvas, black, Box{0, 0, surface.width(), surface.height()});
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(surface.pixels().size() * sizeof(uint32_t)));
}
BENCHMARK(BM_FillWholeSurface)->Unit(benchmark::kMicrosecond);

// A filled ellipse nearly as large as a 3840 x 2160 surface, with a wide pen.
void BM_LargeFilledEllipse(benchmark::State& state) {
    Surface surface(3840, 2160, 0xFFFFFF);
    const RasterBrush brush{BS_SOLID, 0, 0x336699};
    const RasterPen pen{PS_SOLID, static_cast<int>(state.range(0)), 0};
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, surface.width(), surface.height()});
        platform::gdi::DrawEllipse(canvas, pen, brush, Box{10, 10, 3830, 2150});
        benchmark::DoNotOptimize(surface.pixels().data());
    }
}
BENCHMARK(BM_LargeFilledEllipse)->Arg(1)->Arg(5)->Arg(40)->Unit(benchmark::kMicrosecond);

// A pen and a box far larger than a 640 x 480 surface: the work is bounded
// by the surface, not by the pen or the box.
void BM_HugePenEllipse(benchmark::State& state) {
    Surface surface(640, 480, 0xFFFFFF);
    const RasterPen pen{PS_SOLID, static_cast<int>(state.range(0)), 0};
    const RasterBrush hollow{BS_NULL};
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, surface.width(), surface.height()});
        platform::gdi::DrawEllipse(canvas, pen, hollow, Box{-32768, -32768, 32767, 32767});
        platform::gdi::DrawEllipse(canvas, pen, hollow, Box{-10000, -10000, 10000, 10000});
        benchmark::DoNotOptimize(surface.pixels().data());
    }
}
BENCHMARK(BM_HugePenEllipse)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
