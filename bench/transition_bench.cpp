// One step of each opening-transition effect on a screen-sized window, and
// a memmove of a whole screen's bytes in the same run, to compare against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/user.h"
#include "bench/bench_window.h"
#include "saver/random.h"
#include "saver/transition.h"

namespace {

// Puts the counter back before each call to repeat one step, while the window's pixels carry over
// from pass to pass. The window, DC and client rectangle are set up once, outside the timing.
void BM_TransitionStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const WORD type = static_cast<WORD>(state.range(2));
    HWND window = FreshBenchWindow(width, height, 0x336699);
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // Restarts the random sequence, so each run of this function begins with the same one.
    SeedRandom(1);
    TransitionType = type;
    // A drawing step from the middle of each effect, taken again and again.
    const SHORT middle = type == 0     ? static_cast<SHORT>(std::min(width, height) / 4)
                         : type == 1   ? 16
                         : type == 11  ? 64
                         : (type == 4) ? static_cast<SHORT>(height / 2)
                         : (type == 6) ? static_cast<SHORT>(width / 2)
                         : (type == 3) ? static_cast<SHORT>(height / 2 & ~3)
                         : (type == 5) ? static_cast<SHORT>(width / 2 & ~7)
                                       : 10;
    SlideStarted = 1;
    for (auto _ : state) {
        TransitionRunning = 1;
        // The shrink starts 32 below its middle, at 64 - 32 = 32; the other types start at the
        // middle itself, such as (1920 / 2) & ~7 = 960 for type 5.
        TransitionCounter = type == 11 ? static_cast<SHORT>(middle - 32) : middle;
        RunTransitionEffect(dc, &client);
    }
    ReleaseDC(window, dc);
    static const char* names[] = {"closing frame", "frame grid", "black squares", "slide down", "slide up",
                                  "slide right",   "slide left", "square copy",   "square AND", "square XOR",
                                  "square merge",  "shrink",     "melt"};
    // The type indexes the table directly, so names needs one entry per type, in order, for the 0
    // to 12 that EffectArgs registers.
    state.SetLabel(names[type]);
}

void EffectArgs(benchmark::internal::Benchmark* b) {
    for (int type = 0; type <= 12; ++type) {
        b->Args({1920, 1080, type});
        b->Args({3840, 2160, type});
    }
}
BENCHMARK(BM_TransitionStep)->Apply(EffectArgs)->Unit(benchmark::kMicrosecond);

void BM_ScreenMemmove(benchmark::State& state) {
    // Four bytes a pixel: 1920 x 1080 comes to 8,294,400 bytes.
    const size_t bytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 4;
    std::vector<char> a(bytes + 64, 1), b(bytes + 64, 2);
    for (auto _ : state) {
        std::memmove(b.data(), a.data(), bytes);
        // Makes the compiler assume that memory is read here, so the copy can't be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ScreenMemmove)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace
