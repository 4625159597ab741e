// The progress of a recorded run on the terminal: one line that is drawn
// again in place while the run goes (only when standard error is a
// terminal), as wide as the terminal lets it be.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

class RecordProgress {
public:
    // `totalTicks`: the ticks the run will take, 0 when that is not known.
    RecordProgress(long totalTicks, std::FILE* out = stderr);
    // The run's state now; drawn again at most ten times a second, and
    // always when `final`, so the last line shown tells the last count.
    void update(long ticks, int frames, bool final = false);
    // Takes the line off the terminal.
    void clear();
    // The line for this state on a terminal `columns` wide: it takes fewer
    // characters than that, so the terminal never wraps it. The bar narrows
    // first, then the ticks are left out, then the bar.
    static std::string Line(long ticks, long totalTicks, int frames, int columns);

private:
    int columns() const;

    long total_;
    std::FILE* out_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};
