#include "app/record_progress.h"

#include <unistd.h>

#include <algorithm>

RecordProgress::RecordProgress(long totalTicks, std::FILE* out)
    : total_(totalTicks), out_(out), terminal_(::isatty(::fileno(out)) != 0) {}

std::string RecordProgress::Line(long ticks, long totalTicks, int frames, int width) {
    std::string line = "velkaris: recording ";
    if (totalTicks > 0) {
        const long done = std::clamp(ticks, 0L, totalTicks);
        const int filled = static_cast<int>(done * width / totalTicks);
        line += "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] " +
                std::to_string(done * 100 / totalTicks) + "% tick " + std::to_string(done) + "/" +
                std::to_string(totalTicks) + ", ";
    }
    return line + std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

void RecordProgress::update(long ticks, int frames) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    const bool last = total_ > 0 && ticks >= total_;
    if (shown_ && !last && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    std::fprintf(out_, "\r%s\033[K", Line(ticks, total_, frames).c_str());
    std::fflush(out_);
    shown_ = true;
}

void RecordProgress::clear() {
    if (!shown_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    shown_ = false;
}
