#include "platform/gdi/trace.h"

#include <cstdio>

namespace platform {

bool TraceRecorder::start(int width, int height, const std::string& path) {
    lines_.clear();
    file_.reset();
    if (!path.empty()) {
        file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*file_) {
            file_.reset();
            return false;
        }
    }
    active_ = true;
    comment("surface " + std::to_string(width) + " " + std::to_string(height));
    return true;
}

void TraceRecorder::stop() {
    if (file_) file_->flush();
    file_.reset();
    active_ = false;
}

void TraceRecorder::line(const std::string& text) {
    if (!active_) return;
    if (file_) {
        *file_ << text << '\n';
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
