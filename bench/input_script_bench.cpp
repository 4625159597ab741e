// Input scripts: a script of the largest size taken (1 MB) parsed and
// queued on the headless host, as a headless run does before it starts;
// once as 95,000 lines of keys, once as one line typing a million letters.
#include <benchmark/benchmark.h>

#include <string>

#include "app/input_script.h"
#include "platform/host/headless/headless_host.h"

namespace {

std::string ScriptOfKeys() {
    std::string text;
    while (text.size() + 11 <= (1u << 20)) text += "+1 key Tab\n";
    return text;
}

std::string ScriptOfTyping() { return "0 type " + std::string((1u << 20) - 8, 'a') + "\n"; }

void QueueScript(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::string error;
        auto script = ParseInputScript(text, "bench", error);
        platform::HeadlessHost host(64, 48);
        for (const ScriptedInput& input : *script) host.schedule(input.at, input.event);
        benchmark::DoNotOptimize(host.scriptDone());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_QueueScriptOfKeys(benchmark::State& state) { QueueScript(state, ScriptOfKeys()); }
BENCHMARK(BM_QueueScriptOfKeys)->Unit(benchmark::kMillisecond);

void BM_QueueScriptOfTyping(benchmark::State& state) { QueueScript(state, ScriptOfTyping()); }
BENCHMARK(BM_QueueScriptOfTyping)->Unit(benchmark::kMillisecond);

}  // namespace
