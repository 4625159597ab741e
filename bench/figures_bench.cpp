// One batch of mirrored figures, and the replay of a long figures trace.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/trace_replay.h"
#include "bench/bench_window.h"
#include "platform/api/desktop.h"
#include "platform/trace/trace_recorder.h"
#include "saver/figures.h"
#include "saver/random.h"
#include "settings/settings_store.h"

namespace {

void BM_FigureBatch(benchmark::State& state) {
    HWND w = FreshBenchWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UsedObjectsSetting = 1000;
    SeedRandom(1);
    for (auto _ : state) {
        DrawFigureBatch(w);
        if (FigureCount > 900) FigureCount = 0;  // keep clears out of the figure
    }
}
BENCHMARK(BM_FigureBatch)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The same with the caches emptied before each batch, as on a display,
// where other programs run between two ticks: most of a batch's time then
// goes to bringing the rows it draws on into the cache.
void BM_FigureBatchColdCache(benchmark::State& state) {
    HWND w = FreshBenchWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UsedObjectsSetting = 1000;
    SeedRandom(1);
    std::vector<char> other(size_t{64} << 20, 1);  // larger than the caches
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        DrawFigureBatch(w);
        if (FigureCount > 900) FigureCount = 0;
    }
}
BENCHMARK(BM_FigureBatchColdCache)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The trace of 300 batches at 1920x1080, replayed onto a fresh surface.
void BM_ReplayFiguresTrace(benchmark::State& state) {
    HWND w = FreshBenchWindow(1920, 1080);
    auto& desktop = platform::TheDesktop();
    desktop.trace().start(1920, 1080);
    desktop.trace().setWindow(w);
    UsedObjectsSetting = 1000;
    SeedRandom(1);
    for (int i = 0; i < 300; ++i) DrawFigureBatch(w);
    std::string trace;
    for (const auto& line : desktop.trace().lines()) trace += line + "\n";
    desktop.trace().stop();
    platform::gdi::Surface start(1920, 1080, 0);
    for (auto _ : state) {
        platform::gdi::Surface surface = start;
        benchmark::DoNotOptimize(ReplayTrace(trace, surface));
    }
}
BENCHMARK(BM_ReplayFiguresTrace)->Unit(benchmark::kMillisecond);

}  // namespace
