// The drawing trace: a text record of the graphics calls made on the device
// contexts of one window, with the timer, cursor and profile calls around
// them, in the format the reference replayer reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/kernel/output_file.h"
#include "platform/trace/trace_ops.h"
#include "platform/types.h"

namespace platform {

// One argument of a recorded call: a number (decimal, hexadecimal or a
// handle, as the operation's layout says), a text, or a list of points.
using TraceValue = std::variant<int64_t, std::string_view, std::span<const POINT>>;

class TraceRecorder {
public:
    // Records into memory (see lines()) and, when a path is given, into that
    // file; the file appears only once stop() has written it completely.
    // False when the file cannot be written (the reason in error()).
    bool start(int width, int height, const std::string& path = {});
    // False when the file could not be written (the reason in error()); an
    // older file of that name is then kept.
    bool stop();
    bool active() const { return active_; }
    const std::string& error() const { return error_; }

    // The window whose device contexts are recorded.
    void setWindow(HWND window) { window_ = window; }
    HWND window() const { return window_; }
    bool traces(HWND window) const { return active_ && window != 0 && window == window_; }

    // One call's line, its arguments written as the operation's layout says,
    // and its result after "->" when one is given.
    void record(TraceOp op, std::initializer_list<TraceValue> args = {}, std::optional<int64_t> result = std::nullopt);
    void comment(const std::string& text) { line("# " + text); }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void line(const std::string& text);

    bool active_ = false;
    HWND window_ = 0;
    std::optional<OutputFile> file_;
    std::string error_;
    std::vector<std::string> lines_;
};

}  // namespace platform
