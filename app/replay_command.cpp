#include "app/replay_command.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/gdi/image_file.h"
#include "app/trace_replay.h"

using platform::gdi::Surface;

int RunReplay(const HostOptions& options) {
    std::ifstream in(options.replay, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "velkaris: cannot open the trace %s\n", options.replay.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();

    const int w = options.size->width;
    const int h = options.size->height;
    Surface start(w, h, static_cast<platform::gdi::Pixel>(options.fill.value_or(0xFFFFFF)));
    if (!options.init.empty()) {
        std::string error;
        auto picture = platform::gdi::ReadImage(options.init, error);
        if (!picture) {
            std::fprintf(stderr, "velkaris: %s\n", error.c_str());
            return 2;
        }
        if (picture->width() != w || picture->height() != h) {
            std::fprintf(stderr, "velkaris: the picture %s is %dx%d, the surface %dx%d\n",
                         options.init.c_str(), picture->width(), picture->height(), w, h);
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
        result = ReplayTrace(text.str(), surface);
        auto t1 = std::chrono::steady_clock::now();
        if (!result.ok) {
            std::fprintf(stderr, "velkaris: %s: %s\n", options.replay.c_str(), result.error.c_str());
            return 2;
        }
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    std::string error;
    if (!platform::gdi::WriteImage(surface, options.frame, error)) {
        std::fprintf(stderr, "velkaris: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "velkaris: %ld calls replayed, %ld lines not understood, best replay %.6f s\n",
                 result.calls, result.unknown, best);
    return 0;
}
