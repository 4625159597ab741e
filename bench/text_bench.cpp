// Dialog text: laying out and drawing the prompt's static text (glyphs
// cached, as on every repaint and caret blink), and the first look-up of a
// font (fontconfig and FreeType set-up included).
#include <benchmark/benchmark.h>

#include "platform/text/draw.h"
#include "platform/text/font.h"
#include "platform/text/icon_pictures.h"

namespace {

// The literal is split after the second \xFC because a hex escape takes in every hex digit that
// follows it, so \xFCber would swallow the b and the e.
const char kPrompt[] =
    "Der Bildschirmschoner, den Sie verwenden, verf\xFCgt \xFC"
    "ber einen Kennwortschutz.\n\nGeben Sie bitte das Kennwort ein.";

void BM_LayoutAndDrawPrompt(benchmark::State& state) {
    platform::text::FontCatalog catalog;
    // Opened before the loop, so the passes share one font and its set-up is not timed.
    auto font = catalog.open({"Arial", 8, false, static_cast<int>(state.range(0))});
    // 140 horizontal dialog units, each a quarter of the base width, in pixels: a base of 6 gives
    // 140 * 6 / 4 = 210.
    const int width = 140 * platform::text::DialogBaseUnits(*font).x / 4;
    platform::gdi::Surface surface(width + 20, 100 * static_cast<int>(state.range(0)), 0xC0C0C0);
    for (auto _ : state) {
        platform::gdi::Canvas canvas(surface, {0, 0, surface.width(), surface.height()});
        const auto layout = platform::text::LayoutText(*font, kPrompt, {width});
        platform::text::DrawTextLayout(canvas, *font, layout, 10, 4, 0x000000);
        benchmark::DoNotOptimize(surface.pixels().data());
    }
}
BENCHMARK(BM_LayoutAndDrawPrompt)->Arg(1)->Arg(2);

void BM_FirstFontLookup(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop so that each look-up starts with a new catalog; destroying it is
        // timed too.
        platform::text::FontCatalog catalog;
        auto font = catalog.open({"Arial", 8});
        benchmark::DoNotOptimize(font->glyph('A'));
    }
}
BENCHMARK(BM_FirstFontLookup)->Unit(benchmark::kMillisecond);

void BM_MakeIcon(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::text::MakeIcon(platform::text::IconPicture::Hand, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MakeIcon)->Arg(1)->Arg(2);

}  // namespace
