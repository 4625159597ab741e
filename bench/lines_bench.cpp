// Polylines of the raster as the figures draw them: lines and closed
// triangles with solid pens of width 1..5, endpoints anywhere in 0..W, 0..H,
// each drawn four times mirrored, on a 1920 x 1080 surface.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/raster.h"

namespace {

using platform::gdi::Box;
using platform::gdi::Canvas;
using platform::gdi::Point32;
using platform::gdi::RasterPen;
using platform::gdi::Surface;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Figure {
    RasterPen pen;
    std::vector<Point32> points;  // one image; the other three are mirrored from it
};

// width 0 picks 1..5 at random for every figure.
std::vector<Figure> MakeFigures(int width, int count) {
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        Figure f;
        f.pen = RasterPen{PS_SOLID, width ? width : 1 + pick(5), static_cast<uint32_t>(rng() & 0xFFFFFF)};
        const int corners = pick(2) ? 3 : 2;
        for (int k = 0; k < corners; ++k) f.points.push_back({pick(kWidth + 1), pick(kHeight + 1)});
        if (corners == 3) f.points.push_back(f.points.front());
        figures.push_back(std::move(f));
    }
    return figures;
}

void DrawMirrored(Canvas& canvas, const Figure& f, std::vector<Point32>& scratch) {
    scratch = f.points;
    const int n = static_cast<int>(scratch.size());
    for (int image = 0; image < 4; ++image) {
        platform::gdi::DrawPolyline(canvas, f.pen, scratch.data(), n);
        for (auto& p : scratch) {
            if (image % 2 == 0) p.x = kWidth - p.x;
            else p.y = kHeight - p.y;
        }
    }
}

void BM_FigurePolylines(benchmark::State& state) {
    const auto figures = MakeFigures(static_cast<int>(state.range(0)), 200);
    Surface surface(kWidth, kHeight, 0);
    std::vector<Point32> scratch;
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, kWidth, kHeight});
        for (const auto& f : figures) DrawMirrored(canvas, f, scratch);
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(figures.size()) * 4);
    state.SetLabel(state.range(0) ? "width " + std::to_string(state.range(0)) : "widths 1..5");
}
// Items are Polyline calls (4 per figure).
BENCHMARK(BM_FigurePolylines)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

// Lines whose ends lie far outside the surface: the cost must stay that of
// the visible part.
void BM_FarClippedLines(benchmark::State& state) {
    std::mt19937 rng(777);
    std::vector<std::pair<Point32, Point32>> lines;
    for (int i = 0; i < 200; ++i) {
        auto far = [&] { return static_cast<int>(rng() % 65536) - 32768; };
        lines.push_back({{far(), far()}, {far(), far()}});
    }
    const RasterPen pen{PS_SOLID, static_cast<int>(state.range(0)), 0xFFFFFF};
    Surface surface(kWidth, kHeight, 0);
    for (auto _ : state) {
        Canvas canvas(surface, Box{0, 0, kWidth, kHeight});
        for (auto& l : lines) {
            Point32 pts[] = {l.first, l.second};
            platform::gdi::DrawPolyline(canvas, pen, pts, 2);
        }
        benchmark::DoNotOptimize(surface.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_FarClippedLines)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
