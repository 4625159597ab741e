#include "app/record_progress.h"

#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWidestBar = 30;
constexpr int kNarrowestBar = 10;

std::string Bar(long done, long total, int width) {
    const int filled = static_cast<int>(done * width / total);
    std::string bar = "[";
    bar.append(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width - filled), '-');
    return bar + "]";
}

}  // namespace

// The line is drawn again in place with a terminal's control sequences;
// Windows' console is left out of that.
#ifdef _WIN32
RecordProgress::RecordProgress(long totalTicks, std::FILE* out) : total_(totalTicks), out_(out), terminal_(false) {}
#else
RecordProgress::RecordProgress(long totalTicks, std::FILE* out)
    : total_(totalTicks), out_(out), terminal_(::isatty(::fileno(out)) != 0) {}
#endif

std::string RecordProgress::Line(long ticks, long totalTicks, int frames, int columns) {
    const size_t room = static_cast<size_t>(std::max(1, columns - 1));
    const std::string head = "velkaris: recording ";
    const std::string count = std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    std::string line = head + count;
    if (totalTicks > 0) {
        const long done = std::clamp(ticks, 0L, totalTicks);
        const std::string percent = std::to_string(done * 100 / totalTicks) + "%, ";
        const std::string withTicks =
            percent + "tick " + std::to_string(done) + "/" + std::to_string(totalTicks) + ", " + count;
        const std::string withoutTicks = percent + count;
        // The bar and the space after it, where there is room for one.
        auto withBar = [&](const std::string& tail) -> std::string {
            const int bar =
                std::min<int>(kWidestBar, static_cast<int>(room) - static_cast<int>(head.size() + tail.size()) - 3);
            return bar < kNarrowestBar ? "" : head + Bar(done, totalTicks, bar) + " " + tail;
        };
        line = withBar(withTicks);
        if (line.empty()) line = withBar(withoutTicks);
        if (line.empty()) line = head + (head.size() + withTicks.size() <= room ? withTicks : withoutTicks);
    }
    if (line.size() > room) line.resize(room);
    return line;
}

int RecordProgress::columns() const {
#ifndef _WIN32
    winsize size{};
    if (::ioctl(::fileno(out_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    if (const char* env = std::getenv("COLUMNS")) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return 80;
}

void RecordProgress::update(long ticks, int frames, bool final) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    const bool last = final || (total_ > 0 && ticks >= total_);
    if (shown_ && !last && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    std::fprintf(out_, "\r%s\033[K", Line(ticks, total_, frames, columns()).c_str());
    std::fflush(out_);
    shown_ = true;
}

void RecordProgress::clear() {
    if (!shown_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    shown_ = false;
}
