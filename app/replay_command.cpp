#include "app/replay_command.h"

#include <chrono>
#include <cstdio>

#include "app/trace_replay.h"
#include "platform/api/embedding.h"

using platform::gdi::Surface;

namespace {

// Traces longer than this are not replayed.
constexpr size_t kMaxTraceFile = size_t{1} << 30;

}  // namespace

int RunReplay(const HostOptions& options) {
    platform::FileText trace = platform::ReadWholeFile(options.replay, kMaxTraceFile);
    if (trace.status != platform::FileText::Status::Read) {
        std::fprintf(stderr, "velkaris: --replay: %s\n", platform::WhyNotRead(trace, options.replay).c_str());
        return 2;
    }
    if (std::string why = platform::CheckOutputTarget(options.frame); !why.empty()) {
        std::fprintf(stderr, "velkaris: --frame: %s\n", why.c_str());
        return 2;
    }

    const int w = options.size->width;
    const int h = options.size->height;
    Surface start(w, h, static_cast<platform::gdi::Pixel>(options.fill.value_or(0xFFFFFF)));
    if (!options.init.empty()) {
        std::string error;
        auto picture = platform::gdi::ReadImage(options.init, error);
        if (!picture) {
            std::fprintf(stderr, "velkaris: --init: %s\n", error.c_str());
            return 2;
        }
        if (picture->width() != w || picture->height() != h) {
            std::fprintf(stderr, "velkaris: the picture %s is %dx%d, the surface %dx%d\n", options.init.c_str(),
                         picture->width(), picture->height(), w, h);
            return 2;
        }
        start = std::move(*picture);
    }

    Surface surface;
    double best = 1e30;
    ReplayResult result;
    for (int i = 0; i < options.repeat; ++i) {
        surface = start;
        auto t0 = std::chrono::steady_clock::now();
        result = ReplayTrace(trace.text, surface, options.dumpDir);
        auto t1 = std::chrono::steady_clock::now();
        if (!result.ok) {
            std::fprintf(stderr, "velkaris: %s: %s\n", options.replay.c_str(), result.error.c_str());
            return result.writeFailed ? 1 : 2;
        }
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    std::string error;
    if (!platform::gdi::WriteImage(surface, options.frame, error)) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "velkaris: %ld calls replayed, %ld lines not understood, best replay %.6f s\n", result.calls,
                 result.unknown, best);
    return 0;
}
