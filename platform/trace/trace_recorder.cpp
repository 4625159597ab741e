/*
 * Turns each recorded call into one line of text, the operation's name, its arguments and an
 * optional result, and sends it either to an output file or to the list in memory. record() takes
 * the layout from the operation table and lets AppendValue and AppendNumber format the values, and
 * line() picks the destination. start() must succeed before lines are kept, and stop() commits the
 * file.
 */
#include "platform/trace/trace_recorder.h"

#include <cassert>
#include <cstdio>

namespace platform {

namespace {

void AppendNumber(std::string& out, char layout, int64_t value) {
    switch (layout) {
    // The cast keeps the low 32 bits, so 255 becomes 0x000000FF and -1 becomes 0xFFFFFFFF.
    case trace_arg::kHex: {
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(value));
        out += buf;
        break;
    }
    case trace_arg::kHandle:
        out += 'h';
        out += std::to_string(value);
        break;
    default:
        assert(layout == trace_arg::kNumber);
        out += std::to_string(value);
        break;
    }
}

void AppendValue(std::string& out, char layout, const TraceValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) {
        AppendNumber(out, layout, *number);
    } else if (const auto* text = std::get_if<std::string_view>(&value)) {
        assert(layout == trace_arg::kText || layout == trace_arg::kPath);
        if (layout == trace_arg::kText) out += '"';
        out += *text;
        if (layout == trace_arg::kText) out += '"';
    } else {
        assert(layout == trace_arg::kPoints);
        const auto& points = std::get<std::span<const POINT>>(value);
        // The count comes first so a reader knows how many pairs follow: (1,2) and (3,4) give "2 1
        // 2 3 4".
        out += std::to_string(points.size());
        for (const POINT& p : points) {
            out += ' ';
            out += std::to_string(p.x);
            out += ' ';
            out += std::to_string(p.y);
        }
    }
}

}  // namespace

bool TraceRecorder::start(int width, int height, const std::string& path) {
    lines_.clear();
    file_.reset();
    error_.clear();
    if (!path.empty()) {
        file_ = OutputFile::create(path, error_);
        if (!file_) return false;
    }
    // This must precede the comment, because line() drops text while recording is inactive.
    active_ = true;
    comment("surface " + std::to_string(width) + " " + std::to_string(height));
    return true;
}

bool TraceRecorder::stop() {
    active_ = false;
    // Without a file, the result is false only if an error is still held, as after a failed
    // start().
    if (!file_) return error_.empty();
    const bool written = file_->commit(error_);
    file_.reset();
    return written;
}

void TraceRecorder::record(TraceOp op, std::initializer_list<TraceValue> args, std::optional<int64_t> result) {
    if (!active_) return;
    const TraceOpInfo& info = InfoOf(op);
    assert(args.size() == info.args.size());
    assert(!result || info.result != 0);
    std::string text(info.name);
    size_t i = 0;
    for (const TraceValue& value : args) {
        text += ' ';
        AppendValue(text, i < info.args.size() ? info.args[i] : trace_arg::kNumber, value);
        ++i;
    }
    if (result) {
        text += " -> ";
        AppendNumber(text, info.result, *result);
    }
    line(text);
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

}  // namespace platform
