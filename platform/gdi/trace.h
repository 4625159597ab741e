// The drawing trace: a text record of the graphics calls made on the device
// contexts of one window, in the format the reference replayer reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/output_file.h"
#include "platform/types.h"

namespace platform {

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

    void line(const std::string& text);
    void comment(const std::string& text) { line("# " + text); }
    static std::string name(HANDLE handle) { return "h" + std::to_string(handle); }
    static std::string hex(DWORD value);

    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool active_ = false;
    HWND window_ = 0;
    std::optional<OutputFile> file_;
    std::string error_;
    std::vector<std::string> lines_;
};

}  // namespace platform
