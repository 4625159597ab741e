// The progress of a recorded run on the terminal: a bar while the run goes
// (only when standard error is a terminal), one line of results at the end.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

class RecordProgress {
public:
    // `totalTicks`: the ticks the run will take, 0 when that is not known.
    RecordProgress(long totalTicks, std::FILE* out = stderr);
    // The run's state now; drawn again at most ten times a second.
    void update(long ticks, int frames);
    // Takes the bar off the line.
    void clear();
    // The line drawn for this state (width: the bar's characters).
    static std::string Line(long ticks, long totalTicks, int frames, int width = 30);

private:
    long total_;
    std::FILE* out_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};
