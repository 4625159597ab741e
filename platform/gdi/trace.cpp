#include "platform/gdi/trace.h"

#include <cstdio>

namespace platform {

bool TraceRecorder::start(int width, int height, const std::string& path) {
    lines_.clear();
    file_.reset();
    error_.clear();
    if (!path.empty()) {
        file_ = OutputFile::create(path, error_);
        if (!file_) return false;
    }
    active_ = true;
    comment("surface " + std::to_string(width) + " " + std::to_string(height));
    return true;
}

bool TraceRecorder::stop() {
    active_ = false;
    if (!file_) return error_.empty();
    const bool written = file_->commit(error_);
    file_.reset();
    return written;
}

void TraceRecorder::line(const std::string& text) {
    if (!active_) return;
    if (file_) {
        file_->write(text);
        file_->write("\n");
    } else {
        lines_.push_back(text);
    }
}

std::string TraceRecorder::hex(DWORD value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(value));
    return buf;
}

}  // namespace platform
